// A headless world with a dispatcher and an audio manager (on the null device, which keeps time),
// a mixer with a "Master" group, and sound-effect assets made in code from sine clips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../host/audio/AudioTestClips.h"
#include "HeadlessWorld.h"
#include "audio/AudioManager.h"
#include "audio/BasicAudioSO.h"
#include "core/Dispatcher.h"
#include "core/VantorConstants.h"
#include "core/VantorExtensions.h"

namespace testing_support {

class AudioFixture : public HeadlessWorld {
protected:
    AudioFixture() {
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        _mixer._groups = {{"Master", "", 0}, {"SFX", "Master", 0}};
        _mixer._exposedParameters = {{"MasterVolume", "Master"}};
        _mixer.build();
        host::GameObject* audio = make("Audio");
        audio->setActive(false);  // fields first, then the creation hook
        _sources = make("Sources", &audio->transform());
        _manager = audio->addComponent<Vantor::AudioManager>();
        _manager->_mixer = &_mixer;
        _manager->_audioParent = &_sources->transform();
        audio->setActive(true);
    }

    Vantor::AudioManager& manager() { return *_manager; }
    // A clip of `seconds`, kept for the test's lifetime.
    host::AudioClip* clip(float seconds, const std::string& name = "clip") {
        _clips.push_back(sineClip(seconds));
        _clips.back()->setName(name);
        return _clips.back().get();
    }
    // An asset of one clip per length, named "<name>1", "<name>2", ...
    Vantor::BasicAudioSO& asset(std::vector<float> lengths, const std::string& name = "sfx") {
        auto a = std::make_unique<Vantor::BasicAudioSO>();
        a->setName(name);
        for (std::size_t i = 0; i < lengths.size(); ++i)
            a->_clips.emplace_back(clip(lengths[i], name + std::to_string(i + 1)));
        _assets.push_back(std::move(a));
        return *_assets.back();
    }
    // A source the test owns.
    host::AudioSource& ownSource(const std::string& name = "Own") {
        auto* s = make(name)->addComponent<host::AudioSource>();
        s->setPlayOnAwake(false);
        return *s;
    }
    void sendSoundState(bool on) {
        Vantor::VantorExtensions::dispatchEvent<bool>(
            *_manager, Vantor::Event<bool>(Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED, on));
    }
    std::size_t tracked() { return _manager->playingAudioElements().size(); }
    std::size_t freeCount() { return _manager->availableAudioSources().size(); }
    std::size_t inUse() { return _manager->inUseAudioSources().size(); }
    // The top of the free stack (reused next).
    host::AudioSource* topOfFree() { return freeCount() ? _manager->availableAudioSources().back().get() : nullptr; }

    host::AudioMixer _mixer;
    host::GameObject* _sources = nullptr;
    Vantor::AudioManager* _manager = nullptr;
    std::vector<std::unique_ptr<host::AudioClip>> _clips;
    std::vector<std::unique_ptr<Vantor::BasicAudioSO>> _assets;
};

}  // namespace testing_support
