/*
 * Turns floor points and editor actions into edits of one level document, keeping selection and
 * status in step with it. A press either places the current tool's part or picks a part or way
 * point, which later drags move until the release. Edits are built as EditCommands and go through
 * the undo stack; only when the stack accepts one do changed() and the new status follow. The
 * selection is held as indices into the document, so undo and redo check it again afterwards.
 */
#include "EditorSession.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "LevelJson.h"
#include "host/content/AssetDatabase.h"
#include "util/TemplateSwapDataSO.h"

namespace editor {

namespace {
constexpr float kPickReach = 0.7f;  // world units around a small part or a way point

// Ignores height, so a part above the floor is picked by where it stands.
float flatDistance(host::Vec3 a, host::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

const char* toolName(Tool tool) {
    switch (tool) {
        case Tool::Select:
            return "select";
        case Tool::Wall:
            return "wall";
        case Tool::Egg:
            return "egg";
        case Tool::Cube:
            return "cube";
        case Tool::Guard:
            return "guard";
        case Tool::Gate:
            return "gate";
        case Tool::Lane:
            return "lane";
        case Tool::Sentry:
            return "sentry";
    }
    return "select";
}

std::optional<PartKind> toolPart(Tool tool) {
    switch (tool) {
        case Tool::Wall:
            return PartKind::Wall;
        case Tool::Egg:
            return PartKind::Egg;
        case Tool::Cube:
            return PartKind::Cube;
        case Tool::Guard:
            return PartKind::Guard;
        case Tool::Gate:
            return PartKind::Gate;
        case Tool::Lane:
            return PartKind::Lane;
        case Tool::Sentry:
            return PartKind::Sentry;
        case Tool::Select:
            break;
    }
    return std::nullopt;
}

// A path that does not exist is no error: it opens a blank document under that path. A file that
// fails to load returns false and leaves the current document alone, since it is read into a local
// one first.
bool EditorSession::open(const std::string& path, std::string& error) {
    if (!std::filesystem::exists(path)) {
        std::string stem = std::filesystem::path(path).stem().string();
        // Needs more than the five letters, so a file named just "level" keeps its stem as the
        // name.
        std::string name = stem;
        // "level13" -> "Level 13", as the shipped levels name their roots.
        if (stem.size() > 5 && stem.rfind("level", 0) == 0) name = "Level " + stem.substr(5);
        openDocument(LevelDocument::blank(name), path);
        // Set after openDocument(), which clears it.
        _new = true;
        _status = "new level " + std::filesystem::path(path).filename().string();
        return true;
    }
    LevelDocument doc;
    if (!doc.load(path, error)) return false;
    openDocument(std::move(doc), path);
    _status = "opened " + std::filesystem::path(path).filename().string();
    return true;
}

namespace {
// The guard template's own way points: the children of its "Path", relative to its root.
std::vector<host::Vec3> guardTemplateWayPoints() {
    // Stays empty when the template cannot be read or parsed, or has no such child.
    std::vector<host::Vec3> points;
    std::optional<std::string> text = host::AssetDatabase::readFile(partTemplate(PartKind::Guard, {}));
    if (!text) return points;
    const JsonParse parsed = parseLevelJson(*text);
    if (!parsed.error.empty() || !parsed.value.contains("root")) return points;
    const Json& root = parsed.value["root"];
    if (!root.is_object() || !root.contains("children") || !root["children"].is_array()) return points;
    for (const Json& child : root["children"]) {
        if (!child.is_object() || child.value("name", std::string()) != "Path" || !child.contains("children")) continue;
        // Only the positions are added up: a "Path" at (0, 0, 1) with a point at (2, 0, 0) gives
        // (2, 0, 1).
        const host::Vec3 base = child.contains("position") ? toVec3(child["position"]) : host::Vec3{};
        for (const Json& point : child["children"])
            if (point.is_object())
                points.push_back(base + (point.contains("position") ? toVec3(point["position"]) : host::Vec3{}));
        break;
    }
    return points;
}
}  // namespace

void EditorSession::openDocument(LevelDocument document, std::string path) {
    _doc = std::move(document);
    // Way points the document already carries are kept; the guard template is read only when there
    // are none.
    if (_doc.templateWayPoints().empty()) _doc.setTemplateWayPoints(guardTemplateWayPoints());
    _path = std::move(path);
    // The old commands describe edits of the previous tree and must not be applied to this one.
    _undo = UndoStack();
    _new = false;
    _selected = -1;
    _selectedWayPoint = -1;
    _dragging = {};
    changed();
}

std::string EditorSession::levelName() const { return std::filesystem::path(_path).stem().string(); }

// Returns an empty Pick when nothing is within reach. The way points of a selected guard are tried
// first and win over parts, even nearer ones, so they stay reachable where they overlap.
Pick EditorSession::pick(host::Vec3 ground) const {
    Pick best;
    float bestDistance = kPickReach;
    if (_selected >= 0 && _doc.kindOf(_selected) == PartKind::Guard) {
        const host::Vec3 at = _doc.positionOf(_selected);
        const std::vector<host::Vec3> points = _doc.wayPointsOf(_selected);
        for (int k = 0; k < int(points.size()); ++k) {
            // Way points are stored relative to the guard's position; its yaw plays no part here.
            const float d = flatDistance(at + points[std::size_t(k)], ground);
            if (d < bestDistance) {
                bestDistance = d;
                best = {_selected, k};
            }
        }
        if (best) return best;
    }
    // Small parts by distance; walls and lanes when the point lies on their footprint. The last
    // placed wins among equals, as it is drawn on top.
    for (int i = _doc.partCount(); i-- > 0;) {
        const PartKind kind = _doc.kindOf(i);
        // These kinds can never be picked with a press.
        if (kind == PartKind::Arena || kind == PartKind::Terrain || kind == PartKind::Other) continue;
        const host::Vec3 at = _doc.positionOf(i);
        float d = flatDistance(at, ground);
        if (kind == PartKind::Wall || kind == PartKind::Lane) {
            const host::Vec3 s = _doc.scaleOf(i);
            const float yaw = _doc.yawOf(i) * float(M_PI) / 180.0f;
            // The point in the part's own frame (yaw turns +z towards +x).
            const float dx = ground.x - at.x, dz = ground.z - at.z;
            // At a yaw of 90 degrees a point 1 unit along +x gives lx 0 and lz 1, so it is
            // measured along the part's own z. A wall scaled 1 by 4 in x and z contains it, as 1
            // is within half of 4.
            const float lx = dx * std::cos(yaw) - dz * std::sin(yaw);
            const float lz = dx * std::sin(yaw) + dz * std::cos(yaw);
            const bool inside = std::fabs(lx) <= s.x * 0.5f && std::fabs(lz) <= s.z * 0.5f;
            if (!inside) continue;
            // For a lane that is 0.693, just under the limit of 0.7: it is picked when nothing
            // nearer is found. A wall's 0 cannot be beaten by the parts still to come.
            d = kind == PartKind::Lane ? kPickReach * 0.99f : 0.0f;  // a lane yields to what stands on it
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = {i, -1};
        }
    }
    return best;
}

// With a placing tool the press adds a part and starts no drag; otherwise it selects what is under
// the point, or clears the selection when there is nothing.
void EditorSession::press(host::Vec3 ground) {
    _dragging = {};
    if (std::optional<PartKind> kind = toolPart(_tool)) {
        place(*kind, ground);
        return;
    }
    Pick p = pick(ground);
    if (!p) {
        _selected = -1;
        _selectedWayPoint = -1;
        return;
    }
    // A picked way point belongs to the guard already selected, so the selection needs no change.
    if (p.wayPoint < 0) _selected = p.part;
    _selectedWayPoint = p.wayPoint;
    _dragging = p;
    // Keeps the grabbed spot under the pointer: a part at x 1.3 pressed at x 1 has an offset of
    // 0.3, and dragging to x 2 puts it at 2.3. A way point has no offset and jumps to the pointer.
    _dragOffset = p.wayPoint >= 0 ? host::Vec3{} : _doc.positionOf(p.part) - ground;
    // Gives each press its own merge key, so two drags of the same part stay two undo steps.
    ++_stepCount;
}

// Called repeatedly between press() and release(). Each call builds a move from the current
// position, and the shared key joins them into one undo step.
void EditorSession::drag(host::Vec3 ground) {
    if (!_dragging) return;
    const std::string key = "drag " + std::to_string(_stepCount);
    EditCommand c;
    if (_dragging.wayPoint >= 0) {
        c = editor::moveWayPoint(_doc, _dragging.part, _dragging.wayPoint, ground);
    } else {
        host::Vec3 to = ground + _dragOffset;
        to.y = _doc.positionOf(_dragging.part).y;  // a drag moves along the floor
        c = movePart(_doc, _dragging.part, to);
    }
    if (_undo.runMerged(_doc, std::move(c), key)) {
        changed();
        _status = _undo.undoLabel();
    }
}

void EditorSession::release() {
    _dragging = {};
    _undo.closeMerge();
}

bool EditorSession::run(EditCommand command) {
    // Copied before the command is moved away.
    std::string label = command.label;
    if (!_undo.run(_doc, std::move(command))) return false;
    changed();
    _status = label;
    return true;
}

// Places the part and updates the gate as two commands under one fresh key, so a single undo takes
// back both. The result of the gate update is ignored: the placement stands even when there is
// nothing to update.
bool EditorSession::place(PartKind kind, host::Vec3 ground) {
    EditCommand c = addPart(_doc, kind, ground);
    const std::string label = c.label;
    const std::string step = "place " + std::to_string(++_stepCount);
    _undo.closeMerge();
    if (!_undo.runMerged(_doc, std::move(c), step)) return false;
    // The gate asks for as many eggs as the level has: a new egg or gate counts them, in the
    // same undo step.
    if (kind == PartKind::Egg || kind == PartKind::Gate) _undo.runMerged(_doc, matchGateToEggs(_doc), step);
    _undo.closeMerge();
    _selected = _doc.partCount() - 1;
    _selectedWayPoint = -1;
    changed();
    _status = label;
    return true;
}

bool EditorSession::turnSelected(float degrees) { return _selected >= 0 && run(rotatePart(_doc, _selected, degrees)); }

// The factors multiply the current scale per axis, so 1 leaves an axis as it is. Parts other than
// walls and lanes are refused.
bool EditorSession::resizeSelected(host::Vec3 f) {
    if (_selected < 0) return false;
    const PartKind kind = _doc.kindOf(_selected);
    if (kind != PartKind::Wall && kind != PartKind::Lane) return false;
    const host::Vec3 s = _doc.scaleOf(_selected);
    return run(scalePart(_doc, _selected, {s.x * f.x, s.y * f.y, s.z * f.z}));
}

bool EditorSession::deleteSelected() {
    if (_selected < 0) return false;
    // Read before the deletion, after which the index may name another part or none.
    const bool egg = _doc.kindOf(_selected) == PartKind::Egg;
    EditCommand c = deletePart(_doc, _selected);
    const std::string label = c.label;
    const std::string step = "delete " + std::to_string(++_stepCount);
    _undo.closeMerge();
    if (!_undo.runMerged(_doc, std::move(c), step)) return false;
    if (egg) _undo.runMerged(_doc, matchGateToEggs(_doc), step);
    _undo.closeMerge();
    _selected = -1;
    _selectedWayPoint = -1;
    changed();
    _status = label;
    return true;
}

// Works on the given part rather than the selection, and makes an undo step of its own, unlike a
// drag.
bool EditorSession::moveWayPoint(int part, int point, host::Vec3 ground) {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return run(editor::moveWayPoint(_doc, part, point, ground));
}

void EditorSession::selectWayPoint(int point) {
    const int count = _selected >= 0 ? int(_doc.wayPointsOf(_selected).size()) : 0;
    _selectedWayPoint = point >= 0 && point < count ? point : -1;
}

// Adds a point after the selected one, or after the last when none is selected. Without a given
// position it picks one: halfway to the next point, or beyond the end of the path.
bool EditorSession::insertWayPoint(std::optional<host::Vec3> ground) {
    if (_selected < 0 || _doc.kindOf(_selected) != PartKind::Guard) return false;
    const std::vector<host::Vec3> points = _doc.wayPointsOf(_selected);
    if (points.empty()) return false;
    const int after = _selectedWayPoint >= 0 ? _selectedWayPoint : int(points.size()) - 1;
    const host::Vec3 at = _doc.positionOf(_selected);
    host::Vec3 place;
    if (ground) {
        place = *ground;
    } else if (after + 1 < int(points.size())) {
        // With the guard at x 10 and relative points at x 0 and 4, the new point lands at x 12.
        place = at + (points[std::size_t(after)] + points[std::size_t(after) + 1]) * 0.5f;
    } else {
        const host::Vec3 last = points[std::size_t(after)];
        // Goes on by half the last stretch: relative points at z 0 and 4 give z 6. A lone point
        // acts as if another lay 2 units behind it, so the new one is 1 unit further along z.
        const host::Vec3 before = after > 0 ? points[std::size_t(after) - 1] : last - host::Vec3{0, 0, 2};
        place = at + last + (last - before) * 0.5f;
    }
    const int guard = _selected;
    EditCommand c = editor::insertWayPoint(_doc, guard, after, place);
    // Caught here so that the status can say why; run() would refuse an empty command without a
    // message.
    if (c.empty()) {
        _status = "cannot add a way point to " + _doc.nameOf(guard) + " (its name holds a '/')";
        return false;
    }
    if (!run(std::move(c))) return false;
    _selectedWayPoint = after + 1;
    return true;
}

bool EditorSession::removeWayPoint() {
    if (_selected < 0 || _selectedWayPoint < 0 || _doc.kindOf(_selected) != PartKind::Guard) return false;
    const int count = int(_doc.wayPointsOf(_selected).size());
    if (count <= kMinWayPoints) {
        _status = "a patrol needs at least " + std::to_string(kMinWayPoints) + " way points";
        return false;
    }
    const int point = _selectedWayPoint;
    if (!run(editor::removeWayPoint(_doc, _selected, point))) return false;
    // Selects the point before the removed one, or the new first point when the first was removed.
    _selectedWayPoint = std::max(point - 1, 0);
    return true;
}

// The part is checked first, because the second line asks the document for its way points and
// skips that when nothing is selected. An index still in range is kept, even if it now names a
// different part.
void EditorSession::keepSelectionValid() {
    if (_selected >= _doc.partCount()) _selected = -1;
    if (_selected < 0 || _selectedWayPoint >= int(_doc.wayPointsOf(_selected).size())) _selectedWayPoint = -1;
}

// The asset is named after the current and the wanted look, so swapping back needs a file for the
// other direction.
bool EditorSession::swapLook(const std::string& look, std::string& error) {
    const std::string from = _doc.look();
    const std::string asset = "data/swaps/" + from + "_to_" + look + ".json";
    const Vantor::TemplateSwapDataSO* data = host::AssetDatabase::load<Vantor::TemplateSwapDataSO>(asset);
    if (!data) {
        error = "no template swap " + asset;
        return false;
    }
    // The swap data pairs templates by index; the level file names them by their asset paths.
    auto paths = [](const std::vector<host::Ref<host::ObjectTemplate>>& list) {
        std::vector<std::string> out;
        // A null reference becomes an empty path instead of being skipped, which keeps both lists
        // paired by index.
        for (const auto& t : list) out.push_back(t ? t->assetPath() : std::string());
        return out;
    };
    EditCommand c = swapTemplates(_doc, paths(data->_thingsToSwap), paths(data->_swapTo));
    c.label = "swap the look to " + look;
    if (c.empty()) {
        error = "nothing to swap";
        return false;
    }
    return run(std::move(c));
}

bool EditorSession::undo() {
    // Read before the undo, which moves the cursor on to another command's label.
    const std::string label = _undo.undoLabel();
    if (!_undo.undo(_doc)) return false;
    keepSelectionValid();
    changed();
    _status = "undo: " + label;
    return true;
}

bool EditorSession::redo() {
    // As in undo(), the label has to be read before the cursor moves.
    const std::string label = _undo.redoLabel();
    if (!_undo.redo(_doc)) return false;
    keepSelectionValid();
    changed();
    _status = "redo: " + label;
    return true;
}

bool EditorSession::save(std::string& error) {
    if (!_doc.save(_path, error)) {
        _status = error;
        return false;
    }
    // Marked only once the file is written, so a failed save still counts as modified.
    _undo.markSaved();
    _new = false;
    _status = "saved " + std::filesystem::path(_path).filename().string();
    return true;
}

}  // namespace editor
