// Scene rendering: the components that put a scene object on screen (Camera, MeshFilter,
// MeshRenderer, Light, RenderSettings, BlobShadowCaster, ParticleSystem, TextMesh) and the RenderSystem
// that turns them into one RenderFrame per frame. Builds on host/scene and host/render.
//
// Camera: the view a frame is drawn from. Of the enabled cameras on active objects, the one with
// the highest depth draws; Camera::main() is the one game code steers.
#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <vector>

#include "host/graphics/Ray.h"
#include "host/render/RenderFrame.h"
#include "host/scene/Behaviour.h"

namespace host {

class RenderTexture;

class Camera final : public Behaviour {
public:
    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* main();
    // The camera that draws the current world's frames (highest depth); nullptr when none.
    static Camera* current();
    // Every enabled camera of the current world, in creation order.
    static const std::vector<Camera*>& allCameras();

    // Vertical field of view, degrees.
    float fieldOfView() const { return _fieldOfView; }
    void setFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _nearClipPlane; }
    void setNearClipPlane(float d) { _nearClipPlane = d; }
    float farClipPlane() const { return _farClipPlane; }
    void setFarClipPlane(float d) { _farClipPlane = d; }
    float depth() const { return _depth; }
    void setDepth(float d) { _depth = d; }
    bool orthographic() const { return _orthographic; }
    void setOrthographic(bool on) { _orthographic = on; }
    // Half the view height in world units, when orthographic.
    float orthographicSize() const { return _orthographicSize; }
    void setOrthographicSize(float s) { _orthographicSize = s; }

    // Width / height of the view: the target's unless set with setAspect. The conversions below use
    // it; frames are drawn at the aspect of the target they are drawn into.
    float aspect() const;
    void setAspect(float aspect) { _aspectOverride = aspect; }
    void resetAspect() { _aspectOverride.reset(); }
    // The aspect set with setAspect, if any (to put it back after a temporary change).
    std::optional<float> aspectOverride() const { return _aspectOverride; }
    // Size in pixels of what the camera draws into: its target texture, else the renderer's
    // target, else the input screen.
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen points are pixels with the origin at the bottom-left, y up (the input convention);
    // viewport points run 0..1 from the bottom-left. In both, z is the distance in world units
    // in front of the camera along its forward axis (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    // Rays start on the near plane and point away from the camera.
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    // The camera as the renderer sees it.
    CameraData cameraData() const;

    // An off-screen target (not owned; clear it before the texture goes away), or none: the screen.
    RenderTexture* targetTexture() const { return _targetTexture; }
    void setTargetTexture(RenderTexture* texture) { _targetTexture = texture; }
    // Draws the scene from this camera into its target texture now and reads the pixels back
    // into it. False (and a warning) without a target texture or a renderer.
    bool render();

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
    Vec2 halfExtents() const;
    std::optional<float> _aspectOverride;
    RenderTexture* _targetTexture = nullptr;
    BOOST_DESCRIBE_CLASS(Camera, (),
                         (_fieldOfView, _nearClipPlane, _farClipPlane, _depth, _orthographic, _orthographicSize), (),
                         ())
};

}  // namespace host
