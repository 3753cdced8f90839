// `plugins`: what discovery makes of the program folder with the data
// folder's extdll.csv, one line per .so file in discovery order.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "plugin/host/plugin_host.h"

namespace candora::cli {

namespace {
// The refusals are printed in the file's line, not shown on their own.
class SilentMessages final : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};
}  // namespace

int cmdPlugins(Context& ctx) {
  if (!positional(ctx, {}).empty()) return usageError("plugins");
  PluginHost host;
  SilentMessages messages;
  discoverPlugins(&host, programFolder(), ctx.dataFolder, &messages);
  for (const PluginFile& f : host.files) {
    std::string line = f.name;
    switch (f.state) {
      case PluginFileState::kActive:
      case PluginFileState::kInactive:
        line += f.state == PluginFileState::kActive ? ",active" : ",inactive";
        for (const PluginEntry* e : f.objects)
          for (int l = 0; l < e->object->line_count; ++l) line += "," + toUtf8(e->object->line_names[l]);
        break;
      case PluginFileState::kRefused:
        line += ",refused," + toUtf8(f.message);
        break;
      case PluginFileState::kUnloadable:
        // Not a loadable library: refused without a message, as the program skips it.
        line += ",refused,";
        break;
    }
    std::printf("%s\n", line.c_str());
  }
  unloadPlugins(&host);
  return 0;
}

}  // namespace candora::cli
