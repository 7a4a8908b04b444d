/*
 * Sets the covering image's alpha, at once or over time, and then reports completion. Both
 * overrides go through fade(), which runs the callback inside the call when the duration is 0 or
 * less and otherwise when the tween completes.
 */
#include "scenes/DefaultTransition.h"

#include "core/VantorExtensions.h"
#include "host/tween/Tweens.h"
#include "host/ui/UIImage.h"

namespace Vantor {

void DefaultTransition::onTransitionIn(host::UIImage& transitionImage, Callback onTransitionComplete) {
    fade(transitionImage, 1.0f, transitionInDuration(), std::move(onTransitionComplete));
}

void DefaultTransition::onTransitionOut(host::UIImage& transitionImage, Callback onTransitionComplete) {
    fade(transitionImage, 0.0f, transitionOutDuration(), std::move(onTransitionComplete));
}

void DefaultTransition::fade(host::UIImage& image, float alpha, float duration, Callback done) {
    if (duration <= 0.0f) {
        VantorExtensions::setAlpha(image, alpha);
        if (done) done();
        return;
    }
    // In real time: a scene change under a paused game (time scale 0) still ends.
    host::Ref<host::UIImage> ref(&image);
    host::fadeTo([ref] { return ref ? ref->color().a : 0.0f; },
                 [ref](float a) {
                     if (ref) VantorExtensions::setAlpha(*ref, a);
                 },
                 alpha, duration)
        .setTarget(&image)
        .setIgnoreTimeScale(true)
        .onComplete([done = std::move(done)] {
            if (done) done();
        });
}

}  // namespace Vantor
