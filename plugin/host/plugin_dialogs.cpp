/*
 * Builds the rows of the plug-in selection dialog and the line-setting dialog from the host's
 * loaded objects, and writes the user's choices back. Selection rows cover every bound object and
 * are checked by matching file names against the enabled list. Line rows cover only active
 * objects, and their colour and visibility go straight into each object's arrays. So a row's entry
 * pointer must stay valid until its changes are applied.
 */
#include "plugin/host/plugin_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/codepage.h"

namespace candora {

namespace {

std::u16string text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(); }

// Widens one byte to one unit, so it suits only the ASCII that snprintf produces here.
std::u16string ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

const char16_t* paneName(uint32_t location) {
  static const char16_t* const names[] = {u"蝋燭", u"出来高", u"指標1", u"指標2"};
  // A location outside 0 to 3 shows as an empty pane name.
  return location < 4 ? names[location] : u"";
}

}  // namespace

std::vector<PluginSelectionRow> selectionRows(const PluginHost* host) {
  std::vector<PluginSelectionRow> rows;
  // One row per object, so a library with several objects gives several rows with the same file
  // name, each checked when that name is enabled.
  for (const auto& e : host->all) {
    PluginSelectionRow r{};
    r.entry = e.get();
    r.file = fromUtf8(e->fileName);
    for (int l = 0; l < e->object->line_count; ++l) r.lines += text(e->object->line_names[l]) + u" ";
    const char16_t* option = e->object->option_text();
    r.hasOption = option != nullptr;
    r.option = text(option);
    r.checked = std::find(host->enabledNames.begin(), host->enabledNames.end(), e->fileName) !=
                host->enabledNames.end();
    rows.push_back(std::move(r));
  }
  return rows;
}

void editRowOption(PluginSelectionRow* row, NamiDialogHost* owner) {
  if (!row || !row->hasOption) return;
  row->entry->object->edit_options(owner);
  // The option text is read again after editing, since edit_options may have changed it.
  row->option = text(row->entry->object->option_text());
}

void applySelection(PluginHost* host, const std::vector<PluginSelectionRow>& rows) {
  host->enabledNames.clear();
  for (const PluginSelectionRow& r : rows)
    if (r.checked) host->enabledNames.push_back(r.entry->fileName);
}

std::u16string colorText(int32_t c) {
  char buf[32];
  // Bytes go red, green, blue from low to high: 0x00FF8000 gives "0 80 ff".
  std::snprintf(buf, sizeof buf, "%x %x %x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return ascii(buf);
}

std::vector<LineSettingRow> lineSettingRows(const PluginHost* host) {
  std::vector<LineSettingRow> rows;
  for (PluginEntry* e : host->active) {
    const NAMI_INDEX* o = e->object;
    char version[64];
    // The version text is the same for every line of an object, so it is built once per entry.
    std::snprintf(version, sizeof version, "%i %i %i %i", static_cast<int>(o->file_version[0]),
                  static_cast<int>(o->file_version[1]), static_cast<int>(o->file_version[2]),
                  static_cast<int>(o->file_version[3]));
    for (int l = 0; l < o->line_count; ++l) {
      LineSettingRow r{};
      r.entry = e;
      r.line = l;
      r.name = text(o->line_names[l]);
      r.color = colorText(o->colors[l]);
      r.pane = paneName(o->location[l]);
      r.dll = text(o->dll_name);
      r.version = ascii(version);
      r.maker = text(o->maker);
      r.date = text(o->release);
      r.url = text(o->home_url);
      // Only exactly 1 counts as checked, the same test pluginLeadDays uses for visible lines.
      r.checked = o->visible[l] == 1;
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

void setLineColor(LineSettingRow* row, int32_t colorref) {
  if (!row) return;
  row->entry->object->colors[row->line] = colorref;
  row->color = colorText(colorref);
}

void applyLineVisibility(const std::vector<LineSettingRow>& rows) {
  for (const LineSettingRow& r : rows) r.entry->object->visible[r.line] = r.checked ? 1 : 0;
}

}  // namespace candora
