// The transition agent: owns the covering image, the loading bar with its background and text, and
// the bar's fake progress; runs a transition in and out for the scene manager and fills the bar
// from "SceneLoadingProgress". It belongs to the scene manager's object (a child of it), so it
// survives the scene change it covers; it does not register itself as a singleton.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "core/SingletonDontDestroy.h"
#include "host/routines/Routine.h"
#include "scenes/FakeLoading.h"
#include "scenes/ISceneTransition.h"

namespace host {
class UIImage;
class UIText;
}  // namespace host

namespace Vantor {

class TransitionAgent : public SingletonDontDestroy<TransitionAgent> {
public:
    // Covers the screen with `transition`, shows or hides the loading widgets, waits the
    // transition's pause after covering (real seconds), then calls `onTransitionComplete`.
    void transitionIn(SceneTransitionPtr transition, ISceneTransition::Callback onTransitionComplete);
    // Hides the loading widgets, uncovers with `transition`, then calls `onTransitionComplete`.
    void transitionOut(SceneTransitionPtr transition, ISceneTransition::Callback onTransitionComplete);

    bool showingLoadingBar() const { return _showLoadingBar; }
    const FakeLoading& fakeLoading() const { return _fakeLoading; }
    host::UIImage* loadingBar() const { return _loadingBar.get(); }
    host::UIImage* transitionImage() const { return _transitionImage.get(); }

    // Real progress, 0..1: a value of 0.5 or more counts as done (1 is written back into the event).
    void onSceneLoadingProgress(host::Object* sender, Event<float>& e);

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void setWidgetsEnabled(bool enabled);
    host::Routine waitThen(float seconds, ISceneTransition::Callback done);

    host::Ref<host::UIImage> _transitionImage;
    host::Ref<host::UIImage> _loadingBar;  // its fill amount (0..1) shows progress
    host::Ref<host::UIImage> _loadingBarBG;
    host::Ref<host::UIText> _progressText;  // shown and hidden with the bar; nothing writes its text
    float _transitionTotalTime = 0.0f;
    bool _showLoadingBar = false;
    FakeLoading _fakeLoading;

    BOOST_DESCRIBE_CLASS(TransitionAgent, (), (), (), (_transitionImage, _loadingBar, _loadingBarBG, _progressText))
};

}  // namespace Vantor
