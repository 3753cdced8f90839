// The range condition every plug-in offers for screening, and the behaviour
// of its dialog ("RANGE_DLG" for most plug-ins) apart from the drawing.
#pragma once

#include <cstdint>

#include "plugin/nami_index.h"

namespace candora {

struct RangeRecord {
  int32_t enabled;    // 1 = the condition takes part
  int32_t use_lower;
  int32_t use_upper;
  double lower;       // inclusive
  double upper;       // inclusive
  int32_t flags;      // extension word of the golden-cross record; 0 elsewhere
};

// An enabled record passes a value inside its bounds in use; a disabled one
// passes everything.
bool rangePasses(const RangeRecord& r, double value);

// The controls as the dialog opens on r: flags checked when 1, bounds "%.2f".
void rangeToFields(const RangeRecord& r, NamiRangeFields* fields);
// OK: flags become 1 when checked, bounds are parsed (not a number gives 0).
void fieldsToRange(const NamiRangeFields& fields, RangeRecord* r);

// Opens the range dialog through the host on r; kDialogOk after storing the
// controls, kDialogCancel (r untouched) on cancel or without a host.
int32_t runRangeDialog(NamiDialogHost* owner, const char16_t* dialogName, RangeRecord* r);

// The screening dialog's row: "有効"/"無効" in 0, 2, 4; bounds "%.2f" in 3, 5.
void fillRangeRow(NamiListView* list, int32_t item, const RangeRecord& r);

}  // namespace candora
