// The library's five exports around its one SLOPEPCT_INDEX.
#include "plugin/base/exports.h"
#include "plugins/slopepct/slopepct.h"

NAMI_DEFINE_EXPORTS(candora::SLOPEPCT_INDEX, 1, 0, 1, 3)
