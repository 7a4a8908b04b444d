#include "persistence/BaseScriptableObject.h"

#include "host/core/Registration.h"
#include "host/core/TypeRegistry.h"

HOST_REGISTER_ASSET(Vantor::BaseScriptableObject, "BaseScriptableObject", "Vantor::BaseScriptableObject");

namespace Vantor {

namespace {

using host::FieldKind;

const char* valueTypeName(const FieldValue& value) {
    static const char* const names[] = {"bool", "int32", "int64", "float", "string"};
    return names[value.index()];
}

struct FieldSlot {
    const host::FieldInfo* info;
    void* address;
};

FieldSlot locate(const BaseScriptableObject& asset, std::string_view fieldName, const char* operation) {
    const host::TypeInfo* type = host::TypeRegistry::instance().typeOf(asset);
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
    return type && type->field(fieldName);
}

FieldValue BaseScriptableObject::getField(std::string_view fieldName) const {
    FieldSlot slot = locate(*this, fieldName, "getField");
    const host::FieldType& t = *slot.info->type;
    switch (t.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(slot.address);
        case FieldKind::Int:
            return static_cast<std::int32_t>(*static_cast<const int*>(slot.address));
        case FieldKind::Int64:
            return *static_cast<const std::int64_t*>(slot.address);
        case FieldKind::Float:
            return *static_cast<const float*>(slot.address);
        case FieldKind::String:
            return *static_cast<const std::string*>(slot.address);
        case FieldKind::Enum:
            return static_cast<std::int32_t>(t.readEnum(slot.address));
        default:
            unsupported(*this, fieldName, "getField");
    }
}

void BaseScriptableObject::setField(std::string_view fieldName, const FieldValue& value) {
    FieldSlot slot = locate(*this, fieldName, "setField");
    const host::FieldType& t = *slot.info->type;
    auto mismatch = [&](const char* expected) {
        throw FieldAccessError("[BaseScriptableObject::setField] field '" + std::string(fieldName) + "' of " +
                               host::typeNameOf(*this) + " takes " + expected + ", not " + valueTypeName(value) + ".");
    };
    switch (t.kind) {
        case FieldKind::Bool:
            if (auto* v = std::get_if<bool>(&value))
                *static_cast<bool*>(slot.address) = *v;
            else
                mismatch("bool");
            return;
        case FieldKind::Int:
            if (auto* v = std::get_if<std::int32_t>(&value))
                *static_cast<int*>(slot.address) = *v;
            else
                mismatch("int32");
            return;
        case FieldKind::Int64:
            if (auto* v = std::get_if<std::int64_t>(&value))
                *static_cast<std::int64_t*>(slot.address) = *v;
            else
                mismatch("int64");
            return;
        case FieldKind::Float:
            if (auto* v = std::get_if<float>(&value))
                *static_cast<float*>(slot.address) = *v;
            else
                mismatch("float");
            return;
        case FieldKind::String:
            if (auto* v = std::get_if<std::string>(&value))
                *static_cast<std::string*>(slot.address) = *v;
            else
                mismatch("string");
            return;
        case FieldKind::Enum: {
            auto* v = std::get_if<std::int32_t>(&value);
            if (!v) mismatch("int32");
            if (!t.enumInfo || !t.enumInfo->nameOf(*v))
                throw FieldAccessError("[BaseScriptableObject::setField] " + std::to_string(*v) +
                                       " is no value of the enum of field '" + std::string(fieldName) + "' of " +
                                       host::typeNameOf(*this) + ".");
            t.writeEnum(slot.address, *v);
            return;
        }
        default:
            unsupported(*this, fieldName, "setField");
    }
}

}  // namespace Vantor
