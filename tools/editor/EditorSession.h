// What the editor does, without a window: the document of one level file, its undo stack, the
// selection and the tool in hand, and the edits a pointer on the ground plane makes (place,
// pick, drag, turn, delete; a guard's way points), save, and the look swap. The view
// (EditorView.h) turns input into these calls; tests call them directly.
#pragma once

#include <optional>
#include <string>

#include "EditCommand.h"
#include "LevelDocument.h"
#include "LevelEdits.h"

namespace editor {

// What a press of the pointer on the ground does.
enum class Tool { Select, Wall, Egg, Cube, Guard, Gate, Lane, Sentry };
const char* toolName(Tool tool);
std::optional<PartKind> toolPart(Tool tool);

// A part, or one of a guard's way points, under the pointer.
struct Pick {
    int part = -1;
    int wayPoint = -1;  // >= 0: that way point of the guard `part`
    explicit operator bool() const { return part >= 0; }
};

class EditorSession {
public:
    // Opens `path`; a file that does not exist yet starts as a blank level named after it
    // ("level13.json": "Level 13"), written on the first save.
    bool open(const std::string& path, std::string& error);
    void openDocument(LevelDocument document, std::string path);

    LevelDocument& document() { return _doc; }
    const LevelDocument& document() const { return _doc; }
    const std::string& path() const { return _path; }
    // The level's name: its file name without ".json" ("level05").
    std::string levelName() const;
    UndoStack& history() { return _undo; }
    bool modified() const { return _undo.modified() || _new; }
    // Edits since the last save or load that closing would lose (a new level nobody edited has none).
    bool unsavedEdits() const { return _undo.modified(); }
    // Bumped by every change of the document (edits, undo, redo), for views that rebuild from it.
    int version() const { return _version; }

    Tool tool() const { return _tool; }
    void setTool(Tool tool) { _tool = tool; }
    int selected() const { return _selected; }
    void select(int index) {
        _selected = index >= 0 && index < _doc.partCount() ? index : -1;
        _selectedWayPoint = -1;
    }
    // The selected way point of the selected guard; -1 when none is.
    int selectedWayPoint() const { return _selectedWayPoint; }
    void selectWayPoint(int point);

    // The part or way point nearest `ground` within reach (way points of the selected guard
    // first, then parts by their footprint).
    Pick pick(host::Vec3 ground) const;

    // A press on the ground: with a placing tool a new part there (selected afterwards), with
    // the select tool it picks what is there and starts dragging it.
    void press(host::Vec3 ground);
    // The pointer moved to `ground` while pressed: the picked part or way point follows, as one
    // undo step per drag.
    void drag(host::Vec3 ground);
    void release();

    // Commands on the selection; false when there is none or nothing changed.
    bool place(PartKind kind, host::Vec3 ground);
    bool turnSelected(float degrees);
    bool resizeSelected(host::Vec3 factor);
    bool deleteSelected();
    bool moveWayPoint(int part, int point, host::Vec3 ground);
    // A new way point of the selected guard after its selected way point (after the last when
    // none is selected): at `ground`, or midway to the next one (beyond the last, half the last
    // stretch further on). The new point is selected.
    bool insertWayPoint(std::optional<host::Vec3> ground = std::nullopt);
    // Removes the selected way point; refused (false, with the reason as the status) when the
    // patrol has only kMinWayPoints left.
    bool removeWayPoint();
    // Swaps the level's look (arena, terrain, walls, lanes) to `look` through the swap data
    // asset "data/swaps/<from>_to_<look>.json" (a TemplateSwapDataSO).
    bool swapLook(const std::string& look, std::string& error);

    bool undo();
    bool redo();
    bool save(std::string& error);

    // One line about the last thing done ("saved level05.json", "undo: move Egg A").
    const std::string& status() const { return _status; }
    void setStatus(std::string s) { _status = std::move(s); }

private:
    bool run(EditCommand command);
    void changed() { ++_version; }
    // After undo or redo: a selection the document no longer has is dropped.
    void keepSelectionValid();

    LevelDocument _doc;
    UndoStack _undo;
    std::string _path;
    bool _new = false;  // the file does not exist yet
    int _version = 0;
    Tool _tool = Tool::Select;
    int _selected = -1;
    int _selectedWayPoint = -1;
    Pick _dragging;
    host::Vec3 _dragOffset;  // part position minus the pointer's at the press
    int _stepCount = 0;      // drags, places and deletes begun: their undo steps' merge keys
    std::string _status;
};

}  // namespace editor
