#include "store/store_commit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/text_file.h"

namespace candora {
namespace {

WriteFaultHook g_faultHook = nullptr;

constexpr char kRecordHead[] = "candora commit";
constexpr char kRecordEnd[] = "end";
// A record is a handful of short names; anything longer is not one.
constexpr long kRecordLimit = 4096;

// The folder locked for one switch, so that a reader finishing an interrupted
// save and a writer switching its own never rename the same files at once.
// A killed process drops its lock with its descriptors.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// A name the record may hold: a plain file of the folder itself.
bool plainName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && name[0] != '.' && name.find('/') == std::string::npos;
}

// The names of a whole record, or false.
bool readRecord(const std::string& path, std::vector<std::string>* names) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::string bytes(static_cast<size_t>(kRecordLimit) + 1, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), fp));
  std::fclose(fp);
  if (bytes.size() > static_cast<size_t>(kRecordLimit)) return false;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t nl = bytes.find('\n', start);
    if (nl == std::string::npos) return false;  // cut before its line end
    std::string line = bytes.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = nl + 1;
  }
  if (lines.size() < 2 || lines.front() != kRecordHead || lines.back() != kRecordEnd) return false;
  names->assign(lines.begin() + 1, lines.end() - 1);
  for (const std::string& n : *names)
    if (!plainName(n)) return false;
  return true;
}

// Renames every "<name>.tmp" over name, then removes the record. A temporary
// that is gone was moved by an earlier attempt (or taken away by hand: then
// there is nothing left to move, and holding on to the record would only
// lock every reader out of the folder).
bool switchFiles(const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (!writeStepAllowed("rename")) return false;
    const std::string target = joinPath(folder, name);
    if (std::rename((target + ".tmp").c_str(), target.c_str()) != 0 && errno != ENOENT) return false;
  }
  syncFolder(folder);
  std::remove(joinPath(folder, kCommitFile).c_str());
  // The removal must be durable before the next save writes temporaries under
  // the same names, or a power loss could bring the record back over them.
  syncFolder(folder);
  return true;
}

}  // namespace

void setWriteFaultHook(WriteFaultHook hook) { g_faultHook = hook; }
bool writeStepAllowed(const char* step) { return !g_faultHook || g_faultHook(step); }

std::string stagedPath(const StagedFiles& staged, const std::string& name) {
  return joinPath(staged.folder, name) + ".tmp";
}

bool isStaged(const StagedFiles& staged, const std::string& name) {
  for (const std::string& n : staged.names)
    if (n == name) return true;
  return false;
}

bool commitStaged(StagedFiles* staged) {
  FolderLock lock(staged->folder);
  AtomicFile record;
  bool ok = writeStepAllowed("commit") && atomicOpen(&record, joinPath(staged->folder, kCommitFile));
  if (ok) {
    std::string text = std::string(kRecordHead) + "\n";
    for (const std::string& name : staged->names) text += name + "\n";
    text += std::string(kRecordEnd) + "\n";
    ok = atomicWriteAscii(&record, text) && atomicFinish(&record) && atomicRename(&record);
  }
  if (!ok) {
    atomicAbandon(&record);
    abandonStaged(staged);
    return false;
  }
  syncFolder(staged->folder);
  // The new store is decided; from here on a failure is finished by settleFolder.
  return switchFiles(staged->folder, staged->names);
}

void abandonStaged(StagedFiles* staged) {
  for (const std::string& name : staged->names) std::remove(stagedPath(*staged, name).c_str());
  staged->names.clear();
}

int settleFolder(const std::string& folder) {
  const std::string path = joinPath(folder, kCommitFile);
  if (access(path.c_str(), F_OK) != 0) return kSettleNothing;
  FolderLock lock(folder);
  std::vector<std::string> names;
  if (!readRecord(path, &names)) {
    if (!fileExists(path)) return kSettleNothing;  // finished by another process meanwhile
    // Never written whole by a save (a save renames only a whole record into
    // place): nothing was switched on its account.
    std::remove(path.c_str());
    syncFolder(folder);
    return kSettleNothing;
  }
  return switchFiles(folder, names) ? kSettleFinished : kSettleFailed;
}

bool settleFolder(const std::string& folder, Messages& messages) {
  if (settleFolder(folder) != kSettleFailed) return true;
  messages.show(u"中断された株価保存を完了できませんでした\n株価ファイルは下記の場所にあります\n" + fromUtf8(folder),
                kCaptionError);
  return false;
}

void syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace candora
