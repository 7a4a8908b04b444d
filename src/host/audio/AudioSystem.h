// The World's audio: owns the audio device, gives each AudioSource a voice on it, and at the end
// of every frame pushes the sources' gains and positions and the listener's pose, then lets the
// device advance by the frame's real (unscaled) time: the null device moves its voices on, the
// loopback device renders one block, which is appended to the recording when one is open.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/AudioDevice.h"
#include "host/audio/WavFile.h"
#include "host/scene/WorldSystem.h"

namespace host {

class AudioListener;
class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The world's audio system (installed with the World, on the null device).
    static AudioSystem& of(World& world);

    // Replaces the device; sources get fresh voices on it (what played stops).
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *_device; }

    // Writes every block the device renders into a WAV file until the world shuts down; false
    // (after an error line) when the device renders nothing or the file cannot be made.
    bool record(const std::string& path);
    bool recording() const { return _recorder.isOpen(); }
    // Ends the recording; false when writing it failed.
    bool finishRecording();

    // The source's voice, made on first use.
    AudioDevice::VoiceId voiceOf(const AudioSource& source);
    // The enabled listener that hears, or nullptr.
    AudioListener* listener() const { return _listeners.empty() ? nullptr : _listeners.front(); }

    void enlist(AudioSource& source);
    void delist(AudioSource& source);
    void enlist(AudioListener& listener);
    void delist(AudioListener& listener);

    // Pushes the frame's state and advances the device by `seconds`; the world's end of frame
    // calls it with the unscaled delta time.
    void advance(World& world, double seconds);

    void onEndOfFrame(World& world) override;
    void onObjectDestroyed(World& world, Object& object) override;
    void onShutdown(World& world) override;

private:
    std::unique_ptr<AudioDevice> _device;
    std::unordered_map<const AudioSource*, AudioDevice::VoiceId> _voices;
    std::vector<AudioSource*> _sources;      // enabled sources on active objects
    std::vector<AudioListener*> _listeners;  // enabled listeners, in the order they were enabled
    WavWriter _recorder;
    std::string _recordingPath;
};

}  // namespace host
