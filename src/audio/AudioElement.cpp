/*
 * Formats a tracked play as text, naming the source by the clip it holds now and printing "null"
 * for whatever is missing.
 */
#include "audio/AudioElement.h"

#include <fmt/format.h>

namespace Vantor {

std::string AudioElement::ToString() const {
    const AudioSO* asset = audioSO.get();
    const host::AudioSource* source = audioSource.get();
    const host::AudioClip* clip = source ? source->clip() : nullptr;
    return fmt::format("AudioSO: '{0}', AudioSource: '{1}'", asset ? asset->name() : "null",
                       clip ? clip->name() : "null");
}

}  // namespace Vantor
