/*
 * Checks the lifetime rules of the two singleton bases: lookup before creation, duplicates,
 * quitting, a fresh world, and destruction. One typed suite runs over both bases, taking the
 * component type and the expected log lines from a traits struct, and two more tests cover scene
 * changes and subclassing for the persistent base. instance() is static and names no world, so a
 * lookup's result depends on what was created, destroyed or quit before it, and the order of steps
 * within a test matters. The log is cleared before a step whose own lines are to be counted.
 */
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "core/BaseSingleton.h"
#include "core/SingletonDontDestroy.h"
#include "host/core/Registration.h"

namespace SingletonTests {

struct LocalThing : Vantor::BaseSingleton<LocalThing> {
    int state = 0;
};
struct PersistentThing : Vantor::SingletonDontDestroy<PersistentThing> {
    int state = 0;
};
// Registered under its base, like a database subclass: lookups name the base.
struct BaseThing : Vantor::SingletonDontDestroy<BaseThing> {};
struct ConcreteThing : BaseThing {};

struct Marker : host::Behaviour {};

// Reads the singleton in its own quit hook, which runs after the singleton's (created later). The
// quit frees the probe, so what it saw goes to the test.
template <class T> struct QuitProbe : host::Behaviour {
    // Must be set before the world quits, because the quit hook dereferences it unchecked. The
    // vector belongs to the test, so it outlives the probe.
    std::vector<T*>* seen = nullptr;
    void onApplicationQuit() override {
        seen->push_back(T::instance());
        seen->push_back(T::instance());
    }
};

}  // namespace SingletonTests

using namespace SingletonTests;

// The lines expected in LocalTraits contain both names, the short one in the Awake tag and the
// qualified one in the lookup messages, so renaming a type means changing its traits too.
HOST_REGISTER_COMPONENT(SingletonTests::LocalThing, "LocalThing", "SingletonTests::LocalThing");
HOST_REGISTER_COMPONENT(SingletonTests::PersistentThing, "PersistentThing", "SingletonTests::PersistentThing");
HOST_REGISTER_COMPONENT(SingletonTests::BaseThing, "BaseThing", "SingletonTests::BaseThing");
HOST_REGISTER_COMPONENT(SingletonTests::ConcreteThing, "ConcreteThing", "SingletonTests::ConcreteThing");

namespace {

using host::LogLevel;

// What differs between the two bases: the lines they log.
struct LocalTraits {
    using Type = LocalThing;
    // Serves as text and as a switch: the lookup test reads the first character, and an empty text
    // selects the branch that expects no log line.
    static constexpr const char* notFound = "SingletonTests::LocalThing singleton object is not instantiated yet.";
    static constexpr const char* initialized = "[LocalThing::Awake] BaseSingleton object initialized.";
    static constexpr const char* quitWarning =
        "[Singleton] Instance 'SingletonTests::LocalThing' already destroyed. Returning null.";
    static constexpr const char* tooMany =
        "[Singleton] Something went really wrong - there should never be more then 1 singletion! Reopening the scene "
        "might fix it. Thread: Main Thread";
    static constexpr bool persistent = false;
};
struct PersistentTraits {
    using Type = PersistentThing;
    static constexpr const char* notFound = "";
    static constexpr const char* initialized = "[PersistentThing::Awake] SingletonDontDestroy object initialized.";
    static constexpr const char* quitWarning = "";
    // Differs from the LocalTraits text by a second space before the dash, so the two cannot share
    // one constant.
    static constexpr const char* tooMany =
        "[Singleton] Something went really wrong  - there should never be more then 1 singletion! Reopening the "
        "scene might fix it. Thread: Main Thread";
    static constexpr bool persistent = true;
};

template <class Traits> class SingletonTest : public testing_support::HeadlessWorld {
protected:
    using T = typename Traits::Type;
    T* create(const std::string& name) { return make(name)->template addComponent<T>(); }
};

using Bases = ::testing::Types<LocalTraits, PersistentTraits>;
// Instantiates every TYPED_TEST once per traits type. The fixture is then a dependent base, which
// is why the test bodies reach its members through this-> and name the component as
// TestFixture::T.
TYPED_TEST_SUITE(SingletonTest, Bases);

TYPED_TEST(SingletonTest, LookupBeforeCreationYieldsNoneThenTheRegisteredObject) {
    using T = typename TestFixture::T;
    EXPECT_EQ(T::instance(), nullptr);
    if (*TypeParam::notFound) {
        EXPECT_EQ(this->log().count(LogLevel::Info, TypeParam::notFound), 1) << this->log().dump();
        EXPECT_EQ(this->log().lines().size(), 1u);
    } else {
        EXPECT_TRUE(this->log().lines().empty()) << this->log().dump();
    }
    // Drops the line a failed lookup may have left, so that the total of one checked below covers
    // just the creation and the lookup after it.
    this->log().clear();

    T* made = this->create("Single");
    EXPECT_EQ(this->log().count(LogLevel::Info, TypeParam::initialized), 1) << this->log().dump();
    EXPECT_EQ(T::instance(), made);
    EXPECT_EQ(this->log().lines().size(), 1u) << "a registered instance is returned without a search";
    // Compares two truths, so it checks both ways: a persistent singleton must have moved to the
    // persistent scene, and a local one must not be there.
    EXPECT_EQ(made->gameObject().scene() == &this->world().persistentScene(), TypeParam::persistent);
}

TYPED_TEST(SingletonTest, SecondComponentIsRemovedAloneAndNamesTheTypeTwice) {
    using T = typename TestFixture::T;
    T* first = this->create("First");
    host::GameObject* other = this->make("Other");
    // The second component makes this object one that holds more than the singleton, which is the
    // case where the duplicate component goes and its object stays.
    auto* marker = other->addComponent<Marker>();
    this->log().clear();

    // The duplicate is already destroyed when addComponent returns. The Ref turns false for a dead
    // component, whereas a raw pointer could not be tested.
    host::Ref<T> second(other->addComponent<T>());
    const std::string name = host::shortTypeName<T>();
    EXPECT_EQ(this->log().count(LogLevel::Info, "[" + name + "::Awake] '" + name +
                                                    "' already created! Kelnode has other components, so just "
                                                    "destroying newly created component."),
              1)
        << this->log().dump();
    EXPECT_FALSE(second);
    EXPECT_TRUE(other->alive());
    EXPECT_TRUE(marker->alive());
    EXPECT_EQ(T::instance(), first);
}

TYPED_TEST(SingletonTest, AfterQuitEveryLookupYieldsNone) {
    using T = typename TestFixture::T;
    this->create("Single");
    std::vector<T*> seen;
    this->make("Probe")->template addComponent<QuitProbe<T>>()->seen = &seen;
    this->log().clear();

    this->world().quit();
    EXPECT_EQ(seen, (std::vector<T*>{nullptr, nullptr}));
    EXPECT_EQ(T::instance(), nullptr);
    // Where a warning is expected there are three: two from the probe's lookups in its quit hook
    // and one from the lookup just above. The total line count below then rules out any other
    // message.
    const int expectedWarnings = *TypeParam::quitWarning ? 3 : 0;
    EXPECT_EQ(this->log().count(LogLevel::Warning, TypeParam::quitWarning), expectedWarnings);
    EXPECT_EQ(int(this->log().lines().size()), expectedWarnings) << this->log().dump();
}

TYPED_TEST(SingletonTest, ANewWorldStartsUnregisteredAfterAQuit) {
    using T = typename TestFixture::T;
    this->create("Single");
    this->world().quit();
    // The old world is torn down before the next one is built, so the two never exist side by side
    // and the lookup below cannot find the old object.
    this->_world.reset();

    host::World next;
    this->log().clear();
    EXPECT_EQ(T::instance(), nullptr);
    // Neither an error nor a quit warning may appear, so the quit state has not carried over. A
    // plain "not instantiated yet" line is still allowed, since it is neither.
    EXPECT_EQ(this->log().errors() + this->log().countContaining("already destroyed"), 0) << this->log().dump();
    T* made = next.createObject("Again")->template addComponent<T>();
    EXPECT_EQ(T::instance(), made);
}

TYPED_TEST(SingletonTest, TwoUnregisteredObjectsLogTheErrorOnceAndTheFirstWins) {
    using T = typename TestFixture::T;
    // In a batch the creation hooks wait, so both exist unregistered.
    this->world().beginBatch();
    T* a = this->create("A");
    T* b = this->create("B");
    // With no hook run yet, this lookup has to search. It finds both objects, logs the error and
    // registers the first, so the repeated lookup below adds no second error.
    EXPECT_EQ(T::instance(), a);
    EXPECT_EQ(this->log().count(LogLevel::Error, TypeParam::tooMany), 1) << this->log().dump();
    EXPECT_EQ(T::instance(), a);
    EXPECT_EQ(this->log().errors(), 1);

    // The first one's creation hook recognises its own registration; the second is a duplicate.
    host::Ref<T> refA(a), refB(b);
    // The waiting hooks run here and the second component is destroyed, so the Refs are taken
    // beforehand and b must not be dereferenced afterwards.
    this->world().endBatch();
    EXPECT_TRUE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(this->log().count(TypeParam::initialized), 1) << this->log().dump();
    EXPECT_EQ(T::instance(), a);
}

TYPED_TEST(SingletonTest, DestroyedInstanceFallsBackToUnregistered) {
    using T = typename TestFixture::T;
    T* first = this->create("First");
    // Removes the object at once, so the next lookup already sees it gone.
    this->world().destroyImmediate(&first->gameObject());
    EXPECT_EQ(T::instance(), nullptr);
    T* second = this->create("Second");
    EXPECT_EQ(T::instance(), second);
    // One line for each of the two objects. The log is not cleared in between, so this also shows
    // that the second was accepted and not treated as a duplicate.
    EXPECT_EQ(this->log().count(TypeParam::initialized), 2) << this->log().dump();
}

using PersistentSingletonTest = testing_support::HeadlessWorld;

TEST_F(PersistentSingletonTest, CopyInALaterSceneIsRejectedAndTheFirstKeepsItsState) {
    auto* first = make("Start")->addComponent<PersistentThing>();
    // A new component starts at 0, so finding 7 at the end shows that the original object and its
    // data were kept.
    first->state = 7;
    world().unloadScene(scene());
    ASSERT_TRUE(first->alive()) << "survives the unload of its scene";

    host::Scene& later = world().createScene("Later");
    world().setActiveScene(later);
    host::GameObject* copyObject = world().createObject("Start");
    host::Ref<PersistentThing> copy(copyObject->addComponent<PersistentThing>());
    EXPECT_FALSE(copy);
    EXPECT_EQ(PersistentThing::instance(), first);
    EXPECT_EQ(first->state, 7);
}

TEST_F(PersistentSingletonTest, SubclassIsRegisteredUnderTheBaseName) {
    auto* concrete = make("Db")->addComponent<ConcreteThing>();
    // The lookup goes through the base type yet returns the derived object. The log tag checked
    // next names the base as well, not ConcreteThing.
    EXPECT_EQ(BaseThing::instance(), concrete);
    EXPECT_TRUE(log().has("[BaseThing::Awake] SingletonDontDestroy object initialized.")) << log().dump();
}

}  // namespace
