// AudioElement: one play that the audio manager tracks, the asset and the source it plays on.
#pragma once

#include <string>

#include "audio/AudioSO.h"
#include "host/audio/AudioSource.h"

namespace Vantor {

struct AudioElement {
    host::Ref<host::AudioSource> audioSource;
    host::Ref<AudioSO> audioSO;

    AudioElement(AudioSO* asset, host::AudioSource* source) : audioSource(source), audioSO(asset) {}

    // Both fields equal (a destroyed source or asset counts as none).
    bool operator==(const AudioElement& o) const { return audioSource == o.audioSource && audioSO == o.audioSO; }
    // "AudioSO: '<asset>', AudioSource: '<clip of the source>'".
    std::string ToString() const;
};

}  // namespace Vantor
