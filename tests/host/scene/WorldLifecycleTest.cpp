// Hook order of the frame loop, destroy semantics and Ref liveness.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/core/Registration.h"

namespace {

// These tests drive a headless world frame by frame and compare the hooks its components ran with
// an expected list. The test components append lines to this one journal, a test advances frames
// or calls a world operation, and take() hands over what was written and leaves the journal empty.
// Each expectation therefore covers only what happened since the previous take(), and order within
// the list matters as much as content. The journal lives outside the fixture so that components
// can reach it, so it has to be cleared for each test.
std::vector<std::string> journal;

// The id prefix tells two recorders apart. It can only be set once addComponent has returned, so
// the awake and onEnable of an active object are still written under the default "r".
class Recorder : public host::Behaviour {
public:
    std::string id = "r";
    bool throwInUpdate = false;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // The line is noted before the throw, so the journal shows the update even in a frame
        // where it fails.
        if (throwInUpdate) throw std::runtime_error("[Recorder::update] boom");
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause:true" : "pause:false"); }
    void onApplicationFocus(bool f) override { note(f ? "focus:true" : "focus:false"); }
    void onApplicationQuit() override { note("quit"); }

private:
    void note(const char* what) { journal.push_back(id + "." + what); }
};

class Early : public host::Behaviour {
protected:
    void awake() override { journal.push_back("early.awake"); }
    void update() override { journal.push_back("early.update"); }
};

HOST_REGISTER_COMPONENT(Recorder, "Recorder", "Tests::Recorder");
// The order of -10 puts Early ahead of Recorder, which is registered without one.
HOST_REGISTER_COMPONENT_ORDER(Early, "Early", "Tests::Early", -10);

class WorldLifecycle : public testing_support::HeadlessWorld {
protected:
    // Drops whatever an earlier test left behind, since the journal outlives each fixture object.
    WorldLifecycle() { journal.clear(); }
    // The exchange returns the lines and leaves an empty list, so a bare call serves to discard
    // setup noise.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(WorldLifecycle, HooksRunInFrameOrder) {
    auto* r = make("A")->addComponent<Recorder>();
    // Both hooks run inside addComponent, before any frame; start waits for the first frame.
    EXPECT_EQ(take(), (Lines{"r.awake", "r.onEnable"}));
    world().time().fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per frame
    frames(1);
    EXPECT_EQ(take(), (Lines{"r.start", "r.update", "r.lateUpdate"}));  // no fixed step before start
    frames(1);
    EXPECT_EQ(take(), (Lines{"r.fixedUpdate", "r.update", "r.lateUpdate"}));
    world().sendApplicationPause(true);
    world().sendApplicationFocus(false);
    EXPECT_EQ(take(), (Lines{"r.pause:true", "r.focus:false"}));
    r->setEnabled(false);
    // The frame between the two switches adds no line, so a disabled component gets neither
    // fixedUpdate, update nor lateUpdate.
    frames(1);
    r->setEnabled(true);
    EXPECT_EQ(take(), (Lines{"r.onDisable", "r.onEnable"}));
    // Quitting announces itself first and then tears the component down, with onDisable ahead of
    // onDestroy.
    world().quit();
    EXPECT_EQ(take(), (Lines{"r.quit", "r.onDisable", "r.onDestroy"}));
}

TEST_F(WorldLifecycle, ExecutionOrderDecidesWithinAPhase) {
    auto* go = make("A");
    // The batch holds the creation hooks back until endBatch, when both components exist and can
    // be sorted. Without it Recorder would awake inside its own addComponent and come before Early
    // despite the order.
    world().beginBatch();
    go->addComponent<Recorder>();
    go->addComponent<Early>();
    world().endBatch();
    frames(1);
    EXPECT_EQ(take(),
              (Lines{"early.awake", "r.awake", "r.onEnable", "r.start", "early.update", "r.update", "r.lateUpdate"}));
}

TEST_F(WorldLifecycle, InactiveObjectAwakesOnActivation) {
    auto* go = make("A");
    go->setActive(false);
    go->addComponent<Recorder>();
    frames(1);
    // A component added to an inactive object gets no hook at all, not even awake; activation then
    // runs awake and onEnable within the call.
    EXPECT_TRUE(take().empty());
    go->setActive(true);
    EXPECT_EQ(take(), (Lines{"r.awake", "r.onEnable"}));
}

TEST_F(WorldLifecycle, DeactivatingAParentDisablesChildren) {
    auto* parent = make("P");
    auto* child = make("C", &parent->transform());
    child->addComponent<Recorder>()->id = "c";
    // Discards the creation lines, which were written before the id became "c".
    take();
    parent->setActive(false);
    // Only the effective state changes and the child's own flag stays on. That is why switching
    // the parent back on brings an onEnable, without a second awake or start.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (Lines{"c.onDisable"}));
    frames(1);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    EXPECT_EQ(take(), (Lines{"c.onEnable"}));
}

TEST_F(WorldLifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    auto* a = make("A")->addComponent<Recorder>();
    a->id = "a";
    a->throwInUpdate = true;
    make("B")->addComponent<Recorder>()->id = "b";
    frames(1);
    auto lines = take();
    // One failing hook must cost neither the other component its update nor the thrower its own
    // later phases.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "b.update"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a.lateUpdate"), lines.end());
    EXPECT_EQ(log().count(host::LogLevel::Error, "[Recorder::update] boom"), 1);
}

// Two independent switches, when the destroy happens and what it hits, give four combinations that
// share one test body.
struct DestroyCase {
    const char* name;
    bool immediate;
    bool wholeObject;
};

class DestroySemantics : public WorldLifecycle, public testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroySemantics, RefsReportNoneAfterDestroy) {
    const DestroyCase& c = GetParam();
    auto* go = make("A");
    auto* child = make("Child", &go->transform());
    auto* r = go->addComponent<Recorder>();
    // The three Refs separate the outcomes: destroying the object takes its child and component
    // along, while destroying the component leaves both objects alive.
    host::Ref<host::GameObject> goRef(go), childRef(child);
    host::Ref<Recorder> rRef(r);
    frames(1);
    take();
    // The cast gives both arms of the conditional a common pointer type, which GameObject* and
    // Recorder* do not have by themselves.
    host::Object* target = c.wholeObject ? static_cast<host::Object*>(go) : r;
    if (c.immediate)
        world().destroyImmediate(target);
    else
        world().destroy(target);
    // A deferred destroy runs no hook until the next frame has passed; an immediate one has done
    // everything by the time the call returns.
    if (!c.immediate) {
        EXPECT_TRUE(rRef) << "a deferred destroy waits for the end of the frame";
        EXPECT_TRUE(take().empty());
        frames(1);
    }
    EXPECT_FALSE(rRef);
    EXPECT_EQ(rRef.get(), nullptr);
    EXPECT_EQ(bool(goRef), !c.wholeObject);
    EXPECT_EQ(bool(childRef), !c.wholeObject);
    auto lines = take();
    // The deferred case ran one more frame before the end of it destroyed the object.
    Lines tail(lines.end() - 2, lines.end());
    EXPECT_EQ(tail, (Lines{"r.onDisable", "r.onDestroy"}));
    EXPECT_EQ(world().findObjectOfType<Recorder>(), nullptr);
    // Two further frames must stay silent, so a destroyed component gets neither updates nor a
    // second onDestroy.
    frames(2);
    EXPECT_TRUE(take().empty());
}

// The first flag is immediate and the second wholeObject. The name becomes part of the test name,
// so GoogleTest needs it unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, DestroySemantics,
                         testing::Values(DestroyCase{"EndOfFrameObject", false, true},
                                         DestroyCase{"EndOfFrameComponent", false, false},
                                         DestroyCase{"ImmediateObject", true, true},
                                         DestroyCase{"ImmediateComponent", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SelfDestroyer : public host::Behaviour {
protected:
    void awake() override {
        world().destroyImmediate(this);
        // alive() is asked on the very object just destroyed, so its memory has to last at least
        // until the hook returns.
        journal.push_back(alive() ? "still alive" : "dead within the call");
    }
};

TEST_F(WorldLifecycle, ComponentMayDestroyItselfInsideItsCreationHook) {
    auto* go = make("A");
    go->addComponent<SelfDestroyer>();
    EXPECT_EQ(take(), (Lines{"dead within the call"}));
    EXPECT_EQ(go->components().size(), 1u);  // the transform stays
    // Runs the loop once with the component gone, since its start and update would have been due
    // in this frame.
    frames(1);
}

TEST_F(WorldLifecycle, FindsSkipInactiveObjectsAndMatchTags) {
    auto* a = make("A");
    a->addComponent<Recorder>();
    a->setTag("Player");
    auto* b = make("B");
    b->addComponent<Recorder>();
    // B carries the same component as A, so a search that included inactive objects would count
    // two and would also find "B" by name.
    b->setActive(false);
    EXPECT_EQ(world().findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world().findWithTag("Player"), a);
    EXPECT_EQ(world().findWithTag("Guard"), nullptr);
    EXPECT_EQ(world().find("B"), nullptr);
}

TEST_F(WorldLifecycle, PersistentObjectsSurviveASingleSceneChange) {
    auto* keep = make("Keep");
    make("Drop");
    // The mark must be set before the unload; both objects were made the same way, and it alone
    // decides which one stays.
    world().dontDestroyOnLoad(*keep);
    host::Ref<host::GameObject> keepRef(keep);
    world().unloadScene(scene());
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(world().find("Drop"), nullptr);
    EXPECT_EQ(world().find("Keep"), keep);
}

TEST_F(WorldLifecycle, TimeScaleScalesGameTimeNotRealTime) {
    world().time().timeScale = 0.5f;
    frames(60);
    // Sixty frames of 1/60 s are one real second, which a scale of 0.5 turns into half a second of
    // game time.
    EXPECT_NEAR(world().time().time, 0.5, 1e-6);
    EXPECT_NEAR(world().time().unscaledTime, 1.0, 1e-6);
    EXPECT_EQ(world().time().frameCount, 60);
    // Fixed time advances in whole steps and can trail game time, hence the wider tolerance.
    EXPECT_NEAR(world().time().fixedTime, 0.5, 0.02 + 1e-6);
}

// activeInHierarchy is kept rather than walked: after each change of an object's own flag or of
// where it hangs, every object of the tree must answer what the walk up its ancestors says.
TEST_F(WorldLifecycle, ActiveInHierarchyFollowsEveryChange) {
    host::GameObject* a = make("A");
    host::GameObject* b = make("B", &a->transform());
    host::GameObject* c = make("C", &b->transform());
    host::GameObject* d = make("D", &c->transform());
    host::GameObject* other = make("Other");
    std::vector<host::GameObject*> all{a, b, c, d, other};
    // Works out the expected answer from the flags alone, starting with the object itself, so a
    // kept value that was not refreshed shows up as a mismatch.
    auto walk = [](const host::GameObject* go) {
        for (const host::Transform* t = &go->transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
        return true;
    };
    // The steps build on each other and cannot be reordered freely. After "B on", for instance, C
    // is active again but D is not, because D's own flag went off in the step before.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"B off", [&] { b->setActive(false); }},
        {"D off", [&] { d->setActive(false); }},
        {"B on", [&] { b->setActive(true); }},
        {"other off", [&] { other->setActive(false); }},
        {"C under the inactive other", [&] { c->transform().setParent(&other->transform()); }},
        {"D on under it", [&] { d->setActive(true); }},
        {"other on", [&] { other->setActive(true); }},
        {"A off", [&] { a->setActive(false); }},
        {"C back under B", [&] { c->transform().setParent(&b->transform()); }},
        {"C to the root", [&] { c->transform().setParent(nullptr); }},
        {"B destroyed",
         [&] {
             // The pointer leaves the list before the object dies, as the loop below reads each
             // entry. C was moved to the root one step earlier, so C and D are not destroyed along
             // with B.
             all.erase(std::find(all.begin(), all.end(), b));
             world().destroy(b);
             frames(1);
         }},
        {"A on", [&] { a->setActive(true); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        for (host::GameObject* go : all) EXPECT_EQ(go->activeInHierarchy(), walk(go)) << name << ": " << go->name();
    }
    // A final fixed answer beside the comparison: D hangs under C at the root and both flags are
    // on.
    EXPECT_TRUE(d->activeInHierarchy());
}

}  // namespace
