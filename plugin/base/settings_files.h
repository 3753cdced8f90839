// The three settings files every plug-in keeps in its own folder under the
// data folder: "cond.csv", "lvw.csv" and "chat_opt.csv".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "plugin/base/range_condition.h"

namespace candora {

extern const char* const kListKindNames[kListKinds];

// What the files hold, pointing into the plug-in's own arrays.
struct SettingsView {
  std::string folder;             // data folder + "/" + the plug-in's folder name
  int32_t lineCount;
  int32_t columnCount;
  int32_t sets;
  RangeRecord* conditions;        // [line * sets + set]
  bool conditionFlags;            // records end in the four signal-kind bits, one field each
  int32_t (*widths)[kListKinds];  // columnCount rows
  int32_t* visible;               // lineCount
  int32_t* colors;                // lineCount
};

// Reads cond.csv, lvw.csv, chat_opt.csv in that order. A missing file keeps
// the defaults (widths 64 for lvw.csv). A line that is malformed, too long for
// the 128-character buffer or cut off before its line end is skipped, so what
// it would have set keeps its default. Returns 0.
int32_t readSettingsFiles(const SettingsView& v);

// Creates the folder if needed and rewrites all three files; a file that
// cannot be created is skipped. Returns how many files were written.
int writeSettingsFiles(const SettingsView& v);

// Pieces for a plug-in whose other files have formats of their own.
void makeSettingsFolder(const SettingsView& v);
void readChartSettings(const SettingsView& v);   // chat_opt.csv
int writeChartSettings(const SettingsView& v);   // 1 when written
void writeInts(FILE* f, const int32_t* values, int count);  // "a,b,c" and CR LF

// Reads the next line into buf (size bytes) without its line end (LF or
// CR LF). A line that does not fit, or holds a NUL byte, is consumed and
// skipped as a whole; a last line without "\n" (a file cut short) is skipped
// too unless openLastLine.
// 1 = a line, 0 = a skipped line, -1 = end of file.
int readSettingsLine(FILE* f, char* buf, int size, bool openLastLine);

}  // namespace candora
