#include "analysis/field_parse.h"

#include <charconv>
#include <cmath>
#include <string>

namespace candora {

namespace {

// ASCII copy of text when it holds only the characters a number may have.
bool numberChars(std::u16string_view text, bool real, std::string* out) {
  if (text.empty() || text.size() > 64) return false;
  out->clear();
  for (char16_t c : text) {
    const bool ok = (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' ||
                    (real && (c == u'.' || c == u'e' || c == u'E'));
    if (!ok) return false;
    out->push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

bool parseInt32(std::u16string_view text, int32_t* out) {
  std::string a;
  if (!numberChars(text, false, &a)) return false;
  const char* first = a.c_str();
  if (*first == '+') ++first;
  const char* last = a.c_str() + a.size();
  int32_t v = 0;
  const auto r = std::from_chars(first, last, v, 10);
  if (r.ec != std::errc() || r.ptr != last) return false;
  *out = v;
  return true;
}

bool parseReal(std::u16string_view text, double* out) {
  std::string a;
  if (!numberChars(text, true, &a)) return false;
  // from_chars: the C locale's decimal point whatever locale the program
  // runs under, so a file written in one locale reads in another.
  double v = 0;
  const char* first = a.c_str();
  if (*first == '+') ++first;
  const char* last = a.c_str() + a.size();
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::u16string formatFixed2(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return u"0.00";
  return std::u16string(buf, r.ptr);
}

}  // namespace candora
