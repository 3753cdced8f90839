#include "store/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace candora {

bool atomicOpen(AtomicFile* f, const std::string& path) {
  f->path = path;
  f->tmpPath = path + ".tmp";
  f->written = 0;
  f->failed = false;
  f->error = 0;
  f->fp = std::fopen(f->tmpPath.c_str(), "wb");
  if (f->fp) setvbuf(f->fp, nullptr, _IOFBF, 1 << 16);
  else f->error = errno;
  return f->fp != nullptr;
}

bool atomicWrite(AtomicFile* f, const void* data, size_t n) {
  if (f->failed || !f->fp) return false;
  if (n && std::fwrite(data, 1, n, f->fp) != n) {
    f->failed = true;
    f->error = errno ? errno : EIO;
    return false;
  }
  f->written += static_cast<long long>(n);
  return true;
}

bool atomicWriteAscii(AtomicFile* f, std::string_view text) {
  // Text-mode line ends: every LF goes out as CR LF.
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return atomicWrite(f, text.data() + start, text.size() - start);
    if (!atomicWrite(f, text.data() + start, nl - start) || !atomicWrite(f, "\r\n", 2)) return false;
    start = nl + 1;
  }
  return !f->failed;
}

bool atomicWriteLine(AtomicFile* f, std::u16string_view text) {
  std::string bytes = toCodePage(kCp932, text);
  bytes += "\r\n";
  return atomicWrite(f, bytes.data(), bytes.size());
}

bool atomicFinish(AtomicFile* f, bool durable) {
  if (!f->fp) return false;
  // The buffered tail of a write reaches the disk only here, so a full disk
  // is often first seen by fflush, fsync or fclose.
  bool ok = !f->failed;
  if (ok && (std::fflush(f->fp) != 0 || (durable && fsync(fileno(f->fp)) != 0))) {
    ok = false;
    f->error = errno;
  }
  if (std::fclose(f->fp) != 0 && ok) {
    ok = false;
    f->error = errno;
  }
  f->fp = nullptr;
  if (!ok) {
    f->failed = true;
    if (!f->error) f->error = EIO;
  }
  return ok;
}

bool atomicRename(AtomicFile* f) {
  if (f->failed || f->fp) return false;
  return std::rename(f->tmpPath.c_str(), f->path.c_str()) == 0;
}

void atomicAbandon(AtomicFile* f) {
  if (f->fp) std::fclose(f->fp);
  f->fp = nullptr;
  if (!f->tmpPath.empty()) std::remove(f->tmpPath.c_str());
}

std::u16string atomicErrorText(const AtomicFile& f) {
  const std::u16string path = fromUtf8(f.path);
  if (!f.failed) return path + u" open error";
  if (f.error == ENOSPC || f.error == EDQUOT)
    return path + u" write error: ディスクの空き容量が足りません。";
  return path + u" write error: " + fromUtf8(std::strerror(f.error ? f.error : EIO));
}

void syncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool readTextLine(FILE* fp, std::u16string* line, int limit) {
  if (limit < 1 || limit > 65536) limit = 255;
  // Byte by byte rather than fgets: a NUL inside a line must neither end it
  // early nor make the line end look missing (which would skip the next
  // line); it stays in the text like any other byte.
  std::string buf;
  buf.reserve(static_cast<size_t>(limit));
  int c;
  bool any = false;
  while ((c = std::getc(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (buf.size() < static_cast<size_t>(limit)) buf.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  while (!buf.empty() && buf.back() == '\r') buf.pop_back();
  *line = fromCodePage(kCp932, buf);
  return true;
}

std::u16string withoutCommas(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c == u',') c = u'，';
  return out;
}

}  // namespace candora
