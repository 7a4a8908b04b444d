/*
 * Builds a mixer's group tree from a flat list of settings and turns volumes in decibels into
 * linear gain. build() destroys the groups it made before, so pointers to them do not survive it;
 * lookups by path, name or exposed parameter search the list it fills. setFloat changes the
 * group's own volume, which effectiveGain() reads afresh on each call.
 */
#include "host/audio/AudioMixer.h"

#include <cmath>

#include "host/core/Log.h"
#include "host/core/Registration.h"

namespace host {

HOST_REGISTER_ASSET(AudioMixer, "AudioMixer", "AudioMixer");

float decibelsToGain(float db) {
    if (!(db > -80.0f)) return 0.0f;  // NaN counts as silence too
    // Dividing by 20 gives an amplitude factor: -20 dB becomes 0.1.
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::effectiveGain() const {
    // Adding decibels multiplies gains. With a headroom of 3, a group at -6 under a parent at -11
    // ends at -20 dB, a gain of 0.1.
    float db = -_mixer->headroom();
    for (const AudioMixerGroup* g = this; g; g = g->_parent) {
        // One silent group mutes all below it, even where a louder parent would lift the sum above
        // -80.
        if (!(g->_volumeDb > -80.0f)) return 0.0f;
        db += g->_volumeDb;
    }
    return decibelsToGain(db);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::build() {
    _built.clear();
    for (const AudioMixerGroupSettings& s : _groups) {
        if (s.name.empty() || s.name.find('/') != std::string::npos) {
            Log::warning("[AudioMixer] '" + name() + "': a group needs a name without '/'; '" + s.name +
                         "' is skipped.");
            continue;
        }
        AudioMixerGroup* parent = nullptr;
        if (!s.parent.empty()) {
            // Only groups built so far are found, so a parent must be listed before its children.
            // A full path is tried first, then a bare name, where the latest match wins.
            parent = group(s.parent);
            if (!parent) {
                for (auto& g : _built)
                    if (g->name() == s.parent) parent = g.get();
            }
            if (!parent) {
                Log::warning("[AudioMixer] '" + name() + "': group '" + s.name + "' names the unknown parent '" +
                             s.parent + "'; it is skipped.");
                continue;
            }
        }
        std::string path = parent ? parent->path() + "/" + s.name : s.name;
        if (group(path)) {
            Log::warning("[AudioMixer] '" + name() + "': group '" + path + "' is listed twice; the first one is kept.");
            continue;
        }
        auto g = std::make_unique<AudioMixerGroup>(*this, s.name, std::move(path), parent);
        g->setVolume(s.volume);
        _built.push_back(std::move(g));
    }
    for (const AudioMixerParameter& p : _exposedParameters)
        if (!parameterGroup(p.name))
            Log::warning("[AudioMixer] '" + name() + "': parameter '" + p.name + "' names the unknown group '" +
                         p.group + "'.");
}

std::vector<AudioMixerGroup*> AudioMixer::findMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : _built) {
        std::string_view path = g->path();
        // The slash test keeps the match to whole names: "Master/Music" finds "Master/Music/Loop"
        // but not "Master/Musical".
        if (path == subPath ||
            (path.size() > subPath.size() && path.substr(0, subPath.size()) == subPath && path[subPath.size()] == '/'))
            out.push_back(g.get());
    }
    return out;
}

AudioMixerGroup* AudioMixer::group(std::string_view path) const {
    for (auto& g : _built)
        if (g->path() == path) return g.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::parameterGroup(std::string_view name) const {
    for (const AudioMixerParameter& p : _exposedParameters) {
        if (p.name != name) continue;
        if (AudioMixerGroup* g = group(p.group)) return g;
        for (auto& g : _built)
            if (g->name() == p.group) return g.get();
        // The first parameter with this name decides; later ones are not tried when its group is
        // unknown.
        return nullptr;
    }
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view name, float value) {
    AudioMixerGroup* g = parameterGroup(name);
    // A refused value leaves the group's volume as it was.
    if (!g || !std::isfinite(value)) return false;
    g->setVolume(value);
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& value) const {
    AudioMixerGroup* g = parameterGroup(name);
    if (!g) return false;
    value = g->volume();
    return true;
}

}  // namespace host
