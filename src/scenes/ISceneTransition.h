// Scene transitions: how the covering image comes and goes while the scene manager swaps scenes,
// how long to wait after covering, and whether the loading widgets show meanwhile.
#pragma once

#include <functional>
#include <memory>

namespace host {
class UIImage;
}

namespace Vantor {

class ISceneTransition {
public:
    using Callback = std::function<void()>;
    virtual ~ISceneTransition() = default;

    // Makes the image cover the screen, then calls `onTransitionComplete` once.
    virtual void onTransitionIn(host::UIImage& transitionImage, Callback onTransitionComplete) = 0;
    // Uncovers, then calls `onTransitionComplete` once.
    virtual void onTransitionOut(host::UIImage& transitionImage, Callback onTransitionComplete) = 0;

    // Seconds.
    virtual float transitionInDuration() const = 0;
    virtual void setTransitionInDuration(float seconds) = 0;
    virtual float transitionOutDuration() const = 0;
    virtual void setTransitionOutDuration(float seconds) = 0;
    virtual float waitForSecAfterTransitionIn() const = 0;
    virtual void setWaitForSecAfterTransitionIn(float seconds) = 0;
    virtual float waitForSecAfterTransitionOut() const = 0;
    virtual void setWaitForSecAfterTransitionOut(float seconds) = 0;

    // Whether the loading widgets show while the screen is covered.
    virtual bool showLoadingBar() const = 0;
};

using SceneTransitionPtr = std::shared_ptr<ISceneTransition>;

}  // namespace Vantor
