/*
 * Converts, copies, measures, parses and compares zero-terminated UTF-16 strings using only the C
 * library. Every function takes a null text pointer as an empty string. Those that write into a
 * caller's buffer bound the write by the given length and terminate it when that length is
 * positive.
 */
#include "plugin/base/text16.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace candora {

size_t length16(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// Output goes through a 128-byte narrow buffer, so it is cut to 127 characters and then to length
// - 1 units. Each byte is widened as an unsigned value, so bytes above 0x7F become U+0080 to
// U+00FF rather than decoded text. For example, length 4 with output "12345" gives u"123".
char16_t* format16(char16_t* buffer, int length, const char* format, ...) {
  if (!buffer || length <= 0) return buffer;
  char narrow[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(narrow, sizeof narrow, format, args);
  va_end(args);
  if (n < 0) n = 0;
  if (n > static_cast<int>(sizeof narrow) - 1) n = sizeof narrow - 1;
  if (n > length - 1) n = length - 1;
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(narrow[i]);
  buffer[n] = 0;
  return buffer;
}

int copy16(char16_t* buffer, int length, const char16_t* text) {
  if (!buffer || length <= 0) return 0;
  int n = 0;
  // Copying stops at the terminator, at a null text or at length - 1 units: length 3 with u"abcd"
  // copies and returns 2.
  for (; text && text[n] && n < length - 1; ++n) buffer[n] = text[n];
  buffer[n] = 0;
  return n;
}

static void putUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string utf8From16(const char16_t* text) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; text[i]; ++i) {
    uint32_t u = text[i];
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. The look-ahead stays in bounds because a terminating 0 fails the
    // low-surrogate test.
    if (u >= 0xD800 && u < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      u = 0xFFFD;
    }
    putUtf8(&out, u);
  }
  return out;
}

double parseNumber16(const char16_t* text) {
  if (!text) return 0;
  char narrow[64];
  size_t n = 0;
  // Only ASCII can be part of a number; anything else ends it.
  while (text[n] && text[n] < 0x80 && n < sizeof narrow - 1) {
    narrow[n] = static_cast<char>(text[n]);
    ++n;
  }
  narrow[n] = 0;
  // strtod reads the longest numeric prefix, so "12.5円" gives 12.5. Text past 63 units is cut off,
  // and "inf", "nan" or an overflow to infinity give 0.
  double v = std::strtod(narrow, nullptr);
  return std::isfinite(v) ? v : 0;
}

int compareUnits16(const char16_t* a, const char16_t* b) {
  if (!a) a = u"";
  if (!b) b = u"";
  for (;; ++a, ++b) {
    // Comparison is by 16-bit code unit, so characters above U+FFFF sort below U+E000 to U+FFFF.
    if (*a != *b) return static_cast<uint16_t>(*a) < static_cast<uint16_t>(*b) ? -1 : 1;
    if (!*a) return 0;
  }
}

}  // namespace candora
