// AudioSource ("AudioSource" in scene files): plays a clip at a volume and pitch, once or looping,
// 2-D (at the listener) or 3-D (at its transform's position, heard from the AudioListener), out
// through a mixer group. Playback keeps going while the game is paused (it runs on real time) and
// stops when the source is disabled or destroyed.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/scene/Behaviour.h"

namespace host {

class AudioSource final : public Behaviour {
public:
    AudioClip* clip() const { return _clip.get(); }
    // Stops what is playing.
    void setClip(AudioClip* clip);
    float volume() const { return _volume; }  // linear, 0..1
    void setVolume(float v);
    float pitch() const { return _pitch; }
    void setPitch(float p) { _pitch = p; }
    bool loop() const { return _loop; }
    void setLoop(bool on) { _loop = on; }
    bool playOnAwake() const { return _playOnAwake; }
    void setPlayOnAwake(bool on) { _playOnAwake = on; }
    // 0: 2-D, 1: 3-D (a blend counts as 3-D from 0.5 on).
    float spatialBlend() const { return _spatialBlend; }
    void setSpatialBlend(float blend);
    bool mute() const { return _mute; }
    void setMute(bool on) { _mute = on; }
    // Null: straight to the output, without a mixer's gain or headroom.
    AudioMixerGroup* outputAudioMixerGroup() const;
    void setOutputAudioMixerGroup(AudioMixerGroup* group);

    // From the start (also when playing), or on from where pause() left it. A disabled source
    // logs a warning and plays nothing.
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void setTime(float seconds);

    // The linear gain the device plays at now: volume times the group's gain (0 when muted).
    float effectiveGain() const;

    Ref<AudioClip> _clip;
    // Scene files name the group by its mixer and path: "_outputMixer": { "asset": ... },
    // "_outputGroup": "Master/Music".
    Ref<AudioMixer> _outputMixer;
    std::string _outputGroup;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.0f;
    bool _mute = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    // Clip, pitch, loop, gain and placement to the device.
    void pushSettings();
    void pushPlacement();

    Ref<AudioMixerGroup> _group;  // set from code; wins over the named group
    bool _groupSet = false;

    BOOST_DESCRIBE_CLASS(AudioSource, (),
                         (_clip, _outputMixer, _outputGroup, _volume, _pitch, _loop, _playOnAwake, _spatialBlend,
                          _mute),
                         (), ())
};

}  // namespace host
