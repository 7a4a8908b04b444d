// Which pairs give events when bodies do or do not report contacts: pairs that neither simulate
// nor report are left out, every other pair is reported as before, and a body that starts or stops
// reporting while it touches something continues the pair's events as if it had always reported.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Kind { Static, Kinematic, Dynamic, Trigger, Character };

// A body of `kind` whose shape covers the cube from (-0.5, 0, -0.5) to (0.5, 1, 0.5) shifted by
// `x` (a character: a capsule of that width just above the floor), so that bodies made at x and
// x + kBeside overlap by a centimetre; a dynamic one rests on the floor there.
constexpr float kBeside = 0.99f;

BodyId make(PhysicsWorld& physics, Kind kind, float x, bool reports) {
    if (kind == Kind::Character) {
        CharacterDesc d;
        d.radius = 0.5f;
        d.height = 1.0f;
        d.centre = {0, 0.5f, 0};
        d.position = {x, 0.05f, 0};
        d.reportsContacts = reports;
        return physics.createCharacter(d);
    }
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = {x, 0.5f, 0};
    d.motion = kind == Kind::Static    ? MotionType::Static
               : kind == Kind::Dynamic ? MotionType::Dynamic
                                       : MotionType::Kinematic;
    d.isTrigger = kind == Kind::Trigger;
    d.freezeRotation = {true, true, true};
    d.reportsContacts = reports;
    return physics.createBody(d);
}

struct PairCase {
    const char* name;
    Kind a, b;
    bool reportsA, reportsB;
    bool reported;  // an enter event in the first step
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ReportedPairs : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ReportedPairs, EnterComesWhenEitherSideReportsOrSomethingSimulates) {
    const PairCase& c = GetParam();
    physics.setReportsContacts(floor, false);  // the floor stays out of the pairs under test
    BodyId a = make(physics, c.a, 0, c.reportsA);
    BodyId b = make(physics, c.b, kBeside, c.reportsB);
    physics.step(kStep);
    const bool trigger = c.a == Kind::Trigger || c.b == Kind::Trigger;
    const ContactType enter = trigger ? ContactType::TriggerEnter : ContactType::CollisionEnter;
    EXPECT_EQ(count(enter, a, b), c.reported ? 1 : 0);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionStay, a, b), c.reported && !trigger ? 1 : 0);
    EXPECT_EQ(count(ContactType::CollisionEnter, a, b) + count(ContactType::TriggerEnter, a, b), 0);
}

constexpr PairCase kPairs[] = {
    {"KinematicKinematicNeither", Kind::Kinematic, Kind::Kinematic, false, false, false},
    {"KinematicKinematicFirst", Kind::Kinematic, Kind::Kinematic, true, false, true},
    {"KinematicKinematicSecond", Kind::Kinematic, Kind::Kinematic, false, true, true},
    {"KinematicStaticNeither", Kind::Kinematic, Kind::Static, false, false, false},
    {"KinematicStaticKinematicSide", Kind::Kinematic, Kind::Static, true, false, true},
    {"KinematicStaticStaticSide", Kind::Kinematic, Kind::Static, false, true, true},
    {"KinematicCharacterNeither", Kind::Kinematic, Kind::Character, false, false, false},
    {"KinematicCharacterKinematicSide", Kind::Kinematic, Kind::Character, true, false, true},
    {"KinematicCharacterCharacterSide", Kind::Kinematic, Kind::Character, false, true, true},
    {"DynamicStaticNeither", Kind::Dynamic, Kind::Static, false, false, true},
    {"DynamicKinematicNeither", Kind::Dynamic, Kind::Kinematic, false, false, true},
    {"DynamicCharacterNeither", Kind::Dynamic, Kind::Character, false, false, true},
    {"DynamicDynamicNeither", Kind::Dynamic, Kind::Dynamic, false, false, true},
    {"TriggerKinematicNeither", Kind::Trigger, Kind::Kinematic, false, false, true},
    {"TriggerCharacterNeither", Kind::Trigger, Kind::Character, false, false, true},
    {"TriggerDynamicNeither", Kind::Trigger, Kind::Dynamic, false, false, true},
    // Pairs that never give events, reporting or not.
    {"StaticCharacterBoth", Kind::Static, Kind::Character, true, true, false},
    {"CharacterCharacterBoth", Kind::Character, Kind::Character, true, true, false},
    {"TriggerStaticBoth", Kind::Trigger, Kind::Static, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportedPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

using ContactReporting = PhysicsFixture;

TEST_F(ContactReporting, BodiesReportByDefault) {
    BodyId carried = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Kinematic);
    EXPECT_TRUE(physics.reportsContacts(carried));
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), 1);
}

// A kinematic box resting on the floor, neither reporting; then the box starts to report.
TEST_F(ContactReporting, StartingToReportWhileTouchingContinuesWithStay) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, false);
    steps(3);
    EXPECT_TRUE(physics.contacts().empty());
    physics.setReportsContacts(carried, true);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionStay, carried, floor), 1);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), 0);
    physics.setPose(carried, {0, 3, 0}, Quat::identity());
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionExit, carried, floor), 1);
    physics.setPose(carried, {0, 0.5f, 0}, Quat::identity());
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), 1);
}

// The pair's events as they would have been had the body reported from the start: nothing was
// touching at the last step here, so the first event is an enter.
struct StartCase {
    const char* name;
    void (*before)(PhysicsWorld&, BodyId body);  // between the last step and the switch
    bool stay;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartingToReport : public PhysicsFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingToReport, FirstEventIsStayOnlyForAPairTouchingAtTheLastStep) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, false);
    make(physics, Kind::Kinematic, 5, false);  // touches nothing
    steps(2);
    GetParam().before(physics, carried);
    physics.setReportsContacts(carried, true);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionStay, carried, floor), GetParam().stay ? 1 : 0);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), GetParam().stay ? 0 : 1);
    EXPECT_EQ(physics.contacts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartingToReport,
                         ::testing::Values(StartCase{"Resting", [](PhysicsWorld&, BodyId) {}, true},
                                           StartCase{"DisabledAndEnabledAgainBeforeTheNextStep",
                                                     [](PhysicsWorld& w, BodyId b) {
                                                         w.setEnabled(b, false);
                                                         w.setEnabled(b, true);
                                                     },
                                                     true},
                                           StartCase{"DisabledForAStep",
                                                     [](PhysicsWorld& w, BodyId b) {
                                                         w.setEnabled(b, false);
                                                         w.step(kStep);
                                                         w.setEnabled(b, true);
                                                     },
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactReporting, NewBodyStartingToReportBeforeItsFirstStepEnters) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, false);
    physics.setReportsContacts(carried, true);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), 1);
}

TEST_F(ContactReporting, StoppingEndsThePairWithAnExitThenSilence) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, true);
    steps(2);
    ASSERT_EQ(count(ContactType::CollisionStay, carried, floor), 1);
    physics.setReportsContacts(carried, false);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionExit, carried, floor), 1);
    steps(1);
    EXPECT_TRUE(physics.contacts().empty());
    // The other side starting to report brings the pair back, as a stay: it touched all along.
    physics.setReportsContacts(floor, true);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionStay, carried, floor), 1);
}

TEST_F(ContactReporting, SwitchWhileDisabledAppliesWhenEnabled) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, false);
    physics.setEnabled(carried, false);
    physics.setReportsContacts(carried, true);
    EXPECT_TRUE(physics.reportsContacts(carried));
    physics.setEnabled(carried, true);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, floor), 1);
}

TEST_F(ContactReporting, IgnoredPairStaysSilentWhenItStartsToReport) {
    physics.setReportsContacts(floor, false);
    BodyId carried = make(physics, Kind::Kinematic, 0, false);
    physics.setIgnoreCollision(carried, floor, true);
    steps(2);
    physics.setReportsContacts(carried, true);
    steps(2);
    EXPECT_TRUE(physics.contacts().empty());
}

TEST_F(ContactReporting, UnknownBodyIsLoggedAndIgnored) {
    physics.setReportsContacts(BodyId{99, 1}, true);
    EXPECT_FALSE(physics.reportsContacts(BodyId{99, 1}));
    EXPECT_EQ(log.countContaining("setReportsContacts"), 1);
}

}  // namespace
}  // namespace physics_test
