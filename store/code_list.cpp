#include "store/code_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candora {

int readCodeList(const std::string& path, std::vector<int32_t>* out) {
  out->clear();
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) {
    out->push_back(0);
    return -1;
  }
  char buf[256];
  for (int line = 0; line < kCodeListLines && std::fgets(buf, sizeof buf, fp); ++line) {
    size_t len = std::strlen(buf);
    if (len && buf[len - 1] != '\n') {
      int c;
      while ((c = std::fgetc(fp)) != EOF && c != '\n') {
      }
    }
    long code = std::strtol(buf, nullptr, 10);
    if (code <= 0 || code > INT32_MAX) break;
    // A code listed twice is one stock; its later lines are dropped.
    if (std::find(out->begin(), out->end(), static_cast<int32_t>(code)) != out->end()) continue;
    // The 5500th code is dropped: room for the list's terminating 0.
    if (line < kCodeListLines - 1) out->push_back(static_cast<int32_t>(code));
  }
  std::fclose(fp);
  out->push_back(0);
  return static_cast<int>(out->size()) - 1;
}

}  // namespace candora
