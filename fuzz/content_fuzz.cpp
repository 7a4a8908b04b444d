// Feeds arbitrary bytes to the content loader as a scene file, an object template and a data asset
// at once (the same bytes under scenes/, templates/ and data/ of a scratch asset root that also
// holds one valid template and one valid data asset for references to reach). The types have a
// field of every kind. Besides the sanitizers' checks it asserts that a scene load that fails
// leaves no object behind, that a template that cannot be built gives nothing, that no exception
// escapes and that no error line carries a raw control byte.

#include <unistd.h>

#include <boost/describe.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/scene/Behaviour.h"
#include "host/scene/World.h"

namespace {

enum class FuzzMood { Calm, Alert, Angry = 5 };
BOOST_DESCRIBE_ENUM(FuzzMood, Calm, Alert, Angry)

struct FuzzPatrol {
    float speed = 1;
    int laps = 0;
    host::Ref<host::GameObject> target;
    std::vector<int> marks;
};
BOOST_DESCRIBE_STRUCT(FuzzPatrol, (), (speed, laps, target, marks))

class FuzzAsset : public host::Asset {
public:
    int level = 0;
    std::string title;
    host::Ref<FuzzAsset> other;
    host::Ref<host::ObjectTemplate> spawn;
    std::vector<FuzzPatrol> patrols;
    BOOST_DESCRIBE_CLASS(FuzzAsset, (), (level, title, other, spawn, patrols), (), ())
};

class FuzzProbe : public host::Behaviour {
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float speed = 0;
    std::string label;
    host::Vec2 v2;
    host::Vec3 v3;
    host::Quat q;
    host::Color colour;
    FuzzMood mood = FuzzMood::Calm;
    host::Ref<host::GameObject> target;
    host::Ref<FuzzProbe> peer;
    host::Ref<host::Transform> anchor;
    host::Ref<host::Component> any;
    host::Ref<FuzzAsset> settings;
    host::Ref<host::ObjectTemplate> spawn;
    std::vector<host::Ref<host::Transform>> waypoints;
    std::vector<FuzzPatrol> patrols;
    FuzzPatrol patrol;
    BOOST_DESCRIBE_CLASS(FuzzProbe, (),
                         (flag, count, big, speed, label, v2, v3, q, colour, mood, target, peer, anchor, any, settings,
                          spawn, waypoints, patrols, patrol),
                         (), ())
};

HOST_REGISTER_ENUM(FuzzMood);
HOST_REGISTER_ASSET(FuzzAsset, "FuzzAsset", "Fuzz::FuzzAsset");
HOST_REGISTER_COMPONENT(FuzzProbe, "FuzzProbe", "Fuzz::FuzzProbe");

void write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

struct Root {
    std::filesystem::path dir;
    Root() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hatchway-content-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        write(
            dir / "templates/Guard.json",
            R"({ "root": { "name": "Guard", "components": [ { "type": "FuzzProbe", "fields": { "target": { "ref": "Eyes" } } } ],
                             "children": [ { "name": "Eyes" } ] } })");
        write(dir / "data/Settings.json",
              R"({ "type": "FuzzAsset", "fields": { "level": 3, "other": { "asset": "data/Settings.json" } } })");
        host::AssetDatabase::setRoot(dir.string());
        host::installContentLoader();
        host::Log::setStderr(false);
        host::Log::addSink([](const host::LogLine& line) {
            for (char c : line.text)
                if ((c >= 0 && c < 0x20) || c == 0x7f) std::abort();  // a raw control byte reached the log
        });
    }
    // A run that ends normally leaves no scratch directory behind; after a crash it stays, so the
    // failing input can be replayed against the same files.
    ~Root() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

std::size_t liveObjects(const host::World& world) {
    std::size_t n = 0;
    for (host::GameObject* go : world.allObjects()) n += go->alive();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Root root;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    write(root.dir / "scenes/Fuzz.json", input);
    write(root.dir / "templates/Fuzz.json", input);
    write(root.dir / "data/Fuzz.json", input);
    // One World for the whole run (building one installs every system, which is most of the time
    // of a run): a Single load unloads whatever the previous input left.
    // Never destroyed: it would outlive the asset database's and the registry's statics.
    static host::World& world = []() -> host::World& {
        auto* w = new host::World();
        w->setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        return *w;
    }();
    try {
        if (world.loadScene("Fuzz"))
            world.step();
        else if (liveObjects(world) != 0)
            std::abort();  // a failed load leaves nothing behind
        host::AssetDatabase::loadAsset("data/Fuzz.json");
        if (auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/Fuzz.json")) {
            if (!world.activeScene()) world.createScene("Instances");  // after a failed load
            const std::size_t before = liveObjects(world);
            if (!world.instantiate(*tmpl) && liveObjects(world) != before) std::abort();  // nothing half-built
            world.step();
        }
    } catch (...) {
        std::abort();  // the loader reports bad content; it never throws
    }
    host::AssetDatabase::unloadAll();
    return 0;
}
