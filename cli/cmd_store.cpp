// info and bars: a look at the stored prices.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "store/len_file.h"
#include "session/load_pipeline.h"
#include "store/store_reader.h"

namespace candora::cli {

// Reads len.csv for the range and scans the index for stock and bar counts, without loading the
// prices. The format is the one the store was saved in.
int cmdInfo(Context& ctx) {
  StderrMessages messages;
  LenFile len;
  readLenFile(ctx.dataFolder, &len, messages);
  long long bars = 0;
  int stocks = scanIndex(ctx.dataFolder, storedFormat(ctx.dataFolder), &bars);
  // A len.csv without its first line, or a failed scan, is reported as no store.
  if (len.lines < 1 || stocks < 0) {
    reportNoStore(ctx.dataFolder);
    return 1;
  }
  std::printf("stocks %d\nbars %lld\nfirst %s\nlast %s\n", stocks, bars, slashDate(len.first).c_str(),
              slashDate(len.last).c_str());
  return 0;
}

int cmdBars(Context& ctx) {
  const char* usage = "bars CODE [--text]";
  std::vector<std::string> pos = positional(ctx, {});
  if (pos.size() != 1) return usageError(usage);
  int32_t code;
  if (!parseCode(pos[0].c_str(), &code)) return usageError(usage);
  const StoreFormat format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  StderrMessages messages;
  PriceStore store{};
  // The code list ends with 0, so only this stock is read. On success it is therefore stocks[0].
  int32_t codes[2] = {code, 0};
  int n = loadStoredFolder(&store, ctx.dataFolder, format, codes, messages);
  int rc = 0;
  if (n < 0) {
    if (n == kLoadNoStore) reportNoStore(ctx.dataFolder);
    rc = 1;
  } else if (n == 0) {
    std::fprintf(stderr, "%d: not in the store\n", code);
    rc = 1;
  } else {
    const StockRecord* s = &store.stocks[0];
    for (int i = 0; i < s->bar_count; ++i) {
      const DailyBar& b = s->bars[i];
      std::printf("%04d/%02d/%02d,%d,%d,%d,%d,%d,%d\n", b.day->year, b.day->month, b.day->day, b.open,
                  b.high, b.low, b.close, b.volume, b.adjusted);
    }
  }
  // Runs on every path, including the failures above.
  clearStore(&store);
  return rc;
}

}  // namespace candora::cli
