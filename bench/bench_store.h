// What the store benchmarks share: a full-market store written once into a
// temporary folder, a silent Messages, and the plain sequential read that
// every reading figure is measured against.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/ui.h"
#include "store/store_writer.h"
#include "../tests/common/store_builder.h"

namespace candora::bench {

class QuietMessages : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};

constexpr int kBenchStocks = 5500;
// 700 calendar days hold 500 weekdays.
constexpr CivilDate kBenchFirst{2006, 1, 2};
constexpr CivilDate kBenchLast{2007, 12, 1};

inline std::string makeTempFolder() {
  char tmpl[] = "/tmp/candora-bench-XXXXXX";
  const char* made = mkdtemp(tmpl);
  return made ? made : "/tmp";
}

inline void removeFolder(const std::string& folder) {
  std::string cmd = "rm -rf '" + folder + "'";
  if (std::system(cmd.c_str()) != 0) {
  }
}

// 5,500 stocks x 500 weekdays in each format asked for. skipEvery > 0 makes
// stock i miss every (i % 40 + skipEvery)-th day, as real stocks do.
inline std::string writeBenchStore(const std::vector<StoreFormat>& formats, int skipEvery = 0) {
  const std::string folder = makeTempFolder();
  PriceStore store{};
  testing::makeEmptyStore(&store, kBenchFirst, kBenchLast, kBenchStocks);
  for (int i = 0; i < kBenchStocks; ++i)
    testing::addWeekdayStock(&store, {1301 + i, u"銘柄", i % 3 ? u"東証1部" : u"東証2部"}, i,
                             skipEvery ? i % 40 + skipEvery : 0);
  QuietMessages m;
  for (StoreFormat f : formats) writeStoreFiles(&store, folder, f, store.firstDate, m);
  clearStore(&store);
  return folder;
}

// Reads the named files of folder start to end through one 64 KiB buffer.
inline size_t plainRead(const std::string& folder, const std::vector<std::string>& names) {
  static std::vector<char> buf(1 << 16);
  size_t total = 0;
  for (const auto& name : names) {
    int fd = open(joinPath(folder, name).c_str(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t n;
    while ((n = read(fd, buf.data(), buf.size())) > 0) total += static_cast<size_t>(n);
    close(fd);
  }
  return total;
}

}  // namespace candora::bench
