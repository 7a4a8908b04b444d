/*
 * Runs the level editor's window on top of an EditorSession: input becomes session calls, and the
 * document is drawn back as scene objects and gizmo lines. After each update the keys come first,
 * then the camera, then the pointer, and the preview objects are rebuilt only if the session's
 * version has moved on. After the late update the camera is placed and the gizmos are drawn afresh
 * from the document. While the close prompt is open it takes over the input, and while a play test
 * runs the editing steps are skipped. Closing, play testing and keeping a solution start as flags
 * or requests raised here.
 */
#include "EditorView.h"

#include <cmath>

#include "LevelJson.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ObjectTemplate.h"
#include "host/input/Input.h"
#include "host/input/InputSystem.h"
#include "host/math/Plane.h"
#include "host/scene/GameObject.h"
#include "host/scene/World.h"
#include "util/PhysicsHelper.h"

namespace editor {

namespace {

constexpr host::Color kEgg{1.0f, 0.85f, 0.2f};
constexpr host::Color kCube{1.0f, 0.55f, 0.15f};
constexpr host::Color kGuard{0.95f, 0.2f, 0.2f};
constexpr host::Color kWayPoint{1.0f, 0.5f, 0.5f};
constexpr host::Color kGate{0.2f, 0.9f, 0.4f};
constexpr host::Color kPlayer{0.3f, 0.6f, 1.0f};
constexpr host::Color kSelected{1.0f, 1.0f, 1.0f};
constexpr host::Color kField{1.0f, 1.0f, 1.0f, 0.5f};
constexpr host::Color kTrigger{0.3f, 1.0f, 1.0f};
constexpr float kTopDownHeight = 30.0f;  // world units above the floor at the first zoom
constexpr float kFreeDistance = 24.0f;   // the free camera's first distance from the field's centre
constexpr float kTurnStep = 15.0f;       // degrees per press of R
constexpr float kGrow = 1.25f;           // size factor per press of ] (and its inverse for [)

constexpr host::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr host::Color kPanel{0.13f, 0.14f, 0.17f, 0.96f};
constexpr host::Color kButton{0.28f, 0.3f, 0.36f, 1.0f};
constexpr host::Color kSaveButton{0.2f, 0.45f, 0.8f, 1.0f};

// Edges count as inside. The prompt's buttons lie 12 pixels apart, so a point can't be in two of
// them.
bool inside(host::Rect r, host::Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

bool ctrl(const host::Input& in) { return in.keyHeld("left ctrl") || in.keyHeld("right ctrl"); }
bool shift(const host::Input& in) { return in.keyHeld("left shift") || in.keyHeld("right shift"); }

// Parts turn about the vertical axis only; `yaw` is in degrees.
host::Quat yawRotation(float yaw) { return host::Quat::euler(0, yaw, 0); }

// Walks a template's object tree, summing the positions of the objects on the way.
void collectGizmos(const Json& object, host::Vec3 at, int depth, std::vector<TemplateGizmo>& out) {
    if (!object.is_object()) return;
    // Only positions are added up on the way down. The rotation or scale of an object in the tree
    // does not move the gizmos below it, so offsets hold for trees whose parents are neither
    // turned nor scaled.
    const host::Vec3 here = at + (object.contains("position") ? toVec3(object["position"]) : host::Vec3{});
    if (object.contains("template") && object["template"].is_string())
        for (TemplateGizmo g : templateGizmos(object["template"].get<std::string>(), depth + 1)) {
            // The nested template's offsets start at its own root, whose position templateGizmos
            // has dropped, so the placing object's position is added here. A gizmo at (0, 1, 0) in
            // a template placed at (2, 0, 0) ends up at (2, 1, 0).
            g.offset = g.offset + here;
            out.push_back(g);
        }
    if (object.contains("components") && object["components"].is_array()) {
        const Json& list = object["components"];
        // The volume is found in a first pass because a collider may stand after the TriggerArea
        // in the list. It belongs to this object alone, children start again from a unit box, and
        // with several colliders the last one counts.
        host::Vec3 volume{1, 1, 1};
        for (const Json& c : list) {
            const Json fields = c.value("fields", Json::object());
            if (c.value("type", std::string()) == "BoxCollider" && fields.contains("_size"))
                volume = toVec3(fields["_size"], volume);
            // A sphere is shown as the box around it: radius 1.5 gives a box 3 units on each side.
            if (c.value("type", std::string()) == "SphereCollider" && fields.contains("_radius"))
                volume = host::Vec3{1, 1, 1} * (2.0f * fields["_radius"].get<float>());
        }
        for (const Json& c : list) {
            const std::string type = c.value("type", std::string());
            const Json fields = c.value("fields", Json::object());
            if (type == "TargetPoint") {
                const float radius = fields.contains("_gizmoRadius") ? fields["_gizmoRadius"].get<float>() : 1.0f;
                host::Color color{1, 0, 1, 1};
                // A colour needs at least three channels, otherwise magenta stays. A fourth
                // channel is ignored and the gizmo is drawn opaque.
                if (fields.contains("_gizmoColor") && fields["_gizmoColor"].is_array() &&
                    fields["_gizmoColor"].size() >= 3) {
                    const Json& k = fields["_gizmoColor"];
                    color = {k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), 1};
                }
                out.push_back({TemplateGizmo::Kind::TargetSphere, here, {radius, radius, radius}, color});
            } else if (type == "TriggerArea") {
                // The box is centred on the object itself; a collider's own centre offset is not
                // read.
                out.push_back({TemplateGizmo::Kind::TriggerVolume, here, volume, kTrigger});
            }
        }
    }
    if (object.contains("children") && object["children"].is_array())
        for (const Json& child : object["children"]) collectGizmos(child, here, depth, out);
}

}  // namespace

// Reads a template file and returns its target points and trigger volumes, placed relative to the
// template's root. A file that can't be read or parsed, or has no root, gives an empty list, so a
// broken template merely draws no extras. It calls collectGizmos, which calls back here with depth
// + 1 for each template nested inside.
std::vector<TemplateGizmo> templateGizmos(const std::string& templatePath, int depth) {
    std::vector<TemplateGizmo> out;
    if (depth > 8) return out;  // templates that place each other in a ring
    std::optional<std::string> text = host::AssetDatabase::readFile(templatePath);
    if (!text) return out;
    JsonParse parsed = parseLevelJson(*text);
    if (!parsed.error.empty() || !parsed.value.contains("root")) return out;
    // A copy, since the root's position is erased from it before the walk.
    Json root = parsed.value["root"];
    if (root.is_object()) root.erase("position");  // the placement gives the root's place
    collectGizmos(root, {}, depth, out);
    return out;
}

// Places the close prompt in pixels from the top-left corner. It is the one source for both
// drawing (drawPrompt) and hit testing (promptAnswer), so a button is pressed where it is seen. On
// an 800 x 600 screen the panel is 440 x 150 at (180, 225), and the Save button starts at (192,
// 323), about 131 wide and 40 high.
ClosePromptLayout closePromptLayout(int width, int height) {
    const float w = std::min(440.0f, float(width) - 20.0f), h = 150.0f;
    ClosePromptLayout l;
    l.panel = {(float(width) - w) * 0.5f, (float(height) - h) * 0.5f, w, h};
    // Three buttons leave four gaps, one at each side and two between, hence w - 4 * gap.
    const float gap = 12.0f, bw = (w - 4 * gap) / 3.0f, bh = 40.0f, by = l.panel.y + h - gap - bh;
    l.save = {l.panel.x + gap, by, bw, bh};
    l.discard = {l.panel.x + 2 * gap + bw, by, bw, bh};
    l.cancel = {l.panel.x + 3 * gap + 2 * bw, by, bw, bh};
    return l;
}

EditorView::EditorView(host::World& world, EditorSession& session) : _world(world), _session(session) {
    _gizmos = std::make_unique<host::GizmoDrawer>(world);
    // Closing goes through the view, which asks first when there are unsaved edits.
    host::InputSystem::of(world).setAskBeforeClosing(true);
    // Takes over a camera that is already in the world. An object with the tag but without a
    // Camera component doesn't count, and then a new tagged rig is made.
    if (host::GameObject* rig = world.findWithTag("MainCamera")) _camera = rig->getComponent<host::Camera>();
    if (!_camera) {
        host::GameObject* rig = world.createObject("Editor Camera");
        rig->setTag("MainCamera");
        _camera = rig->addComponent<host::Camera>();
    }
    _camera->setFieldOfView(45.0f);
    // The free camera stands further off than the game's; a deeper near plane keeps the floor's
    // stripes apart in the depth buffer.
    _camera->setNearClipPlane(1.0f);
    _camera->setFarClipPlane(150.0f);
    placeCamera();
}

EditorView::~EditorView() = default;

void EditorView::onShutdown(host::World&) {
    _gizmos.reset();  // its frame hook goes before the render system does
    // Only forgets the pointers; the objects are not destroyed here, unlike in rebuildPreview.
    _preview.clear();
}

// Switching either way ends a drag in progress, so a pointer still held down doesn't go on moving
// a part after the switch.
void EditorView::setPlaying(bool on) {
    _playing = on;
    _pressed = false;
    _session.release();
}

void EditorView::onAfterUpdate(host::World&) {
    const host::Input& in = host::Input::of(_world);
    if (in.closeRequested() || (ctrl(in) && in.keyDown("q"))) {
        if (_playing) _playRequested = true;  // back to the editor to answer
        if (!_prompting) requestClose();
        // The frame that opens the prompt doesn't answer it, so a key or click that arrives
        // together with the close request can't choose a button the user hasn't seen.
        if (_prompting) return;
    }
    if (_prompting) {
        // Asked for during a play test, the prompt waits unanswered until setPlaying(false) brings
        // the editor back.
        if (!_playing) answerPrompt(promptAnswer(in));
        return;
    }
    // Read before the test for playing, so both keys work during a play test too. They only set
    // flags; nothing is started or stopped inside this update.
    if (in.keyDown("f5")) _playRequested = true;
    if (in.keyDown("f6")) _keepRequested = true;
    if (_playing) return;
    handleKeys(in);
    moveCamera(in);
    handlePointer(in);
    // Comes after keys and pointer, so an edit made in this frame shows in this frame.
    if (_previewVersion != _session.version()) rebuildPreview();
}

void EditorView::onAfterLateUpdate(host::World&) {
    placeCamera();
    drawGizmos();
}

// Asks about unsavedEdits, not modified: a new level that nobody has touched closes at once.
// Otherwise the prompt opens with no old error in it, and the drag is ended because pointer input
// goes to the prompt from now on.
void EditorView::requestClose() {
    if (!_session.unsavedEdits()) {
        _world.requestQuit();
        return;
    }
    _prompting = true;
    _promptError.clear();
    _pressed = false;
    _session.release();
}

// Keys are looked at before the pointer, so a key wins over a click in the same frame. A click
// beside the buttons is no answer and leaves the prompt open.
PromptAnswer EditorView::promptAnswer(const host::Input& in) const {
    if (in.keyDown("s") || in.keyDown("return")) return PromptAnswer::Save;
    if (in.keyDown("d")) return PromptAnswer::Discard;
    if (in.keyDown("c") || in.keyDown("escape")) return PromptAnswer::Cancel;
    if (!in.pointerDown()) return PromptAnswer::None;
    const ClosePromptLayout l = closePromptLayout(in.screenWidth(), in.screenHeight());
    // Input positions have their origin at the bottom-left, the overlay at the top-left.
    const host::Vec2 p{in.pointerPosition().x, float(in.screenHeight()) - in.pointerPosition().y};
    if (inside(l.save, p)) return PromptAnswer::Save;
    if (inside(l.discard, p)) return PromptAnswer::Discard;
    if (inside(l.cancel, p)) return PromptAnswer::Cancel;
    return PromptAnswer::None;
}

// The prompt closes on the way out of the switch. The two early returns, for no answer and for a
// failed save, are what keep it open for the next frame.
void EditorView::answerPrompt(PromptAnswer answer) {
    std::string error;
    switch (answer) {
        case PromptAnswer::None:
            return;
        case PromptAnswer::Save:
            if (!_session.save(error)) {
                _promptError = error;  // stays open: closing now would lose the edits
                return;
            }
            _world.requestQuit();
            break;
        case PromptAnswer::Discard:
            _session.setStatus("closed without saving");
            _world.requestQuit();
            break;
        case PromptAnswer::Cancel:
            _session.setStatus("close cancelled");
            break;
    }
    _prompting = false;
}

void EditorView::handleKeys(const host::Input& in) {
    // Checked in order without stopping, so if two of these keys go down in one frame the later
    // entry decides the tool.
    static constexpr struct {
        const char* key;
        Tool tool;
    } kTools[] = {{"0", Tool::Select}, {"escape", Tool::Select}, {"1", Tool::Wall},
                  {"2", Tool::Egg},    {"3", Tool::Cube},        {"4", Tool::Guard},
                  {"5", Tool::Gate},   {"6", Tool::Lane},        {"7", Tool::Sentry}};
    std::string error;
    if (ctrl(in)) {
        // The Shift form has to be tested first, as plain Ctrl+Z would match it too.
        if (in.keyDown("z") && shift(in))
            _session.redo();
        else if (in.keyDown("z"))
            _session.undo();
        else if (in.keyDown("y"))
            _session.redo();
        else if (in.keyDown("s"))
            _session.save(error);
        // Returns for every key while Ctrl is held, so a Ctrl combination never also triggers a
        // plain key such as R or L.
        return;
    }
    for (const auto& t : kTools)
        if (in.keyDown(t.key)) {
            _session.setTool(t.tool);
            _session.setStatus(std::string("tool: ") + toolName(t.tool));
        }
    if (in.keyDown("tab")) _mode = _mode == CameraMode::TopDown ? CameraMode::Free : CameraMode::TopDown;
    if (in.keyDown("r")) _session.turnSelected(shift(in) ? -kTurnStep : kTurnStep);
    if (in.keyDown("delete") || in.keyDown("backspace")) {
        // A selected way point goes alone; the guard only when none is selected.
        if (_session.selectedWayPoint() >= 0)
            _session.removeWayPoint();
        else
            _session.deleteSelected();
    }
    if (in.keyDown("insert") || in.keyDown("=")) _session.insertWayPoint();
    // The two factors are inverses, so ] followed by [ gives the old size back: 2 becomes 2.5,
    // then 2 again. A factor of 1 means neither key went down.
    const float grow = in.keyDown("]") ? kGrow : in.keyDown("[") ? 1.0f / kGrow : 1.0f;
    // Without Shift the part grows along its x axis, with Shift along z; the height stays as it
    // is.
    if (grow != 1.0f) _session.resizeSelected(shift(in) ? host::Vec3{1, 1, grow} : host::Vec3{grow, 1, 1});
    if (in.keyDown("l")) {
        const std::string look = _session.document().look();
        // L goes round meadow, lagoon, night and back to meadow, and a level with another look
        // goes to meadow. Each step needs its own swap asset, so a new look in the ring needs one
        // for the way in and one for the way out.
        const std::string next = look == "meadow" ? "lagoon" : look == "lagoon" ? "night" : "meadow";
        if (!_session.swapLook(next, error)) _session.setStatus(error);
    }
}

void EditorView::handlePointer(const host::Input& in) {
    if (!_camera) return;
    // The pointer is projected on the plane y = 0, whatever stands there. Without a hit there is
    // no ground point, and neither a press nor a drag happens.
    const std::optional<host::Vec3> ground = Vantor::PhysicsHelper::raycastPlane(
        *_camera, host::Plane(host::Vec3::up(), host::Vec3{}), in.pointerPosition());
    if (in.pointerDown() && ground && shift(in) && _session.selectedWayPoint() >= 0) {
        // _pressed stays false here, so moving on with the button held doesn't drag the new point.
        // Shift+click with no way point selected is an ordinary press.
        _session.insertWayPoint(*ground);  // Shift+click: the next way point there
    } else if (in.pointerDown() && ground) {
        _session.press(*ground);
        _pressed = true;
    } else if (_pressed && in.pointerHeld() && ground) {
        _session.drag(*ground);
    }
    if (in.pointerUp() && _pressed) {
        // Brings the part to where the pointer was let go. If press and release come in the same
        // frame, there was no movement to follow and the drag is left out.
        if (ground && !in.pointerDown()) _session.drag(*ground);
        // Runs even when the pointer is off the ground at the release, so a drag can't stay open.
        _session.release();
        _pressed = false;
    }
}

void EditorView::moveCamera(const host::Input& in) {
    // Unscaled time keeps the camera moving at its own pace whatever the game's time scale. The
    // cap limits the jump after a long frame: arrow keys pan at most 1.2 units at once.
    const float dt = std::min(_world.time().unscaledDeltaTime, 0.1f);
    const float x = (in.keyHeld("right") ? 1.0f : 0.0f) - (in.keyHeld("left") ? 1.0f : 0.0f);
    const float y = (in.keyHeld("up") ? 1.0f : 0.0f) - (in.keyHeld("down") ? 1.0f : 0.0f);
    const host::Vec2 drag = in.mouseButtonHeld(1) ? in.mouseDelta() : host::Vec2{};
    // Each scroll unit multiplies the distance by 0.9, so 24 becomes 21.6, and no scroll gives a
    // factor of 1.
    const float zoom = std::pow(0.9f, in.scrollDelta().y);
    if (_mode == CameraMode::TopDown) {
        // The mouse part is negative so that the ground follows the hand. It isn't multiplied by
        // dt, because a mouse delta is already the movement of one frame.
        _pan = _pan + host::Vec3{x, 0, y} * (12.0f * dt) + host::Vec3{-drag.x, 0, -drag.y} * 0.03f;
        _distance = std::clamp(_distance * zoom, 6.0f, 80.0f);
    } else {
        _yaw += x * 90.0f * dt + drag.x * 0.3f;
        // At 5 degrees or more the camera stays above the floor, and at 89 or less it stays short
        // of looking straight down.
        _pitch = std::clamp(_pitch - y * 60.0f * dt + drag.y * 0.3f, 5.0f, 89.0f);
        _distance = std::clamp(_distance * zoom, 4.0f, 80.0f);
    }
}

void EditorView::placeCamera() {
    if (!_camera) return;
    host::Transform& t = _camera->transform();
    if (_mode == CameraMode::TopDown) {
        // Straight down with +z at the top of the picture; 30 units up shows the 12 x 20 field
        // whole, with its border, at a 45 degree view on a portrait screen.
        t.setPosition(_pan + host::Vec3{0, kTopDownHeight * _distance / kFreeDistance, 0});
        t.setRotation(host::Quat::euler(90, 0, 0));
    } else {
        const host::Quat r = host::Quat::euler(_pitch, _yaw, 0);
        // Stepping back along its own view direction keeps the camera aimed at the world's origin.
        // With pitch 30 and distance 24 it stands 12 units high. The pan counts in the top-down
        // mode only, while _distance is shared by both modes.
        t.setPosition(r * host::Vec3{0, 0, -_distance});
        t.setRotation(r);
    }
}

// Throws all preview objects away and builds them again, so no object has to be matched to a part
// after an undo or a delete. Only arena, terrain, walls and lanes become objects; the other kinds
// exist as gizmos alone, redrawn by drawPart.
void EditorView::rebuildPreview() {
    _previewVersion = _session.version();
    for (host::GameObject* o : _preview) _world.destroy(o);
    _preview.clear();
    const LevelDocument& doc = _session.document();
    for (int i = 0; i < doc.partCount(); ++i) {
        const PartKind kind = doc.kindOf(i);
        if (kind != PartKind::Arena && kind != PartKind::Terrain && kind != PartKind::Wall && kind != PartKind::Lane)
            continue;
        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>(doc.part(i)["template"].get<std::string>());
        if (!tmpl) continue;
        // A terrain part's generator builds its mesh from the heightmap (applyHeightmap) as it
        // wakes; arena, walls and lanes are plain meshes.
        host::GameObject* o = _world.instantiate(*tmpl, doc.positionOf(i), yawRotation(doc.yawOf(i)));
        if (!o) continue;
        // A part without a scale keeps the one its template came with.
        if (doc.part(i).contains("scale")) o->transform().setLocalScale(doc.scaleOf(i));
        _preview.push_back(o);
    }
}

void EditorView::drawPart(int i) {
    const LevelDocument& doc = _session.document();
    const host::Vec3 at = doc.positionOf(i);
    const float yaw = doc.yawOf(i);
    const host::Quat r = yawRotation(yaw);
    const bool selected = i == _session.selected();
    auto facing = [&](float length, host::Color c) {
        // Lifted 0.05 above the part's position so the line doesn't lie in the floor's surface.
        // The rotated z axis is the direction the part faces.
        _gizmos->line(at + host::Vec3{0, 0.05f, 0}, at + host::Vec3{0, 0.05f, 0} + r * host::Vec3{0, 0, length}, c);
    };
    switch (doc.kindOf(i)) {
        case PartKind::Egg:
            _gizmos->sphere(at, 0.35f, selected ? kSelected : kEgg);
            break;
        case PartKind::Cube:
            _gizmos->box(at, r, {0.8f, 0.8f, 0.8f}, selected ? kSelected : kCube);
            break;
        case PartKind::Player:
            _gizmos->circle(at + host::Vec3{0, 0.05f, 0}, 0.35f, selected ? kSelected : kPlayer);
            facing(0.7f, kPlayer);
            break;
        case PartKind::Gate:
            _gizmos->box(at + host::Vec3{0, 0.75f, 0}, r, {2.0f, 1.5f, 0.4f}, selected ? kSelected : kGate);
            break;
        case PartKind::Sentry:
            _gizmos->circle(at + host::Vec3{0, 0.05f, 0}, 0.65f, selected ? kSelected : kGuard);
            facing(2.0f, kGuard);
            break;
        case PartKind::Guard: {
            _gizmos->circle(at + host::Vec3{0, 0.05f, 0}, 0.65f, selected ? kSelected : kGuard);
            std::optional<host::Vec3> previous;
            const std::vector<host::Vec3> points = doc.wayPointsOf(i);
            for (int k = 0; k < int(points.size()); ++k) {
                // Way points are relative to the guard's position but not to its yaw: a guard at
                // (2, 0, 3) with a point (1, 0, -2) shows it at (3, 0.06, 1), however it is
                // turned.
                const host::Vec3 w = at + points[std::size_t(k)] + host::Vec3{0, 0.06f, 0};
                if (selected)
                    _gizmos->sphere(w, k == _session.selectedWayPoint() ? 0.32f : 0.25f,
                                    k == _session.selectedWayPoint() ? kSelected : kWayPoint);
                else
                    _gizmos->circle(w, 0.15f, kWayPoint);
                // Joins each point to the one before it; the last is not joined back to the first.
                if (previous) _gizmos->line(*previous, w, kWayPoint, selected ? 0.06f : 0.03f);
                previous = w;
            }
            break;
        }
        case PartKind::Wall:
        case PartKind::Lane:
            // Walls and lanes are visible as preview objects, so they get an outline only when
            // selected, slightly larger than the part so the lines don't sink into its faces.
            if (selected) _gizmos->box(at, r, doc.scaleOf(i) + host::Vec3{0.05f, 0.05f, 0.05f}, kSelected);
            break;
        default:
            break;
    }
    const Json& part = doc.part(i);
    if (!part.contains("template") || !part["template"].is_string()) return;
    const std::string path = part["template"].get<std::string>();
    auto found = _templateGizmos.find(path);
    // Files are read once per template path and the result is kept, also when it is empty. Without
    // this every part would be parsed from disk on each frame. A template changed on disk while
    // the view lives keeps its old gizmos.
    if (found == _templateGizmos.end()) found = _templateGizmos.emplace(path, templateGizmos(path)).first;
    for (const TemplateGizmo& g : found->second) {
        // Unlike way points, these offsets turn with the part. The part's scale isn't applied to
        // them.
        const host::Vec3 centre = at + r * g.offset;
        if (g.kind == TemplateGizmo::Kind::TargetSphere)
            _gizmos->sphere(centre, g.size.x, g.color);
        else
            _gizmos->box(centre, r, g.size, g.color);
    }
}

void EditorView::drawGizmos() {
    // Cleared before the test for playing, so the editor's lines disappear when a play test
    // starts.
    _gizmos->clear();
    if (_playing) return;
    const LevelDocument& doc = _session.document();
    // The playing field, 12 x 20.
    const float y = 0.02f;
    _gizmos->box({0, y, 0}, host::Quat(), {12, 0, 20}, kField, 0.03f);
    for (int i = 0; i < doc.partCount(); ++i) drawPart(i);

    std::string title = _session.levelName() + (_session.modified() ? " *" : "") +
                        "   tool: " + toolName(_session.tool()) + "   " +
                        (_mode == CameraMode::TopDown ? "top-down" : "free") + " camera";
    if (_session.selected() >= 0) title += "   selected: " + doc.nameOf(_session.selected());
    if (_session.selectedWayPoint() >= 0) title += ", way point " + std::to_string(_session.selectedWayPoint());
    _gizmos->text(title, {10, 20}, 16, host::Color::white());
    _gizmos->text(_session.status(), {10, 42}, 15, {1.0f, 0.95f, 0.6f});
    if (!_note.empty()) _gizmos->text(_note, {10, 62}, 15, {0.7f, 1.0f, 0.7f});
    const float h = float(host::Input::of(_world).screenHeight());
    const char* help[] = {
        "1 wall  2 egg  3 cube  4 guard  5 gate  6 lane  7 sentry  0 select",
        "R turn  [ ] size  Del delete  L look  Tab camera", "way point: = add after  Shift+click add there  Del remove",
        "Ctrl+Z undo  Ctrl+Shift+Z redo  Ctrl+S save  Ctrl+Q close", "F5 play test  F6 keep as solution"};
    // The count has to match the help array, and the start of h - 104 goes with it: the fifth line
    // lands at h - 24, just above the bottom edge.
    for (int line = 0; line < 5; ++line)
        _gizmos->text(help[line], {10, h - 104 + 20.0f * float(line)}, 14, host::Color::white());
    // Comes last, so the shade and the panel are added after the lines and texts they cover.
    if (_prompting) drawPrompt();
}

void EditorView::drawPrompt() {
    const host::Input& in = host::Input::of(_world);
    const ClosePromptLayout l = closePromptLayout(in.screenWidth(), in.screenHeight());
    _gizmos->panel({0, 0, float(in.screenWidth()), float(in.screenHeight())}, kShade);
    _gizmos->panel(l.panel, kPanel, 8.0f);
    const float cx = l.panel.x + l.panel.w * 0.5f;
    _gizmos->text("Save changes to " + _session.levelName() + "?", {cx, l.panel.y + 32}, 18, host::Color::white(),
                  host::TextAlign::Centre);
    // After a failed save the error takes the place of the warning, in red, and the same three
    // buttons remain to choose from.
    const std::string detail = _promptError.empty() ? "Closing without saving loses them." : _promptError;
    _gizmos->text(detail, {cx, l.panel.y + 62}, 13,
                  _promptError.empty() ? host::Color{0.8f, 0.8f, 0.85f} : host::Color{1.0f, 0.5f, 0.4f},
                  host::TextAlign::Centre);
    const struct {
        host::Rect rect;
        const char* label;
        host::Color color;
    } buttons[] = {
        {l.save, "Save (S)", kSaveButton}, {l.discard, "Discard (D)", kButton}, {l.cancel, "Cancel (Esc)", kButton}};
    for (const auto& b : buttons) {
        _gizmos->panel(b.rect, b.color, 6.0f);
        _gizmos->text(b.label, {b.rect.x + b.rect.w * 0.5f, b.rect.y + b.rect.h * 0.5f}, 15, host::Color::white(),
                      host::TextAlign::Centre);
    }
}

}  // namespace editor
