// favorites.csv: the favorites menu's items, one "%i:%s" text a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace candora {

inline constexpr char kFavoritesFile[] = "favorites.csv";
// Menu identifiers 402-421; the add command stops one short of them.
constexpr int kFirstFavoriteId = 402;
constexpr int kMaxFavoriteIds = 20;
constexpr int kMaxAddedFavorites = 19;

// Every line of more than 4 characters, in file order (at most the 20 the
// menu has identifiers for). A missing file gives none.
std::vector<std::u16string> readFavorites(const std::string& folder);
// One line per favorite; false when the file cannot be written.
bool writeFavorites(const std::string& folder, const std::vector<std::u16string>& favorites);
// Appends "code:name"; false (list unchanged) when 19 are there already.
bool addFavorite(std::vector<std::u16string>* favorites, int32_t code, const std::u16string& name);
// The number before the first colon, 0 when there is none.
int32_t favoriteCode(const std::u16string& text);

}  // namespace candora
