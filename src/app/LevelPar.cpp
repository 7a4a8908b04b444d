/*
 * Works from the path of a level's template alone: one call looks up the shipped solution for it,
 * the other cuts it down to a key.
 */
#include "app/LevelPar.h"

#include "app/AutoPlayer.h"
#include "app/LevelSO.h"
#include "host/content/AssetDatabase.h"
#include "host/input/ScriptedInput.h"

int LevelPar::parOf(const LevelSO* level) {
    if (!level || !level->levelPrefab.isSet()) return 0;
    const std::string path = AutoPlayer::solutionPathFor(level->levelPrefab.path());
    if (path.empty()) return 0;
    const std::optional<std::string> text = host::AssetDatabase::readFile(path);
    if (!text) return 0;
    host::ScriptParseResult parsed = host::ScriptedInput::parse(*text, path);
    // A solution that fails to parse counts as none, like a missing file.
    return parsed ? parsed.script->lastFrame() : 0;
}

std::string LevelPar::keyOf(const LevelSO* level) {
    if (!level || !level->levelPrefab.isSet()) return {};
    std::string_view path = level->levelPrefab.path();
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    // Only the last extension goes: "levels/Level01.json" gives "Level01", "Level01.b.json" gives
    // "Level01.b".
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    return std::string(path);
}
