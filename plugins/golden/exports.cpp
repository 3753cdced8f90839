// The library's five exports around its one GOLDEN_INDEX.
#include "plugin/base/exports.h"
#include "plugins/golden/golden.h"

NAMI_DEFINE_EXPORTS(candora::GOLDEN_INDEX, 1, 0, 1, 3)
