// A headless world whose asset directory holds a start scene "Main" (the dispatcher and the
// shipped scene manager with its transition agent) and the scenes "Second", "Third", "Extra" and
// "Other"; the start scene is loaded and has run its first frame.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/scene/SceneLoader.h"
#include "scenes/SceneManager.h"
#include "scenes/TransitionAgent.h"

class SceneFixture : public testing_support::HeadlessWorld {
protected:
    SceneFixture() {
        namespace fs = std::filesystem;
        const std::string shipped = host::AssetDatabase::root();
        fs::create_directories(_assets.file("scenes"));
        fs::create_directories(_assets.file("templates"));
        fs::copy_file(shipped + "/templates/scene_manager.json", _assets.file("templates/scene_manager.json"));
        write("Main",
              R"({"objects": [{"name": "Dispatcher", "components": [{"type": "Dispatcher"}]},
                              {"template": "templates/scene_manager.json", "name": "SceneManager"}]})");
        for (const char* name : {"Second", "Third", "Extra", "Other"})
            write(name, std::string(R"({"objects": [{"name": ")") + name + R"( Root"}]})");
        host::AssetDatabase::setRoot(_assets.path());
        host::installContentLoader();
        host::SceneLoader::of(world()).setDeterministic(true);
        world().loadScene("Main");
        frames(1);
        manager = Vantor::SceneManager::instance();
    }
    ~SceneFixture() override {
        if (_world) world().quit();  // a test that renders has dropped its world already
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot({});
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(_assets.file("scenes/" + name + ".json")) << text;
    }
    // Frames until the manager's change has ended, at most `limit`; the frames it took.
    int untilIdle(int limit = 600) {
        int n = 0;
        while (manager->changing() && n < limit) frames(1), ++n;
        return n;
    }
    Vantor::TransitionAgent* agent() {
        host::GameObject* go = world().find("SceneManager/Transition");
        return go ? go->getComponent<Vantor::TransitionAgent>() : nullptr;
    }
    // The manager's and agent's lines, in order.
    std::vector<std::string> sceneLines() const {
        std::vector<std::string> out;
        for (auto& l : _log.lines())
            if (l.text.rfind("[SceneManager::", 0) == 0 || l.text.rfind("[TransitionAgent::", 0) == 0)
                out.push_back(l.text);
        return out;
    }
    std::string activeName() { return world().activeScene() ? world().activeScene()->name() : ""; }

    TempDir _assets;
    Vantor::SceneManager* manager = nullptr;
};
