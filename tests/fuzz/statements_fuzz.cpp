// The consolidated-statements page parser on any bytes: the page read whole
// and in pieces gives the same periods.
#include <cstring>

#include "fuzz_common.h"
#include "net/page_reader.h"
#include "net/statements.h"

using namespace candora;

namespace {

int parse(const uint8_t* data, size_t size, int step, StatementPeriod* periods) {
  std::memset(periods, 0, sizeof(StatementPeriod) * kPeriodsPerStock);
  MemorySource src{reinterpret_cast<const char*>(data), static_cast<int64_t>(size), 0, step};
  PageReader r;
  if (!initPageReader(&r, readMemorySource, &src)) std::abort();
  const int rc = parseStatements(&r, periods);
  destroyPageReader(&r);
  return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StatementPeriod whole[kPeriodsPerStock], pieces[kPeriodsPerStock];
  const int step = size ? 1 + data[size - 1] % 89 : 1;
  FUZZ_CHECK(parse(data, size, 0, whole) == parse(data, size, step, pieces));
  for (int p = 0; p < kPeriodsPerStock; ++p) {
    const StatementPeriod &a = whole[p], &b = pieces[p];
    FUZZ_CHECK(a.months == b.months);
    FUZZ_CHECK(std::memcmp(&a.periodEnd, &b.periodEnd, sizeof a.periodEnd) == 0);
    FUZZ_CHECK(std::memcmp(&a.announced, &b.announced, sizeof a.announced) == 0);
    // Bitwise: a NaN amount compares unequal as a double but must match too.
    for (int k = 0; k < kStatementValues; ++k) {
      const double x = statementValue(a, k), y = statementValue(b, k);
      FUZZ_CHECK(std::memcmp(&x, &y, sizeof x) == 0);
    }
  }
  return 0;
}
