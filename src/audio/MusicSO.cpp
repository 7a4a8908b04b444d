/*
 * Plays a music track on a source the caller supplies and fades that source's volume. Playing
 * loads the clip on first need and then copies the asset's settings to the source. A fade is a
 * tween handed back to the caller, with a logging coroutine started beside it that watches the
 * same tween. Both hold the source through a reference they check before use.
 */
#include "audio/MusicSO.h"

#include <fmt/format.h>

#include "core/Dispatcher.h"
#include "host/content/Resources.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/tween/Tweens.h"

HOST_REGISTER_ASSET(Vantor::MusicSO, "MusicSO", "Vantor::MusicSO");

namespace Vantor {

namespace {

// A source without a clip yields the text "null", so the completion lines can be formatted either
// way.
std::string clipNameOf(const host::AudioSource& source) {
    const host::AudioClip* clip = source.clip();
    return clip ? clip->name() : std::string("null");
}

// Runs `trace` on the dispatcher's component, the framework's persistent behaviour; without a
// dispatcher the fade runs untraced.
void startTrace(host::Routine trace) {
    if (Dispatcher* d = Dispatcher::instance()) d->startCoroutine(std::move(trace));
}

// Both callbacks check the reference on every call, so a tween that outlives its source reads 0
// and writes nothing. InExpo keeps the change small for most of the time: fading from 0 to 1 over
// 2 s, the volume is only about 0.03 after 1 s.
host::Tween volumeTween(host::AudioSource& source, float to, float duration) {
    host::Ref<host::AudioSource> ref(&source);
    return host::tweenFloat([ref] { return ref ? ref->volume() : 0.0f; },
                            [ref](float v) {
                                if (ref) ref->setVolume(v);
                            },
                            to, duration)
        .setEase(host::Ease::InExpo)
        .setTarget(&source);
}

}  // namespace

void MusicSO::cache() {
    // A clip that is already set wins, and the asset name is then not used.
    if (_music) return;
    _music = host::Resources::load<host::AudioClip>(assetFullPath());
}

void MusicSO::play(host::AudioSource* source) {
    // Runs before the null check, so play(nullptr) still loads the clip without playing it.
    cache();
    if (!source) return;
    // The source is fully set up before it starts. The volume is overwritten too, so calling
    // play() after fadeIn() would undo the fade's silent start.
    source->setClip(_music.get());
    source->setVolume(_volume);
    source->setPitch(_pitch);
    source->setLoop(_loop);
    source->play();
}

void MusicSO::stop(host::AudioSource* source) {
    if (source) source->stop();
}

void MusicSO::pause(host::AudioSource* source) {
    if (source) source->pause();
}

void MusicSO::resume(host::AudioSource* source) {
    if (source) source->unPause();
}

host::Tween MusicSO::fadeIn(float duration, host::AudioSource* source, std::function<void()> onComplete) {
    // Without a source the caller gets an empty tween, and onComplete is not called.
    if (!source) return {};
    // play() leaves the source at the asset's volume; this drop gives the tween its start at 0.
    source->setVolume(0.0f);
    host::Tween tween = volumeTween(*source, _volume, duration);
    if (onComplete) tween.onComplete(std::move(onComplete));
    // The trace aims at the fade's end volume and ends with the tween: aiming at the volume the
    // source had before (which may lie above the end) would log every frame forever.
    startTrace(musicFadeInTrace(source, _volume, tween));
    return tween;
}

host::Tween MusicSO::fadeOut(float duration, host::AudioSource* source, std::function<void()> onComplete) {
    if (!source) return {};
    const float target = source->volume();
    host::Ref<host::AudioSource> ref(source);
    host::Tween tween = volumeTween(*source, 0.0f, duration);
    // The source stops before the caller's callback runs, so the callback can start another track
    // on it without having it stopped afterwards. The callback still runs if the source is gone by
    // then.
    tween.onComplete([ref, onComplete = std::move(onComplete)] {
        if (ref) ref->stop();
        if (onComplete) onComplete();
    });
    startTrace(musicFadeOutTrace(source, target, tween));
    return tween;
}

host::Routine musicFadeInTrace(host::Ref<host::AudioSource> source, float target, host::Tween tween) {
    // The source is tested first on each pass because it may be destroyed while the coroutine
    // waits for the next frame.
    while (source && tween.isActive() && source->volume() < target) {
        host::Log::info(fmt::format("************ FadeIn Volume: {0}", source->volume()));
        co_await host::nextFrame();
    }
    if (!source) co_return;
    host::Log::info(
        fmt::format("************ FadeIn Completed music: {0} Volume: {1}", clipNameOf(*source), source->volume()));
}

host::Routine musicFadeOutTrace(host::Ref<host::AudioSource> source, float target, host::Tween tween) {
    while (source && tween.isActive() && source->volume() < target) {
        host::Log::info(fmt::format("************ FadeOut Volume: {0}", source->volume()));
        co_await host::nextFrame();
    }
    if (!source) co_return;
    host::Log::info(
        fmt::format("************ FadeOut Completed music: {0} Volume: {1}", clipNameOf(*source), source->volume()));
}

}  // namespace Vantor
