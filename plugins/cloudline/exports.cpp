// The library's five exports around its one CLOUDLINE_INDEX.
#include "plugin/base/exports.h"
#include "plugins/cloudline/cloudline.h"

NAMI_DEFINE_EXPORTS(candora::CLOUDLINE_INDEX, 1, 0, 1, 3)
