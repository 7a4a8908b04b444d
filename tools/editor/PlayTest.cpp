#include "PlayTest.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "host/graphics/RenderSystem.h"
#include "host/input/InputSystem.h"

namespace editor {

namespace {
// The editor's own keys: play and stop, keep as solution.
const std::set<std::string> kEditorKeys = {"f5", "f6"};
}  // namespace

PlayTest::PlayTest(const std::string& levelText, const std::string& levelName, const std::string& assetDir)
    : _levelText(levelText), _relay(kEditorKeys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hatchway-play-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        _error = "cannot make a temporary directory for the play test";
        return;
    }
    _dir = pattern;
    const std::string file = _dir + "/" + levelName + ".json";
    {
        std::ofstream out(file, std::ios::binary);
        out << levelText;
        if (!out) {
            _error = "cannot write " + file;
            return;
        }
    }
    _game = std::make_unique<levels::GameSession>(
        levels::GameSession::Options{.savedLevel = 1, .autoplay = false, .assetDir = assetDir, .levelFile = file});
    if (!_game->ok()) {
        _error = _game->error();
        return;
    }
    _game->step();  // the level is built in the game's first frame; the recording starts after it
    if (_game->loadedFrame() < 0) _error = "the level was not loaded";
    _relay.startFrom(host::Input::of(_game->world()).screen());
}

PlayTest::~PlayTest() {
    if (_game && _renderer) host::RenderSystem::of(_game->world()).setRenderer(nullptr);
    _game.reset();
    if (!_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
}

void PlayTest::drawInto(host::Renderer* renderer) {
    if (!_game) return;
    host::RenderSystem& render = host::RenderSystem::of(_game->world());
    render.setRenderer(renderer);
    render.setDrawing(renderer != nullptr);
    _renderer = renderer;
}

void PlayTest::step(const host::Input& input) {
    if (!ok()) return;
    // What is posted now applies when the game's next frame begins: the recording's frame for it.
    const int next = frames() + 1;
    if (_recording) _relay.relay(input, _game->input().feed(), next);
    _game->step();
    if (_resultFrames < 0 && _game->resultFrame() >= 0) {
        _resultFrames = _game->resultFrame() - _game->loadedFrame();
        stop();  // the level's first result decides; what comes after it is no part of the run
    }
}

void PlayTest::stop() {
    if (!_recording || !ok()) return;
    _relay.releaseAll(_game->input().feed(), frames() + 1);
    _recording = false;
}

std::optional<bool> PlayTest::completed() const {
    if (_resultFrames < 0) return std::nullopt;
    return _game->failed() == 0;
}

int PlayTest::frames() const { return _game ? _game->frame() - _game->loadedFrame() : 0; }

int PlayTest::framesSinceResult() const { return _resultFrames < 0 ? 0 : frames() - _resultFrames; }

std::string PlayTest::script() const { return _relay.script("Recorded in the level editor's play test."); }

}  // namespace editor
