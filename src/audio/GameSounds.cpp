/*
 * Turns game events and UI clicks into sound effects for as long as the component is enabled.
 * Enabling registers the handlers and disabling takes the same ones off again. The level handlers
 * share one flag: a level load clears it and the first result sets it, so later results of that
 * level stay silent. A failure sounds in two steps, the second one from a coroutine.
 */
#include "audio/GameSounds.h"

#include "audio/AudioPlayer.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/ui/UISystem.h"

HOST_REGISTER_COMPONENT(GameSounds, "GameSounds", "GameSounds");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

void GameSounds::onEnable() {
    VantorExtensions::addListener<int>(*this, Events::SET_EGG_COUNT_TEXT,
                                       EventHandler<int>::bind<&GameSounds::onEggCount>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_LOADED,
                                                 EventHandler<host::Object*>::bind<&GameSounds::onLevelLoaded>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&GameSounds::onLevelCompleted>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_FAILED,
                                                 EventHandler<host::Object*>::bind<&GameSounds::onLevelFailed>(this));
    // The lambda captures nothing and is known only by the returned id, which onDisable needs to
    // take it off again.
    _clickListener = world().ui().onSelectableClicked().addListener(
        [](host::Selectable&) { AudioPlayer::PlaySFX(AudioFX::ButtonTap); });
}

// Each handler is bound afresh here; it still matches the one added in onEnable because equality
// goes by target and member function, not by handler object. A handler added there needs its
// counterpart here with the same payload type.
void GameSounds::onDisable() {
    VantorExtensions::removeListener<int>(*this, Events::SET_EGG_COUNT_TEXT,
                                          EventHandler<int>::bind<&GameSounds::onEggCount>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&GameSounds::onLevelLoaded>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&GameSounds::onLevelCompleted>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&GameSounds::onLevelFailed>(this));
    world().ui().onSelectableClicked().removeListener(_clickListener);
    _clickListener = 0;
}

void GameSounds::onEggCount(host::Object*, Event<int>& eventData) {
    // 0 is one more egg collected; the gate sends its target count (> 0) when a level starts.
    if (eventData.data() == 0) AudioPlayer::PlaySFX(AudioFX::EggHatched);
}

void GameSounds::onLevelLoaded(host::Object*, Event<host::Object*>&) { _resultPlayed = false; }

// Shares the flag with onLevelFailed, so whichever result arrives first silences the other until
// the next load.
void GameSounds::onLevelCompleted(host::Object*, Event<host::Object*>&) {
    if (_resultPlayed) return;
    _resultPlayed = true;
    AudioPlayer::PlaySFX(AudioFX::LevelCompleted);
}

void GameSounds::onLevelFailed(host::Object*, Event<host::Object*>&) {
    if (_resultPlayed) return;
    // Set before the delayed tune starts, so a second report during the wait starts no second
    // coroutine.
    _resultPlayed = true;
    AudioPlayer::PlaySFX(AudioFX::Caught);
    startCoroutine(failedTune());
}

host::Routine GameSounds::failedTune() {
    // With the default delay of 0.45, Caught sounds at 0 s and LevelFailed at about 0.45 s.
    co_await host::WaitForSeconds(_failedTuneDelay);
    AudioPlayer::PlaySFX(AudioFX::LevelFailed);
}
