// The default transition: the covering image's alpha goes to 1 (in) or 0 (out), at once when the
// duration is 0 or less, otherwise by a fade of that many seconds; the loading bar shows.
#pragma once

#include <memory>

#include "scenes/SceneTransition.h"

namespace Vantor {

class DefaultTransition : public SceneTransition {
public:
    DefaultTransition() : SceneTransition(0.0f, 0.0f, 0.0f, 0.0f) {}

    // A new one (all durations 0) on every call.
    static std::shared_ptr<DefaultTransition> defaultTransition() { return std::make_shared<DefaultTransition>(); }

    void onTransitionIn(host::UIImage& transitionImage, Callback onTransitionComplete) override;
    void onTransitionOut(host::UIImage& transitionImage, Callback onTransitionComplete) override;
    bool showLoadingBar() const override { return true; }

private:
    static void fade(host::UIImage& image, float alpha, float duration, Callback done);
};

}  // namespace Vantor
