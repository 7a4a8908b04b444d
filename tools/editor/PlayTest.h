// Playing the edited level from the editor: the document as it is now, written to a temporary
// level file, played in a fresh game (a level tools GameSession: its own engine context, fixed
// 1/60 s steps, as `hatchway --headless --level FILE` plays it), with the editor's input passed
// on frame by frame and recorded as an input script whose frame 1 is the level's first frame.
// Played back with the level tools (`hatchway-levels verify`), the recording gives the game the
// same input in the same frames, so the run replays exactly. In a window the game draws into
// the editor's renderer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "GameSession.h"
#include "InputRelay.h"
#include "host/render/Renderer.h"

namespace editor {

class PlayTest {
public:
    // `levelText` is the level template to play, `levelName` its name ("level05": the temporary
    // file is named after it), `assetDir` the assets it places its parts from (empty: built in).
    PlayTest(const std::string& levelText, const std::string& levelName, const std::string& assetDir);
    ~PlayTest();
    PlayTest(const PlayTest&) = delete;
    PlayTest& operator=(const PlayTest&) = delete;

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    // The game draws into `renderer` from now on (the editor's window); none: it draws nothing.
    void drawInto(host::Renderer* renderer);
    // One game frame with `input` (the editor's input of its last frame) passed on and recorded.
    void step(const host::Input& input);
    // Stops recording: what is held is let go in the recording's next frame.
    void stop();

    // The level's first result: none while it runs.
    std::optional<bool> completed() const;
    // Level frames played (the recording's frame numbers).
    int frames() const;
    // Frames since the result (0 before it).
    int framesSinceResult() const;
    std::string script() const;
    const std::string& levelText() const { return _levelText; }
    levels::GameSession& game() { return *_game; }

private:
    std::string _levelText;
    std::string _dir;  // the temporary level file's directory, removed with the play test
    std::unique_ptr<levels::GameSession> _game;
    InputRelay _relay;
    host::Renderer* _renderer = nullptr;
    bool _recording = true;
    int _resultFrames = -1;  // level frames when the result came
    std::string _error;
};

}  // namespace editor
