#include "ui/UIGameMenuCanvas.h"

#include <string>

#include "app/GameManager.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "localization/GameTexts.h"
#include "localization/Localization.h"

HOST_REGISTER_COMPONENT(UIGameMenuCanvas, "UIGameMenuCanvas", "UIGameMenuCanvas");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

void UIGameMenuCanvas::onEnable() {
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_LOADED,
                                                 EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelLoaded>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelCompleted>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_FAILED,
                                                 EventHandler<host::Object*>::bind<&UIGameMenuCanvas::onLevelFailed>(this));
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

void UIGameMenuCanvas::refresh() {
    _levelManager = LevelManager::instance();
    // Without a level manager the label keeps its text; the result parts still hide.
    if (LevelManager* lm = _levelManager.get())
        if (host::UIText* label = _levelText.get())
            label->setText(Vantor::Localization::localizedFormat(GameTexts::kLevel, {std::to_string(lm->level())}));
    hideImages();
}

void UIGameMenuCanvas::setShown(host::Component* part, bool shown) {
    if (part) part->gameObject().setActive(shown);
}

void UIGameMenuCanvas::hideImages() {
    setShown(_levelFailure.get(), false);
    setShown(_levelSuccess.get(), false);
    setShown(_retryBtn.get(), false);
    setShown(_nextBtn.get(), false);
}

void UIGameMenuCanvas::showFailure() {
    setShown(_levelFailure.get(), true);
    setShown(_levelSuccess.get(), false);
    setShown(_retryBtn.get(), true);
    setShown(_nextBtn.get(), false);
}

void UIGameMenuCanvas::showSuccess() {
    setShown(_levelFailure.get(), false);
    setShown(_levelSuccess.get(), true);
    setShown(_retryBtn.get(), false);
    setShown(_nextBtn.get(), true);
}

void UIGameMenuCanvas::onNextAction() {
    if (GameManager* gm = GameManager::instance()) gm->nextLevel();
}

void UIGameMenuCanvas::onRetryAction() {
    if (GameManager* gm = GameManager::instance()) gm->retryLevel();
}
