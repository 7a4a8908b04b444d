/*
 * Drives the in-game menu from three level events: loaded resets it, completed shows the success
 * parts and failed shows the failure parts. refresh() also stores the level's start time, key and
 * par, which showSuccess() later turns into stars, so a load has to come before a completion for
 * the stars to be right. The buttons' actions go out through GameMenuLink, whose hooks may be
 * unset and are tested before each call.
 */
#include "ui/UIGameMenuCanvas.h"

#include <optional>
#include <string>

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/scene/World.h"
#include "localization/GameTexts.h"
#include "localization/Localization.h"
#include "persistence/BaseDatabase.h"
#include "ui/LevelStars.h"
#include "ui/LevelsCleared.h"
#include "ui/PlayerProgress.h"
#include "ui/ResultPanel.h"

HOST_REGISTER_COMPONENT(UIGameMenuCanvas, "UIGameMenuCanvas", "UIGameMenuCanvas");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

void UIGameMenuCanvas::onEnable() {
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelLoaded>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelCompleted>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelFailed>(this));
}

void UIGameMenuCanvas::onDisable() {
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelLoaded>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelCompleted>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelFailed>(this));
}

void UIGameMenuCanvas::onLevelLoaded(host::Object*, Event<host::Object*>&) { refresh(); }
void UIGameMenuCanvas::onLevelCompleted(host::Object*, Event<host::Object*>&) { showSuccess(); }
void UIGameMenuCanvas::onLevelFailed(host::Object*, Event<host::Object*>&) { showFailure(); }

// Key and par keep their previous values when the link reports no levels, while the start time and
// the save notice are updated regardless.
void UIGameMenuCanvas::refresh() {
    const GameMenuLink& link = GameMenuLink::get();
    // Without a level manager the label keeps its text; the result parts still hide.
    if (const std::optional<GameMenuLink::Levels> levels = link.levelsNow()) {
        if (host::UIText* label = _levelText.get())
            label->setText(Vantor::Localization::localizedFormat(GameTexts::kLevel, {std::to_string(levels->played)}));
        // The label shows `played`, but key and par are looked up by the position in the list,
        // which starts at 0.
        const auto index = std::size_t(levels->index);
        _levelKey = link.levelKeyAt ? link.levelKeyAt(index) : std::string();
        _par = link.levelParAt ? link.levelParAt(index) : 0;
    }
    // Game time, the same clock that showSuccess() reads, so the difference is the time spent in
    // the level.
    _levelStart = world().time().time;
    hideImages();
    // A level change follows every save, so its "LEVEL_LOADED" is when a failed save shows.
    Vantor::BaseDatabase* database = Vantor::BaseDatabase::instance();
    setShown(_saveNotice.get(), database && database->savingFails());
}

// Switches the part's whole scene object, not just the component; a part that is not assigned is
// skipped.
void UIGameMenuCanvas::setShown(host::Component* part, bool shown) {
    if (part) part->gameObject().setActive(shown);
}

void UIGameMenuCanvas::hideImages() {
    setShown(_levelFailure.get(), false);
    setShown(_levelSuccess.get(), false);
    setShown(_retryBtn.get(), false);
    setShown(_nextBtn.get(), false);
    if (ResultPanel* panel = _resultPanel.get()) panel->hide();
}

// Sets all four parts, so the outcome is right whatever was showing before.
void UIGameMenuCanvas::showFailure() {
    setShown(_levelFailure.get(), true);
    setShown(_levelSuccess.get(), false);
    setShown(_retryBtn.get(), true);
    setShown(_nextBtn.get(), false);
    if (ResultPanel* panel = _resultPanel.get()) panel->show(0);
}

// The stars measure the level's game time in frames of 60 per second against its par; the
// best of each level is kept.
void UIGameMenuCanvas::showSuccess() {
    setShown(_levelFailure.get(), false);
    setShown(_levelSuccess.get(), true);
    setShown(_retryBtn.get(), false);
    setShown(_nextBtn.get(), true);
    // The subtraction is done in double before narrowing, which keeps short level times exact even
    // late in a long session. At 60 frames per second, 12.5 seconds become 750 frames.
    const float frames = float(world().time().time - _levelStart) * LevelStars::kFramesPerSecond;
    _lastStars = LevelStars::starsFor(frames, _par);
    // Only the stored stars keep the best; `_lastStars` takes this run's result even when it is
    // lower.
    PlayerProgress::keepStars(_levelKey, _lastStars);
    if (ResultPanel* panel = _resultPanel.get()) panel->show(_lastStars);
}

// Tests the hierarchy, so a button under an inactive parent does not count as shown.
bool UIGameMenuCanvas::resultShown() const {
    for (const host::Ref<host::UIButton>& b : {_nextBtn, _retryBtn})
        if (b && b->gameObject().activeInHierarchy()) return true;
    return false;
}

bool UIGameMenuCanvas::pressResultButton() {
    for (const host::Ref<host::UIButton>& b : {_nextBtn, _retryBtn}) {
        if (b && b->gameObject().activeInHierarchy()) {
            // The click may run an action that hides or switches the buttons, so the loop ends
            // right here and one call presses one button at most.
            b->click();
            return true;
        }
    }
    return false;
}

// After the last level of the list a short screen says so before the list starts over.
void UIGameMenuCanvas::onNextAction() {
    const GameMenuLink& link = GameMenuLink::get();
    const std::optional<GameMenuLink::Levels> levels = link.levelsNow();
    LevelsCleared* cleared = _levelsCleared.get();
    // With 10 levels, index 9 is the last, as 9 + 1 equals 10. Without a cleared screen assigned,
    // the last level goes straight on to nextLevel.
    if (cleared && levels && levels->count > 0 && std::size_t(levels->index) + 1 == levels->count) {
        // Hiding the result first also takes the next button away, so pressResultButton() finds
        // nothing to click behind the cleared screen.
        hideImages();
        cleared->show();
        return;
    }
    if (link.nextLevel) link.nextLevel();
}

void UIGameMenuCanvas::onRetryAction() {
    // Does nothing when no retry hook is set.
    if (const auto retry = GameMenuLink::get().retryLevel) retry();
}
