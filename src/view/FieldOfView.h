// The vision cone of a watcher: a horizontal sector of radius `_viewRadius` and opening
// `_viewAngle` degrees around the object's forward direction.
//   - After all updates, every frame, it sweeps rays across the sector against `_obstacleMask`,
//     bisects the boundary wherever neighbouring rays disagree, and writes the outline as a flat fan
//     mesh into `_viewMeshFilter` (in this object's local space, so the filter's object must share
//     it: the same object, or a child with an identity local transform).
//   - Every 0.2 s it collects the targets on `_targetMask` inside the sector with a clear line of
//     sight; seeing one tagged "Player" broadcasts "DISABLE_PLAYER_CONTROLLER" (int 0) and then
//     "LEVEL_FAILED" (this component), at every search while it stays in sight. Once the guards are
//     frozen ("SET_MOVE_STATE_GUARD" false, sent when a level is completed) it still tracks its
//     targets but no longer fails the level: a player standing in sight of the full gate has won.
// Layer masks are written as lists of layer names (GameLayers.h), e.g. ["Obstacle", "Wall"].
#pragma once

#include <boost/describe.hpp>

#include <vector>

#include "game/GameLayers.h"
#include "host/graphics/MeshFilter.h"
#include "host/math/Math.h"
#include "host/render/MeshData.h"
#include "host/render/Primitives.h"
#include "core/Event.h"
#include "host/routines/Routine.h"
#include "host/scene/Behaviour.h"

namespace host {
class PhysicsWorld;
}

class FieldOfView : public host::Behaviour {
public:
    // One ray of the sweep; `point` is world space, `angle` the ray's global yaw in degrees.
    struct ViewCastInfo {
        bool hit = false;
        host::Vec3 point;
        float dst = 0.0f;
        float angle = 0.0f;
    };
    // The last points found on the first ray's side (A) and on the second ray's side (B) of an edge;
    // a point stays zero when no bisection step landed on its side.
    struct EdgeInfo {
        host::Vec3 pointA;
        host::Vec3 pointB;
    };

    // Targets seen by the last search.
    const std::vector<host::Ref<host::Transform>>& visibleTargets() const { return _visibleTargets; }
    // Whether a target search now would see a target whose centre is at `target` and whose
    // collider reaches `reach` units beyond it: in range, inside the opening, with a clear line of
    // sight. The same test as the searches, for tools that ask about places nobody stands on.
    bool sees(host::Vec3 target, float reach) const;
    // The cone mesh as last built (local space); empty before the first rebuild.
    const host::MeshData& viewMesh() const { return _viewFan.mesh(); }

    // ---- editor fields (scene data) ----
    float _viewRadius = 0.0f;        // world units
    float _viewAngle = 0.0f;         // degrees, full opening, 0..360
    LayerNames _targetMask;          // layers searched for targets
    LayerNames _obstacleMask;        // layers that block sight and rays
    float _meshResolution = 0.0f;    // rays per degree
    int _edgeResolveIterations = 0;  // bisection steps per edge
    float _edgeDstThreshold = 0.0f;  // world units: a larger jump between two hits is an edge
    float _maskCutawayDst = 0.1f;    // world units every outer vertex is pushed along local forward
    host::Ref<host::MeshFilter> _viewMeshFilter;

protected:
    void start() override;
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;

private:
    host::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    ViewCastInfo ViewCast(float globalAngle) const;
    ViewCastInfo ViewCastAlong(host::Vec3 direction, float globalAngle) const;  // direction of that yaw
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;
    void DrawFieldOfView();
    void FindVisibleTargets();
    host::Routine FindTargetsWithDelay(float delay);
    void onSetMoveState(host::Object* sender, Vantor::Event<bool>& e);

    std::vector<host::Ref<host::Transform>> _visibleTargets;
    host::Primitives::FanMesh _viewFan;
    bool _meshReady = false;
    bool _reportsCatch = true;  // false once the guards are frozen at the end of a level
    // Storage reused by every rebuild, so a cone that does not change allocates nothing.
    std::vector<host::Vec3> _outline;  // world points in sweep order
    std::vector<host::Vec3> _rim;      // the same, in local space, pushed forward
    std::vector<host::Vec2> _turns;    // sine and cosine of every whole step of the sweep
    float _turnStep = 0.0f;            // degrees: the step `_turns` was worked out for
    // The physics world the sweep of the current rebuild casts into (synced once per rebuild).
    host::PhysicsWorld* _rays = nullptr;
    host::Vec3 _origin;             // world position of the current rebuild's rays
    host::LayerMask _rayMask = 0;   // `_obstacleMask` as bits, for the current rebuild
    CachedLayerMask _obstacleBits;  // `_obstacleMask` as bits, kept from rebuild to rebuild

    BOOST_DESCRIBE_CLASS(FieldOfView, (),
                         (_viewRadius, _viewAngle, _targetMask, _obstacleMask, _meshResolution, _edgeResolveIterations,
                          _edgeDstThreshold, _maskCutawayDst, _viewMeshFilter),
                         (), ())
};
