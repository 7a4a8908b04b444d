// Setting described fields from JSON values, through the type registry: the one reader behind
// scene files, templates, data assets and save texts. Internal to src/host/content.
//
// Every field is set whole or not at all: a value is read completely (kinds, ranges, enum names,
// references and their types) into a temporary copy of the field, and only a value that was read
// without a problem is committed to the field. A rejected field keeps the value it had and each
// problem is reported with the field's path ("_speed", "_wayPoints[2]", "config.speed"). What
// each kind of field accepts is in FieldKinds.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/content/ContentJson.h"
#include "host/core/TypeRegistry.h"

namespace host::content {

// Where a file's object references are looked up, by a path of names.
class ObjectScope {
public:
    virtual ~ObjectScope() = default;
    // The object at `path`, or nullptr with `error` set.
    virtual GameObject* find(std::string_view path, std::string& error) const = 0;
};

struct FieldProblem {
    std::string field;    // path of the field inside its owner
    std::string message;  // "expected a number, got a string"
};

class FieldReader {
public:
    // `scope` null: the values cannot name scene objects (data assets). `reportUnknown`: members
    // that name no field are reported (content files) instead of silently ignored (save texts).
    FieldReader(const ObjectScope* scope, bool reportUnknown, std::vector<FieldProblem>& problems)
        : _scope(scope), _reportUnknown(reportUnknown), _problems(problems) {}

    // Applies each member of the JSON object `members` to the field of that name of `owner`
    // (a pointer to the most derived object of the type that `fields` describes).
    void applyMembers(const Json& members, const std::vector<FieldInfo>& fields, void* owner,
                      const std::string& prefix = {});

    // Reads `v` as a value of `t` and stores it into `field` only when the whole value was read.
    bool read(const Json& v, const FieldType& t, void* field, const std::string& where);

    // For the per-kind operations, which read into a temporary that the caller commits:
    // `value` is read in place, and may be left half-read when this returns false.
    bool readValue(const Json& v, const FieldType& t, void* value, const std::string& where);
    // A reference value: resolved, type-tested and stored into `value`.
    bool readRef(const Json& v, const FieldType& t, void* value, const std::string& where);
    void problem(const std::string& where, std::string message) { _problems.push_back({where, std::move(message)}); }
    bool reportsUnknown() const { return _reportUnknown; }

private:
    // The object a reference value names (null for JSON null); false with a problem reported.
    bool resolve(const Json& v, const FieldType& t, Object*& out, const std::string& where);
    Component* componentOf(const Json& v, const FieldType& t, GameObject& go, const std::string& path,
                           const std::string& where);

    const ObjectScope* _scope;
    bool _reportUnknown;
    std::vector<FieldProblem>& _problems;
};

// The first component of `go` of the registered type `type` (or a subtype of it).
Component* findComponent(const GameObject& go, const TypeInfo& type);

}  // namespace host::content
