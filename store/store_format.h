// The two store pairs and their file names.
#pragma once

namespace candora {

enum class StoreFormat { kBinary, kText };

struct StoreFileNames {
  const char* index;
  const char* value;
  const char* quick;
};

inline StoreFileNames storeFileNames(StoreFormat f) {
  return f == StoreFormat::kBinary ? StoreFileNames{"index_bin.csv", "value.bin", "quick_bin.bin"}
                                   : StoreFileNames{"index.csv", "value.csv", "quick.bin"};
}

// Bytes of one value.bin record.
constexpr int kBinaryBarSize = 28;

// value.bin date word: year in bits 0-15, month 16-23, day 24-31.
inline unsigned packBinaryDate(int year, int month, int day) {
  return static_cast<unsigned>(year) + static_cast<unsigned>(month) * 65536u +
         static_cast<unsigned>(day) * 16777216u;
}

}  // namespace candora
