// Adding a level to the game's level list (LevelManager._levels in scenes/Main.json, LevelList.h)
// the way a designer would by hand: its LevelSO file (levels/<Name>.json) and one entry at the end
// of the list. The scene file is written in its own format, two-space indented JSON with one
// member per line, so the change is the new entry's lines and nothing else.
#pragma once

#include <string>

namespace levels {

enum class ListAppend {
    Appended,       // the LevelSO entry was added at the end of the list
    AlreadyListed,  // an entry of the list already plays the template; nothing was written
    Failed,         // nothing was written to the list; `error` says why
};

// Appends the level template `templatePath` ("templates/levels/level13.json", below the asset
// directory `assetDir`, empty: the built-in one) to the level list. Its LevelSO is
// "levels/<Name>.json" (the template's name with a capital first letter), written when missing
// and reused when it already names this template; one naming another template is refused. A
// scene file that is not in its written format (a hand-edited one) is refused rather than
// reformatted.
ListAppend appendToLevelList(const std::string& assetDir, const std::string& templatePath, std::string& error);

// The LevelSO file the list names a level by: "levels/Level13.json" for "templates/levels/level13.json".
std::string levelAssetFor(const std::string& templatePath);

}  // namespace levels
