// IPooledObject: what the object pool asks of the objects it keeps (a component on the pooled
// object or one of its children): their two keys, and a call when it hands them out again.
#pragma once

#include <cstdint>

namespace Vantor {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual std::int32_t categoryType() const = 0;
    virtual std::int32_t entityType() const = 0;
    // For the object's owner; the pool never calls it.
    virtual void release() = 0;
    // Called by the pool when it hands the object out again.
    virtual void prepareForReuse() = 0;
};

}  // namespace Vantor
