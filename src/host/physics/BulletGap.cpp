// The Bullet side of CapsuleGap: the bound for a collision object's primitive shape.
#include <limits>

#include "host/physics/BulletWorld.h"

namespace host {

// Turns Bullet collision objects into plain vectors and floats for the capsule gap functions. A
// caller takes an upright capsule from one object, then measures it against others, either as a
// yes/no test at a given gap or as a lower bound chosen by shape type.
UprightCapsule uprightCapsuleOf(const btCollisionObject* object) {
    // The cast is unchecked, so the object must hold a capsule shape; its rotation is dropped, so
    // only an upright one is described correctly.
    auto* capsule = static_cast<const btCapsuleShape*>(object->getCollisionShape());
    return {fromBt(object->getWorldTransform().getOrigin()), float(capsule->getRadius()),
            float(capsule->getHalfHeight())};
}

// Requires a capsule shape in `other`, which may be tilted: its axis is the basis column of its up
// axis.
bool capsuleClearlyApart(const UprightCapsule& capsule, const btCollisionObject* other, float gap) {
    auto* shape = static_cast<const btCapsuleShape*>(other->getCollisionShape());
    const btTransform& t = other->getWorldTransform();
    return capsulesClearlyApart(capsule, fromBt(t.getOrigin()), fromBt(t.getBasis().getColumn(shape->getUpAxis())),
                                float(shape->getRadius()), float(shape->getHalfHeight()), gap);
}

float gapLowerBound(const UprightCapsule& capsule, const btCollisionObject* other) {
    const btCollisionShape* shape = other->getCollisionShape();
    const btTransform& t = other->getWorldTransform();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btMatrix3x3& basis = t.getBasis();
            // Bullet stores box extents shrunk by the margin; without adding it back the box would
            // be too small and the bound too high.
            OrientedBox box{fromBt(t.getOrigin()),
                            {fromBt(basis.getColumn(0)), fromBt(basis.getColumn(1)), fromBt(basis.getColumn(2))},
                            fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin())};
            return capsuleGapToBox(capsule, box);
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return capsuleGapToSphere(capsule, fromBt(t.getOrigin()),
                                      float(static_cast<const btSphereShape*>(shape)->getRadius()));
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* other = static_cast<const btCapsuleShape*>(shape);
            // Half height leaves out the round caps: radius 0.5 and half height 1 span 3 end to
            // end.
            return capsuleGapToCapsule(capsule, fromBt(t.getOrigin()),
                                       fromBt(t.getBasis().getColumn(other->getUpAxis())), float(other->getRadius()),
                                       float(other->getHalfHeight()));
        }
        default:
            // Minus infinity is below any gap, so it stays a valid lower bound for meshes and
            // other shapes.
            return -std::numeric_limits<float>::infinity();
    }
}

}  // namespace host
