// The level editor's edits as commands on a document (EditCommand.h): each builds the command
// from the document as it is, without applying it; an empty command means "nothing to do".
#pragma once

#include <string>
#include <vector>

#include "EditCommand.h"
#include "LevelDocument.h"

namespace editor {

// A new part of `kind` standing on the floor at `ground` (x, z; y is the part's own height: eggs
// 0.45, cubes 0.4, a wall half its height), named "<Kind> N" after the highest number in use. A
// guard gets three way points (0, 1, 2) along z, an egg gate its target egg count. Placed at the
// end of the list (drawn and built last).
EditCommand addPart(const LevelDocument& doc, PartKind kind, host::Vec3 ground);
EditCommand movePart(const LevelDocument& doc, int index, host::Vec3 position);
// Turns a part about the vertical axis by `degrees` (its yaw kept within 0..360).
EditCommand rotatePart(const LevelDocument& doc, int index, float degrees);
// Sets a wall's or lane's size; the wall's centre height follows (half its height).
EditCommand scalePart(const LevelDocument& doc, int index, host::Vec3 scale);
EditCommand deletePart(const LevelDocument& doc, int index);
// Sets the guard's way point `point` to `world` (stored relative to the placement): the point of
// its own path, or the "Path/Point N" override of a template's point.
EditCommand moveWayPoint(const LevelDocument& doc, int index, int point, host::Vec3 world);
// Gives the guard placement `index` exactly `points` (relative to the placement) as its patrol,
// in walking order: written as the placement's own path, the child "Patrol" with children
// "Point 0", "Point 1", ..., and an override of the guard's `Guard._pathParent` naming it
// ("<placement name>/Patrol"). A placement that had only the template's points loses its
// "Path/Point N" overrides, which no longer say anything. Empty when nothing changes, when fewer
// than kMinWayPoints are given, or when the placement's name holds a '/' (no reference can name it).
EditCommand setWayPoints(const LevelDocument& doc, int index, const std::vector<host::Vec3>& points,
                         const std::string& label);
// A new way point after `after` at `world` (a point of the floor).
EditCommand insertWayPoint(const LevelDocument& doc, int index, int after, host::Vec3 world);
// The way point `point` removed; empty when the patrol would be left with fewer than kMinWayPoints.
EditCommand removeWayPoint(const LevelDocument& doc, int index, int point);
// Sets a member of one of the part's components through an override (the gate's
// "ExitGate._targetEggCount"): replaces the value of an existing override, or adds one.
EditCommand setComponentField(const LevelDocument& doc, int index, const std::string& component,
                              const std::string& field, const Json& value);
// Replaces the template of every part whose template is in `from` with the one at the same index
// of `to` (a template swap, as TemplateSwapDataSO pairs them); parts keep every other member.
EditCommand swapTemplates(const LevelDocument& doc, const std::vector<std::string>& from,
                          const std::vector<std::string>& to);
// The egg gate's egg count set to the number of eggs in the level.
EditCommand matchGateToEggs(const LevelDocument& doc);

}  // namespace editor
