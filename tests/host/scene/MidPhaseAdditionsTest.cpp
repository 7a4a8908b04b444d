// Components that need each of the world's systems, added from inside the callbacks that run in
// the middle of a frame's phases (a routine, a tween's completion, a contact, a pointer click):
// nothing a phase walks may be grown under it, and each addition takes part from the next frame.
// Run under the sanitizers, a walk over a grown list shows up as a use after free.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../graphics/RecordingRenderer.h"
#include "UIFixture.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/Input.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/routines/Routine.h"
#include "host/scene/WorldSystem.h"
#include "host/tween/TransformTweens.h"
#include "host/ui/UIButton.h"

namespace {

using host::Vec2;
using host::Vec3;

// Calls `action` the first time its own callback runs.
class Probe : public host::Behaviour {
public:
    std::function<void()> action;
    // The action is moved out before it is called, so a second callback, or one raised while the
    // action runs, finds it empty and does nothing. The local copy keeps the callable alive during
    // the call.
    void fire() {
        if (auto a = std::exchange(action, nullptr)) a();
    }

protected:
    void onTriggerEnter(host::Collider&) override { fire(); }
};

// The routine suspends once before firing, so the action runs when the routine is resumed and not
// inside startCoroutine. The coroutine holds a plain pointer, so the probe has to outlive it.
host::Routine fireNextFrame(Probe* probe) {
    co_await host::nextFrame();
    probe->fire();
}

// Reads the input in its update hook.
class InputReader : public host::Behaviour {
public:
    int updates = 0;
    // Stays 0 until update has read the input; a correct read gives the recording renderer's
    // width, 1080.
    int screenWidth = 0;

protected:
    void update() override {
        ++updates;
        screenWidth = host::Input::of(world()).screenWidth();
    }
};

// Counts two separate callbacks of a frame, so a system that is reached by one of them but not the
// other can be told apart.
class CountingSystem final : public host::WorldSystem {
public:
    int frameBegins = 0;
    int renders = 0;
    void onFrameBegin(host::World&) override { ++frameBegins; }
    void onRender(host::World&) override { ++renders; }
};

// The test runs each trigger with each addition; a new value needs a case in nameOf and in arm, or
// in add and tookPart, besides its place in the instantiation.
enum class Trigger { Routine, TweenCallback, Contact, PointerCallback };
enum class Addition { Collider, UIElement, Renderer, InputReader, System };

// These strings become parts of the test names, where GoogleTest accepts letters, digits and
// underscores. The "?" after the switch is reached just for a value outside the enum.
const char* nameOf(Trigger t) {
    switch (t) {
        case Trigger::Routine:
            return "Routine";
        case Trigger::TweenCallback:
            return "TweenCallback";
        case Trigger::Contact:
            return "Contact";
        case Trigger::PointerCallback:
            return "PointerCallback";
    }
    return "?";
}

const char* nameOf(Addition a) {
    switch (a) {
        case Addition::Collider:
            return "Collider";
        case Addition::UIElement:
            return "UIElement";
        case Addition::Renderer:
            return "Renderer";
        case Addition::InputReader:
            return "InputReader";
        case Addition::System:
            return "System";
    }
    return "?";
}

// GoogleTest finds these overloads through the enums' namespace and prints a failing parameter by
// name instead of as a number.
void PrintTo(Trigger t, std::ostream* os) { *os << nameOf(t); }
void PrintTo(Addition a, std::ostream* os) { *os << nameOf(a); }

class MidPhaseAdditions : public testing_support::UIFixture,
                          public ::testing::WithParamInterface<std::tuple<Trigger, Addition>> {
protected:
    MidPhaseAdditions() { host::RenderSystem::of(world()).setRenderer(&renderer); }
    // The renderer is a member of this fixture and is destroyed before the base class, so the
    // render system has to let go of it here, while it still exists.
    ~MidPhaseAdditions() override { host::RenderSystem::of(world()).setRenderer(nullptr); }

    // Well away from the probe and the hero, which stay near x = 0, so the new collider takes no
    // part in their contact.
    static constexpr Vec3 kFar{100, 0, 0};    // where the added collider stands
    static constexpr Vec2 kCorner{100, 100};  // where the added UI element lies on the screen

    // Sets up `trigger` to run `action` once, from inside its phase.
    void arm(Trigger trigger, std::function<void()> action) {
        probe = make("Probe")->addComponent<Probe>();
        probe->action = std::move(action);
        switch (trigger) {
            case Trigger::Routine:
                probe->startCoroutine(fireNextFrame(probe));
                break;
            case Trigger::TweenCallback:
                // The tween lasts 0.05 s, so its completion arrives long before the frame limit in
                // runUntilFired.
                host::scaleTo(probe->transform(), 2.0f, 0.05f).onComplete([p = probe] { p->fire(); });
                break;
            case Trigger::Contact: {
                // The hero starts 3 units away on the z axis and is moved 0.15 before each frame:
                // 20 moves would bring it to the probe's centre, well within the 120 frames
                // allowed.
                probe->transform().setPosition({0, 1, 3});
                probe->gameObject().addComponent<host::BoxCollider>()->setIsTrigger(true);
                host::GameObject* hero = make("Hero");
                hero->transform().setPosition({0, 1, 0});
                // Kept because the controller does not walk by itself; runUntilFired has to move
                // it.
                mover = hero->addComponent<host::CharacterController>();
                break;
            }
            case Trigger::PointerCallback: {
                host::Canvas* c = canvas("Buttons");
                // Centred on the 1080 x 1920 screen, so the tap at {540, 960} lands in the middle
                // of the button.
                host::UIImage* face = image("Button", *c, {0, 0}, {400, 400});
                auto* button = face->gameObject().addComponent<host::UIButton>();
                button->setTargetGraphic(face);
                button->onClick().addListener([p = probe] { p->fire(); });
                break;
            }
        }
    }

    // Runs frames until the trigger has fired; false when it never did.
    bool runUntilFired(Trigger trigger) {
        // The limit ends the loop when a trigger never fires, so the test fails with a message
        // instead of hanging.
        for (int i = 0; i < 120 && !fired(); ++i) {
            if (trigger == Trigger::Contact) mover->move({0, 0, 0.15f});
            // tap runs frames of its own, so this branch does not call frames as well.
            if (trigger == Trigger::PointerCallback)
                tap({540, 960});
            else
                frames(1);
        }
        return fired();
    }
    // addedAt starts at -1 and add stores the frame count in it, so any value from 0 up means that
    // the action has run.
    bool fired() const { return addedAt >= 0; }

    void add(Addition what) {
        // Stored before anything is added: it marks the trigger as fired and lets the test see
        // whether a later frame has run since.
        addedAt = world().time().frameCount;
        switch (what) {
            case Addition::Collider: {
                host::GameObject* go = make("Added");
                go->transform().setPosition(kFar);
                go->addComponent<host::BoxCollider>();
                break;
            }
            case Addition::UIElement: {
                host::Canvas* c = canvas("AddedCanvas", 10);
                // The offset counts from the screen's centre: {100, 100} - {540, 960} = {-440,
                // -860}. That keeps the element clear of the 400 x 400 button in the middle.
                image("Added", *c, kCorner - Vec2{540, 960}, {100, 100});
                break;
            }
            case Addition::Renderer: {
                host::GameObject* go = make("Added");
                go->addComponent<host::MeshFilter>()->setBuiltinMesh("Cube");
                go->addComponent<host::MeshRenderer>();
                break;
            }
            case Addition::InputReader:
                reader = make("Added")->addComponent<InputReader>();
                break;
            case Addition::System:
                // Ownership passes to the world; the pointer kept here serves to read the counters
                // afterwards.
                system = world().addSystem(std::make_unique<CountingSystem>());
                break;
        }
    }

    // Whether the addition took part in the frame that just ran.
    ::testing::AssertionResult tookPart(Addition what) {
        switch (what) {
            case Addition::Collider: {
                // The ray starts 5 above the collider's centre and is 10 long, so it passes
                // through the centre and ends 5 below. The name is compared because the probe in
                // the contact case has a collider too.
                auto hit = host::PhysicsSystem::of(world()).raycast(kFar + Vec3{0, 5, 0}, {0, -1, 0}, 10);
                if (hit && hit->collider->gameObject().name() == "Added") return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "a ray misses the added collider";
            }
            case Addition::UIElement: {
                host::GameObject* top = ui().raycast(kCorner);
                if (top && top->name() == "Added") return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "the pointer does not reach the added element";
            }
            case Addition::Renderer: {
                // The added object holds the one mesh renderer that this test creates: 0 means it
                // was left out of the frame, 2 that it was drawn twice.
                std::size_t meshes = renderer.last.meshes.size();
                if (meshes == 1) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << meshes << " meshes in the frame";
            }
            case Addition::InputReader:
                // Both parts matter: the update hook has to have run, and the input it read has to
                // know the screen's size already.
                if (reader->updates > 0 && reader->screenWidth == 1080) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure()
                       << reader->updates << " updates, screen width " << reader->screenWidth;
            case Addition::System:
                if (system->frameBegins > 0 && system->renders > 0) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure()
                       << system->frameBegins << " frame begins, " << system->renders << " renders";
        }
        // Reached just for a value outside the enum, which then counts as a failure.
        return ::testing::AssertionFailure();
    }

    graphics_test::RecordingRenderer renderer{1080, 1920};  // the UI lays out on the renderer's size
    Probe* probe = nullptr;
    host::CharacterController* mover = nullptr;
    InputReader* reader = nullptr;
    CountingSystem* system = nullptr;
    int addedAt = -1;
};

TEST_P(MidPhaseAdditions, TakesPartFromTheNextFrame) {
    auto [trigger, what] = GetParam();
    // The init capture gives the lambda its own copy of the structured binding; the action is
    // stored in the probe and runs later, from inside a frame.
    arm(trigger, [this, what = what] { add(what); });
    ASSERT_TRUE(runUntilFired(trigger)) << "the " << nameOf(trigger) << " never ran";
    // A tap runs a second frame after the press; what the click added has then had its next frame.
    if (world().time().frameCount == addedAt) frames(1);
    EXPECT_TRUE(tookPart(what));
    // An addition that works but logs an error on the way fails as well.
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

// Four triggers times five additions make 20 tests.
INSTANTIATE_TEST_SUITE_P(EveryCallbackAndSystem, MidPhaseAdditions,
                         ::testing::Combine(::testing::Values(Trigger::Routine, Trigger::TweenCallback,
                                                              Trigger::Contact, Trigger::PointerCallback),
                                            ::testing::Values(Addition::Collider, Addition::UIElement,
                                                              Addition::Renderer, Addition::InputReader,
                                                              Addition::System)),
                         [](const auto& info) {
                             // Gives names such as "Contact_adds_Renderer", which are unique
                             // because each pair occurs once.
                             return std::string(nameOf(std::get<0>(info.param))) + "_adds_" +
                                    nameOf(std::get<1>(info.param));
                         });

}  // namespace
