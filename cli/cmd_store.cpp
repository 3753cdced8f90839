#include <cstdio>

#include "cli/commands.h"

namespace candora::cli {

int cmdInfo(Context&) { std::fprintf(stderr, "not yet\n"); return 1; }
int cmdBars(Context&) { std::fprintf(stderr, "not yet\n"); return 1; }

}  // namespace candora::cli
