/*
 * Applies JSON edits to a level tree, takes them back, and keeps the applied commands on a stack.
 * Both directions use one checked function: reverting passes before and after swapped, from the
 * last edit to the first. Commands below the cursor `_done` are applied, and those from it on can
 * be redone until a new command cuts them off.
 */
#include "EditCommand.h"

namespace editor {

namespace {

// Sets, inserts or removes at `where`: `from` must be what is there now (none: nothing).
bool change(Json& tree, const Json::json_pointer& where, const std::optional<Json>& from,
            const std::optional<Json>& to) {
    if (where.empty()) return false;  // the whole tree is never replaced by an edit
    const Json::json_pointer parentPtr = where.parent_pointer();
    // Checked first because operator[] on a mutable tree would create the missing parent.
    if (!tree.contains(parentPtr)) return false;
    Json& parent = tree[parentPtr];
    const std::string& key = where.back();
    if (parent.is_array()) {
        std::size_t index = 0;
        try {
            index = std::stoul(key);
        } catch (const std::exception&) {
            return false;
        }
        if (from && (index >= parent.size() || parent[index] != *from)) return false;
        // An insert may use the index just past the end: with 3 elements, 3 appends and 4 is
        // refused.
        if (!from && index > parent.size()) return false;
        if (from && to)
            parent[index] = *to;
        else if (from)
            parent.erase(index);
        else if (to)
            parent.insert(parent.begin() + std::ptrdiff_t(index), *to);
        return true;
    }
    if (!parent.is_object()) return false;
    const bool present = parent.contains(key);
    if (bool(from) != present || (from && parent[key] != *from)) return false;
    if (to)
        parent[key] = *to;  // a new member goes last, an existing one keeps its place
    else if (present)
        parent.erase(key);
    return true;
}

}  // namespace

bool applyCommand(Json& tree, const EditCommand& command) {
    for (std::size_t i = 0; i < command.edits.size(); ++i) {
        const JsonEdit& e = command.edits[i];
        if (!change(tree, e.where, e.before, e.after)) {
            // Take back what was done, so a command applies whole or not at all.
            while (i-- > 0) change(tree, command.edits[i].where, command.edits[i].after, command.edits[i].before);
            return false;
        }
    }
    return true;
}

bool revertCommand(Json& tree, const EditCommand& command) {
    for (std::size_t i = command.edits.size(); i-- > 0;) {
        const JsonEdit& e = command.edits[i];
        if (!change(tree, e.where, e.after, e.before)) {
            for (std::size_t j = i + 1; j < command.edits.size(); ++j)
                change(tree, command.edits[j].where, command.edits[j].before, command.edits[j].after);
            return false;
        }
    }
    return true;
}

bool UndoStack::run(LevelDocument& document, EditCommand command) {
    closeMerge();
    return runMerged(document, std::move(command), {});
}

bool UndoStack::runMerged(LevelDocument& document, EditCommand command, const std::string& mergeKey) {
    if (command.empty() || !applyCommand(document.tree(), command)) return false;
    // Merging also needs the last command to be applied with nothing left to redo, and the
    // document not to be saved at this point; otherwise the saved mark would name a state that has
    // since changed.
    const bool merge =
        !mergeKey.empty() && mergeKey == _mergeKey && _done > 0 && _done == _commands.size() && _saved != _done;
    if (merge) {
        EditCommand& last = _commands.back();
        for (JsonEdit& e : command.edits) last.edits.push_back(std::move(e));
    } else {
        _commands.resize(_done);
        // The saved state was among the dropped commands. Saved at 3 and undone to 1, two new
        // commands would bring `_done` back to 3 and look unmodified without this.
        if (_saved > _done && _saved != std::size_t(-1)) _saved = std::size_t(-1);
        _commands.push_back(std::move(command));
        ++_done;
    }
    _mergeKey = mergeKey;
    return true;
}

bool UndoStack::undo(LevelDocument& document) {
    closeMerge();
    if (!canUndo() || !revertCommand(document.tree(), _commands[_done - 1])) return false;
    --_done;
    return true;
}

bool UndoStack::redo(LevelDocument& document) {
    closeMerge();
    if (!canRedo() || !applyCommand(document.tree(), _commands[_done])) return false;
    ++_done;
    return true;
}

}  // namespace editor
