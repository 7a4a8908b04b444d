// The table of per-kind field operations (FieldKinds.h): one row per FieldKind, in its order.
#include "host/content/FieldKinds.h"

#include <fmt/format.h>

#include <array>
#include <climits>

#include "host/content/Asset.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentErrors.h"
#include "host/content/ContentJson.h"
#include "host/content/FieldReader.h"
#include "host/content/JsonScalars.h"
#include "host/files/Files.h"
#include "host/scene/GameObject.h"

namespace host {

namespace {

using content::FieldReader;
using content::Json;

// ---- scalars ---------------------------------------------------------------------------------------

bool readInt32(const Json& v, int& out, std::string& error) {
    std::int64_t i = 0;
    if (!content::readInteger(v, INT32_MIN, INT32_MAX, i, error)) return false;
    out = int(i);
    return true;
}

bool readInt64(const Json& v, std::int64_t& out, std::string& error) {
    return content::readInteger(v, INT64_MIN, INT64_MAX, out, error);
}

template <class T, bool (*Parse)(const Json&, T&, std::string&)>
bool readScalar(FieldReader& reader, const Json& v, const FieldType&, void* value, const std::string& where) {
    std::string error;
    if (Parse(v, *static_cast<T*>(value), error)) return true;
    reader.problem(where, std::move(error));
    return false;
}

void writeBool(std::string& out, const FieldType&, const void* v) {
    out += *static_cast<const bool*>(v) ? "true" : "false";
}
void writeInt(std::string& out, const FieldType&, const void* v) {
    content::appendNumber(out, *static_cast<const int*>(v));
}
void writeInt64(std::string& out, const FieldType&, const void* v) {
    content::appendNumber(out, *static_cast<const std::int64_t*>(v));
}
void writeFloat(std::string& out, const FieldType&, const void* v) {
    content::appendFloat(out, *static_cast<const float*>(v));
}
void writeString(std::string& out, const FieldType&, const void* v) {
    content::appendString(out, *static_cast<const std::string*>(v));
}
void writeVec2(std::string& out, const FieldType&, const void* p) {
    auto v = *static_cast<const Vec2*>(p);
    content::appendFloats(out, {v.x, v.y});
}
void writeVec3(std::string& out, const FieldType&, const void* p) {
    auto v = *static_cast<const Vec3*>(p);
    content::appendFloats(out, {v.x, v.y, v.z});
}
void writeQuat(std::string& out, const FieldType&, const void* p) {
    auto q = *static_cast<const Quat*>(p);
    content::appendFloats(out, {q.x, q.y, q.z, q.w});
}
void writeColor(std::string& out, const FieldType&, const void* p) {
    auto c = *static_cast<const Color*>(p);
    content::appendFloats(out, {c.r, c.g, c.b, c.a});
}

// Boxed access: the field's C++ type `F` taken out as, and stored from, exactly the boxed type `B`.
template <class F, class B> FieldBox boxAs(const FieldType&, const void* v) { return B(*static_cast<const F*>(v)); }
template <class F, class B> UnboxResult unboxAs(const FieldType&, const FieldBox& box, void* v) {
    auto* b = std::get_if<B>(&box);
    if (!b) return UnboxResult::WrongType;
    *static_cast<F*>(v) = F(*b);
    return UnboxResult::Ok;
}

// ---- enums: stored in their underlying int, named in content files, numbered in save texts ---------

bool readEnumValue(FieldReader& reader, const Json& v, const FieldType& t, void* value, const std::string& where) {
    std::string error = "the enum's values are not described";
    int e = 0;
    if (!t.enumInfo || !content::readEnum(v, *t.enumInfo, e, error)) return reader.problem(where, error), false;
    t.writeEnum(value, e);
    return true;
}
void writeEnum(std::string& out, const FieldType& t, const void* v) { content::appendNumber(out, t.readEnum(v)); }
FieldBox boxEnum(const FieldType& t, const void* v) { return std::int32_t(t.readEnum(v)); }
UnboxResult unboxEnum(const FieldType& t, const FieldBox& box, void* v) {
    auto* b = std::get_if<std::int32_t>(&box);
    if (!b) return UnboxResult::WrongType;
    if (!t.enumInfo || !t.enumInfo->nameOf(*b)) return UnboxResult::NotAnEnumValue;
    t.writeEnum(v, *b);
    return UnboxResult::Ok;
}

// ---- references --------------------------------------------------------------------------------------

bool readRef(FieldReader& reader, const Json& v, const FieldType& t, void* value, const std::string& where) {
    return reader.readRef(v, t, value, where);
}

std::string objectPath(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// null, {"asset": path}, {"ref": path} or {"ref": path, "component": type}.
void writeRef(std::string& out, const FieldType& t, const void* v) {
    const Object* o = t.readRef(v);
    if (auto* asset = dynamic_cast<const Asset*>(o); asset && !asset->assetPath().empty()) {
        out += "{\"asset\":";
        content::appendString(out, asset->assetPath());
        out += '}';
    } else if (auto* go = dynamic_cast<const GameObject*>(o)) {
        out += "{\"ref\":";
        content::appendString(out, objectPath(*go));
        out += '}';
    } else if (auto* c = dynamic_cast<const Component*>(o)) {
        out += "{\"ref\":";
        content::appendString(out, objectPath(c->gameObject()));
        // The type by its registered name only. Without one the reader takes the object's first
        // component that fits the field, which is all an unregistered type can be found by.
        const TypeInfo* type = TypeRegistry::instance().typeOf(*c);
        const char* name = type ? type->name.c_str() : dynamic_cast<const Transform*>(c) ? "Transform" : nullptr;
        if (name) {
            out += ",\"component\":";
            content::appendString(out, name);
        }
        out += '}';
    } else {
        out += "null";  // none, or an asset made in code (it has no path)
    }
}

// A lazy asset reference is read as its path: null or {"asset": path}, with a path that is well
// formed and names a file below the asset directory. What the file holds is found out when the
// asset is first used.
bool readLazyRef(FieldReader& reader, const Json& v, const FieldType& t, void* value, const std::string& where) {
    if (v.is_null()) {
        t.setAssetPath(value, {});
        return true;
    }
    auto asset = v.is_object() && v.size() == 1 ? v.find("asset") : v.end();
    if (asset == v.end() || !asset->is_string()) {
        reader.problem(where, "expected an asset reference {\"asset\": path} or null" + content::got(v));
        return false;
    }
    std::string path, error;
    if (!AssetDatabase::normalizePath(asset->get_ref<const std::string&>(), path, error)) {
        reader.problem(where, "'" + asset->get<std::string>() + "': " + error);
        return false;
    }
    // Reported as a failed load of the asset would be: the file's error line, then the field's.
    if (!Files::exists(AssetDatabase::root() + "/" + path)) {
        content::logContentError(path, "file not found");
        reader.problem(where, "asset '" + path + "' could not be loaded");
        return false;
    }
    t.setAssetPath(value, std::move(path));
    return true;
}

void writeLazyRef(std::string& out, const FieldType& t, const void* v) {
    const std::string& path = t.assetPath(v);
    if (path.empty()) {
        out += "null";
        return;
    }
    out += "{\"asset\":";
    content::appendString(out, path);
    out += '}';
}

// ---- lists (replaced: their elements start from their defaults) and structs (merged) ---------------

bool readList(FieldReader& reader, const Json& v, const FieldType& t, void* value, const std::string& where) {
    if (!v.is_array()) return reader.problem(where, "expected an array" + content::got(v)), false;
    t.listResize(value, 0);
    t.listResize(value, v.size());
    bool ok = true;  // every element is read, so that every bad one is reported
    for (std::size_t i = 0; i < v.size(); ++i)
        ok &= reader.readValue(v[i], *t.element, t.listAt(value, i), fmt::format("{}[{}]", where, i));
    return ok;
}

void writeList(std::string& out, const FieldType& t, const void* v) {
    out += '[';
    // The registry's accessors take a mutable list; nothing here writes through it.
    void* list = const_cast<void*>(v);
    for (std::size_t i = 0, n = t.listSize(v); i < n; ++i) {
        if (i) out += ',';
        fieldKindOps(t.element->kind).write(out, *t.element, t.listAt(list, i));
    }
    out += ']';
}

bool readStruct(FieldReader& reader, const Json& v, const FieldType& t, void* value, const std::string& where) {
    if (!v.is_object()) return reader.problem(where, "expected an object" + content::got(v)), false;
    bool ok = true;
    for (auto& [name, member] : v.items()) {
        std::string path = where + "." + name;
        const FieldInfo* m = nullptr;
        for (auto& candidate : t.members)
            if (candidate.name == name) m = &candidate;
        if (!m) {
            if (reader.reportsUnknown()) reader.problem(path, "unknown field");
            continue;
        }
        ok &= reader.readValue(member, *m->type, m->address(value), path);
    }
    return ok;
}

void writeStruct(std::string& out, const FieldType& t, const void* v) { appendFieldsJson(out, t.members, v); }

// ---- the table -------------------------------------------------------------------------------------

constexpr std::size_t kKinds = std::size_t(FieldKind::Struct) + 1;

const std::array<FieldKindOps, kKinds> kOps = {{
    /* Bool */ {readScalar<bool, content::readBool>, writeBool, "bool", boxAs<bool, bool>, unboxAs<bool, bool>},
    /* Int */ {readScalar<int, readInt32>, writeInt, "int32", boxAs<int, std::int32_t>, unboxAs<int, std::int32_t>},
    /* Int64 */
    {readScalar<std::int64_t, readInt64>, writeInt64, "int64", boxAs<std::int64_t, std::int64_t>,
     unboxAs<std::int64_t, std::int64_t>},
    /* Float */
    {readScalar<float, content::readFloat>, writeFloat, "float", boxAs<float, float>, unboxAs<float, float>},
    /* String */
    {readScalar<std::string, content::readString>, writeString, "string", boxAs<std::string, std::string>,
     unboxAs<std::string, std::string>},
    /* Vec2 */ {readScalar<Vec2, content::readVec2>, writeVec2, nullptr, nullptr, nullptr},
    /* Vec3 */ {readScalar<Vec3, content::readVec3>, writeVec3, nullptr, nullptr, nullptr},
    /* Quat */ {readScalar<Quat, content::readQuat>, writeQuat, nullptr, nullptr, nullptr},
    /* Color */ {readScalar<Color, content::readColor>, writeColor, nullptr, nullptr, nullptr},
    /* Enum */ {readEnumValue, writeEnum, "int32", boxEnum, unboxEnum},
    /* ObjectRef */ {readRef, writeRef, nullptr, nullptr, nullptr},
    /* ComponentRef */ {readRef, writeRef, nullptr, nullptr, nullptr},
    /* AssetRef */ {readRef, writeRef, nullptr, nullptr, nullptr},
    /* LazyAssetRef */ {readLazyRef, writeLazyRef, nullptr, nullptr, nullptr},
    /* List */ {readList, writeList, nullptr, nullptr, nullptr},
    /* Struct */ {readStruct, writeStruct, nullptr, nullptr, nullptr},
}};

}  // namespace

const FieldKindOps& fieldKindOps(FieldKind kind) { return kOps[std::size_t(kind)]; }

const char* boxTypeName(const FieldBox& box) {
    static const char* const names[] = {"bool", "int32", "int64", "float", "string"};
    return names[box.index()];
}

void appendFieldsJson(std::string& out, const std::vector<FieldInfo>& fields, const void* owner) {
    out += '{';
    bool first = true;
    for (auto& field : fields) {
        if (!first) out += ',';
        first = false;
        content::appendString(out, field.name);
        out += ':';
        // The registry's accessors take a mutable owner; nothing here writes through it.
        fieldKindOps(field.type->kind).write(out, *field.type, field.address(const_cast<void*>(owner)));
    }
    out += '}';
}

}  // namespace host
