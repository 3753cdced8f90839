// Conversion between UTF-16 and the two code pages candora meets: 932
// (Shift-JIS, the data folder's files) and 20932 (EUC-JP, the finance site).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace candora {

enum CodePage { kCp932 = 932, kCp20932 = 20932 };

// Bytes that do not convert become U+FFFD and conversion goes on.
std::u16string fromCodePage(CodePage cp, std::string_view bytes);
// Characters that have no byte form become '?'.
std::string toCodePage(CodePage cp, std::u16string_view text);

// UTF-8 for terminals and the Qt-free parts that print.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);
// printf into UTF-16, for the figures and dates the windows show.
std::u16string format16(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when every byte is below 0x80, where both code pages are ASCII (0x5C
// included in the glibc CP932 table), so conversion can be skipped.
bool isAscii(std::string_view bytes);

}  // namespace candora
