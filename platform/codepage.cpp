/*
 * Converts text between UTF-16 and the two code pages through iconv, and between UTF-16 and UTF-8
 * by hand. Input that is all ASCII skips iconv. Otherwise the calling thread's descriptor for that
 * direction and code page is reset, then iconv runs in a loop that grows the output on E2BIG and
 * writes one replacement for each unit that does not convert. When the descriptor could not be
 * opened, non-ASCII input falls back to replacements. format16 formats with vsnprintf and reads
 * the bytes as UTF-8.
 */
#include "platform/codepage.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace candora {
namespace {

// One descriptor per direction, code page and thread: iconv_t is not thread-safe
// and opening one per call costs more than converting a line.
struct Converter {
  // iconv_open returns (iconv_t)-1 on failure, so ok() and the destructor test against that value.
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
  // Calling iconv with null input returns the descriptor to its initial shift state, so state left
  // by an earlier cut-off conversion on this thread does not carry into the next call.
  void reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
};

// Never "SHIFT_JIS": glibc maps 0x5C to the yen sign there.
Converter& decoder(CodePage cp) {
  thread_local Converter d932("UTF-16LE", "CP932");
  thread_local Converter d20932("UTF-16LE", "EUC-JP-MS");
  // Any code page other than kCp932 gets the EUC-JP decoder.
  return cp == kCp932 ? d932 : d20932;
}

Converter& encoder(CodePage cp) {
  thread_local Converter e932("CP932", "UTF-16LE");
  thread_local Converter e20932("EUC-JP-MS", "UTF-16LE");
  return cp == kCp932 ? e932 : e20932;
}

}  // namespace

bool isAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

std::u16string fromCodePage(CodePage cp, std::string_view bytes) {
  std::u16string out;
  // ASCII bytes map one to one onto UTF-16 units: "7203" stays four units.
  if (isAscii(bytes)) {
    out.assign(bytes.begin(), bytes.end());
    return out;
  }
  Converter& c = decoder(cp);
  if (!c.ok()) {
    for (unsigned char b : bytes) out.push_back(b < 0x80 ? b : 0xFFFD);
    return out;
  }
  c.reset();
  // This is a first guess of one unit per byte plus one; the E2BIG branch grows it when that is
  // not enough.
  out.resize(bytes.size() + 1);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  size_t produced = 0;
  while (inLeft > 0) {
    // dst is recomputed on every pass because resize may move the buffer.
    char* dst = reinterpret_cast<char*>(out.data() + produced);
    size_t outLeft = (out.size() - produced) * sizeof(char16_t);
    size_t before = outLeft;
    size_t r = iconv(c.cd, &in, &inLeft, &dst, &outLeft);
    // iconv advances dst and lowers outLeft, so the bytes written divided by two are the units
    // produced.
    produced += (before - outLeft) / sizeof(char16_t);
    // A result other than -1 means all input was consumed.
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 8);
    } else {
      // EILSEQ or EINVAL (a sequence cut at the end): one replacement, skip a byte.
      if (produced >= out.size()) out.resize(out.size() * 2 + 8);
      out[produced++] = 0xFFFD;
      // Skipping one byte and resetting lets decoding resume at the very next byte.
      ++in;
      --inLeft;
      c.reset();
    }
  }
  out.resize(produced);
  return out;
}

std::string toCodePage(CodePage cp, std::u16string_view text) {
  std::string out;
  bool ascii = true;
  for (char16_t ch : text)
    if (ch >= 0x80) { ascii = false; break; }
  if (ascii) {
    out.assign(text.begin(), text.end());
    return out;
  }
  Converter& c = encoder(cp);
  if (!c.ok()) {
    for (char16_t ch : text) out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
  }
  c.reset();
  // This allows two bytes per unit plus eight, and E2BIG grows the buffer if a character needs
  // more.
  out.resize(text.size() * 2 + 8);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  size_t produced = 0;
  while (inLeft > 0) {
    char* dst = out.data() + produced;
    size_t outLeft = out.size() - produced;
    size_t before = outLeft;
    size_t r = iconv(c.cd, &in, &inLeft, &dst, &outLeft);
    produced += before - outLeft;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 8);
    } else {
      if (produced >= out.size()) out.resize(out.size() * 2 + 8);
      out[produced++] = '?';
      in += sizeof(char16_t);
      // Skipping one UTF-16 unit of two bytes; the clamp keeps the unsigned count from wrapping
      // below zero.
      inLeft = inLeft >= sizeof(char16_t) ? inLeft - sizeof(char16_t) : 0;
      c.reset();
    }
  }
  out.resize(produced);
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    // A high surrogate followed by a low one combines into one code point, for example D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    // The byte count follows the range: below 0x80 one byte, below 0x800 two, below 0x10000 three,
    // otherwise four.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string fromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    uint32_t cp;
    int extra;
    // The lead byte decides how many continuation bytes follow; a stray continuation byte or a
    // lead of 0xF8 or above becomes U+FFFD.
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      // On a truncated or broken sequence only the lead byte is skipped, so the following bytes
      // are decoded on their own.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (bad) { out.push_back(0xFFFD); ++i; continue; }
    i += extra + 1;
    // Code points above the BMP are split into a surrogate pair.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::u16string format16(const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  va_list again;
  // The copy is needed because the first vsnprintf consumes args, and a second pass must not reuse
  // it.
  va_copy(again, args);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  std::u16string out;
  // n is the full length even when truncated: with n = 200, a 201-byte buffer is formatted again.
  if (n >= static_cast<int>(sizeof buf)) {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    out = fromUtf8(std::string_view(big.data(), static_cast<size_t>(n)));
  } else if (n > 0) {
    out = fromUtf8(std::string_view(buf, static_cast<size_t>(n)));
  }
  va_end(again);
  return out;
}

}  // namespace candora
