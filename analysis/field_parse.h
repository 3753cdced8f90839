// Strict number parsing for the settings files and editors: the whole text
// must be the number, so a damaged field is told apart from a zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace candora {

// Decimal, optional sign, within the 32-bit range.
bool parseInt32(std::u16string_view text, int32_t* out);
// Decimal floating point (no hex, no inf or nan), finite.
bool parseReal(std::u16string_view text, double* out);
// "%.2f" in the C locale whatever locale the program runs under.
std::u16string formatFixed2(double v);

}  // namespace candora
