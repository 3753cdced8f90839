// The ranking page parser on any bytes: the page read whole and in pieces
// gives the same codes.
#include <vector>

#include "fuzz_common.h"
#include "net/page_reader.h"
#include "net/ranking.h"

using namespace candora;

namespace {

int parse(const uint8_t* data, size_t size, int step, std::vector<int32_t>* codes) {
  codes->clear();
  MemorySource src{reinterpret_cast<const char*>(data), static_cast<int64_t>(size), 0, step};
  PageReader r;
  if (!initPageReader(&r, readMemorySource, &src)) std::abort();
  const int rc = parseRanking(&r, codes);
  destroyPageReader(&r);
  return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int32_t> whole, pieces;
  const int step = size ? 1 + data[size - 1] % 89 : 1;
  FUZZ_CHECK(parse(data, size, 0, &whole) == parse(data, size, step, &pieces));
  FUZZ_CHECK(whole == pieces);
  return 0;
}
