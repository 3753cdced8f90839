// The number texts of list cells. A full market's list fills over a hundred
// thousand of them at every load and date change, so they are written
// without printf, digit for digit as printf writes them ("%i", "%.Nf":
// rounded on the exact binary value, ties to even), at a fraction of its cost.
#pragma once

#include <string>

namespace candora {

std::u16string intText16(long long v);                 // "%lld"
std::u16string fixedText16(double v, int decimals);  // "%.<decimals>f"

}  // namespace candora
