// GameSounds: the game's effects from the events it already sends. An egg touched (the player's
// "SET_EGG_COUNT_TEXT" 0) hatches with EggHatched; "LEVEL_COMPLETED" plays LevelCompleted;
// "LEVEL_FAILED" plays Caught at once and LevelFailed a moment later, once per level; every click
// on the UI taps. Chicks at the gate and cubes picked up or dropped play from where they happen.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"

class GameSounds : public host::Behaviour {
public:
    void onEggCount(host::Object* sender, Vantor::Event<int>& eventData);
    void onLevelLoaded(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelCompleted(host::Object* sender, Vantor::Event<host::Object*>& eventData);
    void onLevelFailed(host::Object* sender, Vantor::Event<host::Object*>& eventData);

    // Seconds between the catch and the failure tune.
    float _failedTuneDelay = 0.45f;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    host::Routine failedTune();

    bool _resultPlayed = false;  // a level's end sounds once, however many guards report it
    int _clickListener = 0;

    BOOST_DESCRIBE_CLASS(GameSounds, (), (_failedTuneDelay), (), ())
};
