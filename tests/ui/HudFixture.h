// The game menu template (templates/ui_root.json) on a headless world, with a level manager over
// an in-memory DataSO: the shared fixture of the HUD and game-menu tests.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "UIFixture.h"
#include "app/LevelManager.h"
#include "core/Events.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/input/ScriptedInput.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"
#include "persistence/DataSO.h"
#include "ui/UIGameMenuCanvas.h"
#include "ui/UIManager.h"

namespace ui_test {

using namespace testing_support;

// The constructor builds the managers first and the menu second, but does not start it. That
// leaves a test room to change data, the level list or the screen size before it calls start().
class HudFixture : public UIFixture {
protected:
    HudFixture() {
        host::installContentLoader();
        // Only a starting value; tests that need another level overwrite it before start().
        data.level = 3;
        host::GameObject* managers = make("Managers");
        levelManager = managers->addComponent<LevelManager>();
        // Ties the manager to the member below, so a test changes the saved level by simply
        // writing data.level.
        setField(*levelManager, "_dataSO", host::Ref<DataSO>(&data));

        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/ui_root.json");
        EXPECT_NE(tmpl, nullptr) << log().dump();
        // An ASSERT cannot be used in a constructor, so the failure is recorded and the setup left
        // by hand. The root, manager and menu pointers then stay null.
        if (!tmpl) return;
        root = world().instantiate(*tmpl);
        EXPECT_NE(root, nullptr) << log().dump();
        manager = dynamic_cast<UIManager*>(Vantor::BaseUIManager<UIMenuType>::instance());
        menu = root->getComponentInChildren<UIGameMenuCanvas>(true);
    }

    // A wrong path is reported by name and gives null. The helpers below use the result unchecked,
    // so their paths must exist in the template.
    host::GameObject* part(const std::string& path) const {
        host::Transform* t = root->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    bool shown(const std::string& path) const { return part(path)->activeSelf(); }
    std::string text(const std::string& path) const { return part(path)->getComponent<host::UIText>()->text(); }
    // failure, success, retry, next
    std::vector<bool> results() const {
        return {shown("Game Menu/Panel/Result/Result Panel/Result Failure"),
                shown("Game Menu/Panel/Result/Result Panel/Result Success"),
                shown("Game Menu/Panel/Result/Result Panel/Retry Button"),
                shown("Game Menu/Panel/Result/Result Panel/Next Button")};
    }
    // For events without data: sender and payload are both null. The payload type is part of the
    // dispatch call.
    void send(std::string_view name) {
        dispatcher->dispatch<host::Object*>(nullptr, Vantor::Event<host::Object*>(name, nullptr));
    }
    // This event carries a number, so it goes out as an int event and cannot use send().
    void eggs(int payload) {
        dispatcher->dispatch<int>(nullptr, Vantor::Event<int>(Events::SET_EGG_COUNT_TEXT, payload));
    }
    // The extra frame lets the started menu run once before a test looks at it.
    void start() {
        manager->initalize();
        frames(1);
    }
    // Plays an input script; its frame numbers are those of the world, `ahead(1)` the next frame.
    void play(const std::string& script) {
        auto parsed = host::ScriptedInput::parse(script, "hud.txt");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(parsed) << parsed.error;
        world().system<host::InputSystem>()->setScript(std::move(*parsed.script));
    }
    // At frame 10, ahead(1) is 11. Scripts need this because frames have already passed in
    // start().
    int ahead(int n) const { return _world->time().frameCount + n; }
    host::Vec2 centreOf(const std::string& path) const {
        return screenCentre(*part(path)->getComponent<host::RectTransform>());
    }

    DataSO data;
    // This and the pointers below refer to objects that live in the world; the fixture does not
    // delete them.
    LevelManager* levelManager = nullptr;
    host::GameObject* root = nullptr;
    UIManager* manager = nullptr;
    UIGameMenuCanvas* menu = nullptr;
};

}  // namespace ui_test
