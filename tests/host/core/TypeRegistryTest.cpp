// Names, fields (base classes first, reached at the right address) and methods callable by name.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/core/Registration.h"

namespace registry_test {

// The gap before Angry makes its value, 5, differ from its position, 1, so a lookup that returned
// positions would fail.
enum class Mood { Calm, Angry = 5 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Angry)

class Base : public host::Behaviour {
public:
    int baseValue = 1;
    BOOST_DESCRIBE_CLASS(Base, (), (baseValue), (), ())
};

// A plain interface first, so the described base does not start at the object's address.
struct Tagged {
    virtual ~Tagged() = default;
    // Moves the Base part further from the start of a Derived object, so a field address computed
    // without the base offset misses baseValue.
    long long padding[3] = {};
};

class Derived : public Tagged, public Base {
public:
    float speed = 2.5f;
    Mood mood = Mood::Calm;
    int fired = 0;
    void fire() { ++fired; }
    void aim(int) {}  // not void(): not callable by name

private:
    int _secret = 7;
    // The lists after the bases are public, protected and private members. aim is described on
    // purpose: its absence from the callable methods then comes from its signature, not from a
    // missing description.
    BOOST_DESCRIBE_CLASS(Derived, (Base), (speed, mood, fire, aim), (), (_secret))
};

HOST_REGISTER_COMPONENT(Derived, "Derived", "RegistryTest::Derived");
HOST_REGISTER_ENUM(Mood);

class TypeRegistryTest : public testing_support::HeadlessWorld {};

TEST_F(TypeRegistryTest, NamesAndFactories) {
    auto& reg = host::TypeRegistry::instance();
    const host::TypeInfo* byShort = reg.find("Derived");
    ASSERT_NE(byShort, nullptr);
    // Same pointer, so the short and the full name lead to one shared entry.
    EXPECT_EQ(byShort, reg.find("RegistryTest::Derived"));
    EXPECT_EQ(host::shortTypeName<Derived>(), "Derived");
    EXPECT_EQ(host::fullTypeName<Derived>(), "RegistryTest::Derived");
    EXPECT_EQ(reg.find("Nope"), nullptr);
    // Creates the component from the runtime type alone; the cast below proves that the factory
    // built a real Derived.
    auto* c = make("A")->addComponent(*byShort);
    ASSERT_NE(dynamic_cast<Derived*>(c), nullptr);
    EXPECT_EQ(host::typeNameOf(*c), "Derived");
}

TEST_F(TypeRegistryTest, FieldsComeBaseFirstAndReachTheirMembers) {
    const host::TypeInfo* t = host::TypeRegistry::instance().find("Derived");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (auto& f : t->fields) names.push_back(f.name);
    // Order matters in this comparison: the base's field leads, and the private one is listed too.
    EXPECT_EQ(names, (std::vector<std::string>{"baseValue", "speed", "mood", "_secret"}));
    auto* d = make("A")->addComponent<Derived>();
    // Converting to void* drops the type, so address() itself has to add the offset of Base within
    // Derived.
    void* self = d;  // the most-derived address, as loaders pass it
    *static_cast<int*>(t->field("baseValue")->address(self)) = 42;
    *static_cast<float*>(t->field("speed")->address(self)) = 9.0f;
    EXPECT_EQ(d->baseValue, 42);
    EXPECT_EQ(d->speed, 9.0f);
    const host::FieldType* mood = t->field("mood")->type;
    ASSERT_EQ(mood->kind, host::FieldKind::Enum);
    int v = 0;
    ASSERT_TRUE(mood->enumInfo->valueOf("Angry", v));
    // Writes through the field's type description, with the number looked up from the name:
    // "Angry" gives 5.
    mood->writeEnum(t->field("mood")->address(self), v);
    EXPECT_EQ(d->mood, Mood::Angry);
    EXPECT_STREQ(mood->enumInfo->nameOf(0), "Calm");
}

TEST_F(TypeRegistryTest, PublicVoidMethodsAreCallableByName) {
    const host::TypeInfo* t = host::TypeRegistry::instance().find("Derived");
    auto* d = make("A")->addComponent<Derived>();
    ASSERT_TRUE(t->methods.count("fire"));
    EXPECT_FALSE(t->methods.count("aim"));
    // The stored callable takes the component by reference and reaches fire() without the caller
    // naming Derived's method.
    t->methods.find("fire")->second(*d);
    EXPECT_EQ(d->fired, 1);
}

}  // namespace registry_test
