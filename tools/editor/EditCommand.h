// Undoable edits of a LevelDocument's tree. A JsonEdit changes one place of the tree, named by a
// JSON pointer: it sets a value there (before: what was there), inserts one (no before: an array
// element is inserted at the index, an object member added) or removes one (no after). A command
// is a list of them, applied in order and reverted in the reverse order, so anything a command
// does its undo takes back exactly, members the editor does not know included.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LevelDocument.h"

namespace editor {

struct JsonEdit {
    Json::json_pointer where;
    std::optional<Json> before;  // none: `where` does not exist before the edit
    std::optional<Json> after;   // none: `where` does not exist after it
};

struct EditCommand {
    std::string label;  // "add egg", "move Guard A", ...
    std::vector<JsonEdit> edits;
    bool empty() const { return edits.empty(); }
};

// Applies the command; false (and the tree as it was) when an edit does not fit the tree.
bool applyCommand(Json& tree, const EditCommand& command);
bool revertCommand(Json& tree, const EditCommand& command);

// The commands done on one document, for undo and redo. A new command drops what was undone.
class UndoStack {
public:
    // Applies and records `command`; false (nothing recorded) when it is empty or does not apply.
    bool run(LevelDocument& document, EditCommand command);
    // Applies `command`, merging it into the last one when both carry the same `mergeKey` (a drag
    // becomes one undo step however many frames it took); an empty key never merges.
    bool runMerged(LevelDocument& document, EditCommand command, const std::string& mergeKey);
    // Ends merging: the next runMerged starts a new step.
    void closeMerge() { _mergeKey.clear(); }
    bool undo(LevelDocument& document);
    bool redo(LevelDocument& document);
    bool canUndo() const { return _done > 0; }
    bool canRedo() const { return _done < _commands.size(); }
    // Label of what undo / redo would do ("" when nothing).
    std::string undoLabel() const { return canUndo() ? _commands[_done - 1].label : std::string(); }
    std::string redoLabel() const { return canRedo() ? _commands[_done].label : std::string(); }
    // Saved state: the document is unchanged since markSaved() when no command lies between.
    void markSaved() { _saved = _done; }
    bool modified() const { return _saved != _done; }

private:
    std::vector<EditCommand> _commands;
    std::size_t _done = 0;   // commands applied; those after it were undone
    std::size_t _saved = 0;  // _done when last saved; npos when that state is gone
    std::string _mergeKey;
};

}  // namespace editor
