// What the stars need to know of a level template: its par, the length in frames of its shipped
// solution in solutions/, and a key under which its best stars are kept.
#pragma once

#include <string>

class LevelSO;

struct LevelPar {
    // The last frame of the level's shipped solution; 0 when it has none.
    static int parOf(const LevelSO* level);
    // A name for the level that survives a reordering of the list: its template's file name
    // ("Level01"); empty without a template.
    static std::string keyOf(const LevelSO* level);
};
