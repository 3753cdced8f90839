#include "lists/cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace candora {

std::u16string intText16(long long v) {
  char buf[24];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::u16string(static_cast<const char*>(buf), end);
}

namespace {

// The common case, a figure whose scaled value fits below 2^52, without
// to_chars' general arbitrary-precision path. fma gives the product's exact
// residual, so the rounding decision is taken on the exact value of v times
// 10^decimals, as printf takes it: nearest, ties to even.
bool fixedFast(double v, int decimals, char16_t* out, int* length) {
  static const double kScale[] = {1, 10, 100, 1000, 10000};
  if (decimals < 0 || decimals > 4) return false;
  const double a = std::fabs(v);
  const double s = kScale[decimals];
  const double r = a * s;
  if (!(r < 4503599627370496.0)) return false;  // 2^52; also NaN
  const double err = std::fma(a, s, -r);  // a * s == r + err exactly
  const double f = std::floor(r);
  // (r - f) is exact, and so is its difference from 0.5 whenever it matters
  // (r >= 0.25); the exact fraction is (r - f) + err.
  const double d = (r - f) - 0.5;
  auto n = static_cast<uint64_t>(f);
  if (d > -err || (d == -err && (n & 1))) ++n;
  char16_t digits[24];
  int k = 0;
  do {
    digits[k++] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n || k <= decimals);  // at least one digit before the point
  int len = 0;
  if (std::signbit(v)) out[len++] = u'-';  // printf keeps the sign of -0.001
  while (k > 0) {
    if (k == decimals) out[len++] = u'.';
    out[len++] = digits[--k];
  }
  *length = len;
  return true;
}

}  // namespace

std::u16string fixedText16(double v, int decimals) {
  char16_t fast[32];
  int length = 0;
  if (fixedFast(v, decimals, fast, &length)) return std::u16string(fast, static_cast<size_t>(length));
  char buf[400];  // DBL_MAX in fixed notation with a few decimals
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::u16string(buf, r.ptr) : std::u16string();
}

}  // namespace candora
