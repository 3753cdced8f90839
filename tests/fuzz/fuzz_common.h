// Helpers the fuzz targets share: a scratch folder per process and whole-file
// writes. Fuzz targets report a broken check with __builtin_trap, which
// libFuzzer records as a crash with its input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace candora::fuzz {

#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) {       \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      __builtin_trap();  \
    }                    \
  } while (0)

inline void removeScratch();

// A folder of this process's own, on tmpfs when there is one, removed at
// exit. Plain storage: it must outlive every other static at exit.
inline const char* scratchFolder() {
  static char folder[64] = {};
  if (!folder[0]) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(folder, sizeof folder, "%s/candora-fuzz-XXXXXX", base);
    if (!mkdtemp(folder)) std::abort();
    std::atexit(removeScratch);
  }
  return folder;
}

inline void writeWhole(const std::string& path, const uint8_t* data, size_t size) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) std::abort();
  if (size) std::fwrite(data, 1, size, fp);
  std::fclose(fp);
}

inline void writeWhole(const std::string& path, const std::string& bytes) {
  writeWhole(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

inline std::string readWhole(const std::string& path) {
  std::string out;
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out.append(buf, n);
  std::fclose(fp);
  return out;
}

inline void removeScratch() {
  char cmd[96];
  std::snprintf(cmd, sizeof cmd, "rm -rf '%s'", scratchFolder());
  if (std::system(cmd) != 0) {
  }
}

}  // namespace candora::fuzz
