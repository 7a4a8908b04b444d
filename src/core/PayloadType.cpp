/*
 * Names payload types for messages, answering std::string itself and leaving others to
 * host::shortTypeName.
 */
#include "core/PayloadType.h"

#include "host/core/TypeRegistry.h"

namespace Vantor {

std::string payloadTypeName(std::type_index type) {
    if (type == typeid(std::string)) return "string";
    return host::shortTypeName(type);
}

}  // namespace Vantor
