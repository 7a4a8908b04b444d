// AudioManager: the one place sound-effect assets are played. It owns a pool of audio sources on
// one scene object (routed to the mixer's "Master" group), tracks what plays, returns a pooled
// source within a frame of its sound ending, and holds the global sound switch: writing isSoundOn
// or the event "SETTINGS_SOUND_STATE_CHANED" (bool) sets it, and switching off stops everything.
//
// A pooled source is in exactly one of the free stack and the in-use list; the pool only grows.
// Sources a caller owns (play(asset, source)) are tracked but never pooled.
#pragma once

#include <boost/describe.hpp>

#include <string_view>
#include <vector>

#include "audio/AudioElement.h"
#include "core/BaseSingleton.h"
#include "core/Event.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"

namespace Vantor {

class AudioManager : public BaseSingleton<AudioManager> {
public:
    static constexpr std::string_view ExposedVolumeParam = "MasterVolume";
    // Volume the exposed parameter is set to before the first frame, in decibels.
    static constexpr float kMasterVolumeDb = 10.0f;

    // On a source the caller owns (tracked once per pair; the asset binds itself before).
    void play(AudioSO* asset, host::AudioSource* source);
    // On a pooled source, 2-D or fully 3-D.
    void play(AudioSO* asset, bool mode3D = false);
    void stop(AudioSO* asset, host::AudioSource* source);
    // The asset on the source it is bound to; unbinds it.
    void stop(AudioSO* asset);
    bool isPlaying(AudioSO* asset) const;
    // A source from the pool (the asset is not used), made when none is free.
    host::AudioSource* generateAudioSourceIfNeeded(AudioSO* asset);

    bool isSoundOn() const { return _soundOn; }
    void setIsSoundOn(bool on);

    void onSoundStateChange(host::Object* sender, Event<bool>& eventData);

    // Read by tests.
    const std::vector<AudioElement>& playingAudioElements() const { return _playingAudioElements; }
    const std::vector<host::Ref<host::AudioSource>>& availableAudioSources() const { return _availableAudioSources; }
    const std::vector<host::Ref<host::AudioSource>>& inUseAudioSources() const { return _inUseAudioSources; }
    host::AudioMixerGroup* masterGroup() const { return _masterGroup.get(); }

    host::Ref<host::AudioMixer> _mixer;
    host::Ref<host::Transform> _audioParent;
    bool _soundOn = true;

protected:
    // Replaces the singleton base's creation hook (no registration: instance() searches).
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool isPooledInUse(const host::AudioSource* source) const;
    // Back to the free stack, if it is a pooled source in use.
    void returnToPool(host::AudioSource* source);
    void stopAllAudio();
    // Releases tracked plays whose source is gone or silent.
    void sweep();

    host::Ref<host::AudioMixerGroup> _masterGroup;
    std::vector<AudioElement> _playingAudioElements;
    std::vector<host::Ref<host::AudioSource>> _availableAudioSources;  // a stack: the back is the top
    std::vector<host::Ref<host::AudioSource>> _inUseAudioSources;

    BOOST_DESCRIBE_CLASS(AudioManager, (), (_mixer, _audioParent, _soundOn), (), ())
};

}  // namespace Vantor
