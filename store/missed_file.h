// missed.csv: the stocks a load could not bring up to date and the days each
// one lacks, kept beside the store so that a later load fetches those days
// again. One line per stock: "code,y,m,d,y,m,d" (first and last missed day),
// code page 932 text with CR LF like every file of the folder. Older
// programs never open it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dates.h"

namespace candora {

constexpr char kMissedFile[] = "missed.csv";

struct MissedRange {
  int32_t code = 0;
  StoreTime first = 0;  // inclusive
  StoreTime last = 0;
};

// The entries of folder's missed.csv; lines that are not a code and two valid
// dates in order are skipped. A missing file is an empty list. A code listed
// twice keeps the union of its ranges.
std::vector<MissedRange> readMissedFile(const std::string& folder);

// Replaces folder's missed.csv (atomically) with entries, or removes it when
// entries is empty. False when it cannot be written.
bool writeMissedFile(const std::string& folder, const std::vector<MissedRange>& entries);

// Adds one range for code, widening the code's entry when it has one.
void addMissed(std::vector<MissedRange>* list, int32_t code, StoreTime first, StoreTime last);

}  // namespace candora
