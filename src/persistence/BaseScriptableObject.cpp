/*
 * Reads and writes asset fields by name through the type registry. locate() turns a name into the
 * field's description and its address inside the asset, or throws; the operations for the field's
 * kind then copy the value out of or into that address. A kind that lacks the box or unbox
 * operation is how a field without a boxed form is recognised.
 */
#include "persistence/BaseScriptableObject.h"

#include <type_traits>

#include "host/content/FieldKinds.h"
#include "host/core/Registration.h"
#include "host/core/TypeRegistry.h"

HOST_REGISTER_ASSET(Vantor::BaseScriptableObject, "BaseScriptableObject", "Vantor::BaseScriptableObject");

namespace Vantor {

// getField() returns what box makes and setField() passes its value to unbox, so the two variants
// must stay one type.
static_assert(std::is_same_v<FieldValue, host::FieldBox>, "named access boxes values as the field kinds do");

namespace {

struct FieldSlot {
    const host::FieldInfo* info;
    // Points into the asset itself, so it is valid only while the asset lives; non-const because
    // setField() writes through it.
    void* address;
};

FieldSlot locate(const BaseScriptableObject& asset, std::string_view fieldName, const char* operation) {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(asset);
    // An asset whose type is not registered ends in the same error as an unknown field name.
    const host::FieldInfo* info = type ? type->field(fieldName) : nullptr;
    if (!info)
        throw FieldAccessError(std::string("[BaseScriptableObject::") + operation + "] '" + std::string(fieldName) +
                               "' is not a field of " + host::typeNameOf(asset) + ".");
    // The registry's accessors take the most derived object, wherever the Asset part sits.
    void* owner = const_cast<void*>(dynamic_cast<const void*>(&asset));
    return {info, info->address(owner)};
}

[[noreturn]] void unsupported(const BaseScriptableObject& asset, std::string_view fieldName, const char* operation) {
    throw FieldAccessError(std::string("[BaseScriptableObject::") + operation + "] field '" + std::string(fieldName) +
                           "' of " + host::typeNameOf(asset) + " has no boxed form.");
}

}  // namespace

bool BaseScriptableObject::hasField(std::string_view fieldName) const {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(*this);
    // True also for a field without a boxed form, on which getField() still throws.
    return type && type->field(fieldName);
}

FieldValue BaseScriptableObject::getField(std::string_view fieldName) const {
    FieldSlot slot = locate(*this, fieldName, "getField");
    const host::FieldType& t = *slot.info->type;
    const host::FieldKindOps& ops = host::fieldKindOps(t.kind);
    // unsupported() does not return, so the call below is not made through a null operation.
    if (!ops.box) unsupported(*this, fieldName, "getField");
    return ops.box(t, slot.address);
}

void BaseScriptableObject::setField(std::string_view fieldName, const FieldValue& value) {
    FieldSlot slot = locate(*this, fieldName, "setField");
    const host::FieldType& t = *slot.info->type;
    const host::FieldKindOps& ops = host::fieldKindOps(t.kind);
    if (!ops.unbox) unsupported(*this, fieldName, "setField");
    switch (ops.unbox(t, value, slot.address)) {
        case host::UnboxResult::Ok:
            return;
        case host::UnboxResult::WrongType:
            throw FieldAccessError("[BaseScriptableObject::setField] field '" + std::string(fieldName) + "' of " +
                                   host::typeNameOf(*this) + " takes " + ops.boxName + ", not " +
                                   host::boxTypeName(value) + ".");
        case host::UnboxResult::NotAnEnumValue:
            // std::get relies on enum fields being boxed as int32: a value of another type has to
            // come back as WrongType first.
            throw FieldAccessError("[BaseScriptableObject::setField] " + std::to_string(std::get<std::int32_t>(value)) +
                                   " is no value of the enum of field '" + std::string(fieldName) + "' of " +
                                   host::typeNameOf(*this) + ".");
    }
}

}  // namespace Vantor
