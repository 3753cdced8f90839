// A plug-in's settings files on any bytes: the first input byte picks
// cond.csv, lvw.csv or chat_opt.csv, the rest is its text. Beyond "no
// crash": what was read survives a write and a second read unchanged (the
// files the program writes read back as they were).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "plugin/base/settings_files.h"
#include "platform/data_folder.h"

using namespace candora;

namespace {

constexpr int kLines = 5, kColumns = 5, kSets = 10;

struct Settings {
  std::vector<RangeRecord> conditions = std::vector<RangeRecord>(kLines * kSets, RangeRecord{});
  int32_t widths[kColumns][kListKinds] = {};
  int32_t visible[kLines] = {1, 1, 1, 1, 1};
  int32_t colors[kLines] = {};

  SettingsView view(const std::string& folder) {
    return SettingsView{folder, kLines, kColumns, kSets, conditions.data(), true, widths, visible, colors};
  }
};

bool same(const Settings& a, const Settings& b) {
  for (size_t i = 0; i < a.conditions.size(); ++i) {
    const RangeRecord &x = a.conditions[i], &y = b.conditions[i];
    if (x.enabled != y.enabled || x.use_lower != y.use_lower || x.use_upper != y.use_upper ||
        x.flags != y.flags)
      return false;
    // Bounds are written with two decimals: compare what that keeps.
    char p[64], q[64];
    std::snprintf(p, sizeof p, "%.2f,%.2f", x.lower, x.upper);
    std::snprintf(q, sizeof q, "%.2f,%.2f", y.lower, y.upper);
    if (std::strcmp(p, q) != 0) return false;
  }
  return std::memcmp(a.widths, b.widths, sizeof a.widths) == 0 &&
         std::memcmp(a.visible, b.visible, sizeof a.visible) == 0 &&
         std::memcmp(a.colors, b.colors, sizeof a.colors) == 0;
}

const std::string& pluginFolder() {
  static const std::string folder = [] {
    const std::string f = std::string(fuzz::scratchFolder()) + "/plugin";
    makeFolders(f);
    return f;
  }();
  return folder;
}

}  // namespace

// CANDORA_FUZZ_SEEDS=DIR writes the seed corpus (the three files as the
// plug-in base writes them, behind their selector bytes) into DIR and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("CANDORA_FUZZ_SEEDS");
  if (!dir) return 0;
  Settings s;
  for (int i = 0; i < kLines * kSets; ++i)
    s.conditions[static_cast<size_t>(i)] = RangeRecord{i % 2, i % 3 == 0, 1, i * 0.25, 100.5 + i, i % 4};
  for (int c = 0; c < kColumns; ++c)
    for (int k = 0; k < kListKinds; ++k) s.widths[c][k] = 40 + c + k;
  for (int l = 0; l < kLines; ++l) s.colors[l] = 0x102030 * (l + 1);
  s.visible[2] = 0;
  writeSettingsFiles(s.view(pluginFolder()));
  static const char* const kNames[] = {"cond.csv", "lvw.csv", "chat_opt.csv"};
  for (int k = 0; k < 3; ++k) {
    std::string seed(1, static_cast<char>(k));
    seed += fuzz::readWhole(joinPath(pluginFolder(), kNames[k]));
    fuzz::writeWhole(std::string(dir) + "/" + kNames[k], seed);
  }
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"cond.csv", "lvw.csv", "chat_opt.csv"};
  const std::string& folder = pluginFolder();
  if (size < 1) return 0;
  for (const char* n : kNames) std::remove(joinPath(folder, n).c_str());
  fuzz::writeWhole(joinPath(folder, kNames[data[0] % 3]), data + 1, size - 1);
  Settings first;
  readSettingsFiles(first.view(folder));
  writeSettingsFiles(first.view(folder));
  Settings second;
  readSettingsFiles(second.view(folder));
  FUZZ_CHECK(same(first, second));
  return 0;
}
