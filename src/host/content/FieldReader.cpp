/*
 * Turns parsed JSON into field values through the type registry. Save text enters at
 * applyFieldsJson, which parses it and hands the members to applyMembers; that matches names to
 * fields and passes each match to read. There the value goes into a temporary through the per-kind
 * table, whose list and struct entries come back through readValue for their parts and whose
 * reference entries come back through readRef. Problems are collected in a list shared by the
 * whole run, so one rejected field does not stop the ones after it.
 */
#include "host/content/FieldReader.h"

#include <fmt/format.h>

#include "host/content/AssetDatabase.h"
#include "host/content/FieldKinds.h"
#include "host/content/FieldsJson.h"
#include "host/content/JsonScalars.h"
#include "host/content/ObjectTemplate.h"
#include "host/scene/Behaviour.h"
#include "host/scene/World.h"

namespace host::content {

namespace {

// ---- references ------------------------------------------------------------------------------------

enum class Fits { Yes, No, Unknown };

// Whether a reference field of type `t` can hold `o`, decided without writing the field. The
// registry knows the registered types; the host's own bases are tested here. Unknown only for a
// referred type that is not registered, which storing it (into the temporary) then decides.
Fits fits(const FieldType& t, const Object& o) {
    auto is = [](bool b) { return b ? Fits::Yes : Fits::No; };
    if (t.kind == FieldKind::ObjectRef) return is(dynamic_cast<const GameObject*>(&o) != nullptr);
    if (t.kind == FieldKind::ComponentRef) {
        // Rules out non-components before the registry is asked, so a wrong object is a definite
        // No even when the referred type is not registered.
        if (!dynamic_cast<const Component*>(&o)) return Fits::No;
        if (t.refType == typeid(Component)) return Fits::Yes;
        if (t.refType == typeid(Behaviour)) return is(dynamic_cast<const Behaviour*>(&o) != nullptr);
        if (t.refType == typeid(Transform)) return is(dynamic_cast<const Transform*>(&o) != nullptr);
        const TypeInfo* info = TypeRegistry::instance().find(t.refType);
        // A registry entry that is not a component type or has no isInstance test also gives
        // Unknown, not No, so the decision is left to the assignment in readRef.
        return info && info->isComponent && info->isInstance ? is(info->isInstance(o)) : Fits::Unknown;
    }
    if (!dynamic_cast<const Asset*>(&o)) return Fits::No;
    if (t.refType == typeid(Asset)) return Fits::Yes;
    if (t.refType == typeid(ObjectTemplate)) return is(dynamic_cast<const ObjectTemplate*>(&o) != nullptr);
    const TypeInfo* info = TypeRegistry::instance().find(t.refType);
    return info && info->isAsset && info->isInstance ? is(info->isInstance(o)) : Fits::Unknown;
}

// The referred type's registered name; the one known when the field was described otherwise.
const std::string& refTypeName(const FieldType& t) {
    const TypeInfo* info = TypeRegistry::instance().find(t.refType);
    return info ? info->name : t.typeName;
}

std::string wrongRefType(const FieldType& t, const Object& o) {
    return fmt::format("reference of the wrong type: expected '{}', got '{}'", refTypeName(t), typeNameOf(o));
}

// World-wide lookup for save texts: a path from the root of any loaded scene, inactive included.
class WorldScope final : public ObjectScope {
public:
    // The first name must match a root object and the rest is looked up below it: "A/B/C" looks
    // for a root "A", then asks its transform for "B/C". The world is fetched at each call, so the
    // scope itself holds no state.
    GameObject* find(std::string_view path, std::string& error) const override {
        World* w = World::current();
        if (!w) return error = "no world to find '" + std::string(path) + "' in", nullptr;
        auto slash = path.find('/');
        // Without a slash, `slash` is npos and substr gives the whole path.
        std::string_view first = path.substr(0, slash);
        for (GameObject* go : w->allObjects()) {
            if (!go->alive() || go->transform().parent() || go->name() != first) continue;
            if (slash == std::string_view::npos) return go;
            // A miss here does not end the search: roots may share a name, so "A/B" is still found
            // under a second "A" when the first has no "B".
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
    // A component found by name is not tested against the field here; resolve does that with
    // fits() once this returns.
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
        // Only a sure fit is taken. An undecided component is passed over, even if it comes
        // earlier in the list, and just changes the message below to one that asks for the type
        // name.
        if (f == Fits::Yes) return c;
        unsure |= f == Fits::Unknown;
    }
    problem(where, unsure ? fmt::format("name the component type of '{}' with \"component\"", path)
                          : fmt::format("object '{}' has no component '{}'", path, refTypeName(t)));
    return nullptr;
}

// True with `out` null means the JSON was null, a valid empty reference. Failure is told by the
// return value alone: after a type mismatch `out` still points at the rejected object.
bool FieldReader::resolve(const Json& v, const FieldType& t, Object*& out, const std::string& where) {
    out = nullptr;
    if (v.is_null()) return true;
    bool asset = t.kind == FieldKind::AssetRef;
    const char* key = asset ? "asset" : "ref";
    const char* expected = asset ? "an asset reference {\"asset\": path} or null"
                           : t.kind == FieldKind::ObjectRef
                               ? "an object reference {\"ref\": path} or null"
                               : "a component reference {\"ref\": path, \"component\": type} or null";
    // The order of the tests matters: indexing a const JSON object with a missing key is
    // undefined, so contains() has to come before v[key].
    if (!v.is_object() || !v.contains(key) || !v[key].is_string()) {
        problem(where, fmt::format("expected {}, got {}", expected, jsonKindName(v)));
        return false;
    }
    // Extra members are refused whatever _reportUnknown says, which governs field names only.
    // {"ref": "A", "component": "X"} is therefore an error for an object field, though valid for a
    // component field.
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
    // Unknown passes here on purpose; readRef settles it through assignRef.
    if (fits(t, *out) == Fits::No) return problem(where, wrongRefType(t, *out)), false;
    return true;
}

namespace {
// The field's value is owned here while it is read, and freed however the read ends.
class Temporary {
public:
    Temporary(const FieldType& t, const void* field) : _t(t), _value(t.clone(field)) {}
    ~Temporary() { _t.dispose(_value); }
    // A copy would dispose of the same value twice.
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    void* get() const { return _value; }

private:
    const FieldType& _t;
    void* _value;
};
}  // namespace

// Works in place, with no clone or commit of its own. Nested elements and members thus all land in
// the one temporary made by read, and a single bad element rejects the whole outer field.
bool FieldReader::readValue(const Json& v, const FieldType& t, void* value, const std::string& where) {
    return fieldKindOps(t.kind).read(*this, v, t, value, where);
}

bool FieldReader::read(const Json& v, const FieldType& t, void* field, const std::string& where) {
    // A copy, so that a struct read merges into the field's current members.
    Temporary value(t, field);
    if (!readValue(v, t, value.get(), where)) return false;
    // The temporary is still disposed of after this, so commit must leave it in a state that
    // dispose can take.
    t.commit(field, value.get());
    return true;
}

bool FieldReader::readRef(const Json& v, const FieldType& t, void* value, const std::string& where) {
    Object* o = nullptr;
    if (!resolve(v, t, o, where)) return false;
    // Refuses only where fits() could not decide (a referred type that is not registered).
    if (t.assignRef(value, o)) return true;
    problem(where, wrongRefType(t, *o));
    return false;
}

// The prefix builds the reported path: "config" and member "speed" give "config.speed", while an
// empty prefix gives just "speed".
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
        // The result is dropped because the problem is already recorded and the remaining members
        // should still be applied.
        read(value, *it->type, it->address(owner), path);
    }
}

}  // namespace host::content

namespace host {

// True does not mean that every field was accepted: rejected fields are listed in `error`, joined
// by "; ", while the others are applied. A caller that cares must look at both. False from the
// parse or the object test means nothing was applied.
bool applyFieldsJson(const TypeInfo& type, void* obj, std::string_view json, std::string& error) {
    error.clear();
    try {
        content::Json doc;
        if (!content::parseJson(json, doc, error, content::DuplicateKeys::LastWins)) return false;
        // Tested here as well as in applyMembers, which would only record a problem and so let
        // this function return true.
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
