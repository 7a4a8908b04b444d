/*
 * With the autoplay option set, turns level broadcasts into scripted play. A loaded level leads to
 * its solution file, which is parsed and handed to the input system; a result ends the script,
 * prints a line and starts a coroutine that taps a HUD button. The tap brings on the next load,
 * which closes the loop. These steps share _waiting: the first result sets it, a load or a disable
 * clears it.
 */
#include "app/AutoPlayer.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/LevelManager.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/app/ProgramOptions.h"
#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/input/InputSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIButton.h"

HOST_REGISTER_COMPONENT(AutoPlayer, "AutoPlayer", "AutoPlayer");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

bool AutoPlayer::enabledByLaunch() const { return host::launchOptions().autoplay; }

void AutoPlayer::onEnable() {
    if (!enabledByLaunch()) return;
    VantorExtensions::addListener(*this, Events::LEVEL_LOADED,
                                  EventHandler<host::Object*>::bind<&AutoPlayer::onLevelLoaded>(this));
    VantorExtensions::addListener(*this, Events::LEVEL_COMPLETED,
                                  EventHandler<host::Object*>::bind<&AutoPlayer::onLevelCompleted>(this));
    VantorExtensions::addListener(*this, Events::LEVEL_FAILED,
                                  EventHandler<host::Object*>::bind<&AutoPlayer::onLevelFailed>(this));
}

void AutoPlayer::onDisable() {
    // The same test as in onEnable, so the removals pair with the listeners added there.
    if (!enabledByLaunch()) return;
    VantorExtensions::removeListener(*this, Events::LEVEL_LOADED,
                                     EventHandler<host::Object*>::bind<&AutoPlayer::onLevelLoaded>(this));
    VantorExtensions::removeListener(*this, Events::LEVEL_COMPLETED,
                                     EventHandler<host::Object*>::bind<&AutoPlayer::onLevelCompleted>(this));
    VantorExtensions::removeListener(*this, Events::LEVEL_FAILED,
                                     EventHandler<host::Object*>::bind<&AutoPlayer::onLevelFailed>(this));
    // A result reported before the disable must not mute the first one after a new enable.
    _waiting = false;
}

// Cuts the folders, then the last extension: "templates/levels/level07.json" becomes
// "level07.json", then "level07", and gives "solutions/level07.txt". A path ending in a slash
// leaves no name and gives an empty string.
std::string AutoPlayer::solutionPathFor(std::string_view templatePath) {
    const std::size_t slash = templatePath.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    if (dot != std::string_view::npos) file = file.substr(0, dot);
    if (file.empty()) return {};
    return fmt::format("solutions/{}.txt", file);
}

void AutoPlayer::onLevelLoaded(host::Object*, Event<host::Object*>&) {
    // A new level: whatever was scheduled for the last one is moot.
    stopAllCoroutines();
    _waiting = false;
    // The event's payload is not used: GameManager has the level manager choose the level before
    // it broadcasts the load, so currentLevel() is already the new one.
    LevelManager* levels = LevelManager::instance();
    LevelSO* level = levels ? levels->currentLevel() : nullptr;
    const host::ObjectTemplate* prefab = level ? level->levelPrefab.get() : nullptr;
    if (!prefab) return;
    const std::string path = solutionPathFor(prefab->assetPath());
    // An empty path counts as a missing file and ends in the same warning.
    const std::optional<std::string> text = path.empty() ? std::nullopt : host::AssetDatabase::readFile(path);
    if (!text) {
        host::Log::warning("[AutoPlayer::onLevelLoaded] No solution for '" + prefab->assetPath() + "'.");
        return;
    }
    // The path goes along so that a parse error names the file.
    host::ScriptParseResult parsed = host::ScriptedInput::parse(*text, path);
    if (!parsed) {
        host::Log::error(parsed.error);
        return;
    }
    // Frame 1 of the solution is the next frame, the first one the new level's actors run.
    host::InputSystem::install(world()).setScript(std::move(*parsed.script), world().time().frameCount);
}

void AutoPlayer::onLevelCompleted(host::Object*, Event<host::Object*>&) { report("completed", "onNextAction"); }

void AutoPlayer::onLevelFailed(host::Object*, Event<host::Object*>&) { report("failed", "onRetryAction"); }

void AutoPlayer::report(const char* result, const char* method) {
    // A gate may complete again and a vision cone repeats its alarm every search: the first
    // result of a level decides.
    if (_waiting) return;
    _waiting = true;
    // Stops the script at the result, not at the press, so its remaining input does not play on
    // during the delay.
    stopPlaying();
    LevelManager* levels = LevelManager::instance();
    const std::string line = fmt::format("Level {}: {}", levels ? levels->level() : 0, result);
    std::printf("%s\n", line.c_str());
    // Flushed so that a program reading the output through a pipe gets the line at once.
    std::fflush(stdout);
    host::Log::info(line);
    startCoroutine(pressAfterDelay(method));
}

void AutoPlayer::stopPlaying() {
    host::InputSystem& input = host::InputSystem::install(world());
    input.clearScript();
    // The solution may end holding the stick or a finger; the next level starts from rest.
    input.feed().releaseAll();
}

host::UIButton* AutoPlayer::findButton(std::string_view method) const {
    for (host::UIButton* button : world().findObjectsOfType<host::UIButton>()) {
        // Both result buttons may exist in the scene; only one that is shown can take a tap.
        if (!button->isActiveAndEnabled()) continue;
        for (const host::MethodBinding& binding : button->clickBindings())
            if (binding.method == method) return button;
    }
    return nullptr;
}

// The name is taken by value: the coroutine keeps its own copy across the waits, where a reference
// could outlive the caller's string.
host::Routine AutoPlayer::pressAfterDelay(std::string method) {
    // A level loaded during this wait stops the coroutine, so no late press lands in the new
    // level.
    co_await host::WaitForSeconds(_pressDelay);
    host::UIButton* button = findButton(method);
    // The HUD shows the button of the last result; a frozen cone no longer fails a completed
    // level, so the other button is only a fallback for a result that changed meanwhile.
    if (!button) button = findButton(method == "onNextAction" ? "onRetryAction" : "onNextAction");
    if (!button) {
        host::Log::warning("[AutoPlayer::pressAfterDelay] No result button is shown.");
        co_return;
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (300,
    // 120) give (200, 80).
    const auto corners = host::RectTransform::of(button->gameObject()).worldCorners();
    const host::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    host::InputFeed& feed = host::InputSystem::install(world()).feed();
    feed.touchDown(_touchId, centre);
    // Press and release fall in separate frames, so input read once per frame sees both. The
    // centre is kept as a value, so the button itself is not needed after the wait.
    co_await host::nextFrame();
    feed.touchUp(_touchId, centre);
}
