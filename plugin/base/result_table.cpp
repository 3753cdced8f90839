/*
 * Allocates the result table as one zeroed block with an array of row pointers into it, and frees
 * both.
 */
#include "plugin/base/result_table.h"

#include <cstdlib>

namespace candora {

bool allocResultTable(ResultTable* t, int32_t stocks, int32_t days, size_t recordSize) {
  freeResultTable(t);
  // recordSize is kept even when the allocation fails; a failure here leaves the table freed.
  t->recordSize = recordSize;
  if (stocks <= 0 || days <= 0 || recordSize == 0) return false;
  // Checked in 64 bits: the product must fit a 32-bit size.
  uint64_t bytes = static_cast<uint64_t>(stocks) * static_cast<uint64_t>(days) * recordSize;
  if (bytes > UINT32_MAX) return false;
  t->block = static_cast<unsigned char*>(std::calloc(1, static_cast<size_t>(bytes)));
  t->rows = static_cast<unsigned char**>(std::calloc(static_cast<size_t>(stocks), sizeof(unsigned char*)));
  if (!t->block || !t->rows) {
    freeResultTable(t);
    return false;
  }
  size_t rowBytes = static_cast<size_t>(days) * recordSize;
  // Row r starts r * days * recordSize bytes into the block; with 10 days of 16-byte records, row
  // 2 starts at byte 320.
  for (int32_t r = 0; r < stocks; ++r) t->rows[r] = t->block + static_cast<size_t>(r) * rowBytes;
  t->stocks = stocks;
  t->days = days;
  return true;
}

void freeResultTable(ResultTable* t) {
  std::free(t->block);
  std::free(t->rows);
  t->block = nullptr;
  t->rows = nullptr;
  t->stocks = 0;
  t->days = 0;
}

}  // namespace candora
