// The library's five exports around its one FLOWRATIO_INDEX.
#include "plugin/base/exports.h"
#include "plugins/flowratio/flowratio.h"

NAMI_DEFINE_EXPORTS(candora::FLOWRATIO_INDEX, 1, 0, 1, 3)
