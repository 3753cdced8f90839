// draw.csv: every stock's figures, stored by stock code with the date of the
// stock's first bar, so that a store whose first day moved shifts them back
// into place on reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/price_store.h"

namespace candora {

constexpr const char* kDrawFile = "draw.csv";
// Longest line read; the rest of a longer one is skipped.
constexpr int kDrawLineBytes = 255;
// Fields a line is split into at most; the rest stays in the last one.
constexpr int kDrawFields = 10;

struct DrawReadResult {
  int objects = 0;   // figures added
  int skipped = 0;   // object lines that could not be read (see readDrawFile)
  bool opened = false;
};

// Splits a line at commas. A field that starts with a double quote runs to
// the next double quote not preceded by a backslash (commas inside do not
// split, \" is a literal quote); whatever follows it up to the next comma is
// dropped. At most kDrawFields fields.
std::vector<std::u16string> splitDrawFields(std::u16string_view line);

// Reads folder's draw.csv into the stocks of store. A header line ("code,
// count,Y/M/D") makes its stock current, or none when the code is not in the
// table, the stock has no bars or the date does not read; each x of the
// following object lines is moved by the days between that date and the
// stock's present first bar. Skipped, and counted: an object line whose
// numbers do not read, whose pane is not 0-3 or whose shifted x leaves the
// int range. Ignored: lines of any other kind and object lines of a stock
// not found. No file: no figures.
DrawReadResult readDrawFile(PriceStore* store, const std::string& folder);

// The file's bytes for the stocks of store that have figures, in the order of
// the stock table.
std::string drawFileText(const PriceStore* store);

// Writes folder's draw.csv (even without figures, so deleted ones stay
// deleted). False when it could not be written; errorText then says why.
bool writeDrawFile(const PriceStore* store, const std::string& folder, std::u16string* errorText);

}  // namespace candora
