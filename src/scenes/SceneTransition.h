// The base of transitions: the four durations as stored properties; the covering operations and
// showLoadingBar fail until a subclass overrides them.
#pragma once

#include "scenes/ISceneTransition.h"

namespace Vantor {

// Every pure virtual of the interface has a body here, so the compiler does not point out a
// subclass that forgets an override.
class SceneTransition : public ISceneTransition {
public:
    // The order is in, out, pause after in, pause after out. All four are plain floats, so swapped
    // arguments compile unnoticed, and the values are stored without a range check.
    SceneTransition(float transitionInDuration, float transitionOutDuration, float waitForSecAfterTransitionIn,
                    float waitForSecAfterTransitionOut)
        : _transitionInDuration(transitionInDuration),
          _transitionOutDuration(transitionOutDuration),
          _waitForSecAfterTransitionIn(waitForSecAfterTransitionIn),
          _waitForSecAfterTransitionOut(waitForSecAfterTransitionOut) {}

    // Raise a VantorError naming the operation.
    void onTransitionIn(host::UIImage& transitionImage, Callback onTransitionComplete) override;
    void onTransitionOut(host::UIImage& transitionImage, Callback onTransitionComplete) override;
    bool showLoadingBar() const override;

    float transitionInDuration() const override { return _transitionInDuration; }
    // DefaultTransition reads the duration when its fade starts, so a later change does not affect
    // a fade already running.
    void setTransitionInDuration(float seconds) override { _transitionInDuration = seconds; }
    float transitionOutDuration() const override { return _transitionOutDuration; }
    void setTransitionOutDuration(float seconds) override { _transitionOutDuration = seconds; }
    // TransitionAgent reads this once the image has covered the screen; 0 or less means it goes on
    // without a pause.
    float waitForSecAfterTransitionIn() const override { return _waitForSecAfterTransitionIn; }
    void setWaitForSecAfterTransitionIn(float seconds) override { _waitForSecAfterTransitionIn = seconds; }
    float waitForSecAfterTransitionOut() const override { return _waitForSecAfterTransitionOut; }
    void setWaitForSecAfterTransitionOut(float seconds) override { _waitForSecAfterTransitionOut = seconds; }

private:
    float _transitionInDuration;
    float _transitionOutDuration;
    float _waitForSecAfterTransitionIn;
    float _waitForSecAfterTransitionOut;
};

}  // namespace Vantor
