// Component and asset types with fields of every kind, for the content loader's tests, and the
// fixture that points the asset database at tests/data/content.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/scene/Behaviour.h"

enum class Mood { Calm, Alert, Angry = 5 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Alert, Angry)

struct Patrol {
    float speed = 1;
    int laps = 0;
    host::Ref<host::GameObject> target;
};
BOOST_DESCRIBE_STRUCT(Patrol, (), (speed, laps, target))

// "enable <name> <level>" / "disable <name>", in order, from TestSettings' asset hooks.
std::vector<std::string>& assetHookLog();

class TestSettings : public host::Asset {
public:
    int level = 0;
    float volume = 0;
    bool sound = false;
    std::string title;
    host::Ref<TestSettings> other;
    host::Ref<host::ObjectTemplate> spawn;
    BOOST_DESCRIBE_CLASS(TestSettings, (), (level, volume, sound, title, other, spawn), (), ())

protected:
    void onEnable() override { assetHookLog().push_back("enable " + name() + " " + std::to_string(level)); }
    void onDisable() override { assetHookLog().push_back("disable " + name()); }
};

// Base fields come first in the written text.
class SaveBase : public host::Asset {
public:
    int level = 1;
    int version = 0;
    BOOST_DESCRIBE_CLASS(SaveBase, (), (level, version), (), ())
};
class SaveData : public SaveBase {
public:
    bool sound = true;
    BOOST_DESCRIBE_CLASS(SaveData, (SaveBase), (sound), (), ())
};

// One field of each kind that save texts hold.
class Mixed : public host::Asset {
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float ratio = 0;
    std::string text;
    host::Vec2 v2;
    host::Vec3 v3;
    host::Quat q;
    host::Color colour;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Patrol patrol;
    std::vector<Patrol> patrols;
    host::Ref<TestSettings> settings;
    BOOST_DESCRIBE_CLASS(Mixed, (),
                         (flag, count, big, ratio, text, v2, v3, q, colour, mood, numbers, patrol, patrols, settings),
                         (), ())
};

// What a Probe's creation hook saw, to show that every field of every new object was set first.
struct AwakeRecord {
    std::string object;
    int count;
    float speed;
    bool targetSet;
    int peerCount;  // -1 without a peer
};
std::vector<AwakeRecord>& awakeRecords();

class Probe : public host::Behaviour {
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
    Mood mood = Mood::Calm;
    host::Ref<host::GameObject> target;
    host::Ref<Probe> peer;
    host::Ref<host::Transform> anchor;
    host::Ref<TestSettings> settings;
    std::vector<int> numbers;
    std::vector<host::Ref<host::Transform>> waypoints;
    Patrol patrol;
    int enables = 0;
    int secret() const { return _secret; }

protected:
    void awake() override {
        awakeRecords().push_back({gameObject().name(), count, speed, bool(target), peer ? peer->count : -1});
    }
    void onEnable() override { ++enables; }

private:
    int _secret = 0;
    BOOST_DESCRIBE_CLASS(Probe, (),
                         (flag, count, big, speed, label, v2, v3, q, colour, mood, target, peer, anchor, settings,
                          numbers, waypoints, patrol),
                         (), (_secret))
};

// A second component type, for references of the wrong type.
class Marker : public host::Behaviour {
public:
    int id = 0;
    BOOST_DESCRIBE_CLASS(Marker, (), (id), (), ())
};

class ContentTest : public testing_support::HeadlessWorld {
protected:
    ContentTest() {
        host::installContentLoader();
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot(HATCHWAY_TEST_DATA "/content");
        awakeRecords().clear();
        assetHookLog().clear();
    }
    ~ContentTest() override {
        _world.reset();
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot({});
    }
    const AwakeRecord* awakeOf(const std::string& object) const {
        for (auto& r : awakeRecords())
            if (r.object == object) return &r;
        return nullptr;
    }
    // Error-level lines containing `fragment`.
    int errorsContaining(std::string_view fragment) {
        int n = 0;
        for (auto& l : log().lines())
            n += l.level == host::LogLevel::Error && l.text.find(fragment) != std::string::npos;
        return n;
    }
};
