// The per-user data folder and the paths of the files in it.
#pragma once

#include <string>

namespace candora {

// $XDG_DATA_HOME/velvasoft/candora/RC14 ($XDG_DATA_HOME defaults to
// ~/.local/share). The three levels are created in order; returns an empty
// string when the folder cannot be made.
std::string defaultDataFolder();

// Folder + "/" + name (no doubled separator).
std::string joinPath(const std::string& folder, const std::string& name);

// Folder of the running executable (/proc/self/exe).
std::string programFolder();

// The XDG documents folder, else $HOME.
std::string documentsFolder();

bool fileExists(const std::string& path);
// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& path);

}  // namespace candora
