// The code list file a user picks for a load of chosen stocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace candora {

constexpr int kCodeListLines = 5500;

// One code per line (the text before the first comma). Reads at most 5500
// lines, stops at the first code that reads as 0 and keeps at most 5499
// codes; a code listed twice is kept once. out ends with a terminating 0. Returns the number of codes, or -1
// when the file cannot be opened.
int readCodeList(const std::string& path, std::vector<int32_t>* out);

}  // namespace candora
