// The OpenAL Soft backends. Implements voices (AL sources), clips (AL buffers made once per clip),
// gain, pitch, looping, pause, time, 2-D and 3-D placement and the listener, on the machine's
// default output or on the loopback device (ALC_SOFT_loopback), which renders the mix as float
// stereo on request; float is rendered so that silence stays exactly zero (16-bit output would be
// dithered). Leaves out effects, streaming and capture: clips are decoded whole.
//
// Every device has its own context, bound to the calling thread (ALC_EXT_thread_local_context)
// around each group of AL calls, so several worlds with their own devices can run side by side.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/OpenALExtensions.h"
#include "host/core/Log.h"

namespace host {

namespace {

constexpr float kMinPitch = 0.01f;
// Sources may be louder than their clip (a mixer group above 0 dB); OpenAL caps gains at 1 unless told.
constexpr float kMaxSourceGain = 16.0f;

// AL is right-handed with z towards the viewer; ours is left-handed with z forward.
void toAL(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenALDevice final : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context, int renderRate)
        : _device(device), _context(context), _renderRate(renderRate) {
        _threadContexts = al::hasThreadContexts();
        bind();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenALDevice() override {
        bind();
        for (auto& [id, source] : _sources) alDeleteSources(1, &source.name);
        for (auto& [key, buffer] : _buffers) alDeleteBuffers(1, &buffer);
        if (_threadContexts) al::setThreadContext(nullptr);
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::string name() const override { return _renderRate > 0 ? "OpenAL Soft loopback" : "OpenAL Soft"; }

    VoiceId createVoice() override {
        bind();
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::warning("[AudioDevice] OpenAL could not create another source; the sound is not played.");
            return 0;
        }
        alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        _sources.emplace(_next, Source{source});
        return _next++;
    }

    void destroyVoice(VoiceId id) override {
        auto it = _sources.find(id);
        if (it == _sources.end()) return;
        bind();
        alSourceStop(it->second.name);
        alDeleteSources(1, &it->second.name);
        _sources.erase(it);
    }

    void setClip(VoiceId id, const AudioClip* clip) override {
        ALuint s = sourceOf(id);
        if (!s) return;
        bind();
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, clip ? ALint(bufferOf(*clip)) : 0);
    }

    void setGain(VoiceId id, float gain) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourcef(s, AL_GAIN, std::clamp(gain, 0.0f, kMaxSourceGain));
        }
    }
    void setPitch(VoiceId id, float pitch) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourcef(s, AL_PITCH, std::max(pitch, kMinPitch));
        }
    }
    void setLooping(VoiceId id, bool loop) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
    }
    void setSpatial(VoiceId id, bool spatial, Vec3 position) override {
        ALuint s = sourceOf(id);
        if (!s) return;
        bind();
        float p[3] = {0, 0, 0};
        if (spatial) toAL(position, p);
        alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(s, AL_POSITION, p);
    }

    void play(VoiceId id) override {
        ALuint s = sourceOf(id);
        if (!s) return;
        bind();
        ALint buffer = 0;
        alGetSourcei(s, AL_BUFFER, &buffer);
        if (buffer != 0) alSourcePlay(s);
    }
    void pause(VoiceId id) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourcePause(s);
        }
    }
    void stop(VoiceId id) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourceStop(s);
            alSourceRewind(s);
        }
    }
    bool isPlaying(VoiceId id) const override {
        ALuint s = sourceOf(id);
        if (!s) return false;
        bind();
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    float time(VoiceId id) const override {
        ALuint s = sourceOf(id);
        if (!s) return 0;
        bind();
        ALfloat seconds = 0;
        alGetSourcef(s, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    void setTime(VoiceId id, float seconds) override {
        if (ALuint s = sourceOf(id)) {
            bind();
            alSourcef(s, AL_SEC_OFFSET, std::max(seconds, 0.0f));
        }
    }

    void setListener(Vec3 position, Quat rotation) override {
        bind();
        float p[3];
        toAL(position, p);
        float at[3], up[3];
        toAL(rotation * Vec3::forward(), at);
        toAL(rotation * Vec3::up(), up);
        const float orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
        alListenerfv(AL_POSITION, p);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void advance(double seconds) override {
        _rendered.clear();
        if (_renderRate <= 0 || seconds <= 0) return;
        // Whole frames only; the remainder carries over, so 1/60 s steps at 48 kHz give 800 each.
        _pendingFrames += seconds * double(_renderRate);
        const auto frames = static_cast<ALCsizei>(std::floor(_pendingFrames + 1e-6));
        if (frames <= 0) return;
        _pendingFrames = std::max(0.0, _pendingFrames - double(frames));
        _floatBlock.resize(std::size_t(frames) * 2);
        bind();
        al::renderSamples(_device, _floatBlock.data(), frames);
        _rendered.resize(_floatBlock.size());
        for (std::size_t i = 0; i < _floatBlock.size(); ++i)
            _rendered[i] = std::int16_t(std::lround(std::clamp(_floatBlock[i], -1.0f, 1.0f) * 32767.0f));
    }

    int renderRate() const override { return _renderRate; }
    const std::int16_t* renderedSamples(std::size_t& count) const override {
        count = _rendered.size();
        return _rendered.data();
    }

private:
    struct Source {
        ALuint name = 0;
    };

    void bind() const {
        if (_threadContexts)
            al::setThreadContext(_context);
        else if (alcGetCurrentContext() != _context)
            alcMakeContextCurrent(_context);
    }
    ALuint sourceOf(VoiceId id) const {
        auto it = _sources.find(id);
        return it == _sources.end() ? 0 : it->second.name;
    }
    ALuint bufferOf(const AudioClip& clip) {
        // Keyed by instance id, never reused, so a clip loaded again gets a fresh buffer.
        auto it = _buffers.find(clip.instanceId());
        if (it != _buffers.end()) return it->second;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        const auto& samples = clip.samples();
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     ALsizei(samples.size() * sizeof(std::int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::warning("[AudioDevice] OpenAL refused the samples of clip '" + clip.name() + "'.");
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        } else {
            clip.releaseSamples();  // the buffer holds its own copy
        }
        _buffers.emplace(clip.instanceId(), buffer);
        return buffer;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    int _renderRate;  // 0: a real output device
    bool _threadContexts = false;
    std::unordered_map<VoiceId, Source> _sources;
    std::unordered_map<std::int64_t, ALuint> _buffers;
    VoiceId _next = 1;
    double _pendingFrames = 0;
    std::vector<float> _floatBlock;
    std::vector<std::int16_t> _rendered;
};

}  // namespace

std::unique_ptr<AudioDevice> openOpenALDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALDevice>(device, context, 0);
}

std::unique_ptr<AudioDevice> openLoopbackAudioDevice(int frequency) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (!al::openLoopback(frequency, device, context)) return nullptr;
    return std::make_unique<OpenALDevice>(device, context, frequency);
}

}  // namespace host
