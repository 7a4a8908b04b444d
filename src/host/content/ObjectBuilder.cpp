#include "host/content/ObjectBuilder.h"

#include <fmt/format.h>

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentJson.h"
#include "host/content/ContentErrors.h"
#include "host/content/FieldReader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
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

// Builds object entries one object at a time: an entry's children and a placement's template are
// queued as further work rather than built by recursion, so a caller can stop between any two
// objects (SceneBuild spreads a scene over frames this way) and resume later. The objects come out
// in the order a depth-first walk of the file gives, as do the pending fields.
class Builder {
public:
    explicit Builder(World& world) : _world(world) {}

    // Queues the entry `e` as the next work; its object lands in the returned slot (null when it
    // could not be built).
    std::size_t queueEntry(const Json& e, Transform* parent, FileScope& scope, std::string parentPath,
                           std::string label, int depth);
    // Queues a template's tree under `parent`; its root lands in the returned slot.
    std::size_t queueTemplate(const ObjectTemplate& tmpl, const std::string& file, Transform* parent, int depth);
    // Does one piece of the queued work (at most one object); false once the queue is empty.
    bool stepObject();
    void buildQueued() {
        while (stepObject()) {
        }
    }
    GameObject* slot(std::size_t i) const { return _slots[i]; }

    void applyFields() { applyFields(0, _pending.size()); }
    // Applies the pending fields [from, from + count) (clamped); returns how many were applied.
    std::size_t applyFields(std::size_t from, std::size_t count);
    std::size_t pendingCount() const { return _pending.size(); }

    FileScope& addScope(std::string file, bool isTemplate) { return _scopes.emplace_back(std::move(file), isTemplate); }
    bool failed() const { return _failed; }
    GameObject* firstCreated() const { return _first.get(); }

private:
    // Queued work, done last-in first-out. Entry builds one object and queues its children;
    // a placement's entry queues Placed, TemplateDone and the template root's Entry, which run in
    // the reverse order: the template's tree, then the end of its build, then the placing file's
    // members, additions and (once the added children are built) Overrides.
    struct Task {
        enum Kind { Entry, TemplateDone, Placed, Overrides } kind;
        const Json* e = nullptr;
        Transform* parent = nullptr;
        FileScope* scope =
            nullptr;  // Entry: the file's; Placed, Overrides: the placing file's; TemplateDone: the template's
        std::string parentPath;  // Overrides: the placed root's path
        std::string label;       // Placed: the path shown in messages; Overrides: the template path
        int depth = 0;
        std::size_t out = 0;    // slot of the object this work yields
        std::size_t inner = 0;  // Placed, TemplateDone, Overrides: slot of the template's root
    };
    std::size_t newSlot() {
        _slots.push_back(nullptr);
        return _slots.size() - 1;
    }
    void runEntry(Task& t);
    void startPlacement(Task& t);
    void runPlaced(Task& t);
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
    std::vector<Task> _tasks;
    std::vector<GameObject*> _slots;
    Ref<GameObject> _first;
    bool _failed = false;
};

std::size_t Builder::queueEntry(const Json& e, Transform* parent, FileScope& scope, std::string parentPath,
                                std::string label, int depth) {
    std::size_t out = newSlot();
    Task t{Task::Entry, &e, parent, &scope, std::move(parentPath), std::move(label), depth, out, 0};
    _tasks.push_back(std::move(t));
    return out;
}

std::size_t Builder::queueTemplate(const ObjectTemplate& tmpl, const std::string& file, Transform* parent, int depth) {
    _templateStack.push_back(file);
    FileScope& scope = addScope(file, true);
    std::size_t root = newSlot();
    _tasks.push_back(Task{Task::TemplateDone, nullptr, nullptr, &scope, {}, {}, 0, root, root});
    _tasks.push_back(Task{Task::Entry, &tmpl.data().root, parent, &scope, {}, "root", depth, root, 0});
    return root;
}

bool Builder::stepObject() {
    if (_tasks.empty()) return false;
    Task t = std::move(_tasks.back());
    _tasks.pop_back();
    switch (t.kind) {
        case Task::Entry:
            runEntry(t);
            break;
        case Task::TemplateDone:
            _templateStack.pop_back();
            if (GameObject* root = _slots[t.inner]) t.scope->tops.push_back(root);
            break;
        case Task::Placed:
            runPlaced(t);
            break;
        case Task::Overrides:
            if (GameObject* root = _slots[t.inner]) overrides(*t.e, *root, *t.scope, t.parentPath, t.label);
            break;
    }
    return !_tasks.empty();
}

void Builder::runEntry(Task& t) {
    const Json& e = *t.e;
    FileScope& scope = *t.scope;
    std::string where = t.parentPath.empty() ? t.label : objectContext(t.parentPath) + ": " + t.label;
    if (t.depth > kMaxDepth)
        return broken(scope.file, where, fmt::format("objects nested deeper than {} levels", kMaxDepth));
    if (!e.is_object()) return broken(scope.file, where, "expected an object entry" + got(e));
    if (e.contains("template")) return startPlacement(t);
    auto name = e.find("name");
    if (name == e.end() || !name->is_string())
        return broken(scope.file, where, "an object entry needs a \"name\" string");
    GameObject* go = create(name->get<std::string>(), t.parent);
    _slots[t.out] = go;
    std::string path = join(t.parentPath, go->name());
    for (auto& [key, value] : e.items()) {
        if (key == "name" || key == "components" || key == "children") continue;
        if (!objectMember(key, value, *go, scope.file, path))
            logError(scope.file, objectContext(path),
                     key == "overrides" ? "'overrides' apply to a placed template (\"template\")"
                                        : "unknown member '" + key + "'");
    }
    if (auto c = e.find("components"); c != e.end()) components(*c, *go, scope, path);
    if (auto c = e.find("children"); c != e.end()) children(*c, *go, scope, path, t.depth);
}

void Builder::startPlacement(Task& t) {
    const Json& e = *t.e;
    FileScope& outer = *t.scope;
    std::string where = t.parentPath.empty() ? t.label : objectContext(t.parentPath) + ": " + t.label;
    const Json& tp = e["template"];
    std::string templatePath, error;
    if (!tp.is_string()) return broken(outer.file, where, "'template' must be an asset path" + got(tp));
    if (!AssetDatabase::normalizePath(tp.get_ref<const std::string&>(), templatePath, error))
        return broken(outer.file, where, "template '" + tp.get<std::string>() + "': " + error);
    auto name = e.find("name");
    std::string shownPath =
        join(t.parentPath, name != e.end() && name->is_string() ? name->get<std::string>() : templatePath);
    if (std::find(_templateStack.begin(), _templateStack.end(), templatePath) != _templateStack.end()) {
        std::string chain;
        for (auto& p : _templateStack) chain += p + " -> ";
        return broken(outer.file, objectContext(shownPath), "template cycle: " + chain + templatePath);
    }
    auto* tmpl = AssetDatabase::load<ObjectTemplate>(templatePath);
    if (!tmpl)
        return broken(outer.file, objectContext(shownPath), "template '" + templatePath + "' could not be loaded");
    std::string file = tmpl->assetPath().empty() ? std::string("(template made in code)") : tmpl->assetPath();
    // Placed runs after the template's tree is built (the queue is last-in first-out).
    std::size_t placedAt = _tasks.size();
    _tasks.push_back(Task{Task::Placed, &e, t.parent, &outer, t.parentPath, shownPath, t.depth, t.out, 0});
    std::size_t root = queueTemplate(*tmpl, file, t.parent, t.depth + 1);
    _tasks[placedAt].inner = root;
}

void Builder::runPlaced(Task& t) {
    const Json& e = *t.e;
    FileScope& outer = *t.scope;
    GameObject* root = _slots[t.inner];
    if (!root) return;
    auto name = e.find("name");
    if (name != e.end()) {
        if (name->is_string())
            root->setName(name->get<std::string>());
        else
            logError(outer.file, objectContext(t.label), "member 'name': expected a string" + got(*name));
    }
    _slots[t.out] = root;
    std::string path = join(t.parentPath, root->name());
    for (auto& [key, value] : e.items()) {
        if (key == "template" || key == "name" || key == "components" || key == "children" || key == "overrides")
            continue;
        if (!objectMember(key, value, *root, outer.file, path))
            logError(outer.file, objectContext(path), "unknown member '" + key + "'");
    }
    // Additions and overrides are written in the placing file and read in its scope; the overrides
    // come after the added children are built.
    if (auto c = e.find("components"); c != e.end()) components(*c, *root, outer, path);
    if (auto o = e.find("overrides"); o != e.end()) {
        std::string templatePath;
        std::string error;
        AssetDatabase::normalizePath(e["template"].get_ref<const std::string&>(), templatePath, error);
        _tasks.push_back(Task{Task::Overrides, &*o, nullptr, &outer, path, templatePath, 0, t.out, t.inner});
    }
    if (auto c = e.find("children"); c != e.end()) children(*c, *root, outer, path, t.depth);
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
    // Queued last first, so the first child is built first.
    for (std::size_t i = list.size(); i-- > 0;)
        queueEntry(list[i], &go.transform(), scope, path, fmt::format("children[{}]", i), depth + 1);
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
        for (std::size_t i = 0; i < objects->size(); ++i) {
            std::size_t out = builder.queueEntry((*objects)[i], nullptr, scope, "", fmt::format("objects[{}]", i), 0);
            builder.buildQueued();
            if (GameObject* go = builder.slot(out)) scope.tops.push_back(go);
        }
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

namespace {

std::optional<std::string> readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The template of a parsed file that is a plain object template ({"root": {...}}), or none.
std::shared_ptr<TemplateData> plainTemplate(Json& doc) {
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("root") || !doc["root"].is_object()) return nullptr;
    auto data = std::make_shared<TemplateData>();
    data->root = std::move(doc["root"]);
    return data;
}

// Every "template" path of the object entries below `v` (placements sit anywhere in a tree).
// Pops requested paths off `queue` until one is readable, not skipped and not seen before: true with
// its normalised form in `path` (now seen), false once the queue is empty.
bool nextUnseen(std::vector<std::string>& queue, const std::set<std::string, std::less<>>& skip,
                std::set<std::string, std::less<>>& seen, std::string& path) {
    while (!queue.empty()) {
        std::string requested = std::move(queue.back());
        queue.pop_back();
        std::string error;
        if (AssetDatabase::normalizePath(requested, path, error) && !skip.count(path) && seen.insert(path).second)
            return true;
    }
    return false;
}

void collectPlacements(const Json& v, std::vector<std::string>& out) {
    if (v.is_array()) {
        for (const Json& e : v) collectPlacements(e, out);
    } else if (v.is_object()) {
        if (auto t = v.find("template"); t != v.end() && t->is_string()) out.push_back(t->get<std::string>());
        for (const char* key : {"root", "objects", "children"})
            if (auto c = v.find(key); c != v.end()) collectPlacements(*c, out);
    }
}

}  // namespace

ParsedTemplates parsePlacedTemplates(const TemplateData& scene, const std::string& assetDir,
                                     const std::set<std::string, std::less<>>& skip) {
    ParsedTemplates out;
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> queue;
    collectPlacements(scene.root, queue);
    std::string path, error;
    while (nextUnseen(queue, skip, seen, path)) {
        auto text = readWhole(assetDir + "/" + path);
        Json doc;
        if (!text || !parseJson(*text, doc, error)) continue;
        std::shared_ptr<TemplateData> data = plainTemplate(doc);
        if (!data) continue;
        collectPlacements(data->root, queue);
        out.emplace_back(std::move(path), std::move(data));
    }
    return out;
}

namespace {

void collectAssetNames(const Json& v, std::vector<std::string>& out);
void collectFieldAssetNames(const Json& v, const FieldType& t, std::vector<std::string>& out);

// The asset names in the object `fields` ({field name: value}), each value read as the field
// `fieldNamed(name)` declares it, or untyped when no such field is declared.
template <class Find> void collectFieldsAssetNames(const Json& fields, Find fieldNamed, std::vector<std::string>& out) {
    for (auto& [name, value] : fields.items()) {
        if (const FieldInfo* f = fieldNamed(name))
            collectFieldAssetNames(value, *f->type, out);
        else
            collectAssetNames(value, out);
    }
}

// The asset names in the value `v` of a field of type `t`, leaving out lazy references: those
// load when they are used, not with the file.
void collectFieldAssetNames(const Json& v, const FieldType& t, std::vector<std::string>& out) {
    if (t.kind == FieldKind::LazyAssetRef) return;
    if (t.kind == FieldKind::List && t.element && v.is_array()) {
        for (const Json& e : v) collectFieldAssetNames(e, *t.element, out);
    } else if (t.kind == FieldKind::Struct && v.is_object()) {
        auto member = [&t](const std::string& name) -> const FieldInfo* {
            const FieldInfo* m = nullptr;
            for (const FieldInfo& candidate : t.members)
                if (candidate.name == name) m = &candidate;
            return m;
        };
        collectFieldsAssetNames(v, member, out);
    } else {
        collectAssetNames(v, out);
    }
}

// The registered type whose fields the object `v` sets: a data asset or component entry
// ({"type": name, "fields": ...}) or a template override ({"component": name, "fields": ...}).
// The registry is filled before main and only read after, so a loader thread may ask it.
const TypeInfo* typeOfFields(const Json& v) {
    auto fields = v.find("fields");
    if (fields == v.end() || !fields->is_object()) return nullptr;
    for (const char* key : {"type", "component"})
        if (auto name = v.find(key); name != v.end() && name->is_string())
            return TypeRegistry::instance().find(name->get_ref<const std::string&>());
    return nullptr;
}

// Every {"asset": path} value below `v` that loads with it: all but those of lazy references.
void collectAssetNames(const Json& v, std::vector<std::string>& out) {
    if (v.is_array()) {
        for (const Json& e : v) collectAssetNames(e, out);
    } else if (v.is_object()) {
        if (auto a = v.find("asset"); a != v.end() && a->is_string() && v.size() == 1) {
            out.push_back(a->get<std::string>());
            return;
        }
        const TypeInfo* type = typeOfFields(v);
        for (auto& [key, e] : v.items()) {
            if (type && key == "fields") {
                collectFieldsAssetNames(
                    e, [type](const std::string& name) { return type->field(name); }, out);
            } else {
                collectAssetNames(e, out);
            }
        }
    }
}

}  // namespace

std::vector<PreparedAsset> prepareNamedAssets(const TemplateData& scene, const ParsedTemplates& templates,
                                              const std::string& assetDir,
                                              const std::set<std::string, std::less<>>& skip) {
    std::vector<PreparedAsset> out;
    std::vector<std::string> queue;
    collectAssetNames(scene.root, queue);
    for (auto& [path, data] : templates) collectAssetNames(data->root, queue);
    std::set<std::string, std::less<>> seen;
    std::string path, error;
    while (nextUnseen(queue, skip, seen, path)) {
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
            // A data asset is built on the main thread; what it names may be made here (its lazy
            // references load when used). A plain object template is made here too.
            Json doc;
            if (auto text = readWhole(assetDir + "/" + path); text && parseJson(*text, doc, error)) {
                collectAssetNames(doc, queue);
                if (std::shared_ptr<TemplateData> data = plainTemplate(doc))
                    out.push_back({path, std::make_unique<ObjectTemplate>(std::move(data)), {}});
            }
            continue;
        }
        const AssetDatabase::Loader* loader = AssetDatabase::workerLoader(path);
        if (!loader) continue;
        auto bytes = readWhole(assetDir + "/" + path);
        if (!bytes) continue;
        PreparedAsset prepared{path, nullptr, {}};
        try {
            prepared.asset = (*loader)(*bytes, path, prepared.warning);
        } catch (const std::exception&) {
            prepared.asset = nullptr;
        }
        if (!prepared.asset) prepared.warning.clear();  // the main thread's load reports the failure
        out.push_back(std::move(prepared));
    }
    return out;
}

// Fields are applied one component at a time: one may load an asset, a step stays small.
constexpr std::size_t kFieldsPerStep = 1;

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
    bool building = false;  // a top-level entry's tree is under way
    std::size_t top = 0;    // its slot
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
        if (!b.building && b.nextObject < b.objects.size()) {
            std::size_t i = b.nextObject++;
            b.top = b.builder.queueEntry(b.objects[i], nullptr, b.scope, "", fmt::format("objects[{}]", i), 0);
            b.building = true;
        }
        if (b.building) {
            // One object of the current top-level entry's tree.
            if (!b.builder.stepObject()) {
                b.building = false;
                if (GameObject* go = b.builder.slot(b.top)) b.scope.tops.push_back(go);
                // A structural error fails the build once the whole file has been looked at.
                if (b.nextObject == b.objects.size() && b.builder.failed()) b.failed = true;
            }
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
        std::string file = tmpl.assetPath().empty() ? std::string("(template made in code)") : tmpl.assetPath();
        std::size_t out = builder.queueTemplate(tmpl, file, parent, 0);
        builder.buildQueued();
        GameObject* root = builder.slot(out);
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
