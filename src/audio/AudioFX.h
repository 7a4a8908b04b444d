// The game's sound effects, the keys of the AudioPlayer's table. NoSound stays 0; the rows of
// assets/templates/audio.json map the others to their assets.
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

enum class AudioFX : std::int32_t {
    NoSound = 0,
    EggHatched = 1,      // an egg touched: a chick joins the player
    ChickDelivered = 2,  // a chick reached the exit gate
    CubePickedUp = 3,
    CubeDropped = 4,
    Caught = 5,  // a guard touched or a vision cone saw the player
    LevelCompleted = 6,
    LevelFailed = 7,
    ButtonTap = 8,
};
BOOST_DESCRIBE_ENUM(AudioFX, NoSound, EggHatched, ChickDelivered, CubePickedUp, CubeDropped, Caught, LevelCompleted,
                    LevelFailed, ButtonTap)
