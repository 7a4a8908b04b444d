#include "view/FieldOfView.h"

#include <cmath>
#include <string>

#include "core/Event.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/render/Primitives.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(FieldOfView, "FieldOfView", "FieldOfView");

using host::Vec3;

namespace {
constexpr float kSearchDelay = 0.2f;  // seconds between two target searches
// In double, unlike kDeg2Rad: the sweep's table of whole-step turns is worked out once and kept.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Vectors count as equal when the squared length of their difference is below 1e-10.
bool isZero(Vec3 v) { return v.sqrMagnitude() < 1e-10f; }

// Mat4::trs({}, Quat::identity(), s), entry by entry: the identity's rotation matrix is exactly
// ones and positive zeros, each scaled by its column's factor.
host::Mat4 scaling(Vec3 s) {
    host::Mat4 o;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) o.m[c][row] = (row == c ? 1.0f : 0.0f) * s[c];
    return o;
}

// Mat4::trs(t, Quat::identity(), Vec3::one()), entry by entry.
host::Mat4 translation(Vec3 t) {
    host::Mat4 o;
    o.m[3][0] = t.x;
    o.m[3][1] = t.y;
    o.m[3][2] = t.z;
    return o;
}

// The world-to-local matrix of `t`, built level by level like Transform::inverseTransformPoint
// (a zero scale maps its axis to zero), so that the many rim points of one rebuild each cost one
// matrix product instead of a walk up the hierarchy. The points differ from the walk's by rounding
// only; they shape the drawn mesh and nothing else.
host::Mat4 worldToLocal(const host::Transform& t) {
    auto inverseOf = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
    host::Mat4 m = host::Mat4::identity();
    for (const host::Transform* a = &t; a; a = a->parent()) {
        const Vec3 s = a->localScale();
        const host::Mat4 level = scaling({inverseOf(s.x), inverseOf(s.y), inverseOf(s.z)}) *
                                 host::Mat4::trs({}, a->localRotation().inverse(), Vec3::one()) *
                                 translation(-a->localPosition());
        m = m * level;
    }
    return m;
}
// toLocal.multiplyPoint(p) + {0, 0, cutaway} for a matrix whose last row is (0, 0, 0, 1), as
// worldToLocal's products of translations, rotations and scales are: the same products and sums
// in the same order, without the fourth row, which comes to exactly 1 and divides nothing.
inline Vec3 affinePoint(const host::Mat4& toLocal, Vec3 p, float cutaway) {
    const auto& m = toLocal.m;
    return Vec3{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]} +
           Vec3{0, 0, cutaway};
}
}  // namespace

void FieldOfView::start() {
    host::MeshFilter* filter = _viewMeshFilter.get();
    if (!filter) {
        host::Log::error("[FieldOfView::Start] '" + gameObject().name() + "' has no view mesh filter.");
        return;
    }
    _viewFan.clear();
    filter->setMeshName("View Mesh");
    filter->setMesh(_viewFan.mesh());
    _meshReady = true;
    startCoroutine(FindTargetsWithDelay(kSearchDelay));
}

void FieldOfView::onEnable() {
    Vantor::VantorExtensions::addListener<bool>(*this, Events::SET_MOVE_STATE_GUARD,
                                                Vantor::EventHandler<bool>::bind<&FieldOfView::onSetMoveState>(this));
}

void FieldOfView::onDisable() {
    Vantor::VantorExtensions::removeListener<bool>(
        *this, Events::SET_MOVE_STATE_GUARD, Vantor::EventHandler<bool>::bind<&FieldOfView::onSetMoveState>(this));
}

void FieldOfView::onSetMoveState(host::Object*, Vantor::Event<bool>& e) { _reportsCatch = e.data(); }

void FieldOfView::lateUpdate() {
    if (_meshReady) DrawFieldOfView();
}

host::Routine FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        co_await host::WaitForSeconds(delay);
        FindVisibleTargets();
    }
}

Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * host::kDeg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    return ViewCastAlong(DirFromAngle(globalAngle, true), globalAngle);
}

FieldOfView::ViewCastInfo FieldOfView::ViewCastAlong(Vec3 dir, float globalAngle) const {
    ViewCastInfo cast;
    cast.angle = globalAngle;
    if (_rays && _rays->fanRayDistance(dir, _viewRadius, cast.point, cast.dst)) {
        cast.hit = true;
        return cast;
    }
    cast.point = _origin + dir * _viewRadius;
    cast.dst = _viewRadius;
    return cast;
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    Vec3 minPoint, maxPoint;
    for (int i = 0; i < _edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(angle);
        // Both tests compare with the first ray of the pair, which is not moved along.
        const bool dstExceeded = std::fabs(minViewCast.dst - cast.dst) > _edgeDstThreshold;
        if (cast.hit == minViewCast.hit && !dstExceeded) {
            minAngle = angle;
            minPoint = cast.point;
        } else {
            maxAngle = angle;
            maxPoint = cast.point;
        }
    }
    return {minPoint, maxPoint};
}

void FieldOfView::DrawFieldOfView() {
    // Halves go to the even integer (the default rounding mode).
    const int stepCount = static_cast<int>(std::nearbyint(_viewAngle * _meshResolution));
    _outline.clear();
    if (stepCount >= 1) {
        host::PhysicsSystem& physics = host::PhysicsSystem::of(world());
        // Prepared like any query (pending bodies built, transforms pushed once per frame), then the
        // physics world directly: the scene cannot change between two rays of one rebuild.
        physics.prepareQuery();
        _rays = &physics.physics();
        _origin = transform().position();
        _rayMask = _obstacleBits.of(_obstacleMask, world().layers());
        const float yaw = transform().eulerAngles().y;
        _rays->beginRayFan(_origin, _viewRadius, DirFromAngle(yaw, true), _viewAngle / 2.0f, _rayMask);

        const float stepAngle = _viewAngle / static_cast<float>(stepCount);
        const float firstAngle = yaw - _viewAngle / 2.0f;
        // The steps' directions turn the first one by the sines and cosines of whole steps, kept
        // from rebuild to rebuild, instead of a sine and a cosine per ray. They differ from
        // DirFromAngle's by rounding, and so may the outline: it only shapes the drawn mesh (what
        // the cone catches is decided by FindVisibleTargets' own rays).
        if (_turnStep != stepAngle || _turns.size() != static_cast<std::size_t>(stepCount) + 1) {
            _turnStep = stepAngle;
            _turns.resize(static_cast<std::size_t>(stepCount) + 1);
            for (int i = 0; i <= stepCount; ++i) {
                const double a = static_cast<double>(stepAngle) * i * kRadiansPerDegree;
                _turns[static_cast<std::size_t>(i)] = {static_cast<float>(std::sin(a)),
                                                       static_cast<float>(std::cos(a))};
            }
        }
        const Vec3 first = DirFromAngle(firstAngle, true);
        ViewCastInfo previous;
        for (int i = 0; i <= stepCount; ++i) {
            const host::Vec2 turn = _turns[static_cast<std::size_t>(i)];  // sine, cosine
            const Vec3 dir{first.x * turn.y + first.z * turn.x, 0.0f, first.z * turn.y - first.x * turn.x};
            const ViewCastInfo cast = ViewCastAlong(dir, firstAngle + stepAngle * static_cast<float>(i));
            if (i > 0) {
                const bool dstExceeded = std::fabs(previous.dst - cast.dst) > _edgeDstThreshold;
                if (previous.hit != cast.hit || (previous.hit && cast.hit && dstExceeded)) {
                    const EdgeInfo edge = FindEdge(previous, cast);
                    if (!isZero(edge.pointA)) _outline.push_back(edge.pointA);
                    if (!isZero(edge.pointB)) _outline.push_back(edge.pointB);
                }
            }
            _outline.push_back(cast.point);
            previous = cast;
        }
        _rays = nullptr;
    }

    // A sweep of no steps (an angle times resolution below one half) draws nothing.
    _rim.clear();
    const host::Mat4 toLocal = worldToLocal(transform());
    _rim.resize(_outline.size());
    for (std::size_t k = 0; k < _outline.size(); ++k) _rim[k] = affinePoint(toLocal, _outline[k], _maskCutawayDst);
    _viewFan.build(Vec3{}, _rim);
    if (host::MeshFilter* filter = _viewMeshFilter.get()) filter->setMesh(_viewFan.mesh());
}

void FieldOfView::FindVisibleTargets() {
    _visibleTargets.clear();
    const Vec3 origin = transform().position();
    // Held as handles: a listener of the failure events may destroy what is still to be tested.
    std::vector<host::Ref<host::Collider>> candidates;
    const host::LayerMask obstacles = layerMaskOf(_obstacleMask);
    for (host::Collider* c : host::Physics::overlapSphere(origin, _viewRadius, layerMaskOf(_targetMask)))
        candidates.emplace_back(c);
    for (const auto& ref : candidates) {
        if (!alive()) break;
        host::Collider* collider = ref.get();
        if (!collider) continue;
        host::Transform& target = collider->transform();
        Vec3 toTarget = (target.position() - origin).normalized();
        toTarget.y = 0.0f;
        toTarget = toTarget.normalized();
        if (!(Vec3::angle(transform().forward(), toTarget) < _viewAngle / 2.0f)) continue;
        // Along the floor direction, but as long as the 3-D distance.
        const float distance = Vec3::distance(origin, target.position());
        if (host::Physics::raycast(origin, toTarget, distance, obstacles)) continue;
        _visibleTargets.emplace_back(&target);
        if (_reportsCatch && target.compareTag("Player")) {
            Vantor::VantorExtensions::dispatchEvent(*this, Vantor::Event<int>(Events::DISABLE_PLAYER_CONTROLLER, 0));
            Vantor::VantorExtensions::dispatchEvent(
                *this, Vantor::Event<host::Object*>(Events::LEVEL_FAILED, static_cast<host::Object*>(this)));
        }
    }
}

bool FieldOfView::sees(Vec3 target, float reach) const {
    const Vec3 origin = transform().position();
    const float distance = Vec3::distance(origin, target);
    if (distance > _viewRadius + reach) return false;
    Vec3 toTarget = target - origin;
    toTarget.y = 0.0f;
    toTarget = toTarget.normalized();
    if (!(Vec3::angle(transform().forward(), toTarget) < _viewAngle / 2.0f)) return false;
    return !host::Physics::raycast(origin, toTarget, distance, layerMaskOf(_obstacleMask));
}
