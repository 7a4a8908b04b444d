// Audio: sound-effect and music data assets, the audio manager that plays the effects on a pool
// of audio sources and holds the global sound switch, and the enumeration-keyed effect player.
// Builds on the host's audio (sources, clips, mixer), the singletons and the dispatcher.
//
// AudioSO: the base of every sound-effect asset. Assets are shared: every caller that plays one
// advances the same clip and pitch sequences, and an asset is bound to one source at a time (the
// last one it was played on).
#pragma once

#include "host/audio/AudioSource.h"
#include "persistence/BaseScriptableObject.h"

namespace Vantor {

class AudioSO : public BaseScriptableObject {
public:
    // Plays this sound on `source`, through the audio manager.
    virtual void play(host::AudioSource* source) = 0;
    virtual void stop() = 0;
    // Restarts the clip and pitch sequences.
    virtual void resetIndexes() = 0;
    virtual float pitch() = 0;
    virtual void setPitch(float value) = 0;
    virtual int requiredCountForBatch() const = 0;
    virtual bool isLooped() const = 0;
    // The source this asset is bound to; nullptr when none (or it was destroyed).
    virtual host::AudioSource* source() const = 0;
    virtual void setSource(host::AudioSource* source) = 0;

protected:
    AudioSO() = default;
};

}  // namespace Vantor
