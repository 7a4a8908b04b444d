/*
 * Decides which hints a newly loaded level calls for and shows them one at a time. Loading a level
 * rebuilds the queue from hints not yet remembered, update() ends the current hint and pulls in
 * the next, and the end of a level drops both the current hint and the rest of the queue. An empty
 * `_current` means nothing is showing, and update() and endCurrent() return at once on it.
 */
#include "ui/TutorialHints.h"

#include <optional>

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/HandableCube.h"
#include "host/core/Registration.h"
#include "host/input/JoystickInput.h"
#include "host/scene/World.h"
#include "ui/GameMenuLink.h"
#include "ui/PlayerProgress.h"
#include "view/FieldOfView.h"

HOST_REGISTER_COMPONENT(TutorialHints, "TutorialHints", "TutorialHints");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

namespace {
// A joystick deflection past this counts as the player's first move.
constexpr float kMoved = 0.2f;
}  // namespace

void TutorialHints::onEnable() {
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&TutorialHints::onLevelLoaded>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_COMPLETED,
                                                 EventHandler<host::Object*>::bind<&TutorialHints::onLevelEnded>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_FAILED,
                                                 EventHandler<host::Object*>::bind<&TutorialHints::onLevelEnded>(this));
}

// Each removal names the same event and bound method as its registration in onEnable, so the two
// lists have to change together.
void TutorialHints::onDisable() {
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&TutorialHints::onLevelLoaded>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&TutorialHints::onLevelEnded>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&TutorialHints::onLevelEnded>(this));
}

host::GameObject* TutorialHints::textHint(const std::string& name) const {
    if (name == kCube) return _cubeHint.get();
    if (name == kCone) return _coneHint.get();
    return nullptr;
}

// The old level was switched off when the new one was built, so the searches find the new one's.
void TutorialHints::onLevelLoaded(host::Object*, Event<host::Object*>&) {
    endCurrent();
    _queue.clear();
    const std::optional<GameMenuLink::Levels> levels = GameMenuLink::get().levelsNow();
    // Index 0 is the first level of the list; when the link reports no levels, the joystick hint
    // is not queued.
    if (levels && levels->index == 0 && _joystickHint && !PlayerProgress::hintShown(kJoystick))
        _queue.emplace_back(kJoystick);
    if (_cubeHint && !PlayerProgress::hintShown(kCube) && world().findObjectOfType<HandableCube>())
        _queue.emplace_back(kCube);
    if (_coneHint && !PlayerProgress::hintShown(kCone) && world().findObjectOfType<FieldOfView>())
        _queue.emplace_back(kCone);
    showNext();
}

void TutorialHints::onLevelEnded(host::Object*, Event<host::Object*>&) {
    endCurrent();
    _queue.clear();
}

void TutorialHints::showNext() {
    if (_queue.empty()) return;
    // The name is copied out before the erase, which would otherwise shift or destroy the string
    // being read.
    _current = _queue.front();
    _queue.erase(_queue.begin());
    _shownFor = 0.0f;
    if (_current == kJoystick) {
        _joystickHint->show();
        return;  // remembered once the player has moved
    }
    // A text hint is remembered as soon as it shows, so one cut short by the level's end does not
    // return. One still waiting in the queue is unmarked and can be queued again by a later level.
    PlayerProgress::markHintShown(_current);
    if (host::GameObject* hint = textHint(_current)) hint->setActive(true);
}

void TutorialHints::endCurrent() {
    if (_current.empty()) return;
    if (_current == kJoystick) {
        // A joystick hint whose object is already inactive is not hidden a second time.
        if (JoystickTutorial* j = _joystickHint.get(); j && j->gameObject().activeSelf()) j->hide();
    } else if (host::GameObject* hint = textHint(_current)) {
        hint->setActive(false);
    }
    // Cleared last, because the branches above use the name to find what to hide.
    _current.clear();
}

void TutorialHints::update() {
    if (_current.empty()) return;
    // With the default duration of 6, a text hint holds its turn for 6 seconds even if it faded
    // earlier, and the next one waits.
    _shownFor += world().time().deltaTime;
    if (_current == kJoystick) {
        const host::JoystickInput* joystick = world().findObjectOfType<host::JoystickInput>();
        const bool moved = joystick && joystick->Direction().magnitude() > kMoved;
        // CLOSED counts only after a second of showing, so a state that still reads CLOSED just
        // after show() does not end the hint.
        const bool closed = _joystickHint && _joystickHint->state == JoystickTutorialState::CLOSED && _shownFor > 1.0f;
        if (!moved && !closed) return;
        // If the level ends before this point, the joystick hint stays unmarked and comes back the
        // next time the first level loads.
        PlayerProgress::markHintShown(kJoystick);
    } else if (_shownFor < _hintDuration) {
        return;
    }
    endCurrent();
    showNext();
}
