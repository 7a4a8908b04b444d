#include "host/content/FieldReader.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "host/content/AssetDatabase.h"
#include "host/content/FieldsJson.h"
#include "host/content/ObjectTemplate.h"
#include "host/scene/Behaviour.h"
#include "host/scene/World.h"

namespace host::content {

namespace {

// ---- primitive values ------------------------------------------------------------------------------

std::string got(const Json& v) { return std::string(", got ") + jsonKindName(v); }

bool readBool(const Json& v, bool& out, std::string& error) {
    if (!v.is_boolean()) return error = "expected true or false" + got(v), false;
    out = v.get<bool>();
    return true;
}

// Integers in [lo, hi]; a number with no fraction (3.0) counts as an integer.
bool readInteger(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& error) {
    auto outOfRange = [&](const std::string& text) {
        error = fmt::format("{} is out of range ({}..{})", text, lo, hi);
        return false;
    };
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(hi)) return outOfRange(std::to_string(u));
        out = std::int64_t(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return outOfRange(std::to_string(i));
        out = i;
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::trunc(d) != d) return error = fmt::format("expected an integer, got {}", d), false;
        // double(hi) + 1 is exact for 32 bits and rounds to 2^63 for 64: both exclusive bounds.
        if (d < double(lo) || d >= double(hi) + 1.0) return outOfRange(fmt::format("{}", d));
        out = std::int64_t(d);
        return true;
    }
    error = "expected an integer" + got(v);
    return false;
}

bool readFloat(const Json& v, float& out, std::string& error) {
    if (!v.is_number()) return error = "expected a number" + got(v), false;
    double d = v.get<double>();
    // Below this magnitude a double rounds to a finite float (FLT_MAX at most).
    static const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!(std::fabs(d) < limit)) return error = fmt::format("{} is out of the range of a float", d), false;
    out = float(d);
    return true;
}

bool readFloats(const Json& v, std::size_t n, float* out, std::string& error, const char* what) {
    if (!v.is_array() || v.size() != n) {
        error = v.is_array() ? fmt::format("expected {}, got an array of {}", what, v.size())
                             : fmt::format("expected {}{}", what, got(v));
        return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!readFloat(v[i], out[i], error)) return error = fmt::format("element {}: {}", i, error), false;
    return true;
}

bool readVec2(const Json& v, Vec2& out, std::string& error) {
    float f[2];
    if (!readFloats(v, 2, f, error, "an array of 2 numbers")) return false;
    out = {f[0], f[1]};
    return true;
}

bool readVec3(const Json& v, Vec3& out, std::string& error) {
    float f[3];
    if (!readFloats(v, 3, f, error, "an array of 3 numbers")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// [x, y, z] Euler degrees, or [x, y, z, w] as stored.
bool readQuat(const Json& v, Quat& out, std::string& error) {
    float f[4];
    const char* what = "an array of 3 numbers (Euler degrees) or 4 (x, y, z, w)";
    if (v.is_array() && v.size() == 3) {
        if (!readFloats(v, 3, f, error, what)) return false;
        out = Quat::euler(f[0], f[1], f[2]);
        return true;
    }
    if (!readFloats(v, 4, f, error, what)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool readColor(const Json& v, Color& out, std::string& error) {
    const char* what = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
            int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
            ok = hi >= 0 && lo >= 0;
            if (ok) c[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        if (!ok) return error = fmt::format("expected {}, got the string \"{}\"", what, s), false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (!readFloats(v, v.is_array() && v.size() == 3 ? 3 : 4, f, error, what)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

std::string enumNames(const EnumInfo& e) {
    std::string out;
    for (auto& [name, value] : e.values) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// By value name (content files) or by number (save texts write enums as numbers).
bool readEnum(const Json& v, const EnumInfo& e, int& out, std::string& error) {
    if (v.is_string()) {
        if (e.valueOf(v.get_ref<const std::string&>(), out)) return true;
        error = fmt::format("unknown enum value '{}' (one of: {})", v.get_ref<const std::string&>(), enumNames(e));
        return false;
    }
    if (v.is_number()) {
        std::int64_t i = 0;
        if (!readInteger(v, INT32_MIN, INT32_MAX, i, error)) return false;
        if (e.nameOf(int(i))) return out = int(i), true;
        error = fmt::format("{} is not a value of the enum (one of: {})", i, enumNames(e));
        return false;
    }
    error = "expected an enum value name" + got(v);
    return false;
}

// ---- references ------------------------------------------------------------------------------------

enum class Fits { Yes, No, Unknown };

// Whether a reference field of type `t` can hold `o`, decided without writing the field. The
// registry knows the registered types; the host's own bases are tested here. Unknown only for a
// referred type that is not registered, which the write itself then decides.
Fits fits(const FieldType& t, const Object& o) {
    auto is = [](bool b) { return b ? Fits::Yes : Fits::No; };
    if (t.kind == FieldKind::ObjectRef) return is(dynamic_cast<const GameObject*>(&o) != nullptr);
    if (t.kind == FieldKind::ComponentRef) {
        if (!dynamic_cast<const Component*>(&o)) return Fits::No;
        if (t.typeName == "Component") return Fits::Yes;
        if (t.typeName == "Behaviour") return is(dynamic_cast<const Behaviour*>(&o) != nullptr);
        if (t.typeName == "Transform") return is(dynamic_cast<const Transform*>(&o) != nullptr);
        const TypeInfo* info = TypeRegistry::instance().find(t.typeName);
        return info && info->isComponent && info->isInstance ? is(info->isInstance(o)) : Fits::Unknown;
    }
    if (!dynamic_cast<const Asset*>(&o)) return Fits::No;
    if (t.typeName == "Asset") return Fits::Yes;
    if (t.typeName == "ObjectTemplate") return is(dynamic_cast<const ObjectTemplate*>(&o) != nullptr);
    const TypeInfo* info = TypeRegistry::instance().find(t.typeName);
    return info && info->isAsset && info->isInstance ? is(info->isInstance(o)) : Fits::Unknown;
}

std::string wrongRefType(const FieldType& t, const Object& o) {
    return fmt::format("reference of the wrong type: expected '{}', got '{}'", t.typeName, typeNameOf(o));
}

// World-wide lookup for save texts: a path from the root of any loaded scene, inactive included.
class WorldScope final : public ObjectScope {
public:
    GameObject* find(std::string_view path, std::string& error) const override {
        World* w = World::current();
        if (!w) return error = "no world to find '" + std::string(path) + "' in", nullptr;
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* go : w->allObjects()) {
            if (!go->alive() || go->transform().parent() || go->name() != first) continue;
            if (slash == std::string_view::npos) return go;
            if (Transform* t = go->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
        error = "no object at path '" + std::string(path) + "'";
        return nullptr;
    }
};

}  // namespace

Component* findComponent(const GameObject& go, const TypeInfo& type) {
    if (!type.isInstance) return nullptr;
    for (Component* c : go.components())
        if (type.isInstance(*c)) return c;
    return nullptr;
}

Component* FieldReader::componentOf(const Json& v, const FieldType& t, GameObject& go, const std::string& path,
                                    const std::string& where) {
    if (v.contains("component")) {
        const Json& c = v["component"];
        if (!c.is_string()) return problem(where, "'component' must be a type name" + got(c)), nullptr;
        const std::string& name = c.get_ref<const std::string&>();
        if (name == "Transform") return &go.transform();  // every object has one; the type is not registered
        const TypeInfo* type = TypeRegistry::instance().find(name);
        if (!type || !type->isComponent) return problem(where, "unknown component type '" + name + "'"), nullptr;
        Component* found = findComponent(go, *type);
        if (!found) problem(where, fmt::format("object '{}' has no component '{}'", path, name));
        return found;
    }
    // Without a type name: the first component that the field can hold.
    bool unsure = false;
    for (Component* c : go.components()) {
        Fits f = fits(t, *c);
        if (f == Fits::Yes) return c;
        unsure |= f == Fits::Unknown;
    }
    problem(where, unsure ? fmt::format("name the component type of '{}' with \"component\"", path)
                          : fmt::format("object '{}' has no component '{}'", path, t.typeName));
    return nullptr;
}

bool FieldReader::resolve(const Json& v, const FieldType& t, Object*& out, const std::string& where) {
    out = nullptr;
    if (v.is_null()) return true;
    bool asset = t.kind == FieldKind::AssetRef;
    const char* key = asset ? "asset" : "ref";
    const char* expected = asset ? "an asset reference {\"asset\": path} or null"
                           : t.kind == FieldKind::ObjectRef
                               ? "an object reference {\"ref\": path} or null"
                               : "a component reference {\"ref\": path, \"component\": type} or null";
    if (!v.is_object() || !v.contains(key) || !v[key].is_string()) {
        problem(where, fmt::format("expected {}, got {}", expected, jsonKindName(v)));
        return false;
    }
    for (auto& [k, member] : v.items())
        if (k != key && !(k == "component" && t.kind == FieldKind::ComponentRef)) {
            problem(where, fmt::format("unknown member '{}' in {}", k, expected));
            return false;
        }
    const std::string& path = v[key].get_ref<const std::string&>();
    if (asset) {
        out = AssetDatabase::loadAsset(path);
        if (!out) return problem(where, "asset '" + path + "' could not be loaded"), false;
    } else {
        if (!_scope) return problem(where, "'" + path + "': a data asset cannot refer to scene objects"), false;
        std::string error;
        GameObject* go = _scope->find(path, error);
        if (!go) return problem(where, error), false;
        out = go;
        if (t.kind == FieldKind::ComponentRef && !(out = componentOf(v, t, *go, path, where))) return false;
    }
    if (fits(t, *out) == Fits::No) return problem(where, wrongRefType(t, *out)), false;
    return true;
}

bool FieldReader::checkStruct(const Json& v, const FieldType& t, const std::string& where) {
    if (!v.is_object()) return problem(where, "expected an object" + got(v)), false;
    bool ok = true;
    for (auto& [name, member] : v.items()) {
        std::string path = where + "." + name;
        auto it = std::find_if(t.members.begin(), t.members.end(),
                               [&key = name](const FieldInfo& f) { return f.name == key; });
        if (it == t.members.end()) {
            if (_reportUnknown) problem(path, "unknown field");
            continue;
        }
        ok &= check(member, *it->type, path);
    }
    return ok;
}

bool FieldReader::check(const Json& v, const FieldType& t, const std::string& where) {
    std::string error;
    bool ok = true;
    switch (t.kind) {
        case FieldKind::Bool: {
            bool b;
            ok = readBool(v, b, error);
            break;
        }
        case FieldKind::Int: {
            std::int64_t i;
            ok = readInteger(v, INT32_MIN, INT32_MAX, i, error);
            break;
        }
        case FieldKind::Int64: {
            std::int64_t i;
            ok = readInteger(v, INT64_MIN, INT64_MAX, i, error);
            break;
        }
        case FieldKind::Float: {
            float f;
            ok = readFloat(v, f, error);
            break;
        }
        case FieldKind::String:
            ok = v.is_string();
            if (!ok) error = "expected a string" + got(v);
            break;
        case FieldKind::Vec2: {
            Vec2 x;
            ok = readVec2(v, x, error);
            break;
        }
        case FieldKind::Vec3: {
            Vec3 x;
            ok = readVec3(v, x, error);
            break;
        }
        case FieldKind::Quat: {
            Quat x;
            ok = readQuat(v, x, error);
            break;
        }
        case FieldKind::Color: {
            Color x;
            ok = readColor(v, x, error);
            break;
        }
        case FieldKind::Enum: {
            int e;
            ok = t.enumInfo && readEnum(v, *t.enumInfo, e, error);
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef: {
            Object* o;
            return resolve(v, t, o, where);
        }
        case FieldKind::List: {
            if (!v.is_array()) return problem(where, "expected an array" + got(v)), false;
            for (std::size_t i = 0; i < v.size(); ++i) ok &= check(v[i], *t.element, fmt::format("{}[{}]", where, i));
            return ok;
        }
        case FieldKind::Struct:
            return checkStruct(v, t, where);
    }
    if (!ok) problem(where, error);
    return ok;
}

void FieldReader::write(const Json& v, const FieldType& t, void* f, const std::string& where) {
    std::string error;  // every value was checked; the reads below cannot fail
    switch (t.kind) {
        case FieldKind::Bool:
            readBool(v, *static_cast<bool*>(f), error);
            break;
        case FieldKind::Int: {
            std::int64_t i = 0;
            if (readInteger(v, INT32_MIN, INT32_MAX, i, error)) *static_cast<int*>(f) = int(i);
            break;
        }
        case FieldKind::Int64:
            readInteger(v, INT64_MIN, INT64_MAX, *static_cast<std::int64_t*>(f), error);
            break;
        case FieldKind::Float:
            readFloat(v, *static_cast<float*>(f), error);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(f) = v.get<std::string>();
            break;
        case FieldKind::Vec2:
            readVec2(v, *static_cast<Vec2*>(f), error);
            break;
        case FieldKind::Vec3:
            readVec3(v, *static_cast<Vec3*>(f), error);
            break;
        case FieldKind::Quat:
            readQuat(v, *static_cast<Quat*>(f), error);
            break;
        case FieldKind::Color:
            readColor(v, *static_cast<Color*>(f), error);
            break;
        case FieldKind::Enum: {
            int e = 0;
            if (readEnum(v, *t.enumInfo, e, error)) t.writeEnum(f, e);
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef: {
            Object* o = nullptr;
            if (!resolve(v, t, o, where)) break;
            // Refuses (and leaves the field as it was) only where fits() could not decide.
            if (!t.assignRef(f, o)) problem(where, wrongRefType(t, *o));
            break;
        }
        case FieldKind::List:
            // A list is replaced, not merged: its elements start from their defaults.
            t.listResize(f, 0);
            t.listResize(f, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                write(v[i], *t.element, t.listAt(f, i), fmt::format("{}[{}]", where, i));
            break;
        case FieldKind::Struct:
            // A struct is merged: members not given keep their values.
            for (auto& [name, member] : v.items())
                for (auto& m : t.members)
                    if (m.name == name) write(member, *m.type, m.address(f), where + "." + name);
            break;
    }
}

void FieldReader::applyMembers(const Json& members, const std::vector<FieldInfo>& fields, void* owner,
                               const std::string& prefix) {
    if (!members.is_object()) return problem(prefix, "expected an object of fields" + got(members));
    for (auto& [name, value] : members.items()) {
        std::string path = prefix.empty() ? name : prefix + "." + name;
        auto it =
            std::find_if(fields.begin(), fields.end(), [&key = name](const FieldInfo& f) { return f.name == key; });
        if (it == fields.end()) {
            if (_reportUnknown) problem(path, "unknown field");
            continue;
        }
        if (check(value, *it->type, path)) write(value, *it->type, it->address(owner), path);
    }
}

}  // namespace host::content

namespace host {

bool applyFieldsJson(const TypeInfo& type, void* obj, std::string_view json, std::string& error) {
    error.clear();
    try {
        content::Json doc;
        if (!content::parseJson(json, doc, error)) return false;
        if (!doc.is_object()) {
            error = std::string("expected a JSON object, got ") + content::jsonKindName(doc);
            return false;
        }
        std::vector<content::FieldProblem> problems;
        content::WorldScope scope;
        content::FieldReader(&scope, false, problems).applyMembers(doc, type.fields, obj);
        for (auto& p : problems)
            error += fmt::format("{}field '{}': {}", error.empty() ? "" : "; ", p.field, p.message);
        return true;
    } catch (const std::exception& e) {
        // Only allocation failure gets here; what was applied before it stays applied.
        error = e.what();
        return false;
    }
}

bool applyFieldsJson(Object& obj, std::string_view json, std::string& error) {
    const TypeInfo* type = TypeRegistry::instance().typeOf(obj);
    if (!type) {
        error = "type '" + typeNameOf(obj) + "' is not registered";
        return false;
    }
    // The field addresses expect the most derived object, wherever its Object part sits.
    return applyFieldsJson(*type, dynamic_cast<void*>(&obj), json, error);
}

}  // namespace host
