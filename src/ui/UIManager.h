// The game's menu manager: the framework manager over UIMenuType (found through
// Vantor::BaseUIManager<UIMenuType>::instance()), which also keeps the HUD's egg counter.
// "SET_EGG_COUNT_TEXT" (payload int) feeds the counter: a non-zero payload is the level's target
// and restarts the count, 0 is one egg picked up; the label then reads collected "/" target.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "host/ui/UIText.h"
#include "ui/BaseUIManager.h"
#include "ui/UIMenuType.h"

class UIManager : public Vantor::BaseUIManager<UIMenuType> {
public:
    UIManager() = default;

    int targetEggCount = 0;
    int collectedEggCount = 0;

    void onSetEggCountText(host::Object* sender, Vantor::Event<int>& eventData);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    host::Ref<host::UIText> _eggCountText;

    BOOST_DESCRIBE_CLASS(UIManager, (), (), (), (_eggCountText, targetEggCount, collectedEggCount))
};
