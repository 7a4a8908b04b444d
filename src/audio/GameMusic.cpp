/*
 * Starts the music with a fade-in on the first update after enabling, then follows the sound
 * switch. Sound-on events that arrive before that update are left to it, since it reads the switch
 * itself. Disabling stops the music and arms the wait again.
 */
#include "audio/GameMusic.h"

#include "audio/AudioManager.h"
#include "core/VantorConstants.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(GameMusic, "GameMusic", "GameMusic");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

void GameMusic::onEnable() {
    VantorExtensions::addListener<bool>(*this, Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED,
                                        EventHandler<bool>::bind<&GameMusic::onSoundStateChange>(this));
}

void GameMusic::onDisable() {
    VantorExtensions::removeListener<bool>(*this, Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED,
                                           EventHandler<bool>::bind<&GameMusic::onSoundStateChange>(this));
    stopMusic();
    _waitingForFirstFrame = true;
}

void GameMusic::update() {
    if (!_waitingForFirstFrame) return;
    _waitingForFirstFrame = false;
    Vantor::AudioManager* manager = Vantor::AudioManager::instance();
    // Without an audio manager there is no switch to ask, so the music plays.
    if (!manager || manager->isSoundOn()) startMusic();
}

void GameMusic::onSoundStateChange(host::Object*, Event<bool>& eventData) {
    if (!eventData.data())
        stopMusic();
    else if (!_waitingForFirstFrame && !_started)
        startMusic();
}

void GameMusic::startMusic() {
    Vantor::MusicSO* music = _music.get();
    host::AudioSource* source = _source.get();
    // Leaves _started false, so a later "on" event tries again.
    if (!music || !source) return;
    music->play(source);
    _fade = music->fadeIn(_fadeInDuration, source);
    _started = true;
}

void GameMusic::stopMusic() {
    // Ends the fade first, so it does not outlast its music.
    _fade.kill();
    if (Vantor::MusicSO* music = _music.get(); music && _source) music->stop(_source.get());
    _started = false;
}
