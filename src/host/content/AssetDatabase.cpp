/*
 * Loads files into assets kept in per-context tables keyed by path, and frees them when nobody
 * uses them. loadAsset normalises the path, returns the stored instance or has loadFrom build one,
 * then acquire marks the asset and what it loaded as used by the open OwnerScope's owner, or as
 * held when there is none. The building stack is how nested loads become dependencies of the asset
 * being built. releaseOwner and the last closing Hold run collect, which frees assets with neither
 * an owner nor the held mark. adoptTemplate and adoptAsset put results made elsewhere into the
 * same tables.
 */
#include "host/content/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "host/content/ContentErrors.h"
#include "host/content/ContentJson.h"
#include "host/context/EngineContext.h"
#include "host/content/FieldReader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/core/Printable.h"
#include "host/core/TypeRegistry.h"
#include "host/files/Files.h"
#include "host/scene/World.h"

#ifndef HATCHWAY_ASSET_DIR
#define HATCHWAY_ASSET_DIR "assets"
#endif

namespace host {

namespace {

// Who uses one loaded asset (AssetDatabase.h): the scenes, the program, and what it loaded itself.
struct Use {
    // Addresses used only for comparison, each listed at most once; releaseOwner relies on that,
    // as it erases a single match.
    std::vector<const void*> owners;
    // Once set it stays set until unloadAll clears the table, so collect leaves the asset alone.
    bool held = false;
    std::vector<std::string> uses;  // asset paths loaded while this asset was being loaded
};

// The assets of one engine context. They go with the context, without hooks (unloadAll runs them).
struct State {
    std::string root = HATCHWAY_ASSET_DIR;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded;
    std::map<std::string, Use, std::less<>> users;
    const void* owner = nullptr;        // the open OwnerScope's; null: the program
    std::vector<std::string> building;  // assets being loaded, innermost last
    int holds = 0;
    int parses = 0;
};

State& state() { return EngineContext::current().state<State>(); }

// Loaders by extension are the program's, not a context's: registered before main (static
// initialisers) and only read after.
struct LoaderEntry {
    AssetDatabase::Loader load;
    bool onWorker = false;
};
std::map<std::string, LoaderEntry, std::less<>>& loaders() {
    // Created on first use, so static initialisers in other source files can register in whatever
    // order they run; not deleted, so it outlives static destructors.
    static auto* table = new std::map<std::string, LoaderEntry, std::less<>>();
    return *table;
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

void fail(const std::string& path, const std::string& message) { content::logContentError(path, message); }

// An asset hook's error is logged as raised (guardedCall), then where it came from, as for a
// component's hook (HookGuard.h).
template <class F> void guardedAssetHook(const std::string& path, const char* hook, F&& fn) {
    if (!guardedCall(fn))
        Log::info(printable("[AssetDatabase] the error above came from hook '" + std::string(hook) + "' of asset '" +
                            path + "'"));
}

}  // namespace

const std::string& AssetDatabase::root() { return state().root; }

void AssetDatabase::setRoot(std::string dir) {
    state().root = dir.empty() ? std::string(HATCHWAY_ASSET_DIR) : std::move(dir);
}

// Works on the text alone, without looking at the disk. "data/x/../a.json" becomes "data/a.json",
// while "a/../../b.json" becomes "../b.json" and is refused for the part that still climbs out.
bool AssetDatabase::normalizePath(std::string_view path, std::string& out, std::string& error) {
    std::filesystem::path p = std::filesystem::path(std::string(path)).lexically_normal();
    if (path.empty() || p.empty() || p.is_absolute() || p.has_root_directory()) {
        error = "an asset path must be relative to the asset directory";
        return false;
    }
    for (auto& part : p)
        if (part == "..") {
            error = "an asset path must not leave the asset directory";
            return false;
        }
    out = p.generic_string();
    if (out.empty() || out == "." || out.back() == '/') {
        error = "an asset path must name a file";
        return false;
    }
    return true;
}

std::optional<std::string> AssetDatabase::readFile(std::string_view path) {
    std::string normal, error;
    if (!normalizePath(path, normal, error)) return std::nullopt;
    return Files::readAll(state().root + "/" + normal);
}

Asset* AssetDatabase::find(std::string_view path) {
    std::string normal, error;
    if (!normalizePath(path, normal, error)) return nullptr;
    auto it = state().loaded.find(normal);
    return it == state().loaded.end() ? nullptr : it->second.get();
}

void AssetDatabase::setLoader(std::string extension, Loader loader, bool onWorker) {
    loaders()[std::move(extension)] = LoaderEntry{std::move(loader), onWorker};
}

const AssetDatabase::Loader* AssetDatabase::workerLoader(std::string_view path) {
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "pack.v1/readme" has no extension.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return nullptr;
    auto it = loaders().find(path.substr(dot));
    return it != loaders().end() && it->second.onWorker ? &it->second.load : nullptr;
}

void AssetDatabase::logWrongType(const Asset& asset, const std::type_info& expected) {
    fail(asset.assetPath(),
         "asset of type '" + typeNameOf(asset) + "' where '" + shortTypeName(expected) + "' was expected");
}

namespace {

// Takes ownership and files the asset under path; an unnamed asset gets the file's stem, so
// "data/DataSO.json" is named "DataSO". Callers check first that path is not loaded, since an
// asset already there would be destroyed.
Asset* store(const std::string& path, std::unique_ptr<Asset> asset) {
    asset->setAssetPath(path);
    if (asset->name().empty()) asset->setName(stemOf(path));
    Asset* raw = asset.get();
    state().loaded[path] = std::move(asset);
    return raw;
}

// Data asset: {"type": "DataSO", "name": optional, "fields": {...}}. Unknown type or a malformed
// shape fail the load; a bad field value is logged and leaves that field at its default.
Asset* loadDataAsset(const std::string& path, const content::Json& doc) {
    const content::Json& type = doc["type"];
    if (!type.is_string())
        return fail(path, std::string("'type' must be a type name, got ") + content::jsonKindName(type)), nullptr;
    const std::string& typeName = type.get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    if (!info || !info->isAsset) return fail(path, "unknown data asset type '" + typeName + "'"), nullptr;
    if (!info->createAsset)
        return fail(path, "data asset type '" + typeName + "' cannot be created (abstract?)"), nullptr;
    auto fields = doc.find("fields");
    if (fields != doc.end() && !fields->is_object())
        return fail(path, std::string("'fields' must be an object, got ") + content::jsonKindName(*fields)), nullptr;
    // Made only after the checks on the document's shape, so a refused document leaves nothing in
    // the tables.
    std::unique_ptr<Asset> asset(info->createAsset());
    for (auto& [key, value] : doc.items()) {
        if (key == "name") {
            if (value.is_string())
                asset->setName(value.get<std::string>());
            else
                fail(path, std::string("'name' must be a string, got ") + content::jsonKindName(value));
        } else if (key != "type" && key != "fields") {
            fail(path, "unknown member '" + key + "'");
        }
    }
    // Stored before its fields are read, so that assets referring back to it get this instance.
    Asset* raw = store(path, std::move(asset));
    if (fields != doc.end()) {
        std::vector<content::FieldProblem> problems;
        // The dynamic_cast gives the address of the whole object, which can differ from that of
        // its Asset base.
        content::FieldReader(nullptr, true, problems).applyMembers(*fields, info->fields, dynamic_cast<void*>(raw));
        for (auto& p : problems) fail(path, "field '" + p.field + "': " + p.message);
    }
    return raw;
}

Asset* loadJsonAsset(const std::string& path, std::string_view text) {
    content::Json doc;
    std::string error;
    if (!content::parseJson(text, doc, error)) return fail(path, error), nullptr;
    if (!doc.is_object())
        return fail(path, std::string("expected a JSON object, got ") + content::jsonKindName(doc)), nullptr;
    // "root" is tested first: a document with both members is a template, and its "type" is logged
    // as unknown.
    if (doc.contains("root")) {
        content::Json& root = doc["root"];
        if (!root.is_object())
            return fail(path, std::string("'root' must be an object entry, got ") + content::jsonKindName(root)),
                   nullptr;
        for (auto& [key, value] : doc.items())
            if (key != "root") fail(path, "unknown member '" + key + "'");
        auto data = std::make_shared<TemplateData>();
        data->root = std::move(root);
        return store(path, std::make_unique<ObjectTemplate>(std::move(data)));
    }
    if (doc.contains("type")) return loadDataAsset(path, doc);
    fail(path, "expected an object template {\"root\": ...} or a data asset {\"type\": ...}");
    return nullptr;
}

}  // namespace

Asset* AssetDatabase::loadFrom(const std::string& path, const std::string& file) {
    auto& s = state();
    // What this asset loads while it is built is used by whoever uses it.
    s.building.push_back(path);
    // Pops on each way out, early returns included; a leftover entry would charge later loads to
    // this asset.
    struct Pop {
        State& s;
        ~Pop() { s.building.pop_back(); }
    } pop{s};
    try {
        auto text = Files::readAll(file);
        if (!text) return fail(path, "file not found"), nullptr;
        // Counted once the bytes are read, so a file that then fails to parse counts, and a
        // missing one does not.
        ++s.parses;
        std::string error;
        std::string ext = std::filesystem::path(path).extension().string();
        Asset* asset = nullptr;
        if (ext == ".json") {
            asset = loadJsonAsset(path, *text);
        } else if (auto loader = loaders().find(ext); loader != loaders().end()) {
            auto made = loader->second.load(*text, path, error);
            if (made) {
                asset = store(path, std::move(made));
                if (!error.empty()) Log::warning(printable(path + ": " + error));
            } else
                fail(path, error.empty() ? std::string("cannot be loaded") : error);
        } else {
            fail(path, "no loader for '" + ext + "' files");
        }
        // Runs while path is still on the building stack, so what the hook loads is recorded as
        // used by this asset. An error in the hook is logged and the asset stays loaded.
        if (asset) guardedAssetHook(path, "onEnable", [&] { asset->onEnable(); });
        return asset;
    } catch (const std::exception& e) {
        fail(path, e.what());
        return nullptr;
    }
}

Asset* AssetDatabase::loadAsset(std::string_view requested) {
    std::string path, error;
    if (!normalizePath(requested, path, error)) return fail(std::string(requested), error), nullptr;
    auto& s = state();
    // Records the dependency even when the requested asset is already loaded. If "a.json" loads
    // "b.png", users["a.json"].uses holds "b.png", and a second scene asking for "a.json" alone
    // also becomes a user of "b.png". A reference of an asset to itself is left out.
    if (!s.building.empty() && s.building.back() != path) {
        auto& uses = s.users[s.building.back()].uses;
        if (std::find(uses.begin(), uses.end(), path) == uses.end()) uses.push_back(path);
    }
    Asset* asset = nullptr;
    // Also finds a data asset that is still reading its fields, which ends cycles: a loads b, b
    // asks for a and gets the unfinished instance.
    if (auto it = s.loaded.find(path); it != s.loaded.end())
        asset = it->second.get();
    else
        asset = loadFrom(path, s.root + "/" + path);
    if (asset) acquire(path);
    return asset;
}

Asset* AssetDatabase::loadFile(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path root = fs::weakly_canonical(fs::absolute(state().root, ec), ec);
    const fs::path inRoot = absolute.lexically_relative(root);
    // With the root /game/assets, /game/assets/data/a.json gives "data/a.json" and goes through
    // loadAsset, while /game/mods/a.json gives "../mods/a.json" and is stored under its absolute
    // path.
    if (!inRoot.empty() && *inRoot.begin() != "..") return loadAsset(inRoot.generic_string());
    // An absolute key: no asset path of a content file can name it (they are relative).
    const std::string key = absolute.generic_string();
    Asset* asset = nullptr;
    if (auto it = state().loaded.find(key); it != state().loaded.end())
        asset = it->second.get();
    else
        asset = loadFrom(key, key);
    if (asset) acquire(key);
    return asset;
}

namespace {

// Marks path and, through the recorded uses, what it loaded in turn, for one owner or, with null,
// for the program. seen stops the recursion where assets refer to each other.
void markUsed(State& s, const std::string& path, const void* owner, std::set<std::string>& seen) {
    if (!seen.insert(path).second) return;
    Use& use = s.users[path];
    if (owner) {
        if (std::find(use.owners.begin(), use.owners.end(), owner) == use.owners.end()) use.owners.push_back(owner);
    } else {
        use.held = true;
    }
    auto uses = use.uses;  // the map may grow below
    for (auto& dependency : uses) markUsed(s, dependency, owner, seen);
}

}  // namespace

void AssetDatabase::acquire(const std::string& path) {
    auto& s = state();
    // Asked for again by a user it already has: nothing changes (its dependencies were marked then).
    if (auto it = s.users.find(path); it != s.users.end()) {
        const Use& use = it->second;
        if (s.owner ? std::find(use.owners.begin(), use.owners.end(), s.owner) != use.owners.end() : use.held) return;
    }
    std::set<std::string> seen;
    markUsed(s, path, s.owner, seen);
}

// The old owner is saved before the body replaces it, so scopes must close in reverse order, on
// the context they were opened on. A null owner inside a scene's scope makes loads count for the
// program again.
AssetDatabase::OwnerScope::OwnerScope(const void* owner) : _previous(state().owner) { state().owner = owner; }
AssetDatabase::OwnerScope::~OwnerScope() { state().owner = _previous; }

AssetDatabase::Hold::Hold() { ++state().holds; }
AssetDatabase::Hold::~Hold() {
    if (--state().holds == 0) collect();
}

void AssetDatabase::releaseOwner(const void* owner) {
    auto& s = state();
    bool released = false;
    for (auto& [path, use] : s.users) {
        auto it = std::find(use.owners.begin(), use.owners.end(), owner);
        if (it != use.owners.end()) use.owners.erase(it), released = true;
    }
    // With a Hold open the entries stay in the tables without owners until the last Hold closes
    // and collects them.
    if (released && s.holds == 0) collect();
}

// Dependencies need no walk here, since markUsed put from on them as well. Call it before
// releaseOwner(from), which removes the marks this looks for.
void AssetDatabase::shareOwner(const void* from, const void* to) {
    for (auto& [path, use] : state().users) {
        auto& o = use.owners;
        if (std::find(o.begin(), o.end(), from) != o.end() && std::find(o.begin(), o.end(), to) == o.end())
            o.push_back(to);
    }
}

// Moves unused assets out of the tables first and destroys them on return, after the last hook has
// run. Because use is marked per owner and not counted per reference, two assets that refer to
// each other go together once their scenes are gone.
void AssetDatabase::collect() {
    auto& s = state();
    std::vector<std::pair<std::string, std::unique_ptr<Asset>>> freed;
    for (auto it = s.users.begin(); it != s.users.end();) {
        if (!it->second.owners.empty() || it->second.held) {
            ++it;
            continue;
        }
        // An entry can lack an asset: a dependency is recorded before its load, which may fail.
        if (auto a = s.loaded.find(it->first); a != s.loaded.end()) {
            freed.emplace_back(it->first, std::move(a->second));
            s.loaded.erase(a);
        }
        it = s.users.erase(it);
    }
    // Hooks run once the tables are consistent: one may load assets again.
    for (auto& [path, asset] : freed) guardedAssetHook(path, "onDisable", [&a = asset] { a->onDisable(); });
}

// Looks path up as given, so it must be in normalised form. An asset held only by the program
// gives 0.
int AssetDatabase::userCount(std::string_view path) {
    auto& s = state();
    auto it = s.users.find(path);
    return it == s.users.end() || !s.loaded.count(it->first) ? 0 : int(it->second.owners.size());
}

bool AssetDatabase::heldByProgram(std::string_view path) {
    auto& s = state();
    auto it = s.users.find(path);
    return it != s.users.end() && it->second.held;
}

int AssetDatabase::parseCount() { return state().parses; }

void AssetDatabase::adoptAsset(const std::string& path, std::unique_ptr<Asset> asset, const std::string& warning) {
    auto& s = state();
    ++s.parses;
    if (!asset || s.loaded.count(path)) return;
    Asset* raw = store(path, std::move(asset));
    if (!warning.empty()) Log::warning(printable(path + ": " + warning));
    guardedAssetHook(path, "onEnable", [&] { raw->onEnable(); });
    // collect walks users, so without this entry an asset that nobody asks for would stay loaded.
    s.users[path];  // no user yet: the build that asks for it becomes one, or the next collect frees it
}

std::vector<std::string> AssetDatabase::loadedPaths() {
    std::vector<std::string> out;
    for (auto& [path, asset] : state().loaded) out.push_back(path);
    return out;
}

void AssetDatabase::adoptTemplate(const std::string& path, std::shared_ptr<const TemplateData> data) {
    auto& s = state();
    ++s.parses;
    if (s.loaded.count(path)) return;
    store(path, std::make_unique<ObjectTemplate>(std::move(data)));
    s.users[path];  // no user yet: the build that asked for it becomes one, or the next collect frees it
}

void AssetDatabase::unloadAll() {
    // Moved out first, so a hook that asks for an asset loads a fresh copy into the new table
    // instead of finding one about to be destroyed. Neither owners nor open holds keep an asset
    // here.
    auto loaded = std::move(state().loaded);
    state().loaded.clear();
    state().users.clear();
    for (auto& [path, asset] : loaded) guardedAssetHook(path, "onDisable", [&a = asset] { a->onDisable(); });
    loaded.clear();
}

}  // namespace host
