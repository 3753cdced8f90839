#include "session/favorites.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/text_file.h"

namespace candora {

// Reads and writes the favorites list, whose entries are "code:name" texts. readFavorites keeps
// only the lines longer than four characters, up to the menu's limit. writeFavorites writes to an
// AtomicFile and renames it only after atomicFinish succeeds. addFavorite appends new entries, and
// favoriteCode reads back the leading number of an entry.
std::vector<std::u16string> readFavorites(const std::string& folder) {
  std::vector<std::u16string> out;
  FILE* fp = std::fopen(joinPath(folder, kFavoritesFile).c_str(), "rb");
  if (!fp) return out;
  std::u16string line;
  // The limit is checked before each further read, so reading stops once 20 lines are kept; short
  // lines are dropped and do not count toward it.
  while (readTextLine(fp, &line, 256) && static_cast<int>(out.size()) < kMaxFavoriteIds)
    if (line.size() > 4) out.push_back(line);
  std::fclose(fp);
  return out;
}

bool writeFavorites(const std::string& folder, const std::vector<std::u16string>& favorites) {
  AtomicFile f;
  if (!atomicOpen(&f, joinPath(folder, kFavoritesFile))) return false;
  for (const auto& text : favorites) atomicWriteLine(&f, text);
  if (!atomicFinish(&f, false)) return false;
  return atomicRename(&f);
}

bool addFavorite(std::vector<std::u16string>* favorites, int32_t code, const std::u16string& name) {
  // The cap of 19 leaves the add command one short of the 20 menu identifiers.
  if (static_cast<int>(favorites->size()) >= kMaxAddedFavorites) return false;
  favorites->push_back(fromUtf8(std::to_string(code) + ":") + name);
  return true;
}

// The number is parsed from leading digits only: "123:abc" gives 123, "12a:x" gives 12, and "abc"
// or any value past INT32_MAX gives 0.
int32_t favoriteCode(const std::u16string& text) {
  int64_t code = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    code = code * 10 + (c - u'0');
    if (code > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(code);
}

}  // namespace candora
