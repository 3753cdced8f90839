// The list's number texts must be exactly what printf writes: the lists were
// compared, copied and sorted as printf's texts before, and the companion's
// list output is compared line by line.
#include "lists/cell_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/codepage.h"

namespace candora {
namespace {

std::string printed(const char* format, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

TEST(CellText, FixedMatchesPrintf) {
  const double values[] = {
      0, -0.0, 1, -1, 0.5, 1.5, 2.5, -2.5,             // ties at 0 decimals
      0.125, 0.375, 2.675, -0.125, 0.05, 0.15, 0.25,  // ties and near-ties at 1-2 decimals
      4503599627370495.5, 4503599627370496.0, 45035996273704.955, 1e15 + 0.5,  // either side of 2^52 scaled
      static_cast<float>(0.05), static_cast<float>(123.45), static_cast<float>(-0.004),
      -0.004, 0.004999999, 99.995, 1234567.891, -98765.4321, 1e-300, 3.4028235e38,
      1e20, DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity()};
  const char* formats[] = {"%.0f", "%.1f", "%.2f"};
  for (double v : values)
    for (int d = 0; d < 3; ++d) EXPECT_EQ(toUtf8(fixedText16(v, d)), printed(formats[d], v)) << v << " " << d;
}

// Random figures of every size a list shows, as floats (the averages) and
// doubles, and values on or one step beside a rounding tie, at 0-4 decimals.
TEST(CellText, RandomFiguresMatchPrintf) {
  const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f"};
  std::mt19937_64 rng(20261213);
  std::uniform_real_distribution<double> exponent(-6, 16);
  std::uniform_int_distribution<int> sign(0, 1);
  std::uniform_int_distribution<long long> units(0, 99999999);
  for (int i = 0; i < 200000; ++i) {
    double v = std::pow(10.0, exponent(rng)) * (sign(rng) ? -1 : 1);
    if (i % 3 == 1) v = static_cast<float>(v);
    if (i % 3 == 2) {  // k + 0.5 at some decimals, or its neighbours
      const int d = i % 5;
      v = (static_cast<double>(units(rng)) + 0.5) / std::pow(10.0, d);
      v = std::nextafter(v, (i & 8) ? 0.0 : 1e300);
      if (i & 16) v = std::nextafter(v, (i & 8) ? 1e300 : 0.0);
    }
    for (int d = 0; d < 5; ++d) {
      const std::string got = toUtf8(fixedText16(v, d));
      const std::string want = printed(formats[d], v);
      if (got != want) {
        ADD_FAILURE() << "value " << v << " decimals " << d << ": " << got << " vs " << want;
        return;
      }
    }
  }
}

TEST(CellText, NotANumberReadsAsPrintfDoes) {
  EXPECT_EQ(toUtf8(fixedText16(std::nan(""), 2)), printed("%.2f", std::nan("")));
}

TEST(CellText, IntegersMatchPrintf) {
  const long long values[] = {0, 7, -7, 1301, 2147483647, -2147483647 - 1, 9223372036854775807LL,
                              -9223372036854775807LL - 1};
  for (long long v : values) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    EXPECT_EQ(toUtf8(intText16(v)), buf);
  }
}

}  // namespace
}  // namespace candora
