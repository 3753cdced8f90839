// A plug-in's per-stock, per-day result table: one block of fixed-size day
// records and one row pointer per stock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace candora {

struct ResultTable {
  unsigned char* block;
  unsigned char** rows;  // row r starts r * days records into block
  int32_t stocks;
  int32_t days;
  size_t recordSize;
};

// Allocates and zeroes stocks x days records. False, with the table left
// empty, when memory runs out, a count is not positive, or the block would
// not fit a 32-bit size.
bool allocResultTable(ResultTable* t, int32_t stocks, int32_t days, size_t recordSize);
void freeResultTable(ResultTable* t);

// The row of a stock, or nullptr when there is none.
inline unsigned char* resultRow(const ResultTable* t, int32_t stockIndex) {
  if (!t->rows || stockIndex < 0 || stockIndex >= t->stocks) return nullptr;
  return t->rows[stockIndex];
}

}  // namespace candora
