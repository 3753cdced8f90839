// len.csv: line 1 the stored price range, line 2 the statements date.
#pragma once

#include <string>

#include "platform/dates.h"
#include "platform/ui.h"

namespace candora {

struct LenFile {
  int lines = 0;          // 2: range and statements date; 1: range only; 0: no range
  StoreTime first = 0;    // price range
  StoreTime last = 0;
  StoreTime statements = 0;
};

// An empty file or one of three or more lines is reported as abnormal; a
// missing file is not reported. Finishes an interrupted save of folder first
// (reported, 0, when it cannot). Returns out->lines.
int readLenFile(const std::string& folder, LenFile* out, Messages& messages);
// Writes line 1 (atomically, replacing any line 2).
bool writeLenFile(const std::string& folder, StoreTime first, StoreTime last);
// Appends line 2 (the statements date twice).
bool appendLenStatements(const std::string& folder, StoreTime date);
// The same into the file at path (a staged len.csv), fsynced.
bool appendLenStatementsTo(const std::string& path, StoreTime date);

}  // namespace candora
