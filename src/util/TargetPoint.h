// TargetPoint: a named point of a scene, found by whoever looks it up by `_targetName` or
// `_ancestor`. The gizmo fields style the sphere an editor draws for it.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace Vantor {

class TargetPoint : public host::Behaviour {
public:
    // World position of the object's origin.
    host::Vec3 worldPosition() const { return transform().position(); }
    const std::string& targetName() const { return _targetName; }
    host::Transform* ancestor() const { return _ancestor.get(); }

    host::Ref<host::Transform> _ancestor;
    std::string _targetName;
    host::Color _gizmoColor{1.0f, 0.0f, 1.0f, 1.0f};  // magenta
    float _gizmoRadius = 1.0f;                        // world units
    bool _showWireframe = false;

private:
    BOOST_DESCRIBE_CLASS(TargetPoint, (), (_ancestor, _targetName, _gizmoColor, _gizmoRadius, _showWireframe), (), ())
};

}  // namespace Vantor
