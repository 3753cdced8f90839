// Code page 932 (Shift-JIS as Windows has it) for the plug-ins' own text
// files, through glibc's iconv "CP932" (never "SHIFT_JIS", which reads 0x5C
// as the yen sign). Plug-ins cannot reach the program's converters.
#pragma once

#include <string>
#include <string_view>

namespace candora {

// A byte sequence that does not convert becomes U+FFFD and conversion goes on.
std::u16string fromCp932(std::string_view bytes);
// A character without a code in 932 becomes "?".
std::string toCp932(std::u16string_view text);

}  // namespace candora
