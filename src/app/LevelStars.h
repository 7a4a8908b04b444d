// Stars of a completed level, measured against its par: the length in frames (at 60 per second)
// of the level's shipped solution in solutions/. Three stars within 1.25 x par, two within
// 2 x par, one otherwise.
#pragma once

#include <string>

class LevelSO;

struct LevelStars {
    static constexpr float kFramesPerSecond = 60.0f;

    // `frames` the level took; a level without a par (no shipped solution) earns three stars.
    static int starsFor(float frames, int par);
    // The last frame of the level's shipped solution; 0 when it has none.
    static int parOf(const LevelSO* level);
    // A name for the level that survives a reordering of the list: its template's file name
    // ("Level01"); empty without a template.
    static std::string keyOf(const LevelSO* level);
};
