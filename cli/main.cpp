// candora-cli: the program's core without windows, for scripts and tests.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "platform/data_folder.h"

namespace candora::cli {

// printUsage lists the commands in this order. main finds a command by an exact match on its name.
static const Command kCommands[] = {
    {"info", "info", cmdInfo},
    {"bars", "bars CODE [--text]", cmdBars},
    {"plugins", "plugins", cmdPlugins},
    {"load",
     "load [--from D] [--to D] [--source internet|store|DIR] [--codes FILE | --ranking K,M [--replace]] [--threads N] [--statements] [--text]",
     cmdLoad},
    {"save", "save [--text] [--from YYYY/MM/DD]", cmdSave},
    {"export", "export DIR [--code CODE] [--text]", cmdExport},
    {"series", "series CODE [--text]", cmdSeries},
    {"perf", "perf [--text]", cmdPerf},
    {"screen", "screen SET [--date D]", cmdScreen},
    {"simulate", "simulate [--code CODE] [--next-open]", cmdSimulate},
    {"list",
     "list all [--date D] | list extract SET [--date D] | list series CODE | list statements | list statement CODE",
     cmdList},
};

bool hasFlag(const Context& ctx, const char* flag) {
  for (const auto& a : ctx.args)
    if (a == flag) return true;
  return false;
}

const char* flagValue(const Context& ctx, const char* flag) {
  // A flag given as the last word has no value and yields nullptr. With repeats, the first
  // occurrence wins.
  for (size_t i = 0; i + 1 < ctx.args.size(); ++i)
    if (ctx.args[i] == flag) return ctx.args[i + 1].c_str();
  return nullptr;
}

// Value flags take the word after them along; other flags such as --text are simply skipped. For
// example, {"out","--code","12","--text"} with {"--code"} gives {"out"}.
std::vector<std::string> positional(const Context& ctx, const std::vector<std::string>& valueFlags) {
  std::vector<std::string> out;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& a = ctx.args[i];
    // Every word starting with -- counts as a flag, so no positional word can start with --.
    if (a.rfind("--", 0) == 0) {
      for (const auto& v : valueFlags)
        if (a == v) {
          // A value flag without its value is a stray word: wrong usage.
          if (i + 1 >= ctx.args.size()) out.push_back(a);
          ++i;
          break;
        }
      continue;
    }
    out.push_back(a);
  }
  return out;
}

bool parseWholeNumber(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end;
  // strtoll accepts leading whitespace and a sign. "12x" is refused by the end check and
  // "99999999999999999999" by ERANGE.
  const long long v = std::strtoll(text, &end, 10);
  if (*end || errno == ERANGE || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parseCode(const char* text, int32_t* out) {
  long long v;
  // The upper bound is INT32_MAX, so the cast below keeps the whole value.
  if (!parseWholeNumber(text, 1, INT32_MAX, &v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

int usageError(const char* usage) {
  std::fprintf(stderr, "usage: candora-cli [--data DIR] %s\n", usage);
  return 2;
}

static int printUsage() {
  std::fprintf(stderr, "usage: candora-cli [--data DIR] COMMAND ...\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace candora::cli

int main(int argc, char** argv) {
  using namespace candora::cli;
  Context ctx;
  int i = 1;
  // --data may come before the command name.
  if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
    ctx.dataFolder = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return printUsage();
  const char* name = argv[i++];
  for (; i < argc; ++i) {
    // --data after the name is taken too and never reaches args; the last one wins. A trailing
    // --data with no value stays in args.
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      ctx.dataFolder = argv[++i];
      continue;
    }
    ctx.args.push_back(argv[i]);
  }
  // An empty result means the default folder is unavailable, and the run ends with status 1.
  if (ctx.dataFolder.empty()) ctx.dataFolder = candora::defaultDataFolder();
  if (ctx.dataFolder.empty()) {
    std::fprintf(stderr, "data folder cannot be created\n");
    return 1;
  }
  for (const Command& c : kCommands)
    if (std::strcmp(c.name, name) == 0) return c.run(ctx);
  // An unknown command prints the full usage and returns 2.
  return printUsage();
}
