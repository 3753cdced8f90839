// The store readers on any bytes: one file of a saved store (either pair's
// value, index or quick file, len.csv, split.csv, consolidate.csv or draw.csv) is
// replaced by the input, the others stay valid, and the store is loaded as
// the companion loads it, then split.csv and consolidate.csv are read. The
// first input byte picks the file (and whether stocks are read by code).
// Beyond "no crash": whatever was read fits the store's slices and calendar,
// and the figures read from draw.csv write out and read back as the same text.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "chart/drawing_file.h"
#include "chart/drawing_objects.h"
#include "common/store_builder.h"
#include "fuzz_common.h"
#include "net/statements.h"
#include "platform/data_folder.h"
#include "session/load_pipeline.h"
#include "store/len_file.h"
#include "store/price_store.h"
#include "store/ptr_list.h"
#include "store/store_writer.h"

using namespace candora;

namespace {

class Silent final : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};

const char* const kFiles[] = {"value.csv", "index.csv",     "quick.bin", "value.bin",      "index_bin.csv",
                              "quick_bin.bin", "len.csv", "split.csv", "consolidate.csv", "draw.csv"};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

// The saved store every input starts from: both pairs, len.csv with a
// statements line, split.csv and consolidate.csv.
std::map<std::string, std::string>& companions() {
  static std::map<std::string, std::string> files = [] {
    const std::string folder = fuzz::scratchFolder();
    PriceStore store{};
    if (!testing::makeEmptyStore(&store, {2008, 1, 1}, {2008, 3, 31}, 4)) std::abort();
    testing::addWeekdayStock(&store, {1301, u"極洋", u"東証1部"}, 1);
    StockRecord* split = testing::addWeekdayStock(&store, {7203, u"トヨタ自動車", u"東証1部"}, 2, 9);
    testing::addWeekdayStock(&store, {998407, u"日経平均", u"指数"}, 3);
    auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
    e->day = split->bars[20].day;
    e->before = 1;
    e->after = 2;
    ptrListAppend(&split->splits, e);
    addSplitStock(&store, split);
    Silent m;
    if (writeStoreFiles(&store, folder, StoreFormat::kBinary, store.firstDate, m) != 0 ||
        writeStoreFiles(&store, folder, StoreFormat::kText, store.firstDate, m) != 0 ||
        !writeSplitFile(&store, folder, store.firstDate))
      std::abort();
    StatementStore st;
    st.counts[1] = 2;
    StatementPeriod* p = stockPeriods(&st, 1);
    p[0].periodEnd = BrokenDate{0, 0, 12, 31, 2, 108, 0, 0, 0};
    p[0].months = 12;
    p[0].sales = 1.5e12;
    p[1].months = 12;
    if (!writeStatements(joinPath(folder, kStatementsFile), &store, &st)) std::abort();
    appendLenStatements(folder, store.lastDate);
    StockRecord* drawn = &store.stocks[0];
    addDrawing(&store, drawn, new LINE(3, 500, 0, 40, 620));
    addDrawing(&store, drawn, new BOX(5, 100, 1, 9, 300));
    addDrawing(&store, drawn, new CIRCLE(7, 10, 2, 12, 90));
    addDrawing(&store, drawn, new STR(11, 550, 0, 20, u"買い,場"));
    addDrawing(&store, split, new DOT(2, 400, 3));
    std::u16string error;
    if (!writeDrawFile(&store, folder, &error)) std::abort();
    clearStore(&store);
    std::map<std::string, std::string> out;
    for (const char* f : kFiles) out[f] = fuzz::readWhole(joinPath(folder, f));
    return out;
  }();
  return files;
}

void checkStore(const PriceStore& store) {
  FUZZ_CHECK(store.stockCount >= 0 && store.stockCount <= store.stockCapacity);
  const CalendarDay* first = store.calendar.days;
  const CalendarDay* end = first + store.calendar.count;
  for (int i = 0; i < store.stockCount; ++i) {
    const StockRecord& s = store.stocks[i];
    FUZZ_CHECK(s.bar_count >= 0 && s.bar_count <= store.dayCapacity);
    for (int k = 0; k < s.bar_count; ++k) FUZZ_CHECK(s.bars[k].day >= first && s.bars[k].day < end);
  }
}

}  // namespace

// CANDORA_FUZZ_SEEDS=DIR writes the seed corpus (each file of the saved
// store behind each selector byte) into DIR and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::map<std::string, std::string>& files = companions();
  if (const char* dir = std::getenv("CANDORA_FUZZ_SEEDS")) {
    for (int k = 0; k < 2 * kFileCount; ++k) {
      std::string seed(1, static_cast<char>(k));
      seed += files[kFiles[k % kFileCount]];
      fuzz::writeWhole(std::string(dir) + "/" + std::to_string(k) + "_" + kFiles[k % kFileCount], seed);
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::map<std::string, std::string>& files = companions();
  static int replaced = -1;
  if (size < 1) return 0;
  const std::string folder = fuzz::scratchFolder();
  const int which = data[0] % kFileCount;
  const bool byCode = (data[0] / kFileCount) % 2 == 1;
  if (replaced >= 0 && replaced != which) fuzz::writeWhole(joinPath(folder, kFiles[replaced]), files[kFiles[replaced]]);
  fuzz::writeWhole(joinPath(folder, kFiles[which]), data + 1, size - 1);
  replaced = which;

  const StoreFormat format = which < 3 ? StoreFormat::kText : StoreFormat::kBinary;
  const int32_t codes[] = {7203, 998407, 1301, 7203, 4444, 0};
  Silent messages;
  PriceStore store{};
  const int n = loadStoredFolder(&store, folder, format, byCode ? codes : nullptr, messages);
  if (n >= 1) {
    checkStore(store);
    static StatementStore st;
    clearStatements(&st);
    readStatements(joinPath(folder, kStatementsFile), &store, &st);
    for (int i = 0; i < store.stockCount; ++i) FUZZ_CHECK(st.counts[i] <= kPeriodsPerStock);
    // What was read of draw.csv is what writing it gives back.
    const std::string text = drawFileText(&store);
    const std::string again = joinPath(folder, "again");
    makeFolders(again);
    fuzz::writeWhole(joinPath(again, kDrawFile), text);
    clearDrawings(&store);
    readDrawFile(&store, again);
    FUZZ_CHECK(drawFileText(&store) == text);
  }
  clearStore(&store);
  return 0;
}
