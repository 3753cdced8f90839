/*
 * Builds per-user paths with stat, mkdir and readlink, using /tmp when HOME is unset or empty.
 */
#include "platform/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candora {
namespace {

bool isDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
  const char* home = getenv("HOME");
  return home && *home ? home : "/tmp";
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading slash, so "/a/b" is made as "/a" and then "/a/b".
    size_t next = path.find('/', pos + 1);
    cur = path.substr(0, next);
    // EEXIST is accepted because another process may create the level between the check and mkdir.
    if (!cur.empty() && !isDir(cur) && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
    pos = next;
  }
  // The last check decides the result, which is false when the path names an ordinary file.
  return isDir(path);
}

std::string defaultDataFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  std::string base = (xdg && *xdg) ? xdg : joinPath(homeFolder(), ".local/share");
  if (!makeFolders(base)) return {};
  std::string path = base;
  for (const char* level : {"velvasoft", "candora", "RC14"}) {
    path = joinPath(path, level);
    if (!isDir(path) && mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return {};
  }
  return path;
}

std::string programFolder() {
  char buf[4096];
  // readlink writes no terminator, so one byte is kept for the '\0'.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

std::string documentsFolder() {
  const char* xdg = getenv("XDG_DOCUMENTS_DIR");
  if (xdg && *xdg && isDir(xdg)) return xdg;
  std::string docs = joinPath(homeFolder(), "Documents");
  if (isDir(docs)) return docs;
  return homeFolder();
}

}  // namespace candora
