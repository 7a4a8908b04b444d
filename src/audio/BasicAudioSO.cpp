/*
 * Chooses clip, pitch and volume for each play of an effect and writes them to a source. play()
 * binds the source and asks the AudioManager, which calls back into playInternal() if sound is on;
 * stop() takes the same route and ends in stopInternal(). The test entry points skip the manager
 * and call the internal methods directly.
 */
#include "audio/BasicAudioSO.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"

HOST_REGISTER_ASSET(Vantor::BasicAudioSO, "BasicAudioSO", "Vantor::BasicAudioSO");

namespace Vantor {

void BasicAudioSO::play(host::AudioSource* source) {
    if (!source) {
        host::Log::error("[BasicAudioSO::play] Source is null!");
        return;
    }
    // Bound here because the manager's two-argument play() does not bind. The binding is therefore
    // made even when sound is off and nothing starts.
    _source = source;
    if (AudioManager* manager = AudioManager::instance()) manager->play(this, source);
}

void BasicAudioSO::stop() {
    AudioManager* manager = AudioManager::instance();
    if (!manager) return;
    if (host::AudioSource* bound = _source.get())
        manager->stop(this, bound);
    else
        manager->stop(this);
}

void BasicAudioSO::resetIndexes() {
    _clipPlayIndex = 0;
    _batchPlayIndex = 0;
    _pitchStep = 0;
}

float BasicAudioSO::pitch() {
    host::AudioSource* bound = _source.get();
    if (!bound) return _pitch.minValue;
    bound->setPitch(_pitch.minValue);
    return bound->pitch();
}

void BasicAudioSO::setPitch(float value) {
    _pitch.minValue = value;
    _pitch.maxValue = value;
    if (host::AudioSource* bound = _source.get()) bound->setPitch(value);
}

// The list must not be empty, as the modulo below would divide by zero; both callers check first.
// Random picks leave the index alone, while in order three clips play as 0, 1, 2, 0.
host::AudioClip* BasicAudioSO::nextClip(const std::vector<host::Ref<host::AudioClip>>& clips, int& index) const {
    const int count = int(clips.size());
    if (_randomClipPlay) return clips[std::size_t(host::EngineContext::current().random().range(0, count))].get();
    // An index from before the list shrank starts the cycle again.
    if (index < 0 || index >= count) index = 0;
    host::AudioClip* clip = clips[std::size_t(index)].get();
    index = (index + 1) % count;
    return clip;
}

float BasicAudioSO::nextPitch() {
    if (_randomPitch) return _pitch.random();
    // A step count below 1 would divide by zero: it steps as 1 (always the lower bound).
    const int steps = std::max(_pitchStepCount, 1);
    if (_pitchStep < 0 || _pitchStep >= steps) _pitchStep = 0;
    // Dividing by the step count means the upper bound is never reached: 4 steps over 1.0 to 2.0
    // give 1.0, 1.25, 1.5, 1.75, then 1.0 again.
    const float t = float(_pitchStep) / float(steps);
    _pitchStep = (_pitchStep + 1) % steps;
    return _pitch.minValue + (_pitch.maxValue - _pitch.minValue) * t;
}

void BasicAudioSO::playInternal(host::AudioSource* source) {
    if (_clips.empty()) {
        host::Log::error("[BasicAudioSO::play(AudioSource)] No audio clip available.");
        return;
    }
    // A destroyed (or missing) source still advances the sequences, but nothing is written to it.
    host::AudioSource* live = host::isAlive(source) ? source : nullptr;
    host::AudioClip* clip = nextClip(_clips, _clipPlayIndex);
    if (live) {
        live->setClip(clip);
        // The lower bound is the pitch of an effect without _usePitch; with it, the value is
        // replaced just below.
        live->setPitch(_pitch.minValue);
    }
    if (_usePitch) {
        const float p = nextPitch();
        if (live) live->setPitch(p);
    }
    const float volume = _volume.random();
    if (live) {
        live->setLoop(_loop);
        live->setVolume(volume);
    }
    if (!live)
        host::Log::info("[BasicAudioSO::play(AudioSource)] AudioSource is null!");
    else if (!live->clip())
        host::Log::info("[BasicAudioSO::play(AudioSource)] Clip is null!");
    if (live) live->play();
}

void BasicAudioSO::playBatchInternal(host::AudioSource* source) {
    if (_batch.empty()) {
        host::Log::warning("[BasicAudioSO::play(AudioSource)] No batch audio clip available. Fallback to play method.");
        // The fallback goes through the manager, so it binds the source and obeys the sound
        // switch.
        play(source);
        return;
    }
    host::AudioSource* live = host::isAlive(source) ? source : nullptr;
    host::AudioClip* clip = nextClip(_batch, _batchPlayIndex);
    if (live) live->setClip(clip);
    if (_usePitch) {
        const float p = nextPitch();
        if (live) live->setPitch(p);
    }
    const float volume = _batchVolume.random();
    if (!live) return;
    live->setVolume(volume);
    live->play();
}

void BasicAudioSO::stopInternal() {
    // Reaches only the bound source, so the manager stops the sources of other plays itself.
    if (host::AudioSource* bound = _source.get()) bound->stop();
}

void BasicAudioSO::testPlay(host::AudioSource* source) {
    // Binds by hand, so that testStop() finds the source.
    _source = source;
    playInternal(source);
}

void BasicAudioSO::testStop() { stopInternal(); }

void BasicAudioSO::testBatch(host::AudioSource* source) { playBatchInternal(source); }

}  // namespace Vantor
