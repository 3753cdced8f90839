// Running candora-cli from the tests, and a data folder holding a small
// store written by the project's writer.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "common/store_builder.h"
#include "store/store_writer.h"

namespace candora::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string binDir() {
  const char* d = std::getenv("CANDORA_BIN_DIR");
  return d && *d ? d : ".";
}

// Runs candora-cli with args; extra environment words go first ("A=b").
inline CliRun cli(const std::string& data, const std::string& args, const std::string& env = "") {
  TempFolder tmp;
  const std::string out = tmp.file("out"), err = tmp.file("err");
  const std::string cmd = env + " " + binDir() + "/candora-cli --data '" + data + "' " + args + " >'" + out +
                          "' 2>'" + err + "'";
  const int rc = std::system(cmd.c_str());
  return CliRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFileBytes(out), readFileBytes(err)};
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// A data folder holding a small store written by the project's writer.
class StoredFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    PriceStore store{};
    ASSERT_TRUE(testing::makeEmptyStore(&store, {2008, 1, 1}, {2008, 6, 30}, 3));
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    testing::addWeekdayStock(&store, {7203, u"トヨタ自動車", u"東証1部"}, 2, 9);
    testing::addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 3);
    bars1301 = store.stocks[0].bar_count;
    bars7203 = store.stocks[1].bar_count;
    total = bars1301 + bars7203 + store.stocks[2].bar_count;
    RecordingMessages m;
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kBinary, store.firstDate, m), 0);
    ASSERT_EQ(writeStoreFiles(&store, dir.path(), StoreFormat::kText, store.firstDate, m), 0);
    clearStore(&store);
  }
  TempFolder dir;
  int bars1301 = 0, bars7203 = 0, total = 0;
};

}  // namespace candora::testing
