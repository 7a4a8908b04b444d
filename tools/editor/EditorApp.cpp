#include "EditorApp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "EditorView.h"
#include "LevelList.h"
#include "LevelListWriter.h"
#include "SolutionPlay.h"
#include "host/app/Engine.h"
#include "host/core/Log.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/Input.h"

namespace editor {

namespace {
// Frames the game goes on after the level's result before the editor comes back (a second).
constexpr int kAfterResult = 60;
}  // namespace

std::string solutionFile(const std::string& assetDir, const std::string& name) {
    return levels::assetRoot(assetDir) + "/solutions/" + name + ".txt";
}

EditorApp::EditorApp(host::ProgramOptions options) : _options(std::move(options)) {}
EditorApp::~EditorApp() = default;

int EditorApp::run() {
    host::ProgramOptions engineOptions = _options;
    engineOptions.scene = "Editor";
    engineOptions.levelFile.clear();
    engineOptions.autoplay = false;
    host::Engine engine(engineOptions);
    if (!engine.start()) return engine.finish();
    {
        host::EngineContext::Scope scope(engine.context());
        std::string error;
        if (!_session.open(_options.editFile, error)) {
            host::Log::error("[EditorApp] " + error);
            std::fprintf(stderr, "hatchway: %s\n", error.c_str());
            engine.finish();
            return 2;
        }
        _view = engine.world().addSystem(std::make_unique<EditorView>(engine.world(), _session));
    }
    while (engine.step()) {
        if (_view->takePlayRequest()) {
            if (_play)
                stopPlayTest(engine);
            else
                startPlayTest(engine);
        }
        if (_view->takeKeepRequest()) _view->setNote(keepAsSolution());
        if (_play) {
            _play->step(host::Input::of(engine.world()));
            if (std::optional<bool> done = _play->completed(); done && _play->framesSinceResult() >= kAfterResult)
                stopPlayTest(engine);
        }
        // Paced like the game's own loop: a window without vertical sync would otherwise redraw
        // the editor as fast as a core allows. Headless runs are not held back.
        engine.pace();
    }
    if (_play) stopPlayTest(engine);
    return engine.finish();
}

void EditorApp::startPlayTest(host::Engine& engine) {
    std::string text = _session.document().text();
    auto play = std::make_unique<PlayTest>(text, _session.levelName(), _options.assetDir);
    if (!play->ok()) {
        _view->setNote("play test: " + play->error());
        return;
    }
    _play = std::move(play);
    if (engine.windowed()) _play->drawInto(host::RenderSystem::of(engine.world()).renderer());
    engine.world().render().setDrawing(!engine.windowed() ? engine.world().render().drawing() : false);
    _view->setPlaying(true);
    _view->setNote("play test: F5 returns to the editor");
}

void EditorApp::stopPlayTest(host::Engine& engine) {
    _play->stop();
    const std::optional<bool> done = _play->completed();
    if (done && *done) {
        _recording = _play->script();
        _recordedLevel = _play->levelText();
        _view->setNote("play test: completed in " + std::to_string(_play->frames() - _play->framesSinceResult()) +
                       " frames; F6 keeps it as the solution");
    } else {
        _view->setNote(done ? "play test: failed" : "play test: stopped");
    }
    _play.reset();
    if (engine.windowed()) engine.world().render().setDrawing(true);
    _view->setPlaying(false);
}

std::string EditorApp::keepAsSolution() {
    if (_recording.empty()) return "keep as solution: no completed play test yet";
    if (_recordedLevel != _session.document().text())
        return "keep as solution: the level changed since the play test; play it again";
    std::string error;
    // The solution belongs to the level as it was played: that is the level file too.
    if ((_session.modified() || !std::filesystem::exists(_session.path())) && !_session.save(error))
        return "keep as solution: " + error;
    const std::string path = solutionFile(_options.assetDir, _session.levelName());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    {
        std::ofstream out(path + ".saving", std::ios::binary | std::ios::trunc);
        out << _recording;
        if (!out) return "keep as solution: cannot write " + path;
    }
    std::filesystem::rename(path + ".saving", path, ec);
    if (ec) return "keep as solution: cannot write " + path + ": " + ec.message();
    std::string result = "kept as solutions/" + _session.levelName() + ".txt";
    const std::string templatePath = "templates/levels/" + _session.levelName() + ".json";
    const std::filesystem::path listed = levels::assetRoot(_options.assetDir) + "/" + templatePath;
    const bool inAssets = std::filesystem::equivalent(listed, _session.path(), ec);
    levels::LevelList list = levels::readLevelList(_options.assetDir);
    // A level of the asset directory joins the level list once it has a solution (every level of
    // the list ships with one, which `hatchway-levels verify` proves); a level kept elsewhere is
    // not the game's.
    if (inAssets && !list.error.empty()) {
        result += "; not added to the level list: " + list.error;
    } else if (inAssets && !list.find(templatePath)) {
        std::string error;
        if (levels::appendToLevelList(_options.assetDir, templatePath, error) == levels::ListAppend::Appended) {
            result += "; added to the level list as " + levels::levelAssetFor(templatePath);
            list = levels::readLevelList(_options.assetDir);
        } else if (!error.empty()) {
            result += "; not added to the level list: " + error;
        }
    }
    // A level of the level list is checked the way `hatchway-levels verify` checks it.
    const levels::LevelEntry* entry = list.find(templatePath);
    if (entry && inAssets) {
        const levels::PlayResult r = levels::playSolution(*entry, {.assetDir = _options.assetDir});
        result += "; " + levels::resultLine(*entry, r);
    }
    host::Log::info("[EditorApp] " + result);
    std::puts(result.c_str());
    std::fflush(stdout);
    return result;
}

}  // namespace editor
