// MusicSO ("MusicSO" data assets): a music track, one clip (or the name of one to load from the
// resources folder "Audio/") with a fixed volume, pitch and loop flag. The caller supplies the
// audio source to every operation; the sound switch and the audio manager are not involved.
#pragma once

#include <boost/describe.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/routines/Routine.h"
#include "host/tween/Tween.h"
#include "persistence/BaseScriptableObject.h"

namespace Vantor {

class MusicSO : public BaseScriptableObject {
public:
    static constexpr std::string_view kBasePath = "Audio/";

    // "Audio/" and the asset name.
    std::string assetFullPath() const { return std::string(kBasePath) + _assetName; }

    // Loads the clip at assetFullPath when none is set; tried again on the next call if it fails.
    void cache();
    // Sets clip, volume, pitch and loop on `source` and starts it.
    void play(host::AudioSource* source);
    void stop(host::AudioSource* source);
    void pause(host::AudioSource* source);
    void resume(host::AudioSource* source);
    // From 0 up to the asset's volume over `duration` seconds of game time (ease InExpo). The
    // caller starts the source first. The returned tween may be killed to end the fade.
    host::Tween fadeIn(float duration, host::AudioSource* source, std::function<void()> onComplete = {});
    // From the current volume down to 0, then the source stops.
    host::Tween fadeOut(float duration, host::AudioSource* source, std::function<void()> onComplete = {});

    host::AudioClip* music() const { return _music.get(); }

    host::Ref<host::AudioClip> _music;
    std::string _assetName;
    float _volume = 1.0f;  // editor range 0..1
    float _pitch = 1.0f;   // editor range 0..4
    bool _loop = true;

private:
    BOOST_DESCRIBE_CLASS(MusicSO, (), (_music, _assetName, _volume, _pitch, _loop), (), ())
};

// The fades' diagnostic traces: one line per frame while the source's volume is below `target`
// and the fade's tween runs, then the completion line. They change nothing.
host::Routine musicFadeInTrace(host::Ref<host::AudioSource> source, float target, host::Tween tween);
host::Routine musicFadeOutTrace(host::Ref<host::AudioSource> source, float target, host::Tween tween);

}  // namespace Vantor
