// Stars of a completed level, measured against its par: the length in frames (at 60 per second)
// of the level's shipped solution in solutions/ (LevelPar finds it). Three stars within
// 1.25 x par, two within 2 x par, one otherwise.
#pragma once

struct LevelStars {
    static constexpr float kFramesPerSecond = 60.0f;

    // `frames` the level took; a level without a par (no shipped solution) earns three stars.
    static int starsFor(float frames, int par);
};
