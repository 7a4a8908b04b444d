// The levels of the game's level list (LevelManager._levels in the start scene, scenes/Main.json),
// read by the game itself, so the tools see exactly the list the game plays. Each level is named
// after its template's file ("level05" for templates/levels/level05.json); its solution and route
// follow from that name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace levels {

struct LevelEntry {
    int number = 0;              // 1.. in play order; also the saved level number that plays it first
    std::string name{};          // "level05"
    std::string levelAsset{};    // "levels/Level05.json"
    std::string templatePath{};  // "templates/levels/level05.json"
    std::string solutionPath{};  // "solutions/level05.txt", as the autoplayer finds it
    std::string routePath{};     // "solutions/routes/level05.route"
};

struct LevelList {
    std::vector<LevelEntry> levels;
    std::string error;                  // why no list could be read at all; empty when one was
    std::vector<std::string> problems;  // entries the game cannot play ("entry 3 (levels/...): ...")

    // The level named `key`: its name ("level05"), its number ("5") or its template path.
    const LevelEntry* find(std::string_view key) const;
};

// Reads the list from the assets in `assetDir` (empty: the built-in asset directory).
LevelList readLevelList(const std::string& assetDir = {});

// The directory the assets are read from: `assetDir`, or the built-in one when it is empty.
std::string assetRoot(const std::string& assetDir);

}  // namespace levels
