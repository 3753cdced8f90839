// The companion's commands. Each returns the process exit status: 0 success,
// 1 failure, 2 wrong usage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace candora::cli {

struct Context {
  std::string dataFolder;  // --data DIR, else the default data folder
  std::vector<std::string> args;  // the words after the command name
};

using CommandFn = int (*)(Context&);

struct Command {
  const char* name;
  const char* usage;
  CommandFn run;
};

// Defined one per file (cmd_*.cpp).
int cmdInfo(Context&);
int cmdBars(Context&);
int cmdPlugins(Context&);
int cmdSave(Context&);
int cmdLoad(Context&);
int cmdExport(Context&);
int cmdSeries(Context&);
int cmdPerf(Context&);
int cmdScreen(Context&);
int cmdSimulate(Context&);
int cmdList(Context&);

// Helpers shared by the commands.
bool hasFlag(const Context& ctx, const char* flag);
// The value after flag, or nullptr.
const char* flagValue(const Context& ctx, const char* flag);
// Words that are neither flags nor flag values.
std::vector<std::string> positional(const Context& ctx, const std::vector<std::string>& valueFlags);
int usageError(const char* usage);
// The whole text is a decimal number within [lo, hi]; trailing text is refused.
bool parseWholeNumber(const char* text, long long lo, long long hi, long long* out);
// A stock code: a whole number from 1 to INT32_MAX (never cut to 32 bits).
bool parseCode(const char* text, int32_t* out);

}  // namespace candora::cli
