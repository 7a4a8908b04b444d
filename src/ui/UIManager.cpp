#include "ui/UIManager.h"

#include <string>

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"

// Before the menu canvases (order 0): canvases register with the manager in their creation hook.
HOST_REGISTER_COMPONENT_ORDER(UIManager, "UIManager", "UIManager", -50);

using Vantor::EventHandler;
using Vantor::VantorExtensions;

void UIManager::onEnable() {
    VantorExtensions::addListener<int>(*this, Events::SET_EGG_COUNT_TEXT,
                                       EventHandler<int>::bind<&UIManager::onSetEggCountText>(this));
}

void UIManager::onDisable() {
    VantorExtensions::removeListener<int>(*this, Events::SET_EGG_COUNT_TEXT,
                                          EventHandler<int>::bind<&UIManager::onSetEggCountText>(this));
}

void UIManager::onSetEggCountText(host::Object*, Vantor::Event<int>& eventData) {
    // 0 is a pickup, so a target of 0 can never be announced: it counts as one more egg.
    if (eventData.data() != 0) {
        targetEggCount = eventData.data();
        collectedEggCount = 0;
    } else {
        collectedEggCount += 1;
    }
    if (host::UIText* label = _eggCountText.get())
        label->setText(std::to_string(collectedEggCount) + "/" + std::to_string(targetEggCount));
}
