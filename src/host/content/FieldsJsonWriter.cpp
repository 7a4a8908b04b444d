// The JSON writer of described fields (FieldsJson.h); each kind's text comes from FieldKinds.cpp.
#include <string>

#include "host/content/FieldKinds.h"
#include "host/content/FieldsJson.h"
#include "host/core/TypeRegistry.h"

namespace host {

std::string writeFieldsJson(const TypeInfo& type, const void* obj) {
    std::string out;
    appendFieldsJson(out, type.fields, obj);
    return out;
}

std::string writeFieldsJson(const Object& obj) {
    const TypeInfo* type = TypeRegistry::instance().typeOf(obj);
    return type ? writeFieldsJson(*type, dynamic_cast<const void*>(&obj)) : std::string("{}");
}

}  // namespace host
