// Capsule characters moved by sweep-and-slide: the capsule is swept along the remaining
// displacement, stops a skin width short of the first solid collider, and slides along its surface
// for up to four segments. Ledges up to stepOffset are climbed by sliding over their edge;
// surfaces steeper than slopeLimit act as walls. A capsule found inside a collider is pushed out
// first, at its next move after a placement or whenever a sweep starts in contact. Characters
// never push bodies: the owner reacts to the hits.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/physics/BulletWorld.h"

namespace host {

namespace {

constexpr int kMaxSegments = 4;
constexpr float kMinMove = 1e-5f;     // metres; shorter remainders end the move
constexpr float kFlatNormal = 0.05f;  // |normal.y| below which a hit counts as a side
constexpr float kLedgeProbe = 0.05f;  // metres beyond a ledge's edge where its top is looked for

void addHit(MoveResult& result, const ControllerHit& hit) {
    for (int i = 0; i < result.hitCount; ++i)
        if (result.hits[i].body == hit.body) return;
    if (result.hitCount < MoveResult::kMaxHits) result.hits[result.hitCount++] = hit;
}

}  // namespace

BodyId PhysicsWorld::createCharacter(const CharacterDesc& desc) {
    auto r = std::make_unique<BodyRecord>();
    r->kind = BodyKind::Character;
    r->motion = MotionType::Kinematic;
    r->shapeDesc = ShapeDesc::capsule(desc.radius, desc.height);
    r->centre = desc.centre;
    r->rotation = desc.rotation;
    r->enabled = desc.enabled;
    r->layer = desc.layer >= 0 && desc.layer < kLayerCount ? desc.layer : 0;
    if (r->layer != desc.layer)
        Log::warning(fmt::format("[PhysicsWorld] createCharacter: layer {} is outside 0..31; using 0", desc.layer));
    r->userData = desc.userData;
    r->character = desc;
    r->character.skinWidth = std::clamp(desc.skinWidth, 0.0f, std::max(desc.radius, 0.0f) * 0.5f);
    r->character.stepOffset = std::max(desc.stepOffset, 0.0f);
    r->character.slopeLimit = std::clamp(desc.slopeLimit, 0.0f, 90.0f);
    r->shape = buildShape(r->shapeDesc, r->scale);

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r->shape.shape.get());
    Vec3 position = desc.position;
    if (!finite(position)) {
        Log::warning("[PhysicsWorld] createCharacter: position is not finite; using the origin");
        position = {};
    }
    object->setWorldTransform(_impl->bulletTransform(*r, position, desc.rotation));
    // Kinematic to the solver: dynamic bodies meet it as an immovable wall.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    object->forceActivationState(DISABLE_DEACTIVATION);
    r->object = std::move(object);

    BodyRecord& record = *r;
    BodyId id = _impl->allocate(std::move(r));
    if (record.enabled) _impl->addToWorld(record);
    return id;
}

MoveResult PhysicsWorld::moveCharacter(BodyId id, Vec3 displacement) {
    MoveResult result;
    BodyRecord* r = _impl->find(id, "moveCharacter");
    if (!r || r->kind != BodyKind::Character || !r->inWorld) return result;
    if (!finite(displacement)) {
        Log::warning("[PhysicsWorld] moveCharacter: displacement is not finite; ignored");
        return result;
    }

    btCollisionObject* self = r->object.get();
    auto* capsule = static_cast<const btCapsuleShape*>(r->shape.shape.get());
    const float halfTotal = float(capsule->getHalfHeight() + capsule->getRadius());
    const float skin = r->character.skinWidth;
    const float cosSlope = std::cos(r->character.slopeLimit * kDeg2Rad);

    btTransform& transform = self->getWorldTransform();
    const Vec3 start = fromBt(transform.getOrigin());
    const Vec3 wanted = displacement.normalized();
    Vec3 p = start;
    Vec3 remaining = displacement;
    Vec3 previousNormal;
    bool recovered = false;
    {
        // Every query below stays within the capsule's bounds grown by the displacement and the
        // skin (slides only shorten what is left); one that leaves them walks the trees itself.
        btVector3 lo, hi;
        capsule->getAabb(transform, lo, hi);
        const btScalar grow = btScalar(displacement.magnitude() + skin) * btScalar(1.001) + btScalar(1e-3);
        const btVector3 g(grow, grow, grow);
        _impl->beginMoveCandidates(lo - g, hi + g);
    }
    if (r->mayOverlap) {
        // Placed rather than moved since the last move: it may stand inside something.
        p = _impl->pushOut(*r, p);
        r->mayOverlap = false;
        recovered = true;
    }

    for (int segment = 0; segment < kMaxSegments;) {
        const float len = remaining.magnitude();
        if (len < kMinMove) break;
        const Vec3 dir = remaining / len;
        // Sweep one skin width further so that a collider within the skin still counts as hit.
        CharacterHit hit = _impl->sweepCharacter(*r, p, p + dir * (len + skin));
        if (!hit.object) {
            p += remaining;
            break;
        }
        if (hit.fraction <= 0 && !recovered) {
            // Starting inside (or within a millimetre of) a collider: step out, then sweep again.
            recovered = true;
            p = _impl->pushOut(*r, p);
            continue;
        }
        ++segment;
        const Vec3 n = hit.normal;
        // Back off along the swept line (known to be free) far enough to keep a skin width
        // between the capsule and the surface, also when hitting it at an angle.
        const float backoff = skin / std::max(-Vec3::dot(dir, n), 0.2f);
        const float travel = std::clamp(hit.fraction * (len + skin) - backoff, 0.0f, len);
        p += dir * travel;
        addHit(result, {_impl->idOf(hit.object), _impl->recordOf(hit.object)->userData, hit.point, n, dir, travel});

        const Vec3 rest = dir * (len - travel);
        const Vec3 flat = Vec3{n.x, 0, n.z}.normalized();
        Vec3 slideNormal = n;
        if (n.y > kFlatNormal) {
            const float bottom = p.y - halfTotal;
            bool standable = n.y >= cosSlope;
            if (!standable && rest.y >= 0 && hit.point.y - bottom <= r->character.stepOffset) {
                // A ledge rather than a steep slope when, just beyond the contact, there is
                // walkable ground no higher than the step offset: slide over its edge.
                Vec3 ahead = hit.point - flat * kLedgeProbe;
                standable = _impl->walkableBelow(*r, {ahead.x, bottom + r->character.stepOffset + 0.01f, ahead.z},
                                                 {ahead.x, hit.point.y - 0.01f, ahead.z}, cosSlope);
            }
            if (standable) {
                result.flags |= CollisionBelow;
            } else {
                result.flags |= CollisionSides;
                // Too steep: block like a wall instead of sliding up (falling still slides down).
                if (rest.y >= 0 && flat.sqrMagnitude() > 0) slideNormal = flat;
            }
        } else {
            result.flags |= n.y < -kFlatNormal ? CollisionAbove : CollisionSides;
        }

        Vec3 slide = rest - slideNormal * std::min(Vec3::dot(rest, slideNormal), 0.0f);
        if (segment > 1 && Vec3::dot(slide, previousNormal) < 0) {
            // Wedged between two surfaces: only the line where they meet is free.
            Vec3 crease = Vec3::cross(previousNormal, slideNormal);
            float c = crease.magnitude();
            slide = c > 1e-4f ? crease / c * Vec3::dot(rest, crease / c) : Vec3{};
        }
        // Never slide back against the requested direction (stops jitter in corners).
        if (Vec3::dot(slide, wanted) < 0) break;
        previousNormal = slideNormal;
        remaining = slide;
    }

    _impl->endMoveCandidates();
    transform.setOrigin(toBt(p));
    self->setInterpolationWorldTransform(transform);
    _impl->world.updateSingleAabb(self);
    result.moved = p - start;
    r->lastFlags = result.flags;
    return result;
}

bool PhysicsWorld::isGrounded(BodyId id) const {
    BodyRecord* r = _impl->find(id, "isGrounded");
    return r && (r->lastFlags & CollisionBelow) != 0;
}

}  // namespace host
