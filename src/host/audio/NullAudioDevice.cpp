// The null audio device: no output at all, but every voice keeps time as if it played, so a clip
// ends after its length divided by its pitch and everything above behaves as with a sound card.
// Implements voices, clips, pitch, looping, pause and time; leaves out mixing, positions and the
// listener (there is nothing to hear).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioDevice.h"

namespace host {

namespace {

constexpr float kMinPitch = 0.01f;

class NullAudioDevice final : public AudioDevice {
public:
    std::string name() const override { return "null"; }

    VoiceId createVoice() override {
        _voices.emplace(_next, Voice{});
        return _next++;
    }
    void destroyVoice(VoiceId id) override { _voices.erase(id); }
    void setClip(VoiceId id, const AudioClip* clip) override {
        if (Voice* v = voice(id)) {
            *v = Voice{
                .length = clip ? clip->length() : 0.0f, .hasClip = clip != nullptr, .pitch = v->pitch, .loop = v->loop};
        }
    }
    void setGain(VoiceId, float) override {}
    void setPitch(VoiceId id, float pitch) override {
        if (Voice* v = voice(id)) v->pitch = std::max(pitch, kMinPitch);
    }
    void setLooping(VoiceId id, bool loop) override {
        if (Voice* v = voice(id)) v->loop = loop;
    }
    void setSpatial(VoiceId, bool, Vec3) override {}
    void play(VoiceId id) override {
        Voice* v = voice(id);
        if (!v || !v->hasClip) return;
        if (!v->paused) v->time = 0;
        v->playing = true;
        v->paused = false;
    }
    void pause(VoiceId id) override {
        if (Voice* v = voice(id); v && v->playing) {
            v->playing = false;
            v->paused = true;
        }
    }
    void stop(VoiceId id) override {
        if (Voice* v = voice(id)) {
            v->playing = v->paused = false;
            v->time = 0;
        }
    }
    bool isPlaying(VoiceId id) const override {
        auto it = _voices.find(id);
        return it != _voices.end() && it->second.playing;
    }
    float time(VoiceId id) const override {
        auto it = _voices.find(id);
        return it == _voices.end() ? 0.0f : float(it->second.time);
    }
    void setTime(VoiceId id, float seconds) override {
        if (Voice* v = voice(id)) v->time = std::clamp(double(seconds), 0.0, double(v->length));
    }
    void setListener(Vec3, Quat) override {}

    void advance(double seconds) override {
        for (auto& [id, v] : _voices) {
            if (!v.playing) continue;
            v.time += seconds * double(v.pitch);
            if (v.time < double(v.length)) continue;
            if (v.loop && v.length > 0) {
                v.time = std::fmod(v.time, double(v.length));
            } else {
                v.playing = false;
                v.time = 0;
            }
        }
    }

private:
    struct Voice {
        float length = 0;  // seconds at pitch 1
        bool hasClip = false;
        float pitch = 1;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        double time = 0;
    };
    Voice* voice(VoiceId id) {
        auto it = _voices.find(id);
        return it == _voices.end() ? nullptr : &it->second;
    }

    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace host
