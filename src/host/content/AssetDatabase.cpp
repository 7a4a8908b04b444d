#include "host/content/AssetDatabase.h"

#include <filesystem>
#include <map>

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

// The assets of one engine context. They go with the context, without hooks (unloadAll runs them).
struct State {
    std::string root = HATCHWAY_ASSET_DIR;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded;
};

State& state() { return EngineContext::current().state<State>(); }

// Loaders by extension are the program's, not a context's: registered before main (static
// initialisers) and only read after.
std::map<std::string, AssetDatabase::Loader, std::less<>>& loaders() {
    static auto* table = new std::map<std::string, AssetDatabase::Loader, std::less<>>();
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

void AssetDatabase::setLoader(std::string extension, Loader loader) {
    loaders()[std::move(extension)] = std::move(loader);
}

void AssetDatabase::logWrongType(const Asset& asset, const std::type_info& expected) {
    fail(asset.assetPath(),
         "asset of type '" + typeNameOf(asset) + "' where '" + shortTypeName(expected) + "' was expected");
}

namespace {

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

Asset* AssetDatabase::loadAsset(std::string_view requested) {
    std::string path, error;
    if (!normalizePath(requested, path, error)) return fail(std::string(requested), error), nullptr;
    auto& s = state();
    if (auto it = s.loaded.find(path); it != s.loaded.end()) return it->second.get();
    try {
        auto text = Files::readAll(s.root + "/" + path);
        if (!text) return fail(path, "file not found"), nullptr;
        std::string ext = std::filesystem::path(path).extension().string();
        Asset* asset = nullptr;
        if (ext == ".json") {
            asset = loadJsonAsset(path, *text);
        } else if (auto loader = loaders().find(ext); loader != loaders().end()) {
            auto made = loader->second(*text, path, error);
            if (made)
                asset = store(path, std::move(made));
            else
                fail(path, error.empty() ? std::string("cannot be loaded") : error);
        } else {
            fail(path, "no loader for '" + ext + "' files");
        }
        if (asset) guardedAssetHook(path, "onEnable", [&] { asset->onEnable(); });
        return asset;
    } catch (const std::exception& e) {
        fail(path, e.what());
        return nullptr;
    }
}

void AssetDatabase::unloadAll() {
    auto loaded = std::move(state().loaded);
    state().loaded.clear();
    for (auto& [path, asset] : loaded) guardedAssetHook(path, "onDisable", [&a = asset] { a->onDisable(); });
    loaded.clear();
}

}  // namespace host
