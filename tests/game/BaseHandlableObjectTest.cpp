// The contact rule of grabbable objects: while carried, touching a wall, another grabbable object
// or a guard blocks the carrier (enter and stay) and leaving frees it; loose ones block nobody.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PlayerFixture.h"
#include "game/BaseHandlableObject.h"
#include "game/GameLayers.h"
#include "game/HandleController.h"
#include "game/Player.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"

namespace {

using host::Vec3;

enum class Obstacle { StaticBox, LooseCube, Character };

struct ContactCase {
    const char* name;
    std::string tag;
    Obstacle kind;
    bool carried;
    bool blocks;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class BaseHandlableObjectTest : public game_test::PlayerFixture, public testing::WithParamInterface<ContactCase> {
protected:
    void SetUp() override {
        player = spawnPlayer({0, 0.02f, 0});
        player->transform().setForward({1, 0, 0});
        // Carrying is set up directly: the aiming of the controller is not what is tested here.
        player->getComponent<HandleController>()->setEnabled(false);
        cube = spawn("templates/cube.json", {1.0f, 0.4f, 0})->getComponent<BaseHandlableObject>();
        frames(1);
        if (GetParam().carried) {
            host::Transform* hold = player->transform().find("Handle Point");
            cube->_setHandleState(true, &player->transform(), hold);
            cube->transform().setPosition(hold->position());
        }
    }
    host::GameObject* obstacle(const ContactCase& c, Vec3 at) {
        switch (c.kind) {
            case Obstacle::StaticBox:
                return box("Obstacle", at, {0.4f, 2, 4}, c.tag);
            case Obstacle::LooseCube: {
                host::GameObject* go = spawn("templates/cube.json", at);
                go->setTag(c.tag);
                return go;
            }
            case Obstacle::Character: {
                host::GameObject* go = make("Obstacle");
                go->setTag(c.tag);
                go->transform().setPosition(at);
                go->addComponent<host::CharacterController>();
                return go;
            }
        }
        return nullptr;
    }

    Player* player = nullptr;
    BaseHandlableObject* cube = nullptr;
};

TEST_P(BaseHandlableObjectTest, TouchingBlocksTheCarrierOnlyForTheBlockingTags) {
    const ContactCase& c = GetParam();
    // Just beyond the cube's front face (x = 1.4), so that walking on brings them together.
    const float x = c.kind == Obstacle::StaticBox ? 1.9f : c.kind == Obstacle::LooseCube ? 2.1f : 2.2f;
    obstacle(c, {x, c.kind == Obstacle::Character ? 1.0f : 0.4f, 0});
    stick({1, 0});
    bool blocked = false;
    for (int i = 0; i < 40 && !blocked; ++i) {
        frames(1);
        blocked = !player->canMove();
    }
    EXPECT_EQ(blocked, c.blocks);
    if (!c.blocks || c.kind == Obstacle::LooseCube) return;  // a loose cube is shoved away

    // Each step of the contact blocks again (stay), whatever freed the player meanwhile.
    releaseStick();
    frames(2);
    player->setCanMove(true);
    frames(3);
    EXPECT_FALSE(player->canMove());
}

const ContactCase contactCases[] = {
    {"wall", "Wall", Obstacle::StaticBox, true, true},
    {"other cube", "HandableObject", Obstacle::LooseCube, true, true},
    {"guard", "Guard", Obstacle::Character, true, true},
    {"untagged box", "Untagged", Obstacle::StaticBox, true, false},
    {"loose cube at a wall", "Wall", Obstacle::StaticBox, false, false},
};
INSTANTIATE_TEST_SUITE_P(Tags, BaseHandlableObjectTest, testing::ValuesIn(contactCases),
                         [](const testing::TestParamInfo<ContactCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
