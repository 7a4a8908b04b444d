// The exit gate on its real template: counting and labelling deliveries, the completion events and
// their order, completion before the first frame with a target of 0, the rings of delivered chicks
// up to the third ring, and the scrolling marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "game/Chick.h"
#include "game/ExitGate.h"
#include "game/GameLayers.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/FieldsJson.h"
#include "host/content/ObjectTemplate.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/TextMesh.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/BehaviourHooks.h"

namespace {

using host::GameObject;
using host::Vec3;
using testing_support::EventRecorder;
using Names = std::vector<std::string>;

// Copies what the recorder holds when its first update runs: after every first-frame hook.
class FirstUpdateProbe : public host::Behaviour {
public:
    EventRecorder* rec = nullptr;
    Names seen;
    bool updated = false;

protected:
    void update() override {
        if (updated) return;
        updated = true;
        seen = rec->names();
    }
};

class ExitGateTest : public testing_support::HeadlessWorld {
protected:
    ExitGateTest() {
        host::installContentLoader();
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        rec.listen<int>(Events::SET_EGG_COUNT_TEXT);
        rec.listen<int>(Events::FINISH_PARTICLE);
        rec.listen<bool>(Events::SET_MOVE_STATE_GUARD);
        rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
        rec.listen<host::Object*>(Events::LEVEL_COMPLETED);
        // Turned a quarter about y, away from the origin: rings are laid out in the gate's own frame.
        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/exit_gate.json");
        if (tmpl) gateObject = world().instantiate(*tmpl, Vec3{5, 0, 7}, host::Quat::euler(0, 90, 0));
        if (gateObject) gate = gateObject->getComponent<ExitGate>();
        chickTemplate = host::AssetDatabase::load<host::ObjectTemplate>("templates/chick.json");
    }
    ~ExitGateTest() override { _world.reset(); }

    void setFields(std::string_view json) {
        std::string error;
        ASSERT_TRUE(host::applyFieldsJson(*gate, json, error));
        ASSERT_TRUE(error.empty()) << error;
    }
    // Real chicks standing about, past their first frame.
    std::vector<GameObject*> makeChicks(int n) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(world().instantiate(*chickTemplate, Vec3{-10.0f + float(i), 0, -10}, host::Quat::identity()));
        frames(1);
        return out;
    }
    // The chick walks into the gate's trigger volume.
    void deliver(GameObject* chick) {
        host::Collider* c = chick->getComponent<host::Collider>();
        ASSERT_NE(c, nullptr);
        host::BehaviourHooks::triggerEnter(*gate, *c);
    }
    std::string label() const { return gate->chickCountText()->text(); }

    EventRecorder rec;
    GameObject* gateObject = nullptr;
    ExitGate* gate = nullptr;
    host::ObjectTemplate* chickTemplate = nullptr;
};

const Names kCompletion = {"FINISH_PARTICLE", "SET_MOVE_STATE_GUARD", "DISABLE_PLAYER_CONTROLLER", "LEVEL_COMPLETED"};

TEST_F(ExitGateTest, TargetOfThreeCountsUpAndCompletesOnTheThirdChickInOrder) {
    ASSERT_TRUE(gate && chickTemplate) << log().dump();
    setFields(R"({"_targetEggCount": 3})");
    auto chicks = makeChicks(3);
    EXPECT_EQ(rec.names(), Names{"SET_EGG_COUNT_TEXT"});
    EXPECT_EQ(rec.events()[0].payload, "3");
    EXPECT_EQ(rec.events()[0].sender, gateObject);
    EXPECT_EQ(label(), "0/3");

    deliver(chicks[0]);
    EXPECT_EQ(label(), "1/3");
    deliver(chicks[1]);
    EXPECT_EQ(label(), "2/3");
    EXPECT_EQ(rec.names().size(), 1u);
    rec.clear();
    deliver(chicks[2]);
    EXPECT_EQ(label(), "3/3");
    ASSERT_EQ(rec.names(), kCompletion);
    EXPECT_EQ(rec.events()[0].payload, "0");
    EXPECT_EQ(rec.events()[1].payload, "false");
    EXPECT_EQ(rec.events()[2].payload, "0");
    EXPECT_EQ(rec.events()[3].payload, "Exit Gate");
    for (const auto& e : rec.events()) EXPECT_EQ(e.sender, gateObject);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(ExitGateTest, SendsItsTargetBeforeTheFirstFrame) {
    ASSERT_NE(gate, nullptr);
    auto* probe = make("Probe")->addComponent<FirstUpdateProbe>();
    probe->rec = &rec;
    frames(1);
    EXPECT_EQ(probe->seen, Names{"SET_EGG_COUNT_TEXT"});
}

TEST_F(ExitGateTest, TargetZeroCompletesBeforeTheFirstFrame) {
    ASSERT_NE(gate, nullptr);
    setFields(R"({"_targetEggCount": 0})");
    auto* probe = make("Probe")->addComponent<FirstUpdateProbe>();
    probe->rec = &rec;
    frames(1);
    Names expected{"SET_EGG_COUNT_TEXT"};
    expected.insert(expected.end(), kCompletion.begin(), kCompletion.end());
    EXPECT_EQ(probe->seen, expected);
    EXPECT_EQ(label(), "0/0");
}

TEST_F(ExitGateTest, DeliveredChickIsSwitchedOffAndNeverCountedTwice) {
    ASSERT_TRUE(gate && chickTemplate);
    setFields(R"({"_targetEggCount": 5})");
    GameObject* chick = makeChicks(1)[0];
    host::Collider* collider = chick->getComponent<host::Collider>();
    deliver(chick);
    EXPECT_EQ(chick->tag(), "Untagged");
    EXPECT_FALSE(chick->getComponent<Chick>()->canMove());
    EXPECT_EQ(&chick->transform().parent()->gameObject(), gateObject);
    // The same collider again (a second collider of the chick in the same step): ignored.
    host::BehaviourHooks::triggerEnter(*gate, *collider);
    EXPECT_EQ(gate->currentEggCount(), 1);
    frames(1);
    EXPECT_EQ(chick->getComponent<host::CharacterController>(), nullptr);
    EXPECT_EQ(chick->getComponent<host::Rigidbody>(), nullptr);
    EXPECT_EQ(chick->getComponent<host::Collider>(), nullptr);
    EXPECT_EQ(label(), "1/5");
}

TEST_F(ExitGateTest, OnlyChicksAreDelivered) {
    ASSERT_NE(gate, nullptr);
    frames(1);
    GameObject* other = make("Visitor");
    auto* c = other->addComponent<host::SphereCollider>();
    for (const char* tag : {"Player", "Guard", "Egg", "Untagged", "HandableObject"}) {
        other->setTag(tag);
        host::BehaviourHooks::triggerEnter(*gate, *c);
    }
    EXPECT_EQ(gate->currentEggCount(), 0);
    EXPECT_EQ(other->transform().parent(), nullptr);
}

TEST_F(ExitGateTest, EveryDeliveryAfterCompletionCompletesAgain) {
    ASSERT_TRUE(gate && chickTemplate);
    setFields(R"({"_targetEggCount": 1})");
    auto chicks = makeChicks(2);
    deliver(chicks[0]);
    rec.clear();
    deliver(chicks[1]);
    EXPECT_EQ(rec.names(), kCompletion);
    EXPECT_EQ(label(), "2/1");
}

// Through the physics step: a chick that follows a player standing in the gate walks into the
// trigger volume and is delivered.
TEST_F(ExitGateTest, AChickWalkingInIsDelivered) {
    ASSERT_TRUE(gate && chickTemplate);
    GameObject* ground = make("Ground");
    ground->setLayer(GameLayers::Ground);
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<host::BoxCollider>()->setSize({60, 1, 60});
    GameObject* player = make("Player");
    player->transform().setPosition({5, 0, 7.5f});
    GameObject* chick = world().instantiate(*chickTemplate, Vec3{5, 0, 1}, host::Quat::identity());
    chick->getComponent<Chick>()->setPlayerTransform(&player->transform());
    for (int i = 0; i < 240 && gate->currentEggCount() == 0; ++i) frames(1);
    EXPECT_EQ(gate->currentEggCount(), 1);
    EXPECT_EQ(chick->transform().parent(), &gateObject->transform());
    EXPECT_EQ(label(), "1/3");
}

// Ring layout with a first radius of 1 growing by 0.5: chick 1 in the centre, 2-5 on a ring of 4,
// 6-13 on a ring of 8, 14 starts the ring of 16 at angle 0.
struct Place {
    int chick;
    float degrees;
    float radius;  // 0: the centre
};
const Place kRings[] = {
    {1, 0, 0},       {2, 0, 1},       {3, 90, 1},      {4, 180, 1},    {5, 270, 1},
    {6, 0, 1.5f},    {7, 45, 1.5f},   {8, 90, 1.5f},   {9, 135, 1.5f}, {10, 180, 1.5f},
    {11, 225, 1.5f}, {12, 270, 1.5f}, {13, 315, 1.5f}, {14, 0, 2.0f},  {15, 22.5f, 2.0f},
};

TEST_F(ExitGateTest, ChicksStackInRingsOfFourEightAndSixteen) {
    ASSERT_TRUE(gate && chickTemplate);
    setFields(R"({"_targetEggCount": 100, "_initRadius": 1.0, "_radiusIncreaseSize": 0.5})");
    auto chicks = makeChicks(int(std::size(kRings)));
    for (const Place& p : kRings) {
        GameObject* chick = chicks[std::size_t(p.chick - 1)];
        deliver(chick);
        const float a = p.degrees * host::kDeg2Rad;
        const Vec3 expected{std::cos(a) * p.radius, 0, std::sin(a) * p.radius};
        EXPECT_EQ(chick->transform().parent(), &gateObject->transform()) << "chick " << p.chick;
        EXPECT_NEAR((chick->transform().localPosition() - expected).magnitude(), 0.0f, 1e-4f) << "chick " << p.chick;
        if (p.chick == 13) {  // the second ring is full: the next one has 16 places, one step out
            EXPECT_EQ(gate->initTarget(), 16);
            EXPECT_EQ(gate->tempCollected(), 0);
            EXPECT_FLOAT_EQ(gate->initRadius(), 2.0f);
        }
    }
    // Local to the turned gate: the first place of a ring lies along the gate's own x axis.
    const Vec3 world14 = chicks[13]->transform().position();
    EXPECT_NEAR((world14 - gateObject->transform().transformPoint({2, 0, 0})).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(gate->tempCollected(), 2);
}

struct MarkerCase {
    const char* name;
    float startAngle;
    float speed;  // degrees per second
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

const MarkerCase kMarkers[] = {
    {"StillAt180", 180, 0}, {"StillAt200", 200, 0},      {"StillOutsideTheScrollRange", 90, 0},
    {"Scrolling", 180, 90}, {"FastScrolling", 250, 600},
};

class ExitGateMarker : public ExitGateTest, public ::testing::WithParamInterface<MarkerCase> {};

// Each frame the marker's texture offset is (0, sin(angle)), then the angle advances and wraps from
// 270 back to 180; without speed the offset stays at the sine of the start angle.
TEST_P(ExitGateMarker, TextureOffsetFollowsTheSineOfTheScrollAngle) {
    const MarkerCase& k = GetParam();
    ASSERT_NE(gate, nullptr);
    setFields(R"({"_initialAngle": )" + std::to_string(k.startAngle) + R"(, "_angleIncreaseSize": )" +
              std::to_string(k.speed) + "}");
    host::MeshRenderer* marker = gate->objectiveRenderer();
    ASSERT_NE(marker, nullptr);
    float angle = k.startAngle;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        const host::Vec2 offset = marker->material().mainTextureOffset();
        EXPECT_EQ(offset.x, 0.0f);
        ASSERT_NEAR(offset.y, std::sin(angle * host::kDeg2Rad), 1e-5f) << "frame " << i + 1;
        angle += world().time().deltaTime * k.speed;
        if (angle >= 270.0f) angle = 180.0f;
        EXPECT_NEAR(gate->initialAngle(), angle, 1e-3f);
    }
    // The marker's own material instance scrolls, not the shared asset.
    EXPECT_EQ(marker->sharedMaterial()->mainTextureOffset(), (host::Vec2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitGateMarker, ::testing::ValuesIn(kMarkers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
