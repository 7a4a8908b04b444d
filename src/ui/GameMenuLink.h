// The game menu's link to the level loop, which lives in the application layer above the menus:
// the application fills it in before main (a static initialiser), the menus call through it. So the
// menus never include the application's headers. A part left unset does nothing (no levels: the
// menu's label keeps its text, level select shows no card, the hints and stars know no level).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct GameMenuLink {
    // Where the level loop stands.
    struct Levels {
        int saved = 1;          // the saved level number, the furthest reached
        int played = 1;         // the number of the level being played: the saved one or an earlier one again
        int index = 0;          // the played level's template in the list
        std::size_t count = 0;  // templates in the list
    };

    std::optional<Levels> (*levels)() = nullptr;  // none without a level manager
    // The key under which the best stars of the list's template `index` are kept ("" without one),
    // and its par in frames (0 without a shipped solution).
    std::string (*levelKeyAt)(std::size_t index) = nullptr;
    int (*levelParAt)(std::size_t index) = nullptr;

    void (*nextLevel)() = nullptr;            // the next button
    void (*retryLevel)() = nullptr;           // the retry button and the restart key
    void (*playLevel)(int number) = nullptr;  // level select: an earlier level again, the saved one kept

    std::optional<Levels> levelsNow() const { return levels ? levels() : std::nullopt; }

    static GameMenuLink& get() {
        static GameMenuLink link;
        return link;
    }
};
