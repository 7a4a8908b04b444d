// The menu manager: menu canvases keyed by TMenu, collected as they are created and parented under
// the scene object tagged UITag, and a stack of presentations. A menu is pushed over the current
// one (sliding in from the right or cross-fading), popped back to the previous one or to the
// newest of a type, or presented as an overlay that drops in from above and is dismissed upwards.
// Any registered canvas can also just be shown or hidden, outside the stack. Registered as the
// singleton BaseUIManager<TMenu>, so that type's instance() finds the game's subclass.
//
// Invariant: the current presentation is the top of the stack. Transitions run on the value-tween
// runner; operations started during a transition run their own tweens, nothing queues or cancels.
// Misuse (an unknown type, no canvas to start with, popping the last presentation) raises
// VantorError before anything changes.
#pragma once

#include <boost/describe/enum_to_string.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "core/VantorError.h"
#include "host/tween/TransformTweens.h"
#include "host/tween/Tweens.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"

namespace Vantor {

template <class TMenu> class UIBaseMenuCanvas;

template <class TMenu> class BaseUIManager : public BaseSingleton<BaseUIManager<TMenu>> {
    using Singleton = BaseSingleton<BaseUIManager<TMenu>>;

public:
    using MenuCanvas = UIBaseMenuCanvas<TMenu>;
    using Callback = std::function<void()>;

    enum class PresentationType { Pushed = 0, Presented = 1 };
    enum class TransitionType { Slide = 0, FadeIn = 1 };
    enum class OperationType { Push = 0, Pop = 1 };

    // One entry of the stack: a full menu (Pushed) or an overlay over the menu below (Presented).
    struct CanvasPresentation {
        PresentationType presentationType = PresentationType::Pushed;
        host::Ref<MenuCanvas> canvas;
        // Kept from construction: once the canvas is destroyed its name is the only trace of it.
        std::string canvasName = "null";

        CanvasPresentation() = default;
        CanvasPresentation(PresentationType type, MenuCanvas* c) : presentationType(type), canvas(c) {
            if (c) canvasName = c->name();
        }
        void activate() const { setActive(true); }
        void deactivate() const { setActive(false); }

    private:
        void setActive(bool on) const {
            if (MenuCanvas* c = canvas.get()) c->gameObject().setActive(on);
        }
    };

    // Seconds.
    static constexpr float kDefaultTransitionTime = 0.35f;
    static constexpr float kDefaultPresentTransitionTime = 0.35f;
    static inline std::string UITag = "UIParentTag";

    // Makes the first registered canvas the initial presentation and announces it: will-appear at
    // once, did-appear at the next tween step. Call once, after every canvas has registered.
    void initalize() {
        setInitialMenuElement();
        MenuCanvas* c = _currentPresentation ? _currentPresentation->canvas.get() : nullptr;
        if (!c)
            throw VantorError(
                "[UIManager::Start] Canvas '" +
                (_currentPresentation ? _currentPresentation->canvasName : std::string("null")) +
                "' does NOT HAVE UIBaseMenuCanvas component! Add UIBaseMenuCanvas component to the Canvas.");
        c->menuWillAppear();
        didAppearLater(c);
    }

    // Registration, from each canvas's creation hook. The registration index is the canvas's
    // initial sorting order; a later canvas of the same type replaces the earlier one in the lookup.
    void addUICanvas(MenuCanvas* canvas, bool isActive) {
        const int order = int(_uiList.size());
        if (host::Transform* container = _UIContainer.get()) canvas->transform().setParent(container, true);
        setSortingOrder(*canvas, order);
        _uiDict[canvas->type()] = canvas;
        _uiList.emplace_back(canvas);
        _uiNames.push_back(canvas->name());
        canvas->gameObject().setActive(isActive);
        if (isActive) show(canvas->type());
    }

    // Activates one canvas outside the stack (nothing when it has been destroyed).
    void show(TMenu type) {
        MenuCanvas* c = lookup(type, "show");
        if (!c) return;
        c->gameObject().setActive(true);
        c->menuWillAppear();
        didAppearLater(c);
    }

    void hide(TMenu type) {
        MenuCanvas* c = lookup(type, "hide");
        if (!c) return;
        c->gameObject().setActive(false);
        c->menuWillDisappear();
        host::Ref<MenuCanvas> ref(c);
        host::delayedCall(0.0f, [ref] {
            if (MenuCanvas* m = ref.get()) m->menuDidDisappear();
        }).setTarget(c);
    }

    void push(TMenu type, float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide) {
        MenuCanvas* arriving = require(type, "push");
        setSortingOrder(*arriving, int(_activeMenuStack.size()));
        arriving->gameObject().setActive(true);
        std::optional<CanvasPresentation> leaving = _currentPresentation;
        MenuCanvas* leavingCanvas = leaving ? leaving->canvas.get() : nullptr;
        arriving->menuWillAppear();
        if (leavingCanvas) leavingCanvas->menuWillDisappear();
        transition(transitionType, OperationType::Push, arriving->menu(), time, leavingCanvas, arriving, leaving, {});
        makeCurrent(CanvasPresentation(PresentationType::Pushed, arriving));
        _activeMenuStack.push_back(*_currentPresentation);
    }

    // Back to the previous presentation; an overlay on top is dismissed instead.
    void pop(float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide,
             Callback onComplete = {}) {
        if (dismissedOverlay(time, onComplete)) return;
        requireTwo("pop");
        CanvasPresentation leaving = _activeMenuStack.back();
        _activeMenuStack.pop_back();
        finishPop(leaving, time, transitionType, std::move(onComplete));
    }

    // Unwinds to the newest presentation of `type` (or to the bottom one); an overlay on top is
    // dismissed instead. Every presentation removed on the way, the leaving one included, is told
    // it will and did disappear; the leaving one hears both again from the transition.
    void pop(TMenu type, float time = kDefaultTransitionTime, TransitionType transitionType = TransitionType::Slide,
             Callback onComplete = {}) {
        if (dismissedOverlay(time, onComplete)) return;
        if (_activeMenuStack.empty()) requireTwo("pop");
        CanvasPresentation leaving = _activeMenuStack.back();
        const std::size_t before = _activeMenuStack.size();
        while (_activeMenuStack.size() >= 2) {
            CanvasPresentation top = _activeMenuStack.back();
            MenuCanvas* c = top.canvas.get();
            if (c && c->type() == type) break;
            _activeMenuStack.pop_back();
            if (c) {
                c->menuWillDisappear();
                c->menuDidDisappear();
            }
        }
        // The current presentation is already the one asked for (or the only one): there is
        // nothing to return to, so nothing moves and no canvas is told anything.
        if (_activeMenuStack.size() == before) {
            if (onComplete) onComplete();
            return;
        }
        finishPop(leaving, time, transitionType, std::move(onComplete));
    }

    // Drops the canvas of `type` in from one panel-height above, over the current menu, which
    // stays active below it. No canvas is notified.
    void present(TMenu type, float time = kDefaultPresentTransitionTime) {
        MenuCanvas* c = require(type, "present");
        setSortingOrder(*c, int(_activeMenuStack.size()));
        c->gameObject().setActive(true);
        if (host::RectTransform* panel = c->menu()) {
            panel->setAnchoredPosition({0.0f, panel->rect().height});
            host::localMoveY(panel->transform(), 0.0f, time).setEase(host::Ease::OutBack);
        }
        makeCurrent(CanvasPresentation(PresentationType::Presented, c));
        _activeMenuStack.push_back(*_currentPresentation);
    }

    // Removes the top presentation (the overlay), raising it by its own height along InBack, or at
    // once when `time` is 0 or less. No canvas is notified.
    void dismiss(float time, Callback onComplete = {}) {
        requireTwo("dismiss");
        CanvasPresentation p = _activeMenuStack.back();
        _activeMenuStack.pop_back();
        makeCurrent(_activeMenuStack.back());
        _currentPresentation->activate();
        MenuCanvas* c = p.canvas.get();
        host::RectTransform* panel = c ? c->menu() : nullptr;
        const float h = panel ? panel->rect().height : 0.0f;
        if (time <= 0.0f || !panel) {
            if (panel) panel->setAnchoredPosition({0.0f, h});
            p.deactivate();
            if (onComplete) onComplete();
            return;
        }
        host::localMoveY(panel->transform(), h, time).setEase(host::Ease::InBack).onComplete([p, onComplete] {
            p.deactivate();
            if (onComplete) onComplete();
        });
    }

    // ---- inspection ----
    const std::vector<host::Ref<MenuCanvas>>& uiList() const { return _uiList; }
    // Bottom first; the back is the current presentation.
    const std::vector<CanvasPresentation>& activeMenuStack() const { return _activeMenuStack; }
    const CanvasPresentation* currentPresentation() const {
        return _currentPresentation ? &*_currentPresentation : nullptr;
    }
    MenuCanvas* canvasOf(TMenu type) const {
        auto it = _uiDict.find(type);
        return it == _uiDict.end() ? nullptr : it->second.get();
    }
    host::Transform* uiContainer() const { return _UIContainer.get(); }

protected:
    BaseUIManager() = default;

    void awake() override {
        Singleton::awake();
        if (!this->alive()) return;  // rejected as a duplicate
        host::GameObject* container = this->world().findWithTag(UITag);
        if (!container) throw VantorError("[UIManager::Awake] no scene object is tagged '" + UITag + "'!");
        _UIContainer = &container->transform();
    }

private:
    static std::string typeName(TMenu type) {
        if (const char* name = boost::describe::enum_to_string(type, nullptr)) return name;
        return std::to_string(static_cast<long long>(type));
    }

    // The live canvas of `type`; nullptr when it was destroyed; raises when it never registered.
    MenuCanvas* lookup(TMenu type, const char* operation) const {
        auto it = _uiDict.find(type);
        if (it == _uiDict.end())
            throw VantorError(std::string("[UIManager::") + operation + "] Type: '" + typeName(type) +
                              "' could no be found in dictionary!");
        return it->second.get();
    }
    // The stack operations cannot go on without the canvas, destroyed or never registered.
    MenuCanvas* require(TMenu type, const char* operation) const {
        MenuCanvas* c = lookup(type, operation);
        if (!c)
            throw VantorError(std::string("[UIManager::") + operation + "] Type: '" + typeName(type) +
                              "' could no be found in dictionary!");
        return c;
    }
    // Popping the last presentation would leave no current menu.
    void requireTwo(const char* operation) const {
        if (_activeMenuStack.size() < 2)
            throw VantorError(std::string("[UIManager::") + operation +
                              "] There is no presentation below the current one!");
    }

    static void setSortingOrder(MenuCanvas& c, int order) {
        if (host::Canvas* canvas = c.gameObject().template getComponent<host::Canvas>()) canvas->setSortingOrder(order);
    }

    // Did-appear runs at the next tween step, never inside the call that showed the canvas.
    static void didAppearLater(MenuCanvas* c) {
        host::Ref<MenuCanvas> ref(c);
        host::delayedCall(0.0f, [ref] {
            if (MenuCanvas* m = ref.get()) m->menuDidAppear();
        }).setTarget(c);
    }

    void makeCurrent(const CanvasPresentation& p) { _currentPresentation = p; }

    void setInitialMenuElement() {
        if (_currentPresentation) {
            MenuCanvas* c = _currentPresentation->canvas.get();
            if (c && c->menu()) return;
        }
        if (_uiList.empty()) throw VantorError("[UIManager::Start] No menu canvas has registered!");
        CanvasPresentation first(PresentationType::Pushed, _uiList.front().get());
        first.canvasName = _uiNames.front();
        makeCurrent(first);
        _currentPresentation->activate();
        _activeMenuStack.clear();
        _activeMenuStack.push_back(*_currentPresentation);
    }

    bool dismissedOverlay(float time, const Callback& onComplete) {
        if (!_currentPresentation || _currentPresentation->presentationType != PresentationType::Presented)
            return false;
        dismiss(time, onComplete);
        return true;
    }

    // Steps 3 and 4 of both pops: `leaving` was current; the top of the stack becomes current.
    void finishPop(const CanvasPresentation& leaving, float time, TransitionType transitionType, Callback onComplete) {
        CanvasPresentation arriving = _activeMenuStack.back();
        MenuCanvas* arrivingCanvas = arriving.canvas.get();
        MenuCanvas* leavingCanvas = leaving.canvas.get();
        if (arrivingCanvas) arrivingCanvas->menuWillAppear();
        if (leavingCanvas) leavingCanvas->menuWillDisappear();
        arriving.activate();
        makeCurrent(arriving);
        transition(transitionType, OperationType::Pop, arrivingCanvas ? arrivingCanvas->menu() : nullptr, time,
                   leavingCanvas, arrivingCanvas, leaving, std::move(onComplete));
    }

    // What every transition does when its tween completes.
    static Callback completion(MenuCanvas* arriving, MenuCanvas* leaving,
                               std::optional<CanvasPresentation> presentation, Callback onComplete) {
        host::Ref<MenuCanvas> in(arriving), out(leaving);
        return [in, out, presentation, onComplete] {
            if (MenuCanvas* c = in.get()) c->menuDidAppear();
            if (MenuCanvas* c = out.get()) c->menuDidDisappear();
            if (presentation) presentation->deactivate();
            if (onComplete) onComplete();
        };
    }

    void transition(TransitionType transitionType, OperationType opType, host::RectTransform* menu, float time,
                    MenuCanvas* currentCanvas, MenuCanvas* targetCanvas, std::optional<CanvasPresentation> presentation,
                    Callback onComplete) {
        Callback done = completion(targetCanvas, currentCanvas, presentation, std::move(onComplete));
        switch (transitionType) {
            case TransitionType::Slide:
                if (opType == OperationType::Push)
                    transition_slideIn(menu, time, std::move(done));
                else
                    transition_slideOut(menu, time, std::move(done));
                return;
            case TransitionType::FadeIn:
                if (opType == OperationType::Push)
                    transition_fadeIn(menu, time, presentation, std::move(done));
                else
                    transition_fadeOut(menu, time, presentation, std::move(done));
                return;
        }
        // Any other transition type moves nothing and completes nothing.
    }

    // From one panel-width to the right to the rest position.
    static void transition_slideIn(host::RectTransform* menu, float time, Callback done) {
        if (!menu) return done();
        host::Transform& t = menu->transform();
        t.setLocalPosition({menu->rect().width, 0.0f, 0.0f});
        host::localMoveX(t, 0.0f, time).setEase(host::Ease::OutExpo).onComplete(std::move(done));
    }

    // The arriving panel is normally at rest already, so the leaving menu, which sorts above it,
    // stays in view for `time` and is then deactivated.
    static void transition_slideOut(host::RectTransform* menu, float time, Callback done) {
        if (!menu) return done();
        host::localMoveX(menu->transform(), 0.0f, time).setEase(host::Ease::OutExpo).onComplete(std::move(done));
    }

    // The arriving panel fades in while the leaving presentation's panel fades out, both along the
    // tween runner's default curve.
    static void transition_fadeIn(host::RectTransform* menu, float time,
                                  const std::optional<CanvasPresentation>& presentation, Callback done) {
        if (!menu) return done();
        fade(*menu, 0.0f, 1.0f, time).onComplete(std::move(done));
        MenuCanvas* leaving = presentation ? presentation->canvas.get() : nullptr;
        if (host::RectTransform* out = leaving ? leaving->menu() : nullptr) fade(*out, 1.0f, 0.0f, time);
    }
    static void transition_fadeOut(host::RectTransform* menu, float time,
                                   const std::optional<CanvasPresentation>& presentation, Callback done) {
        transition_fadeIn(menu, time, presentation, std::move(done));
    }

    static host::Tween fade(host::RectTransform& panel, float from, float to, float time) {
        host::GameObject& owner = panel.gameObject();
        host::CanvasGroup* group = owner.getComponent<host::CanvasGroup>();
        if (!group) group = owner.addComponent<host::CanvasGroup>();  // a panel without one still fades
        group->setAlpha(from);
        host::Ref<host::CanvasGroup> ref(group);
        return host::fadeTo([ref] { return ref ? ref->alpha() : 0.0f; },
                            [ref](float a) {
                                if (ref) ref->setAlpha(a);
                            },
                            to, time)
            .setTarget(group);
    }

    std::vector<host::Ref<MenuCanvas>> _uiList;
    std::vector<std::string> _uiNames;  // parallel to _uiList: a destroyed canvas is still named in errors
    std::vector<CanvasPresentation> _activeMenuStack;  // bottom first
    std::optional<CanvasPresentation> _currentPresentation;
    host::Ref<host::Transform> _UIContainer;
    std::map<TMenu, host::Ref<MenuCanvas>> _uiDict;
};

}  // namespace Vantor

#include "ui/UIBaseMenuCanvas.h"
