// AudioPlayer: the game's effect player over AudioFX; it adds nothing to the base.
#pragma once

#include <boost/describe.hpp>

#include "audio/AudioFX.h"
#include "audio/BaseAudioPlayer.h"

class AudioPlayer : public Vantor::BaseAudioPlayer<AudioFX> {
public:
    AudioPlayer() = default;

    BOOST_DESCRIBE_CLASS(AudioPlayer, (Vantor::BaseAudioPlayer<AudioFX>), (), (), ())
};
