// Particle bursts over a fixed 1/60 s clock: counts, lifetimes, motion, determinism, pausing.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessWorld.h"
#include "host/graphics/ParticleSystem.h"

namespace {

using namespace host;

class Particles : public testing_support::HeadlessWorld {
protected:
    // With the default variation of 0 the particles live exactly the given lifetime. The gravity
    // test relies on the start height of 2.
    ParticleSystem* emitter(int count, float lifetime, float variation = 0) {
        GameObject* go = make("Emitter");
        go->transform().setPosition({0, 2, 0});
        ParticleSystem* ps = go->addComponent<ParticleSystem>();
        ps->_burstCount = count;
        ps->_lifetime = lifetime;
        ps->_lifetimeVariation = variation;
        return ps;
    }
    // Returns its own vector, so a snapshot stays as it was while the burst moves on or its object
    // is destroyed.
    std::vector<Particle> drawnNow(const ParticleSystem& ps) {
        std::vector<Particle> out;
        ps.appendParticles(out);
        return out;
    }
};

TEST_F(Particles, ABurstLivesForItsLifetimeInGameTime) {
    ParticleSystem* ps = emitter(25, 1.0f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 25);
    frames(59);  // 59/60 s old
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_TRUE(ps->isPlaying());
    // The 60th frame brings the age to the full second. A particle whose age reaches its lifetime
    // is already gone, and the system stops playing with its last particle.
    frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(drawnNow(*ps).empty());
}

TEST_F(Particles, VariedLifetimesDieOffGraduallyWithinTheLifetime) {
    ParticleSystem* ps = emitter(200, 1.0f, 0.5f);
    ps->play();
    int previous = ps->particleCount();
    bool sawPartial = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        int now = ps->particleCount();
        // A burst emits once, so the count can fall but not rise. Variation shortens lives and
        // does not lengthen them: after 60 frames, one second, none of the 200 is left.
        EXPECT_LE(now, previous);
        if (now > 0 && now < 200) sawPartial = true;
        previous = now;
    }
    EXPECT_TRUE(sawPartial);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayingAgainRestartsAndStopClears) {
    ParticleSystem* ps = emitter(10, 1.0f);
    ps->play();
    frames(30);
    ps->play();
    frames(45);  // 0.75 s after the second burst, 1.25 s after the first
    // Ten and not twenty: playing again replaces the running burst instead of adding to it.
    EXPECT_EQ(ps->particleCount(), 10);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, HidingTheObjectEndsTheBurst) {
    ParticleSystem* ps = emitter(10, 1.0f);
    ps->play();
    frames(5);
    ps->gameObject().setActive(false);
    EXPECT_FALSE(ps->isPlaying());
    // Showing the object again must neither resume the old burst nor start a new one.
    ps->gameObject().setActive(true);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    // Builds a new emitter, runs it for 10 frames and destroys it, so that a call shares no
    // emitter with the one before. The world's clock runs on between calls, so equal results for
    // seed 3 also show that a burst does not depend on when it starts.
    auto burst = [&](int seed) {
        ParticleSystem* ps = emitter(8, 2.0f, 0.3f);
        ps->_seed = seed;
        ps->_radius = 0.5f;
        ps->play();
        frames(10);
        auto out = drawnNow(*ps);
        world().destroyImmediate(&ps->gameObject());
        return out;
    };
    auto a = burst(3), b = burst(3), c = burst(4);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    ASSERT_EQ(c.size(), 8u);
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, b[i].color);
        // One particle in a different place is enough, since single positions may coincide by
        // chance.
        differs = differs || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, GravityPullsAndTheColourFadesOverTheLifetime) {
    ParticleSystem* ps = emitter(1, 1.0f);
    // No start speed leaves gravity as the one thing that moves the particle.
    ps->_startSpeed = 0;
    ps->_gravity = 10;
    ps->_startColors = {{1, 0.5f, 0.25f, 1}};
    ps->_endTint = {1, 1, 1, 0};
    ps->_size = 0.4f;
    ps->_endSizeScale = 0.5f;
    ps->play();
    frames(30);  // half a second
    auto p = drawnNow(*ps);
    ASSERT_EQ(p.size(), 1u);
    // After t = 0.5 s the fall is 0.5 * 10 * 0.25 = 1.25, from 2 down to 0.75. Half the lifetime
    // has passed, so alpha is halfway from 1 to 0, green keeps its 0.5 under a tint of 1, and the
    // size is 0.4 * 0.75 = 0.3.
    EXPECT_NEAR(p[0].position.y, 2.0f - 0.5f * 10 * 0.25f, 1e-4f);
    EXPECT_NEAR(p[0].color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p[0].color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p[0].size, 0.3f, 1e-4f);
}

TEST_F(Particles, APausedGameFreezesTheBurst) {
    ParticleSystem* ps = emitter(5, 1.0f);
    ps->play();
    frames(10);
    auto before = drawnNow(*ps);
    // Frames still run but game time stands still. The 120 frames would be 2 s, twice the
    // lifetime, if the burst counted frames instead.
    world().time().timeScale = 0;
    frames(120);
    auto after = drawnNow(*ps);
    ASSERT_EQ(after.size(), 5u);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheirObject) {
    ParticleSystem* ps = emitter(3, 2.0f);
    ps->_localSpace = true;
    ps->_gravity = 0;
    ps->play();
    frames(6);
    auto before = drawnNow(*ps);
    // No frame runs between the two snapshots, so the shift of 5 in x comes from the object's move
    // alone.
    ps->transform().setPosition({5, 2, 0});
    auto after = drawnNow(*ps);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i].position.x - before[i].position.x, 5.0f, 1e-4f);
}

TEST_F(Particles, PlayOnAwakeStartsWithTheObject) {
    GameObject* go = make("Auto");
    // The object is inactive while the component is added, so the flag is already set when the
    // activation starts the burst.
    go->setActive(false);
    ParticleSystem* ps = go->addComponent<ParticleSystem>();
    ps->_playOnAwake = true;
    EXPECT_FALSE(ps->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
