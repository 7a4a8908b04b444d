#include "LevelList.h"

#include <charconv>
#include <filesystem>

#include <fmt/format.h>

#include "GameSession.h"
#include "app/AutoPlayer.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"

namespace levels {

const LevelEntry* LevelList::find(std::string_view key) const {
    int number = 0;
    const char* end = key.data() + key.size();
    auto [p, ec] = std::from_chars(key.data(), end, number);
    const bool isNumber = ec == std::errc() && p == end;
    for (const LevelEntry& l : levels)
        if ((isNumber && l.number == number) || l.name == key || l.templatePath == key) return &l;
    return nullptr;
}

std::string assetRoot(const std::string& assetDir) { return assetDir.empty() ? host::AssetDatabase::root() : assetDir; }

LevelList readLevelList(const std::string& assetDir) {
    LevelList list;
    std::vector<std::string> errors;  // what the game logged while it read the list
    const int sink = host::Log::addSink([&errors](const host::LogLine& line) {
        if (line.level == host::LogLevel::Error) errors.push_back(line.text);
    });
    auto read = [&] {
        GameSession game({.assetDir = assetDir});
        if (!game.ok()) {
            list.error = game.error();
            return;
        }
        LevelManager* manager = game.levelManager();
        if (!manager) {
            list.error = "the start scene has no LevelManager";
            return;
        }
        int number = 0;
        for (const host::Ref<LevelSO>& level : manager->levels()) {
            ++number;
            LevelEntry e;
            e.number = number;
            if (level) e.levelAsset = level->assetPath();
            if (level) e.templatePath = level->levelPrefab.path();
            if (e.templatePath.empty()) {
                // The game builds nothing for it ("[LevelGenerator::loadLevel] The level has no
                // template.") and cannot go on past it.
                list.problems.push_back(fmt::format("entry {} ({}) has no level template", number,
                                                    e.levelAsset.empty() ? "no LevelSO" : e.levelAsset));
                continue;
            }
            e.name = std::filesystem::path(e.templatePath).stem().string();
            e.solutionPath = AutoPlayer::solutionPathFor(e.templatePath);
            e.routePath = fmt::format("solutions/routes/{}.route", e.name);
            list.levels.push_back(std::move(e));
        }
        // One entry the scene loader cannot read leaves the whole list unset (a field is set whole
        // or not at all): the game warns "Level count is zero!" and plays nothing.
        if (number == 0) {
            list.error = "the level list is empty";
            for (const std::string& e : errors) list.error += "; " + e;
        }
    };
    read();
    host::Log::removeSink(sink);
    return list;
}
}  // namespace levels
