// Building scene objects from the entries of scene files and object templates, nested templates
// and their overrides included. Internal to src/host/content; the public ends are
// World::instantiate and the scene file loader (ContentLoader.h).
//
// A build has two passes: the first creates every object and component (structure), the second
// sets the component fields, so a reference may name any object of its file. The caller wraps a
// build in a World batch, so creation hooks run after both passes.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/content/Asset.h"

namespace host {

class GameObject;
class ObjectTemplate;
class Transform;
class World;
struct TemplateData;

namespace content {

// Builds the objects of a scene file's text into the world's active scene. Returns false, after
// error lines, when the file cannot be built as written (invalid JSON, a malformed entry, an
// unknown component type, a missing template, a template cycle); the objects already created are
// left for the caller to unload. Bad field values are logged and leave their fields unset.
bool buildScene(World& world, std::string_view text, const std::string& file);

// Parses a scene file's text and checks its outer shape (an object with an "objects" array).
// Touches no engine state and logs nothing, so a loader thread may call it; nullptr with `error`
// set ("<file>: <reason>") when the text is not a scene.
std::shared_ptr<const TemplateData> parseSceneText(std::string_view text, const std::string& file, std::string& error);

// The templates a parsed scene file places, directly or through the templates it places, read from
// `assetDir` and parsed, except those named in `skip` (loaded already). Touches no engine state and
// logs nothing, so a loader thread may call it. A template that cannot be read, or is not a plain
// {"root": {...}} file, is left out: the build loads it on the main thread, which reports it.
using ParsedTemplates = std::vector<std::pair<std::string, std::shared_ptr<const TemplateData>>>;
ParsedTemplates parsePlacedTemplates(const TemplateData& scene, const std::string& assetDir,
                                     const std::set<std::string, std::less<>>& skip);

// An asset made on a loader thread, for AssetDatabase::adoptAsset on the main thread.
struct PreparedAsset {
    std::string path;
    std::unique_ptr<Asset> asset;  // null when the loader failed
    std::string warning;
};
// The assets named by {"asset": path} values in a parsed scene file and its parsed templates, and
// in the data-asset files those name, whose loaders may run on a worker
// (AssetDatabase::workerLoader) or that are plain {"root": {...}} object templates, read from
// `assetDir` and made; those in `skip` (loaded already) are left out. Like parsePlacedTemplates,
// it touches no engine state and logs nothing.
std::vector<PreparedAsset> prepareNamedAssets(const TemplateData& scene, const ParsedTemplates& templates,
                                              const std::string& assetDir,
                                              const std::set<std::string, std::less<>>& skip);

// A scene file built a piece at a time, for loads spread over several frames: each step() builds
// one top-level object (with its children and templates) or applies the fields of a few
// components, into the world's active scene. The caller wraps the steps in a World batch, as
// buildScene's caller does; the two passes and their error rules are those of buildScene.
class SceneBuild {
public:
    SceneBuild(World& world, std::shared_ptr<const TemplateData> doc, std::string file);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // One piece of work; false once nothing is left (or the build failed).
    bool step();
    bool done() const;
    bool failed() const;
    // Share of the work done, 0..1.
    float fraction() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Builds a template's object tree under `parent` (its root keeps the template's local pose).
// nullptr, after error lines and with the partial tree destroyed, when it cannot be built.
GameObject* buildTemplate(World& world, const ObjectTemplate& tmpl, Transform* parent);

}  // namespace content
}  // namespace host
