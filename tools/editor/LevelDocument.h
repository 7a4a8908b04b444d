// The level being edited: the whole JSON tree of one level template file (docs/levels.md), kept
// as read, unknown members included, and the placements of its root's "children" seen as level
// parts (walls, eggs, cubes, guards, the gate, ...). Edits go through EditCommand (undoable);
// this class only reads, loads and saves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LevelJson.h"
#include "host/math/Math.h"

namespace editor {

// The level files' JSON format is shared with the level generator, which writes the same files.
using levels::Json;
using levels::JsonParse;
using levels::kLineWidth;
using levels::parseLevelJson;
using levels::writeLevelJson;

enum class PartKind { Wall, Egg, Cube, Guard, Gate, Player, Lane, Sentry, Arena, Terrain, Other };

const char* partKindName(PartKind kind);
// The template a new part of `kind` is placed from; `look` is the level's look ("meadow",
// "lagoon", "night") for the parts that come in looks.
std::string partTemplate(PartKind kind, const std::string& look);
// What the template path of a placement places.
PartKind partKindOf(const std::string& templatePath);

class LevelDocument {
public:
    // A new level: the root `name` with the Level component, the arena and terrain of `look` and
    // the player at its start place.
    static LevelDocument blank(const std::string& name, const std::string& look = "meadow");

    // False with the reason in `error` when the file cannot be read or is not a level template.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, std::string& error);
    // Writes the file (through a temporary file next to it, so a failed write leaves the old one).
    bool save(const std::string& path, std::string& error) const;
    std::string text() const { return writeLevelJson(_tree); }

    Json& tree() { return _tree; }
    const Json& tree() const { return _tree; }

    // The placements: the root's "children" (empty when it has none).
    int partCount() const;
    const Json& part(int index) const;
    PartKind kindOf(int index) const;
    std::string nameOf(int index) const;
    host::Vec3 positionOf(int index) const;
    float yawOf(int index) const;  // degrees
    host::Vec3 scaleOf(int index) const;
    // The JSON pointer of placement `index` ("/root/children/3") and of the children array.
    static Json::json_pointer partPointer(int index);
    static Json::json_pointer partsPointer();

    // A guard placement's way points, relative to the placement, in the order its guard walks
    // them. A placement with a path of its own (a child "Patrol" whose children are the points,
    // walked through a `Guard._pathParent` override; LevelEdits.h writes it) gives those;
    // otherwise the guard template's points, each moved by the placement's "Path/Point N"
    // override when it has one.
    std::vector<host::Vec3> wayPointsOf(int index) const;
    // Way point `point` of wayPointsOf; none past the last.
    std::optional<host::Vec3> wayPointOf(int index, int point) const;
    // The index in the placement's "children" of its own path ("Patrol"); -1 without one.
    int ownPathIndex(int index) const;
    // The guard template's own way points (the children of its "Path"), which a placement walks
    // where it does not override them. The session reads them from templates/guard.json.
    void setTemplateWayPoints(std::vector<host::Vec3> points) { _templateWayPoints = std::move(points); }
    const std::vector<host::Vec3>& templateWayPoints() const { return _templateWayPoints; }
    // The index in the placement's "overrides" of the override with `path`; -1 without one.
    int overrideIndex(int index, const std::string& path) const;

    // The look of the level, from its arena part ("meadow" when it has none).
    std::string look() const;
    // The placement with this name; -1 without one.
    int findPart(const std::string& name) const;

private:
    Json _tree = Json::object();
    std::vector<host::Vec3> _templateWayPoints;
};

// The fewest way points a guard's patrol may have: it walks back and forth between two; with one
// it would only stand (a sentry's part), with none the game warns that it has no way points.
inline constexpr int kMinWayPoints = 2;
// The name of a guard placement's own path (its child) and the reference its guard walks it by.
inline constexpr const char* kOwnPathName = "Patrol";

host::Vec3 toVec3(const Json& v, host::Vec3 fallback = {});
Json fromVec3(host::Vec3 v);
// A number rounded to 3 decimals, as level files give places (a pointer ray gives 7 digits).
double roundPlace(double v);

}  // namespace editor
