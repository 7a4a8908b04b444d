/*
 * Holds a sound's settings and passes them to its voice on the world's audio device, looked up
 * through AudioSystem at each call. Changes to volume, blend and mute are only stored; AudioSystem
 * pushes them with pushPlacement() at the end of every frame while the source is enlisted. Pitch
 * and loop wait for the next play() or unPause(), whereas a new clip goes to the device at once.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/audio/AudioSystem.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(AudioSource, "AudioSource", "AudioSource");

void AudioSource::setClip(AudioClip* clip) {
    _clip = clip;
    AudioSystem& system = AudioSystem::of(world());
    system.device().setClip(system.voiceOf(*this), clip);
}

// std::clamp lets NaN through, so non-finite values are caught first; infinity therefore gives 0,
// not 1.
void AudioSource::setVolume(float v) { _volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void AudioSource::setSpatialBlend(float blend) {
    _spatialBlend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
}

AudioMixerGroup* AudioSource::outputAudioMixerGroup() const {
    // _groupSet tells a null set from code, which sends the source straight to the output, from no
    // call at all, which leaves the group named by the scene file in force. A set group that is
    // destroyed also reads as null and does not bring the named one back.
    if (_groupSet) return _group.get();
    AudioMixer* mixer = _outputMixer.get();
    return mixer && !_outputGroup.empty() ? mixer->group(_outputGroup) : nullptr;
}

void AudioSource::setOutputAudioMixerGroup(AudioMixerGroup* group) {
    _group = group;
    _groupSet = true;
}

float AudioSource::effectiveGain() const {
    if (_mute) return 0.0f;
    // Clamped again because _volume is a public field that can be filled without setVolume().
    float gain = std::clamp(_volume, 0.0f, 1.0f);
    if (AudioMixerGroup* g = outputAudioMixerGroup()) gain *= g->effectiveGain();
    return gain;
}

void AudioSource::pushPlacement() {
    AudioSystem& system = AudioSystem::of(world());
    AudioDevice::VoiceId voice = system.voiceOf(*this);
    system.device().setGain(voice, effectiveGain());
    system.device().setSpatial(voice, _spatialBlend >= 0.5f, transform().position());
}

void AudioSource::pushSettings() {
    AudioSystem& system = AudioSystem::of(world());
    AudioDevice& device = system.device();
    AudioDevice::VoiceId voice = system.voiceOf(*this);
    device.setClip(voice, _clip.get());
    device.setPitch(voice, _pitch);
    device.setLooping(voice, _loop);
    pushPlacement();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source");
        return;
    }
    pushSettings();
    AudioSystem& system = AudioSystem::of(world());
    system.device().play(system.voiceOf(*this));
}

void AudioSource::stop() {
    AudioSystem& system = AudioSystem::of(world());
    system.device().stop(system.voiceOf(*this));
}

void AudioSource::pause() {
    AudioSystem& system = AudioSystem::of(world());
    system.device().pause(system.voiceOf(*this));
}

void AudioSource::unPause() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& system = AudioSystem::of(world());
    AudioDevice& device = system.device();
    AudioDevice::VoiceId voice = system.voiceOf(*this);
    // Settings changed while paused apply now; the clip stays, or it would start over.
    device.setPitch(voice, _pitch);
    device.setLooping(voice, _loop);
    pushPlacement();
    device.play(voice);
}

bool AudioSource::isPlaying() const {
    // voiceOf() makes a voice for a source that has none, so a destroyed source must not get that
    // far.
    if (!alive()) return false;
    AudioSystem& system = AudioSystem::of(world());
    return system.device().isPlaying(system.voiceOf(*this));
}

float AudioSource::time() const {
    AudioSystem& system = AudioSystem::of(world());
    return system.device().time(system.voiceOf(*this));
}

void AudioSource::setTime(float seconds) {
    AudioSystem& system = AudioSystem::of(world());
    system.device().setTime(system.voiceOf(*this), seconds);
}

void AudioSource::onEnable() {
    AudioSystem::of(world()).enlist(*this);
    if (_playOnAwake && _clip) play();
}

void AudioSource::onDisable() {
    AudioSystem& system = AudioSystem::of(world());
    // Only the playing ends here; the voice stays mapped for the next enabling.
    system.device().stop(system.voiceOf(*this));
    system.delist(*this);
}

}  // namespace host
