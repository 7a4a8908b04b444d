/*
 * Plays sound assets on audio sources and recycles the pooled ones. A play takes a source from the
 * free stack, or adds a new component, is recorded in the tracked list, and is then started
 * through the asset's IAudioInternal side. Stopping gives a pooled source back at once but leaves
 * the tracked entry, which the per-frame sweep removes once its source is silent. Switching sound
 * off or disabling the component stops every tracked play.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/IAudioInternal.h"
#include "core/VantorConstants.h"
#include "core/VantorExtensions.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::AudioManager, "AudioManager", "Vantor::AudioManager");

namespace Vantor {

namespace {
// Null for an asset that does not implement IAudioInternal; callers then skip the start or stop.
IAudioInternal* internalOf(AudioSO* asset) { return dynamic_cast<IAudioInternal*>(asset); }
}  // namespace

void AudioManager::awake() {
    _playingAudioElements.clear();
    _availableAudioSources.clear();
    _inUseAudioSources.clear();
    std::vector<host::AudioMixerGroup*> groups;
    if (host::AudioMixer* mixer = _mixer.get()) groups = mixer->findMatchingGroups("Master");
    if (groups.empty()) {
        host::Log::info("[AudioManager::Awake] could not found 'Master' group in audio mixer!");
        _masterGroup.reset();
    } else {
        // The first match wins. Without a match the group stays null, and new pool sources are
        // given a null output.
        _masterGroup = groups.front();
    }
}

void AudioManager::start() {
    if (host::AudioMixer* mixer = _mixer.get()) mixer->setFloat(ExposedVolumeParam, kMasterVolumeDb);
}

void AudioManager::onEnable() {
    VantorExtensions::addListener<bool>(*this, VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED,
                                        EventHandler<bool>::bind<&AudioManager::onSoundStateChange>(this));
}

void AudioManager::onDisable() {
    stopAllAudio();
    VantorExtensions::removeListener<bool>(*this, VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED,
                                           EventHandler<bool>::bind<&AudioManager::onSoundStateChange>(this));
}

void AudioManager::update() { sweep(); }

bool AudioManager::isPooledInUse(const host::AudioSource* source) const {
    if (!source) return false;
    return std::any_of(_inUseAudioSources.begin(), _inUseAudioSources.end(),
                       [&](const host::Ref<host::AudioSource>& s) { return s.get() == source; });
}

void AudioManager::returnToPool(host::AudioSource* source) {
    // Ignores null, caller-owned sources and sources already returned. The last case is normal:
    // stop() returns a source, then sweep() returns it again for the entry left behind, and a
    // second push would hand one source to two plays.
    if (!isPooledInUse(source)) return;
    auto it = std::find_if(_inUseAudioSources.begin(), _inUseAudioSources.end(),
                           [&](const host::Ref<host::AudioSource>& s) { return s.get() == source; });
    _inUseAudioSources.erase(it);
    _availableAudioSources.emplace_back(source);
}

host::AudioSource* AudioManager::generateAudioSourceIfNeeded(AudioSO*) {
    host::AudioSource* source = nullptr;
    // Free sources destroyed with their object are dropped, not handed out.
    while (!source && !_availableAudioSources.empty()) {
        source = _availableAudioSources.back().get();
        _availableAudioSources.pop_back();
    }
    if (!source) {
        // Without a parent the pool lives on the manager's own object.
        host::GameObject& owner = _audioParent ? _audioParent->gameObject() : gameObject();
        source = owner.addComponent<host::AudioSource>();
        source->setOutputAudioMixerGroup(_masterGroup.get());
        source->setPlayOnAwake(false);
    }
    // Listed as in use before it is handed out, because returnToPool() accepts only sources found
    // in this list.
    _inUseAudioSources.emplace_back(source);
    return source;
}

void AudioManager::play(AudioSO* asset, bool mode3D) {
    if (!_soundOn || !asset) return;
    IAudioInternal* internal = internalOf(asset);
    if (!internal) return;
    // Taken only after the checks above, so a refused play never removes a source from the free
    // stack.
    host::AudioSource* source = generateAudioSourceIfNeeded(asset);
    source->setSpatialBlend(mode3D ? 1.0f : 0.0f);
    // Binds the asset to its newest source, which is where stop(asset) and isPlaying(asset) look.
    // An earlier play of the same asset keeps its own tracked entry and sounds on.
    asset->setSource(source);
    _playingAudioElements.emplace_back(asset, source);
    internal->playInternal(source);
}

void AudioManager::play(AudioSO* asset, host::AudioSource* source) {
    if (!_soundOn || !asset) return;
    IAudioInternal* internal = internalOf(asset);
    if (!internal) return;
    const AudioElement element(asset, source);
    // Playing the same pair again starts it again without adding a second entry.
    if (std::find(_playingAudioElements.begin(), _playingAudioElements.end(), element) == _playingAudioElements.end())
        _playingAudioElements.push_back(element);
    internal->playInternal(source);
}

void AudioManager::stop(AudioSO* asset) {
    if (!asset) return;
    host::AudioSource* source = asset->source();
    if (!source) return;
    // This block only writes log lines; the stop below is the same for every asset.
    if (asset->name() == "ShovelDigLoop") {
        const host::AudioClip* clip = source->clip();
        const std::string clipName = clip ? clip->name() : std::string();
        if (clipName == "bonus_golds_foundation") host::Log::info("ShovelDigLoop::bonus_golds_foundation");
        if (clipName == "bonus_golds_explosion") host::Log::info("ShovelDigLoop::bonus_golds_explosion");
    }
    if (IAudioInternal* internal = internalOf(asset)) internal->stopInternal();
    // Unbinding comes after stopInternal(), since an asset such as BasicAudioSO finds the source
    // to stop through this binding. The local pointer still serves the return to the pool.
    asset->setSource(nullptr);
    returnToPool(source);
}

void AudioManager::stop(AudioSO* asset, host::AudioSource* source) {
    if (!asset) return;
    const AudioElement element(asset, source);
    if (std::find(_playingAudioElements.begin(), _playingAudioElements.end(), element) != _playingAudioElements.end()) {
        if (IAudioInternal* internal = internalOf(asset)) internal->stopInternal();
        // The asset's bound source may be another play of it: this one is stopped too, so its
        // source never goes back to the pool still sounding.
        if (host::isAlive(source)) source->stop();
    }
    returnToPool(source);
}

void AudioManager::stopAllAudio() {
    // Indexes, not iterators: a stopped asset may not touch the list, but nothing promises that.
    for (std::size_t i = 0; i < _playingAudioElements.size(); ++i) {
        // A copy, so the entry stays valid if the list changes during the stop. Entries are not
        // erased here; sweep() does that.
        AudioElement element = _playingAudioElements[i];
        if (AudioSO* asset = element.audioSO.get())
            if (IAudioInternal* internal = internalOf(asset)) internal->stopInternal();
        host::AudioSource* source = element.audioSource.get();
        // Each play's own source is stopped, not only the one its asset is bound to.
        if (source) source->stop();
        returnToPool(source);
    }
}

void AudioManager::sweep() {
    // Ended plays are collected first, because erasing inside the range loop would invalidate its
    // iterators. Each one is then looked up again by value, so equal entries are removed one for
    // one.
    std::vector<AudioElement> ended;
    for (const AudioElement& e : _playingAudioElements) {
        host::AudioSource* source = e.audioSource.get();
        if (!source || !source->isPlaying()) ended.push_back(e);
    }
    for (const AudioElement& e : ended) {
        auto it = std::find(_playingAudioElements.begin(), _playingAudioElements.end(), e);
        if (it != _playingAudioElements.end()) _playingAudioElements.erase(it);
        // Null for a destroyed source, which returnToPool() ignores; the erase_if below clears
        // such sources from the in-use list.
        returnToPool(e.audioSource.get());
    }
    // A pooled source destroyed with its object can never be returned: forget it.
    std::erase_if(_inUseAudioSources, [](const host::Ref<host::AudioSource>& s) { return !s; });
}

bool AudioManager::isPlaying(AudioSO* asset) const {
    // Looks only at the bound source: with two plays of one asset running, the answer is about the
    // later one.
    host::AudioSource* source = asset ? asset->source() : nullptr;
    return source && source->isPlaying();
}

void AudioManager::setIsSoundOn(bool on) {
    // The switch is set before the stop, so a play requested meanwhile is already refused.
    // Switching back on resumes nothing that was stopped.
    _soundOn = on;
    if (!on) stopAllAudio();
}

void AudioManager::onSoundStateChange(host::Object*, Event<bool>& eventData) { setIsSoundOn(eventData.data()); }

}  // namespace Vantor
