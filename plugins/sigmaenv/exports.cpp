// The library's five exports around its one SIGMAENV_INDEX.
#include "plugin/base/exports.h"
#include "plugins/sigmaenv/sigmaenv.h"

NAMI_DEFINE_EXPORTS(candora::SIGMAENV_INDEX, 1, 0, 1, 2)
