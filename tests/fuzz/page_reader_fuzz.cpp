// The page reader's tokenizer and line reader, the EUC-JP conversion and the
// scanners on any bytes. The tokens and lines of a body must not depend on
// how the body is cut into chunks; no buffer is overrun.
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "net/page_reader.h"
#include "net/scanners.h"

using namespace candora;

namespace {

enum Mode { kTokens, kLines };

std::vector<std::string> cut(const uint8_t* data, size_t size, int step, Mode mode) {
  MemorySource src{reinterpret_cast<const char*>(data), static_cast<int64_t>(size), 0, step};
  PageReader r;
  if (!initPageReader(&r, readMemorySource, &src)) std::abort();
  std::vector<std::string> out;
  char buf[kTokenBufferSize > kLineBufferSize ? kTokenBufferSize : kLineBufferSize];
  for (;;) {
    const int n = mode == kTokens ? nextToken(buf, &r) : nextLine(buf, &r);
    if (n < 0) break;
    FUZZ_CHECK(n < (mode == kTokens ? kTokenBufferSize : kLineBufferSize));
    FUZZ_CHECK(buf[n] == 0);
    out.emplace_back(buf, static_cast<size_t>(n));
  }
  destroyPageReader(&r);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int step = size ? 1 + data[0] % 61 : 1;
  const std::vector<std::string> tokens = cut(data, size, 0, kTokens);
  FUZZ_CHECK(tokens == cut(data, size, step, kTokens));
  FUZZ_CHECK(cut(data, size, 0, kLines) == cut(data, size, step, kLines));
  char16_t wide[kConvertedUnits];
  for (const std::string& t : tokens) {
    const int units = convertPageText(t.data(), static_cast<int>(t.size()), wide);
    FUZZ_CHECK(units >= 0 && units < kConvertedUnits && wide[units] == 0);
    const std::u16string_view text(wide, static_cast<size_t>(units));
    (void)parseGroupedInt(text);
    (void)parseScaledAmount(text);
    (void)parseKanjiDate(text);
  }
  return 0;
}
