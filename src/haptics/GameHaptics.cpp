/*
 * Turns level events and direct calls into haptic requests, all made through the static
 * HapticManager::Feedback. While enabled, the component listens for three level events: a load
 * clears _levelOver, and the first failure or completion after it sets the flag and is felt. The
 * two static taps need no instance, so they play whatever _levelOver says.
 */
#include "haptics/GameHaptics.h"

#include <utility>

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "haptics/HapticManager.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(GameHaptics, "GameHaptics", "GameHaptics");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::HapticFeedbackType;
using Vantor::HapticManager;
using Vantor::VantorExtensions;

void GameHaptics::eggHatched() { HapticManager::Feedback(HapticFeedbackType::FeedbackLight); }

void GameHaptics::chickDelivered() { HapticManager::Feedback(HapticFeedbackType::FeedbackMedium); }

void GameHaptics::applySwitch(const Vantor::BaseDataSO& data) {
    if (HapticManager* m = HapticManager::instance()) m->setIsActive(!data.disableHaptic);
}

void GameHaptics::start() {
    // Without a data object the manager keeps the isActive value it already has.
    if (DataSO* data = _dataSO.get()) applySwitch(*data);
}

void GameHaptics::onEnable() {
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_LOADED,
                                                 EventHandler<host::Object*>::bind<&GameHaptics::onLevelLoaded>(this));
    VantorExtensions::addListener<host::Object*>(*this, Events::LEVEL_FAILED,
                                                 EventHandler<host::Object*>::bind<&GameHaptics::onLevelFailed>(this));
    VantorExtensions::addListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&GameHaptics::onLevelCompleted>(this));
}

void GameHaptics::onDisable() {
    // No handle is kept from onEnable, so each removal names its listener again by event, method
    // and object; the two lists have to change together.
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_LOADED, EventHandler<host::Object*>::bind<&GameHaptics::onLevelLoaded>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_FAILED, EventHandler<host::Object*>::bind<&GameHaptics::onLevelFailed>(this));
    VantorExtensions::removeListener<host::Object*>(
        *this, Events::LEVEL_COMPLETED, EventHandler<host::Object*>::bind<&GameHaptics::onLevelCompleted>(this));
}

void GameHaptics::onLevelLoaded(host::Object*, Event<host::Object*>&) { _levelOver = false; }

void GameHaptics::onLevelFailed(host::Object*, Event<host::Object*>&) {
    // std::exchange sets the flag and hands back its old value, so only the first result gets past
    // this line. Both result handlers share the flag: a failure followed by a completion gives the
    // heavy tap alone.
    if (std::exchange(_levelOver, true)) return;
    HapticManager::Feedback(HapticFeedbackType::FeedbackHeavy);
}

void GameHaptics::onLevelCompleted(host::Object*, Event<host::Object*>&) {
    if (std::exchange(_levelOver, true)) return;
    HapticManager::Feedback(HapticFeedbackType::FeedbackSuccess);
}
