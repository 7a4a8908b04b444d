// BaseAudioPlayer<TAudioType>: the effect player, a persistent singleton that maps values of the
// game's effect enumeration to sound-effect assets (the first matching row of _audioList wins),
// so game code plays a sound with PlaySFX(value). The static entry points do nothing (or answer
// false / null) when no player exists; every play goes through the audio manager.
#pragma once

#include <boost/describe.hpp>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "audio/AudioManager.h"
#include "core/SingletonDontDestroy.h"
#include "host/core/TypeRegistry.h"

namespace Vantor {

template <class TAudioType> class BaseAudioPlayer : public SingletonDontDestroy<BaseAudioPlayer<TAudioType>> {
    using Base = SingletonDontDestroy<BaseAudioPlayer<TAudioType>>;

public:
    static void PlaySFX(TAudioType soundFX, bool mode3D = false, bool onlyOnce = false) {
        if (onlyOnce && IsPlaying(soundFX)) return;
        if (BaseAudioPlayer* p = Base::instance()) p->playSFX(soundFX, mode3D);
    }
    static void StopSFX(TAudioType soundFX) {
        if (BaseAudioPlayer* p = Base::instance()) p->stopSFX(soundFX);
    }
    // False without a player.
    static bool IsPlaying(TAudioType soundFX) {
        BaseAudioPlayer* p = Base::instance();
        return p && p->isPlaying(soundFX);
    }
    static AudioSO* BringAuidoSO(TAudioType soundFX) {
        BaseAudioPlayer* p = Base::instance();
        return p ? p->bringAudioSO(soundFX) : nullptr;
    }
    // Nothing without a player.
    static void StopAllSFX() {
        if (BaseAudioPlayer* p = Base::instance()) p->stopAllSFX();
    }

    void playSFX(TAudioType soundFX, bool mode3D = false) {
        if (const AudioData<TAudioType>* row = find(soundFX)) {
            if (AudioManager* m = AudioManager::instance()) m->play(row->audio.get(), mode3D);
            return;
        }
        host::Log::info(fmt::format("[AudioPlayer::playerSFX] Could not found SFX: '{0}'", valueName(soundFX)));
    }
    void stopSFX(TAudioType soundFX) {
        if (const AudioData<TAudioType>* row = find(soundFX))
            if (AudioManager* m = AudioManager::instance()) m->stop(row->audio.get());
    }
    bool isPlaying(TAudioType soundFX) {
        const AudioData<TAudioType>* row = find(soundFX);
        if (!row) return false;
        AudioManager* m = AudioManager::instance();
        return m && m->isPlaying(row->audio.get());
    }
    AudioSO* bringAudioSO(TAudioType soundFX) {
        const AudioData<TAudioType>* row = find(soundFX);
        return row ? row->audio.get() : nullptr;
    }
    void stopAllSFX() {
        for (const AudioData<TAudioType>& row : _audioList)
            if (AudioManager* m = AudioManager::instance()) m->stop(row.audio.get());
    }

    std::vector<AudioData<TAudioType>> _audioList;

protected:
    BaseAudioPlayer() = default;

private:
    const AudioData<TAudioType>* find(TAudioType soundFX) const {
        for (const AudioData<TAudioType>& row : _audioList)
            if (row.soundFX == soundFX) return &row;
        return nullptr;
    }
    // The value's name when the enumeration is described, else its number.
    static std::string valueName(TAudioType value) {
        if constexpr (boost::describe::has_describe_enumerators<TAudioType>::value) {
            if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
        }
        return std::to_string(static_cast<long long>(value));
    }

    BOOST_DESCRIBE_CLASS(BaseAudioPlayer, (), (_audioList), (), ())
};

}  // namespace Vantor
