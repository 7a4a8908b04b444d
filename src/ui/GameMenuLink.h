// The game menu's link to the level loop, which lives in the application layer above the menus:
// the application fills it in before main (a static initialiser), the menu calls through it. So the
// menus never include the application's headers. A part left unset does nothing (no level number:
// the menu's label keeps its text).
#pragma once

#include <optional>

struct GameMenuLink {
    std::optional<int> (*levelNumber)() = nullptr;  // the level number shown; none without a level manager
    void (*nextLevel)() = nullptr;                  // the next button
    void (*retryLevel)() = nullptr;                 // the retry button

    static GameMenuLink& get() {
        static GameMenuLink link;
        return link;
    }
};
