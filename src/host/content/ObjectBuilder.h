// Building scene objects from the entries of scene files and object templates, nested templates
// and their overrides included. Internal to src/host/content; the public ends are
// World::instantiate and the scene file loader (ContentLoader.h).
//
// A build has two passes: the first creates every object and component (structure), the second
// sets the component fields, so a reference may name any object of its file. The caller wraps a
// build in a World batch, so creation hooks run after both passes.
#pragma once

#include <string>
#include <string_view>

namespace host {

class GameObject;
class ObjectTemplate;
class Transform;
class World;

namespace content {

// Builds the objects of a scene file's text into the world's active scene. Returns false, after
// error lines, when the file cannot be built as written (invalid JSON, a malformed entry, an
// unknown component type, a missing template, a template cycle); the objects already created are
// left for the caller to unload. Bad field values are logged and leave their fields unset.
bool buildScene(World& world, std::string_view text, const std::string& file);

// Builds a template's object tree under `parent` (its root keeps the template's local pose).
// nullptr, after error lines and with the partial tree destroyed, when it cannot be built.
GameObject* buildTemplate(World& world, const ObjectTemplate& tmpl, Transform* parent);

}  // namespace content
}  // namespace host
