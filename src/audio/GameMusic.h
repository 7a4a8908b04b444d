// GameMusic: the music under the game, a looping MusicSO on a source of its own that fades in
// from the first frame while sound is on. Switching sound off ("SETTINGS_SOUND_STATE_CHANED"
// false) stops it; switching it on again starts it over with the fade.
#pragma once

#include <boost/describe.hpp>

#include "audio/MusicSO.h"
#include "core/Event.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Behaviour.h"
#include "host/tween/Tween.h"

class GameMusic : public host::Behaviour {
public:
    void onSoundStateChange(host::Object* sender, Vantor::Event<bool>& eventData);
    bool playing() const { return _started; }

    host::Ref<Vantor::MusicSO> _music;
    host::Ref<host::AudioSource> _source;
    float _fadeInDuration = 2.0f;  // seconds

protected:
    void onEnable() override;
    void onDisable() override;
    // Starts on the first update, after every start hook has run, so the saved sound switch has
    // been applied by then.
    void update() override;

private:
    void startMusic();
    void stopMusic();

    bool _waitingForFirstFrame = true;
    bool _started = false;
    host::Tween _fade;

    BOOST_DESCRIBE_CLASS(GameMusic, (), (_music, _source, _fadeInDuration), (), ())
};
