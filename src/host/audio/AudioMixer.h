// AudioMixer: a data asset of named groups in a tree, each with a volume in decibels, and exposed
// parameters that name a group's volume. A source routed to a group plays at its own volume times
// the gains of the group and of every group above it, times the mixer's headroom, a fixed
// attenuation that leaves room for groups raised above 0 dB: with the default headroom of 10 dB,
// a master group at +10 dB plays a full-scale clip at full scale and no louder.
//
//   { "type": "AudioMixer", "fields": {
//       "_groups": [ { "name": "Master" }, { "name": "Music", "parent": "Master", "volume": -6 } ],
//       "_exposedParameters": [ { "name": "MasterVolume", "group": "Master" } ],
//       "_headroom": 10 } }
#pragma once

#include <boost/describe.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/content/Asset.h"

namespace host {

class AudioMixer;

// One group of a mixer, owned by it; sources hold Refs, which report none once the mixer is gone.
class AudioMixerGroup final : public Object {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, std::string path, AudioMixerGroup* parent)
        : _mixer(&mixer), _name(std::move(name)), _path(std::move(path)), _parent(parent) {}
    ~AudioMixerGroup() override { markDestroyed(); }

    const std::string& name() const override { return _name; }
    // "Master/Music": the names from the top group down.
    const std::string& path() const { return _path; }
    AudioMixer& audioMixer() const { return *_mixer; }
    AudioMixerGroup* parent() const { return _parent; }
    float volume() const { return _volumeDb; }  // decibels
    void setVolume(float db) { _volumeDb = db; }
    // Linear gain of this group and those above it, with the mixer's headroom.
    float effectiveGain() const;

private:
    AudioMixer* _mixer;
    std::string _name;
    std::string _path;
    AudioMixerGroup* _parent;
    float _volumeDb = 0;
};

struct AudioMixerGroupSettings {
    std::string name;
    std::string parent;  // a group named before this one; empty for a top group
    float volume = 0;    // decibels
};
BOOST_DESCRIBE_STRUCT(AudioMixerGroupSettings, (), (name, parent, volume))

struct AudioMixerParameter {
    std::string name;
    std::string group;  // the group whose volume it sets
};
BOOST_DESCRIBE_STRUCT(AudioMixerParameter, (), (name, group))

class AudioMixer final : public Asset {
public:
    AudioMixer() = default;
    ~AudioMixer() override;

    // Builds the groups and parameters from the fields (the asset database calls it after loading;
    // code-made mixers call it after setting them). Bad entries are logged and skipped.
    void build();

    // Groups whose path is `subPath` or lies below it, in the order of the file ("Master" gives
    // Master and every group under it, Master first).
    std::vector<AudioMixerGroup*> findMatchingGroups(std::string_view subPath) const;
    AudioMixerGroup* group(std::string_view path) const;

    // Exposed parameters, in decibels; false when the mixer exposes none of that name.
    bool setFloat(std::string_view name, float value);
    bool getFloat(std::string_view name, float& value) const;

    float headroom() const { return _headroom; }  // decibels of attenuation on the whole mix

    std::vector<AudioMixerGroupSettings> _groups;
    std::vector<AudioMixerParameter> _exposedParameters;
    float _headroom = 10.0f;

protected:
    void onEnable() override { build(); }

private:
    AudioMixerGroup* parameterGroup(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> _built;
    BOOST_DESCRIBE_CLASS(AudioMixer, (), (_groups, _exposedParameters, _headroom), (), ())
};

// 10^(dB / 20); -80 dB and below is silence.
float decibelsToGain(float db);

}  // namespace host
