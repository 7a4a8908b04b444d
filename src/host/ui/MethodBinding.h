// Method bindings: a UI event calling a public method of a component, written in a scene file:
//   "_onClick": [ { "target": { "ref": "Managers", "component": "GameManager" }, "method": "nextLevel" } ]
// The method is looked up by name among the target type's public void() methods (TypeInfo::methods)
// when the event fires, so a binding to a method that does not exist logs and does nothing.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Object.h"

namespace host {

class Component;

struct MethodBinding {
    Ref<Component> target;
    std::string method;
};
BOOST_DESCRIBE_STRUCT(MethodBinding, (), (target, method))

// Calls each binding in order. A binding without a live target, or naming a method the target's
// type does not have, logs a warning "[<event>] '<owner>': ..." and the rest still run; a method
// that throws is logged at error level.
void invokeBindings(const std::vector<MethodBinding>& bindings, const Component& owner, std::string_view event);

}  // namespace host
