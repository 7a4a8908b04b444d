// The audio device behind the sources: voices that play clips, and the listener. Three backends,
// one file each: OpenAL Soft on the machine's output (OpenALDevice.cpp), OpenAL Soft's loopback
// renderer that hands the mix to the caller at a fixed rate (also OpenALDevice.cpp), and a null
// device that plays nothing but keeps time (NullAudioDevice.cpp). The AudioSystem owns one per
// World; game code never talks to a device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/math/Math.h"

namespace host {

class AudioClip;

class AudioDevice {
public:
    using VoiceId = int;  // 0 is no voice

    virtual ~AudioDevice() = default;
    // "OpenAL Soft", "OpenAL Soft loopback" or "null", for the log.
    virtual std::string name() const = 0;

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    // Stops the voice. The clip must stay alive while it is set (the system resets it first).
    virtual void setClip(VoiceId voice, const AudioClip* clip) = 0;
    // Linear gain (source volume times the mixer's), >= 0.
    virtual void setGain(VoiceId voice, float gain) = 0;
    // Playback speed; values <= 0 are held at a small positive speed.
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLooping(VoiceId voice, bool loop) = 0;
    // Spatial voices sit at `position` in the world (left-handed, y up, z forward); others play
    // at the listener, unattenuated.
    virtual void setSpatial(VoiceId voice, bool spatial, Vec3 position) = 0;
    // From the start, or from where it was paused. Nothing plays without a clip.
    virtual void play(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (at pitch 1); 0 when stopped.
    virtual float time(VoiceId voice) const = 0;
    virtual void setTime(VoiceId voice, float seconds) = 0;

    virtual void setListener(Vec3 position, Quat rotation) = 0;

    // `seconds` of real time have passed since the last call: the null device moves its voices on,
    // the loopback device renders that much of the mix; a real device plays by itself.
    virtual void advance(double seconds) = 0;

    // Loopback only: frames per second of the rendered mix (0 for other devices), and the samples
    // (interleaved stereo, 16-bit) rendered by the last advance.
    virtual int renderRate() const { return 0; }
    virtual const std::int16_t* renderedSamples(std::size_t& count) const {
        count = 0;
        return nullptr;
    }
};

// The machine's default output through OpenAL Soft; nullptr when no device opens.
std::unique_ptr<AudioDevice> openOpenALDevice();
// OpenAL Soft's loopback device rendering stereo 16-bit at `frequency`; nullptr when unavailable.
std::unique_ptr<AudioDevice> openLoopbackAudioDevice(int frequency);
std::unique_ptr<AudioDevice> makeNullAudioDevice();

}  // namespace host
