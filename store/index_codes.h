// The five market-index codes above 9999 and the table slots they take.
#pragma once

#include <cstdint>

namespace candora {

constexpr int kIndexCodeCount = 5;
constexpr int32_t kIndexCodes[kIndexCodeCount] = {998405, 998407, 23337, 5040468, 5040469};
// Slots 0-9999 are stock codes; 10000-10009 hold index codes by position.
constexpr int kCodeSlots = 10010;

// The table slot of a code, or -1 for a code above 9999 not in the map (or
// below 0).
inline int codeSlot(int32_t code) {
  if (code >= 0 && code <= 9999) return code;
  for (int k = 0; k < kIndexCodeCount; ++k)
    if (kIndexCodes[k] == code) return 10000 + k;
  return -1;
}

inline bool isIndexCode(int32_t code) { return code > 9999 && codeSlot(code) >= 0; }

}  // namespace candora
