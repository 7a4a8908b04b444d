/*
 * Runs the visible side of a scene change. transitionIn() enables the image and hands it to the
 * transition, whose callback sets up the widgets and the fake progress, then completes directly or
 * after a pause. While _showLoadingBar is true, update() and the progress event both raise the
 * bar, and they share the ratio in _fakeLoading so that neither moves it back. transitionOut()
 * clears that flag before uncovering and disables the image at the end.
 */
#include "scenes/TransitionAgent.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/routines/Routine.h"
#include "host/ui/UIImage.h"
#include "host/ui/UIText.h"

HOST_REGISTER_COMPONENT(Vantor::TransitionAgent, "TransitionAgent", "Vantor.TransitionAgent");

namespace Vantor {

namespace {
constexpr const char* kProgress = "SceneLoadingProgress";
}

void TransitionAgent::awake() {
    // Replaces the singleton's creation hook: no registration, no move to the persistent scene.
    if (auto* image = _transitionImage.get()) image->setEnabled(false);
    if (auto* bar = _loadingBar.get()) bar->setEnabled(false);
    if (auto* bg = _loadingBarBG.get()) bg->setEnabled(false);
}

void TransitionAgent::onEnable() {
    VantorExtensions::addListener<float>(*this, kProgress,
                                         EventHandler<float>::bind<&TransitionAgent::onSceneLoadingProgress>(this));
}

void TransitionAgent::onApplicationQuit() {
    VantorExtensions::removeListener<float>(*this, kProgress,
                                            EventHandler<float>::bind<&TransitionAgent::onSceneLoadingProgress>(this));
    SingletonDontDestroy<TransitionAgent>::onApplicationQuit();
}

void TransitionAgent::setWidgetsEnabled(bool enabled) {
    if (auto* bar = _loadingBar.get()) bar->setEnabled(enabled);
    if (auto* bg = _loadingBarBG.get()) bg->setEnabled(enabled);
    if (auto* text = _progressText.get()) text->setEnabled(enabled);
}

void TransitionAgent::transitionIn(SceneTransitionPtr transition, ISceneTransition::Callback onTransitionComplete) {
    _fakeLoading._lastTime = 0.0f;
    _fakeLoading._waitForSec = 0.0f;
    host::UIImage* image = _transitionImage.get();
    if (!image) throw VantorError("[TransitionAgent::transitionIn] The transition image is not set.");
    // Needed on each run, since awake() and the end of transitionOut() leave the image disabled.
    image->setEnabled(true);
    host::Ref<TransitionAgent> self(this);
    // Holds the transition as well, because its bar setting and pause are read only after covering
    // ends. DefaultTransition with duration 0 runs this inside the call.
    transition->onTransitionIn(*image, [self, transition, done = std::move(onTransitionComplete)] {
        if (!self) return;
        TransitionAgent& agent = *self;
        agent._showLoadingBar = transition->showLoadingBar();
        if (agent._showLoadingBar) {
            float fill = 0.0f;
            if (auto* bar = agent._loadingBar.get()) {
                bar->setFillAmount(0.0f);
                fill = bar->fillAmount();
            }
            agent.setWidgetsEnabled(true);
            agent._fakeLoading = FakeLoading(fill);
        } else {
            agent.setWidgetsEnabled(false);
            agent._showLoadingBar = false;
        }
        float wait = transition->waitForSecAfterTransitionIn();
        if (wait > 0.0f)
            agent.startCoroutine(agent.waitThen(wait, done));
        else if (done)
            done();
    });
}

// The parameters are taken by value because the coroutine uses them after suspending, when the
// caller's arguments may be gone.
host::Routine TransitionAgent::waitThen(float seconds, ISceneTransition::Callback done) {
    // Real time: a paused game (time scale 0) must not hold the screen covered.
    co_await host::WaitForSecondsRealtime(seconds);
    if (done) done();
}

void TransitionAgent::transitionOut(SceneTransitionPtr transition, ISceneTransition::Callback onTransitionComplete) {
    setWidgetsEnabled(false);
    _showLoadingBar = false;
    host::UIImage* image = _transitionImage.get();
    if (!image) throw VantorError("[TransitionAgent::transitionOut] The transition image is not set.");
    host::Ref<TransitionAgent> self(this);
    transition->onTransitionOut(*image, [self, done = std::move(onTransitionComplete)] {
        if (self)
            if (auto* image = self->_transitionImage.get()) image->setEnabled(false);
        // Reported even when the agent is gone, so that the scene manager can still clear its
        // operation.
        if (done) done();
    });
}

void TransitionAgent::update() {
    if (!_showLoadingBar) return;
    // Real time, like the other waits of a scene change.
    if (!_fakeLoading.isReady(float(world().time().unscaledTime))) return;
    // The ratio itself may pass 1, for example 0.99 + 0.02 = 1.01; the fill is capped at 1 and
    // stays where it is if already higher.
    _fakeLoading._currentRatio += _fakeLoading._getRandomRatio();
    if (auto* bar = _loadingBar.get())
        bar->setFillAmount(std::min(1.0f, std::max(bar->fillAmount(), _fakeLoading.currentRatio())));
}

void TransitionAgent::onSceneLoadingProgress(host::Object*, Event<float>& e) {
    if (!_showLoadingBar) return;
    host::Log::info("[TransitionAgent::onSceneLoadingProgress] e.data: " + fmt::format("{}", e.data()));
    if (e.data() >= 0.5f) e.setData(1.0f);
    // With the ratio at 0.42, an event of 0.4 changes nothing and one of 0.45 lifts bar and ratio
    // to 0.45; an event of 0.5 has become 1 and fills the bar.
    if (e.data() > _fakeLoading.currentRatio()) {
        if (auto* bar = _loadingBar.get()) bar->setFillAmount(e.data());
        _fakeLoading.updateCurrentRatio(e.data());
    }
}

}  // namespace Vantor
