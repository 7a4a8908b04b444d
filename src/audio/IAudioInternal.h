// IAudioInternal: how the audio manager (and an asset's own test entry points) drive a sound-effect
// asset directly, past the sound switch. Nothing outside the audio module calls it.
#pragma once

namespace host {
class AudioSource;
}

namespace Vantor {

class IAudioInternal {
public:
    virtual ~IAudioInternal() = default;
    virtual void playInternal(host::AudioSource* source) = 0;
    virtual void stopInternal() = 0;
    virtual void playBatchInternal(host::AudioSource* source) = 0;
};

}  // namespace Vantor
