// The editor in its window: a world system of the editor's world that turns the input of each
// frame into EditorSession calls (pointer rays onto the ground plane through the editor camera),
// moves the top-down and the free camera, keeps a preview of the level's static parts (arena,
// terrain generated from its heightmap, walls, lanes) built from the document, and draws the
// rest as gizmos: eggs, cubes, guards with their way points, the gate, the player, and the
// TargetPoint spheres and TriggerArea volumes of the parts' templates. The play test is the
// application's (EditorApp.h): the view only asks for it.
//
// Closing (the window's close button, a script's `close`, Ctrl+Q) with unsaved edits opens a
// prompt over the editor, "Save changes to <level>?", answered by its buttons or keys: Save (S or
// Return) saves and closes, staying open with the error when the save fails; Discard (D) closes;
// Cancel (C or Escape) goes back to editing. Without unsaved edits the editor closes at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "host/graphics/Camera.h"
#include "host/graphics/GizmoDrawer.h"
#include "host/input/Input.h"
#include "host/scene/WorldSystem.h"

namespace editor {

enum class CameraMode { TopDown, Free };

// A shape a part's template asks an editor to draw, relative to the placement.
struct TemplateGizmo {
    enum class Kind { TargetSphere, TriggerVolume } kind;
    host::Vec3 offset;
    host::Vec3 size;  // sphere: radius in x
    host::Color color;
};
// The TargetPoint and TriggerArea objects of a template file (JSON of docs/content.md), with
// their offsets from its root; templates it places are followed.
std::vector<TemplateGizmo> templateGizmos(const std::string& templatePath, int depth = 0);

// Where the close prompt lies on a screen of `width` x `height` pixels, in overlay pixels (origin
// top-left, y down): its panel and its three buttons.
struct ClosePromptLayout {
    host::Rect panel, save, discard, cancel;
};
ClosePromptLayout closePromptLayout(int width, int height);
enum class PromptAnswer { None, Save, Discard, Cancel };

class EditorView final : public host::WorldSystem {
public:
    EditorView(host::World& world, EditorSession& session);
    ~EditorView() override;

    CameraMode cameraMode() const { return _mode; }
    void setCameraMode(CameraMode mode) { _mode = mode; }
    host::Camera* camera() const { return _camera; }

    // While a play test runs the view neither edits nor draws; the application switches it.
    void setPlaying(bool on);
    // Taken (and cleared) by the application after each frame.
    bool takePlayRequest() { return std::exchange(_playRequested, false); }
    bool takeKeepRequest() { return std::exchange(_keepRequested, false); }
    // A line below the status (the play test's result).
    void setNote(std::string note) { _note = std::move(note); }
    // The close prompt is open.
    bool prompting() const { return _prompting; }

    void onAfterUpdate(host::World& world) override;
    void onAfterLateUpdate(host::World& world) override;
    void onShutdown(host::World& world) override;

private:
    // A close request: closes at once without unsaved edits, otherwise opens the prompt.
    void requestClose();
    // The prompt's answer in this frame's input, and what it does.
    PromptAnswer promptAnswer(const host::Input& in) const;
    void answerPrompt(PromptAnswer answer);
    void drawPrompt();
    void handleKeys(const host::Input& in);
    void handlePointer(const host::Input& in);
    void moveCamera(const host::Input& in);
    void placeCamera();
    void rebuildPreview();
    void drawGizmos();
    void drawPart(int index);

    host::World& _world;
    EditorSession& _session;
    host::Camera* _camera = nullptr;
    std::unique_ptr<host::GizmoDrawer> _gizmos;
    std::vector<host::GameObject*> _preview;
    int _previewVersion = -1;
    std::map<std::string, std::vector<TemplateGizmo>> _templateGizmos;  // by template path
    CameraMode _mode = CameraMode::TopDown;
    host::Vec3 _pan;          // top-down: the point below the camera
    float _yaw = 0.0f;        // free camera, degrees about the field's centre
    float _pitch = 50.0f;     // degrees below the horizon
    float _distance = 24.0f;  // from the field's centre; the top-down camera's height scales with it
    bool _playing = false;
    bool _pressed = false;
    bool _playRequested = false;
    bool _keepRequested = false;
    bool _prompting = false;
    std::string _promptError;  // why the prompt's save failed
    std::string _note;
};

}  // namespace editor
