// The host's UI toolkit: canvases of rect-transformed images, texts, buttons, toggles, dropdowns
// and event triggers, drawn over the scene, and the routing of touches and the mouse to them.
// Builds on host/scene, host/input, host/graphics (the RenderSystem's frame hooks, cameras for
// world-space canvases) and host/render (overlay items, fonts).
//
// The UISystem of a world (installed with the world, after its input system):
//   - frame begin, after the input events: lays out the canvases and routes the pointer, so
//     clicks and drags reach their components before the fixed steps and the update hooks;
//   - render: lays out again (what the frame's hooks changed) and appends the canvases' overlay
//     items to the frame, in draw order: world-space canvases, farthest first, then screen-space
//     canvases by sorting order (ties: hierarchy order); inside a canvas, hierarchy order.
//
// A press that the UI takes (it began over an element the pointer can hit) is the UI's: game
// input that reads raw touches asks consumedPointer(id) and leaves those alone (see docs/ui.md).
#pragma once

#include <vector>

#include "host/math/Math.h"
#include "host/render/RenderFrame.h"
#include "host/scene/WorldSystem.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/SpriteTextures.h"
#include "host/ui/UIEvent.h"
#include "host/ui/UILayout.h"

namespace host {

class Canvas;
class GameObject;
class RenderSystem;
class Selectable;

class UISystem final : public WorldSystem {
public:
    static constexpr int kMousePointerId = PointerEventData::kMouse;

    // Adds its overlay to every frame `render` draws.
    explicit UISystem(RenderSystem& render);

    // The world's UI system.
    static UISystem& of(World& world);
    // The current world's, nullptr when it has none.
    static UISystem* current();

    // Every click a button, toggle or dropdown takes (after its own bindings and listeners): one
    // place for what all clicks share, such as the tap sound.
    UIEvent<Selectable&>& onSelectableClicked() { return _selectableClicked; }

    // Canvases join while enabled on an active object (their onEnable / onDisable).
    void enlist(Canvas& canvas);
    void delist(Canvas& canvas);
    // Root canvases in draw order, as of the last layout.
    const std::vector<Canvas*>& canvases() const { return _ordered; }

    // Lays out every canvas now (Canvas::forceUpdateCanvases).
    void rebuild(World& world);
    const UILayout& layout() const { return _layout; }
    // Lays out and appends the overlay items of every canvas, in draw order. Without a renderer
    // sprites are drawn untextured (tests read the quads).
    void buildOverlay(World& world, std::vector<OverlayItem>& out);

    // ---- the pointer, as of the last routing (frame begin) ----
    // Some pointer (the mouse, or a touch that is down) is over an element the pointer can hit.
    bool pointerOverUI() const { return _router.anyOver(_layout); }
    bool pointerOverUI(int pointerId) const { return _router.over(pointerId, _layout); }
    // The UI took this pointer's press: from the press until the frame of its release.
    bool consumedPointer(int pointerId) const { return _router.consumed(pointerId); }
    // The object of the top-most element the pointer can hit at a screen point, nullptr when none;
    // raycastAll lists every one, top-most first.
    GameObject* raycast(Vec2 screenPoint) const;
    std::vector<GameObject*> raycastAll(Vec2 screenPoint) const;
    // The pointer event being delivered, for methods bound in scene files; nullptr otherwise.
    const PointerEventData* currentEvent() const { return _router.current(); }
    // Pixels a press must move before drags begin (0 by default: every move drags).
    void setDragThreshold(float pixels) { _router.setDragThreshold(pixels); }

    void onFrameBegin(World& world) override;
    void onShutdown(World& world) override;

private:
    void orderCanvases();

    std::vector<Canvas*> _enlisted;
    std::vector<Canvas*> _ordered;
    UILayout _layout;
    PointerRouter _router;
    SpriteTextures _textures;
    int _frameHook = 0;
    UIEvent<Selectable&> _selectableClicked;
};

}  // namespace host
