#include "plugin/base/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace candora {
namespace {

// Converts in into out through a fresh descriptor; a sequence that does not
// convert (or is cut at the end) costs inStep bytes and yields bad.
template <class Out>
Out convert(const char* to, const char* from, const char* in, size_t inLeft, size_t inStep,
            typename Out::value_type bad) {
  Out out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < inLeft; i += inStep) out.push_back(bad);
    return out;
  }
  out.resize(inLeft * 2 + 8);
  size_t produced = 0;  // in units of Out
  constexpr size_t unit = sizeof(typename Out::value_type);
  char* src = const_cast<char*>(in);
  while (inLeft > 0) {
    char* dst = reinterpret_cast<char*>(out.data() + produced);
    size_t outLeft = (out.size() - produced) * unit;
    size_t before = outLeft;
    size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    produced += (before - outLeft) / unit;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 8);
      continue;
    }
    if (produced >= out.size()) out.resize(out.size() * 2 + 8);
    out[produced++] = bad;
    size_t skip = inLeft < inStep ? inLeft : inStep;
    src += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(produced);
  return out;
}

}  // namespace

std::u16string fromCp932(std::string_view bytes) {
  return convert<std::u16string>("UTF-16LE", "CP932", bytes.data(), bytes.size(), 1, u'\uFFFD');
}

std::string toCp932(std::u16string_view text) {
  return convert<std::string>("CP932", "UTF-16LE", reinterpret_cast<const char*>(text.data()),
                              text.size() * sizeof(char16_t), sizeof(char16_t), '?');
}

}  // namespace candora
