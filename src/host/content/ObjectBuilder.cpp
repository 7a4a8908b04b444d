#include "host/content/ObjectBuilder.h"

#include <fmt/format.h>

#include <deque>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentJson.h"
#include "host/content/ContentErrors.h"
#include "host/content/FieldReader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/scene/Behaviour.h"
#include "host/scene/World.h"

namespace host::content {

namespace {

// Deeper object nesting is a broken (or hostile) file, not a level: stop before the stack does.
constexpr int kMaxDepth = 100;

std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}
std::string objectContext(const std::string& path) { return "object '" + path + "'"; }
std::string got(const Json& v) { return std::string(", got ") + jsonKindName(v); }

// The objects a file's references name: from a scene's top-level objects ("Managers/Player"), or
// from a template's root ("" is the root, "Eyes" its child).
class FileScope final : public ObjectScope {
public:
    FileScope(std::string file, bool isTemplate) : file(std::move(file)), isTemplate(isTemplate) {}

    GameObject* find(std::string_view path, std::string& error) const override {
        if (isTemplate && !tops.empty()) {
            if (path.empty()) return tops.front();
            if (Transform* t = tops.front()->transform().find(path)) return &t->gameObject();
        } else if (!isTemplate && !path.empty()) {
            auto slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            for (GameObject* top : tops) {
                if (top->name() != first) continue;
                if (slash == std::string_view::npos) return top;
                if (Transform* t = top->transform().find(path.substr(slash + 1))) return &t->gameObject();
            }
        }
        error = fmt::format("unresolved reference: no object at path '{}' in {}", path, file);
        return nullptr;
    }

    std::string file;
    bool isTemplate;
    std::vector<GameObject*> tops;
};

// Component fields to set in the second pass, with the scope their references are read in: the
// file the fields are written in (an override's values belong to the file that places the template).
struct PendingFields {
    const Json* fields;
    Component* component;
    const FileScope* scope;
    std::string where;  // "object 'A/B', component 'Mover'"
};

class Builder {
public:
    explicit Builder(World& world) : _world(world) {}

    GameObject* entry(const Json& e, Transform* parent, FileScope& scope, const std::string& parentPath,
                      const std::string& label, int depth);
    GameObject* instantiate(const ObjectTemplate& tmpl, Transform* parent, int depth);
    void applyFields() { applyFields(0, _pending.size()); }
    // Applies the pending fields [from, from + count) (clamped); returns how many were applied.
    std::size_t applyFields(std::size_t from, std::size_t count);
    std::size_t pendingCount() const { return _pending.size(); }

    FileScope& addScope(std::string file, bool isTemplate) { return _scopes.emplace_back(std::move(file), isTemplate); }
    bool failed() const { return _failed; }
    GameObject* firstCreated() const { return _first.get(); }

private:
    GameObject* placement(const Json& e, Transform* parent, FileScope& outer, const std::string& parentPath,
                          const std::string& label, int depth);
    GameObject* create(const std::string& name, Transform* parent) {
        GameObject* go = _world.createObject(name, parent);
        if (!_first) _first = go;
        return go;
    }
    bool objectMember(const std::string& key, const Json& v, GameObject& go, const std::string& file,
                      const std::string& path);
    void components(const Json& list, GameObject& go, FileScope& scope, const std::string& path);
    void children(const Json& list, GameObject& go, FileScope& scope, const std::string& path, int depth);
    void overrides(const Json& list, GameObject& root, FileScope& scope, const std::string& path,
                   const std::string& templatePath);
    bool setEnabled(const Json& v, Component& c, const std::string& file, const std::string& where);

    // A structural error: the build fails (after the whole file has been looked at).
    void broken(const std::string& file, const std::string& where, const std::string& message) {
        _failed = true;
        logError(file, where, message);
    }
    static void logError(const std::string& file, const std::string& where, const std::string& message) {
        logContentError(file, where.empty() ? message : where + ": " + message);
    }

    World& _world;
    std::deque<FileScope> _scopes;  // stable addresses for PendingFields
    std::vector<PendingFields> _pending;
    std::vector<std::string> _templateStack;  // templates being built, outermost first
    Ref<GameObject> _first;
    bool _failed = false;
};

GameObject* Builder::entry(const Json& e, Transform* parent, FileScope& scope, const std::string& parentPath,
                           const std::string& label, int depth) {
    std::string where = parentPath.empty() ? label : objectContext(parentPath) + ": " + label;
    if (depth > kMaxDepth)
        return broken(scope.file, where, fmt::format("objects nested deeper than {} levels", kMaxDepth)), nullptr;
    if (!e.is_object()) return broken(scope.file, where, "expected an object entry" + got(e)), nullptr;
    if (e.contains("template")) return placement(e, parent, scope, parentPath, label, depth);
    auto name = e.find("name");
    if (name == e.end() || !name->is_string())
        return broken(scope.file, where, "an object entry needs a \"name\" string"), nullptr;
    GameObject* go = create(name->get<std::string>(), parent);
    std::string path = join(parentPath, go->name());
    for (auto& [key, value] : e.items()) {
        if (key == "name" || key == "components" || key == "children") continue;
        if (!objectMember(key, value, *go, scope.file, path))
            logError(scope.file, objectContext(path),
                     key == "overrides" ? "'overrides' apply to a placed template (\"template\")"
                                        : "unknown member '" + key + "'");
    }
    if (auto c = e.find("components"); c != e.end()) components(*c, *go, scope, path);
    if (auto c = e.find("children"); c != e.end()) children(*c, *go, scope, path, depth);
    return go;
}

GameObject* Builder::placement(const Json& e, Transform* parent, FileScope& outer, const std::string& parentPath,
                               const std::string& label, int depth) {
    std::string where = parentPath.empty() ? label : objectContext(parentPath) + ": " + label;
    const Json& t = e["template"];
    std::string templatePath, error;
    if (!t.is_string()) return broken(outer.file, where, "'template' must be an asset path" + got(t)), nullptr;
    if (!AssetDatabase::normalizePath(t.get_ref<const std::string&>(), templatePath, error))
        return broken(outer.file, where, "template '" + t.get<std::string>() + "': " + error), nullptr;
    auto name = e.find("name");
    std::string shownPath =
        join(parentPath, name != e.end() && name->is_string() ? name->get<std::string>() : templatePath);
    if (std::find(_templateStack.begin(), _templateStack.end(), templatePath) != _templateStack.end()) {
        std::string chain;
        for (auto& p : _templateStack) chain += p + " -> ";
        return broken(outer.file, objectContext(shownPath), "template cycle: " + chain + templatePath), nullptr;
    }
    auto* tmpl = AssetDatabase::load<ObjectTemplate>(templatePath);
    if (!tmpl)
        return broken(outer.file, objectContext(shownPath), "template '" + templatePath + "' could not be loaded"),
               nullptr;
    GameObject* root = instantiate(*tmpl, parent, depth + 1);
    if (!root) return nullptr;
    if (name != e.end()) {
        if (name->is_string())
            root->setName(name->get<std::string>());
        else
            logError(outer.file, objectContext(shownPath), "member 'name': expected a string" + got(*name));
    }
    std::string path = join(parentPath, root->name());
    for (auto& [key, value] : e.items()) {
        if (key == "template" || key == "name" || key == "components" || key == "children" || key == "overrides")
            continue;
        if (!objectMember(key, value, *root, outer.file, path))
            logError(outer.file, objectContext(path), "unknown member '" + key + "'");
    }
    // Additions and overrides are written in the placing file and read in its scope.
    if (auto c = e.find("components"); c != e.end()) components(*c, *root, outer, path);
    if (auto c = e.find("children"); c != e.end()) children(*c, *root, outer, path, depth);
    if (auto o = e.find("overrides"); o != e.end()) overrides(*o, *root, outer, path, templatePath);
    return root;
}

GameObject* Builder::instantiate(const ObjectTemplate& tmpl, Transform* parent, int depth) {
    std::string file = tmpl.assetPath().empty() ? std::string("(template made in code)") : tmpl.assetPath();
    _templateStack.push_back(file);
    FileScope& scope = addScope(file, true);
    GameObject* root = entry(tmpl.data().root, parent, scope, "", "root", depth);
    if (root) scope.tops.push_back(root);
    _templateStack.pop_back();
    return root;
}

bool Builder::objectMember(const std::string& key, const Json& v, GameObject& go, const std::string& file,
                           const std::string& path) {
    std::vector<FieldProblem> problems;
    FieldReader reader(nullptr, true, problems);
    if (key == "name" || key == "tag") {
        if (!v.is_string())
            problems.push_back({key, "expected a string" + got(v)});
        else if (key == "name")
            go.setName(v.get<std::string>());
        else
            go.setTag(v.get<std::string>());
    } else if (key == "layer") {
        if (v.is_string()) {
            int layer = World::nameToLayer(v.get_ref<const std::string&>());
            if (layer >= 0)
                go.setLayer(layer);
            else
                problems.push_back({key, "unknown layer '" + v.get<std::string>() + "'"});
        } else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 32) {
            go.setLayer(v.get<int>());
        } else {
            problems.push_back({key, "expected a layer name or a number 0..31" + got(v)});
        }
    } else if (key == "active") {
        bool active = true;
        if (reader.read(v, *fieldTypeOf<bool>(), &active, key)) go.setActive(active);
    } else if (key == "position" || key == "scale") {
        Vec3 p;
        if (reader.read(v, *fieldTypeOf<Vec3>(), &p, key)) {
            if (key == "position")
                go.transform().setLocalPosition(p);
            else
                go.transform().setLocalScale(p);
        }
    } else if (key == "rotation") {
        Quat q;
        if (reader.read(v, *fieldTypeOf<Quat>(), &q, key)) go.transform().setLocalRotation(q);
    } else {
        return false;
    }
    for (auto& p : problems) logError(file, objectContext(path) + ", member '" + key + "'", p.message);
    return true;
}

bool Builder::setEnabled(const Json& v, Component& c, const std::string& file, const std::string& where) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return logError(file, where, "member 'enabled': this component has no enabled flag"), false;
    if (!v.is_boolean()) return logError(file, where, "member 'enabled': expected true or false" + got(v)), false;
    b->setEnabled(v.get<bool>());
    return true;
}

void Builder::components(const Json& list, GameObject& go, FileScope& scope, const std::string& path) {
    std::string object = objectContext(path);
    if (!list.is_array()) return broken(scope.file, object, "'components' must be an array" + got(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string label = fmt::format("components[{}]", i);
        if (!c.is_object()) {
            broken(scope.file, object, label + ": expected an object" + got(c));
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            broken(scope.file, object, label + ": a component entry needs a \"type\" name");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::instance().find(typeName);
        if (!info || !info->isComponent) {
            broken(scope.file, object, "unknown component type '" + typeName + "'");
            continue;
        }
        Component* component = info->addComponent ? go.addComponent(*info) : nullptr;
        if (!component) {
            broken(scope.file, object, "component type '" + typeName + "' cannot be added from a file (abstract?)");
            continue;
        }
        std::string where = object + ", component '" + info->name + "'";
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled")
                setEnabled(value, *component, scope.file, where);
            else if (key != "fields")
                logError(scope.file, where, "unknown member '" + key + "'");
        }
        if (auto fields = c.find("fields"); fields != c.end()) {
            if (fields->is_object())
                _pending.push_back({&*fields, component, &scope, where});
            else
                broken(scope.file, where, "'fields' must be an object" + got(*fields));
        }
    }
}

void Builder::children(const Json& list, GameObject& go, FileScope& scope, const std::string& path, int depth) {
    if (!list.is_array()) return broken(scope.file, objectContext(path), "'children' must be an array" + got(list));
    for (std::size_t i = 0; i < list.size(); ++i)
        entry(list[i], &go.transform(), scope, path, fmt::format("children[{}]", i), depth + 1);
}

void Builder::overrides(const Json& list, GameObject& root, FileScope& scope, const std::string& path,
                        const std::string& templatePath) {
    std::string object = objectContext(path);
    if (!list.is_array()) return broken(scope.file, object, "'overrides' must be an array" + got(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        std::string label = fmt::format("overrides[{}]", i);
        if (!o.is_object()) {
            broken(scope.file, object, label + ": expected an object" + got(o));
            continue;
        }
        std::string targetPath;
        if (auto p = o.find("path"); p != o.end()) {
            if (!p->is_string()) {
                logError(scope.file, object, label + ": 'path' must be a string" + got(*p));
                continue;
            }
            targetPath = p->get<std::string>();
        }
        Transform* t = root.transform().find(targetPath);
        if (!t) {
            logError(scope.file, object,
                     fmt::format("{}: no object at path '{}' in template '{}'", label, targetPath, templatePath));
            continue;
        }
        GameObject& target = t->gameObject();
        std::string fullPath = targetPath.empty() ? path : path + "/" + targetPath;
        for (auto& [key, value] : o.items()) {
            if (key == "path" || key == "component" || key == "fields" || key == "enabled") continue;
            if (!objectMember(key, value, target, scope.file, fullPath))
                logError(scope.file, objectContext(fullPath), label + ": unknown member '" + key + "'");
        }
        auto fields = o.find("fields");
        auto enabled = o.find("enabled");
        if (fields == o.end() && enabled == o.end()) continue;
        auto type = o.find("component");
        if (type == o.end() || !type->is_string()) {
            logError(scope.file, objectContext(fullPath),
                     label + ": 'fields' and 'enabled' need a \"component\" type name");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::instance().find(typeName);
        Component* component = info && info->isComponent ? findComponent(target, *info) : nullptr;
        if (!component) {
            logError(scope.file, objectContext(fullPath),
                     info && info->isComponent ? label + ": the object has no component '" + typeName + "'"
                                               : label + ": unknown component type '" + typeName + "'");
            continue;
        }
        std::string where = objectContext(fullPath) + ", component '" + typeName + "'";
        if (enabled != o.end()) setEnabled(*enabled, *component, scope.file, where);
        if (fields != o.end()) {
            if (fields->is_object())
                _pending.push_back({&*fields, component, &scope, where});
            else
                broken(scope.file, where, "'fields' must be an object" + got(*fields));
        }
    }
}

std::size_t Builder::applyFields(std::size_t from, std::size_t count) {
    // In build order: a template's own values first, then the overrides of the files placing it.
    std::size_t end = std::min(_pending.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        auto& p = _pending[i];
        const TypeInfo* type = TypeRegistry::instance().typeOf(*p.component);
        if (!type) {
            logError(p.scope->file, p.where, "the component's type is not registered");
            continue;
        }
        std::vector<FieldProblem> problems;
        FieldReader(p.scope, true, problems).applyMembers(*p.fields, type->fields, dynamic_cast<void*>(p.component));
        for (auto& problem : problems)
            logError(p.scope->file, p.where + ", field '" + problem.field + "'", problem.message);
    }
    return end > from ? end - from : 0;
}

}  // namespace

bool buildScene(World& world, std::string_view text, const std::string& file) {
    try {
        Json doc;
        std::string error;
        if (!parseJson(text, doc, error)) return logContentError(file, error), false;
        if (!doc.is_object()) return logContentError(file, "expected a JSON object with \"objects\"" + got(doc)), false;
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            return logContentError(file, "a scene needs an \"objects\" array"), false;
        for (auto& [key, value] : doc.items())
            if (key != "objects") logContentError(file, "unknown member '" + key + "'");
        Builder builder(world);
        FileScope& scope = builder.addScope(file, false);
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (GameObject* go = builder.entry((*objects)[i], nullptr, scope, "", fmt::format("objects[{}]", i), 0))
                scope.tops.push_back(go);
        if (builder.failed()) return false;
        builder.applyFields();
        return true;
    } catch (const std::exception& e) {
        logContentError(file, e.what());
        return false;
    }
}

std::shared_ptr<const TemplateData> parseSceneText(std::string_view text, const std::string& file, std::string& error) {
    try {
        auto doc = std::make_shared<TemplateData>();
        if (!parseJson(text, doc->root, error)) return error = file + ": " + error, nullptr;
        if (!doc->root.is_object())
            return error = file + ": expected a JSON object with \"objects\"" + got(doc->root), nullptr;
        auto objects = doc->root.find("objects");
        if (objects == doc->root.end() || !objects->is_array())
            return error = file + ": a scene needs an \"objects\" array", nullptr;
        return doc;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
}

// Fields are applied this many components at a time: a step stays small next to one object.
constexpr std::size_t kFieldsPerStep = 16;

struct SceneBuild::Impl {
    Impl(World& world, std::shared_ptr<const TemplateData> doc, std::string file)
        : doc(std::move(doc)),
          builder(world),
          scope(builder.addScope(std::move(file), false)),
          objects(this->doc->root["objects"]) {}
    std::shared_ptr<const TemplateData> doc;
    Builder builder;
    FileScope& scope;
    const Json& objects;
    std::size_t nextObject = 0;
    std::size_t nextField = 0;
    bool failed = false;
    bool done = false;
};

SceneBuild::SceneBuild(World& world, std::shared_ptr<const TemplateData> doc, std::string file)
    : _impl(std::make_unique<Impl>(world, std::move(doc), std::move(file))) {
    for (auto& [key, value] : _impl->doc->root.items())
        if (key != "objects") Log::error(_impl->scope.file + ": unknown member '" + key + "'");
}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::step() {
    Impl& b = *_impl;
    if (b.done || b.failed) return false;
    try {
        if (b.nextObject < b.objects.size()) {
            std::size_t i = b.nextObject++;
            if (GameObject* go = b.builder.entry(b.objects[i], nullptr, b.scope, "", fmt::format("objects[{}]", i), 0))
                b.scope.tops.push_back(go);
            // A structural error fails the build once the whole file has been looked at.
            if (b.nextObject == b.objects.size() && b.builder.failed()) b.failed = true;
        } else {
            b.nextField += b.builder.applyFields(b.nextField, kFieldsPerStep);
            if (b.nextField >= b.builder.pendingCount()) b.done = true;
        }
    } catch (const std::exception& e) {
        Log::error(b.scope.file + ": " + e.what());
        b.failed = true;
    }
    return !b.done && !b.failed;
}

bool SceneBuild::done() const { return _impl->done; }
bool SceneBuild::failed() const { return _impl->failed; }

float SceneBuild::fraction() const {
    const Impl& b = *_impl;
    if (b.done) return 1.0f;
    // Objects and field sets weigh the same; the pending count is known only once objects are built.
    std::size_t total = b.objects.size() + b.builder.pendingCount();
    return total == 0 ? 0.0f : float(b.nextObject + b.nextField) / float(total);
}

GameObject* buildTemplate(World& world, const ObjectTemplate& tmpl, Transform* parent) {
    Builder builder(world);
    try {
        GameObject* root = builder.instantiate(tmpl, parent, 0);
        if (!builder.failed()) {
            builder.applyFields();
            return root;
        }
    } catch (const std::exception& e) {
        logContentError(tmpl.assetPath().empty() ? std::string("template") : tmpl.assetPath(), e.what());
    }
    // The first object made is the root of the tree: destroying it takes the whole tree.
    if (GameObject* first = builder.firstCreated()) world.destroyImmediate(first);
    return nullptr;
}

}  // namespace host::content
