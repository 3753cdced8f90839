// The library's five exports around its one STR_INDEX.
#include "plugin/base/exports.h"
#include "plugins/text/text.h"

NAMI_DEFINE_EXPORTS(candora::STR_INDEX, 1, 0, 1, 3)
