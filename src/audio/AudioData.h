// AudioData<TType>: one row of an effect player's table, an enumeration value and the asset it plays.
#pragma once

#include <boost/describe.hpp>

#include "audio/BasicAudioSO.h"

namespace Vantor {

template <class TType> struct AudioData {
    TType soundFX{};
    host::Ref<BasicAudioSO> audio;

    BOOST_DESCRIBE_CLASS(AudioData, (), (soundFX, audio), (), ())
};

}  // namespace Vantor
