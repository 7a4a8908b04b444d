/*
 * Keeps one device voice per source and drives the device once per frame. Sources and listeners
 * are listed while enabled; advance() pushes their state, moves the device on and hands what it
 * rendered to an open recording. Voices outlast disabling: they go when the source is destroyed or
 * the device is replaced.
 */
#include "host/audio/AudioSystem.h"

#include <algorithm>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/scene/World.h"

namespace host {

AudioSystem::AudioSystem() : _device(makeNullAudioDevice()) {}

AudioSystem::~AudioSystem() {
    finishRecording();
    _voices.clear();  // the device frees its voices with itself
}

AudioSystem& AudioSystem::of(World& world) { return world.audio(); }

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = makeNullAudioDevice();
    // Voice ids belong to the device that made them, so the map is emptied. Enlisted sources get
    // new voices at the next push, with no clip until setClip() or play() gives them one.
    _voices.clear();
    _device = std::move(device);
}

bool AudioSystem::record(const std::string& path) {
    finishRecording();
    if (_device->renderRate() <= 0) {
        Log::error("[AudioSystem::record] The audio device '" + _device->name() + "' renders nothing to record.");
        return false;
    }
    if (!_recorder.open(path, 2, _device->renderRate())) {
        Log::error("[AudioSystem::record] Cannot write the audio file '" + path + "'.");
        return false;
    }
    _recordingPath = path;
    return true;
}

bool AudioSystem::finishRecording() {
    // Nothing open counts as success, so record(), onShutdown() and the destructor can each call
    // this in turn.
    if (!_recorder.isOpen()) return true;
    const auto frames = _recorder.framesWritten();
    if (!_recorder.close()) {
        Log::error("[AudioSystem::finishRecording] Writing the audio file '" + _recordingPath + "' failed.");
        return false;
    }
    Log::info("[AudioSystem::finishRecording] " + _recordingPath + ": " + std::to_string(frames) + " frames at " +
              std::to_string(_device->renderRate()) + " Hz");
    return true;
}

AudioDevice::VoiceId AudioSystem::voiceOf(const AudioSource& source) {
    auto it = _voices.find(&source);
    if (it != _voices.end()) return it->second;
    // The OpenAL device returns 0 when it cannot make a voice; 0 is kept like any id, so creation
    // is not tried again every frame.
    return _voices.emplace(&source, _device->createVoice()).first->second;
}

void AudioSystem::enlist(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}
void AudioSystem::delist(AudioSource& source) { std::erase(_sources, &source); }
void AudioSystem::enlist(AudioListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}
void AudioSystem::delist(AudioListener& listener) { std::erase(_listeners, &listener); }

void AudioSystem::advance(World&, double seconds) {
    // State goes first because the loopback device renders its block inside advance().
    for (AudioSource* s : _sources) s->pushPlacement();
    if (AudioListener* l = listener())
        _device->setListener(l->transform().position(), l->transform().rotation());
    else
        _device->setListener({}, Quat::identity());
    _device->advance(seconds);
    if (_recorder.isOpen()) {
        std::size_t count = 0;
        // The loopback device counts samples, not frames: 800 stereo frames give 1600.
        const std::int16_t* samples = _device->renderedSamples(count);
        _recorder.write(samples, count);
    }
}

void AudioSystem::onEndOfFrame(World& world) { advance(world, world.time().unscaledDeltaTime); }

void AudioSystem::onObjectDestroyed(World&, Object& object) {
    if (auto* source = dynamic_cast<AudioSource*>(&object)) {
        delist(*source);
        // The map is keyed by address, so a voice left behind would pass to a later source
        // allocated at the same place.
        auto it = _voices.find(source);
        if (it != _voices.end()) {
            _device->destroyVoice(it->second);
            _voices.erase(it);
        }
    } else if (auto* listener = dynamic_cast<AudioListener*>(&object)) {
        delist(*listener);
    }
}

void AudioSystem::onShutdown(World&) { finishRecording(); }

}  // namespace host
