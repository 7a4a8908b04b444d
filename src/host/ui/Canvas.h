// Canvases: the roots of UI trees. A root canvas's elements are drawn together, after the scene,
// ordered among canvases by sorting order (world-space canvases first, farthest first). A canvas
// below another canvas is part of the outer one's tree.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/UITypes.h"

namespace host {

class Camera;
class RectTransform;

class Canvas final : public Behaviour {
public:
    // Lays out every canvas of the current world now (rect transforms, best-fit texts), so that
    // sizes read right after a change are up to date.
    static void forceUpdateCanvases();

    RenderMode renderMode() const { return _renderMode; }
    void setRenderMode(RenderMode mode) { _renderMode = mode; }
    // Higher draws later (on top) and takes the pointer first.
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order) { _sortingOrder = order; }
    // The camera that projects a world-space canvas; none: the camera that draws the frame.
    Camera* worldCamera() const { return _worldCamera.get(); }
    void setWorldCamera(Camera* camera);
    Camera* projectionCamera() const;

    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit: the canvas scaler's factor for the current screen, 1 without
    // a scaler. World-space canvases are not scaled (their Transform scale sizes them).
    float scaleFactor() const;
    // Pixels of what the frame is drawn into: the renderer's size, else the input screen's.
    Vec2 screenSize() const;
    RectTransform& rectTransform();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    Ref<Camera> _worldCamera;

    BOOST_DESCRIBE_CLASS(Canvas, (), (), (), (_renderMode, _sortingOrder, _worldCamera))
};

}  // namespace host
