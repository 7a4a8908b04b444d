// The per-kind field operations: every kind has them, a field is committed whole or not at all
// (also where only storing a reference can test its type), and component references name their
// type by its registered name only.
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "host/content/FieldKinds.h"
#include "host/content/FieldsJson.h"
#include "host/core/Registration.h"

using namespace host;

namespace field_kinds_test {

// Not registered: fields referring to it can be type-tested only by storing a value.
class Unlisted : public Behaviour {};

class Holder : public Behaviour {
public:
    std::vector<Ref<Unlisted>> unlisted;
    Ref<Component> any;
    BOOST_DESCRIBE_CLASS(Holder, (), (unlisted, any), (), ())
};

HOST_REGISTER_COMPONENT(Holder, "FieldKindsHolder", "FieldKindsTest::Holder");

using FieldKindsTest = ContentTest;

TEST(FieldKindsTable, EveryKindReadsAndWritesAndOnlyScalarsAreBoxed) {
    struct Case {
        FieldKind kind;
        const char* boxName;  // null: no boxed form
    };
    const Case cases[] = {
        {FieldKind::Bool, "bool"},      {FieldKind::Int, "int32"},          {FieldKind::Int64, "int64"},
        {FieldKind::Float, "float"},    {FieldKind::String, "string"},      {FieldKind::Vec2, nullptr},
        {FieldKind::Vec3, nullptr},     {FieldKind::Quat, nullptr},         {FieldKind::Color, nullptr},
        {FieldKind::Enum, "int32"},     {FieldKind::ObjectRef, nullptr},    {FieldKind::ComponentRef, nullptr},
        {FieldKind::AssetRef, nullptr}, {FieldKind::LazyAssetRef, nullptr}, {FieldKind::List, nullptr},
        {FieldKind::Struct, nullptr},
    };
    static_assert(std::size(cases) == std::size_t(FieldKind::Struct) + 1, "one case per kind");
    for (const Case& c : cases) {
        const FieldKindOps& ops = fieldKindOps(c.kind);
        SCOPED_TRACE(int(c.kind));
        EXPECT_NE(ops.read, nullptr);
        EXPECT_NE(ops.write, nullptr);
        if (c.boxName) {
            EXPECT_STREQ(ops.boxName, c.boxName);
            EXPECT_NE(ops.box, nullptr);
            EXPECT_NE(ops.unbox, nullptr);
        } else {
            EXPECT_EQ(ops.boxName, nullptr);
            EXPECT_EQ(ops.box, nullptr);
            EXPECT_EQ(ops.unbox, nullptr);
        }
    }
}

TEST_F(FieldKindsTest, AListIsKeptWholeWhenStoringOneOfItsReferencesFails) {
    GameObject* target = make("Target");
    target->addComponent<Marker>();
    Unlisted* kept = make("Kept")->addComponent<Unlisted>();
    Holder* h = make("Holder")->addComponent<Holder>();
    const char* cases[] = {
        // The second entry names a Marker; only storing it shows that it is no Unlisted.
        R"({"unlisted":[null,{"ref":"Target","component":"Marker"}]})",
        R"({"unlisted":[{"ref":"Target","component":"Marker"},null,null]})",
    };
    for (const char* json : cases) {
        h->unlisted = {kept};
        std::string error;
        EXPECT_TRUE(applyFieldsJson(*h, json, error)) << json;
        EXPECT_NE(error.find("reference of the wrong type"), std::string::npos) << json << " -> " << error;
        ASSERT_EQ(h->unlisted.size(), 1u) << json;
        EXPECT_EQ(h->unlisted[0].get(), kept) << json;
    }
}

TEST_F(FieldKindsTest, ComponentReferencesNameOnlyRegisteredTypes) {
    GameObject* target = make("Target");
    struct Case {
        const char* name;
        Component* component;
        const char* text;
    };
    const Case cases[] = {
        {"registered", target->addComponent<Marker>(), R"({"ref":"Target","component":"Marker"})"},
        {"transform", &target->transform(), R"({"ref":"Target","component":"Transform"})"},
        // No C++ name reaches the text: the reader takes the first component that fits.
        {"unregistered", target->addComponent<Unlisted>(), R"({"ref":"Target"})"},
    };
    for (const Case& c : cases) {
        Holder* h = make(std::string("Holder ") + c.name)->addComponent<Holder>();
        h->any = c.component;
        std::string text = writeFieldsJson(*h);
        EXPECT_EQ(text, std::string(R"({"unlisted":[],"any":)") + c.text + "}") << c.name;
    }
}

TEST(RegisteredNames, AnUnregisteredTypeIsAnErrorNotItsCppName) {
    EXPECT_EQ(registeredName(typeid(Holder)), "FieldKindsHolder");
    EXPECT_EQ(registeredFullName(typeid(Holder)), "FieldKindsTest::Holder");
    try {
        registeredFullName(typeid(Unlisted));
        FAIL() << "no error for an unregistered type";
    } catch (const UnregisteredTypeError& e) {
        EXPECT_NE(std::string(e.what()).find("field_kinds_test::Unlisted' is not registered"), std::string::npos)
            << e.what();
    }
}

}  // namespace field_kinds_test
