// The part of every event record that does not depend on its payload type.
#pragma once

#include <string>

namespace Vantor {

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual const std::string& eventName() const = 0;
};

}  // namespace Vantor
