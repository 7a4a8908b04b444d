// The world's broadphase against Bullet's own, fed the same proxies and moves: after every step both
// pair caches hold the same pairs in the same order (the order feeds the narrow phase and the
// solver), while bodies move, rest, teleport, are placed where they are, leave, join and start or
// stop reporting contacts.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/physics/BulletWorld.h"

namespace {

using namespace host;

struct SceneCase {
    const char* name;
    int bodies;
    float pairingShare;  // of the bodies: dynamic, a trigger, or reporting contacts
    float spread;        // metres: the side of the square they stand in
    bool layerMasks;     // some layers do not collide with others
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

const SceneCase kScenes[] = {
    {"CrowdWithAFewMovers", 120, 0.1f, 8.0f, false},
    {"CrowdWithLayers", 120, 0.15f, 8.0f, true},
    {"SparseHalfPairing", 80, 0.5f, 40.0f, false},
    {"AllQuiet", 60, 0.0f, 6.0f, false},
    {"AllPairing", 60, 1.0f, 6.0f, true},
};

// One body as both broadphases see it: a collision object tagged as the pair filter reads it.
struct Body {
    std::unique_ptr<BodyRecord> record = std::make_unique<BodyRecord>();
    btCollisionObject object;
    btVector3 centre, half;
    btBroadphaseProxy* plain = nullptr;
    btBroadphaseProxy* pairing = nullptr;
    int group = 1, mask = -1;
    bool moves = true;
};

class PairingBroadphaseTest : public ::testing::TestWithParam<SceneCase> {
protected:
    PairingBroadphaseTest() {
        for (btDbvtBroadphase* b :
             {static_cast<btDbvtBroadphase*>(&_plain), static_cast<btDbvtBroadphase*>(&_pairing)}) {
            b->m_deferedcollide = true;
            b->getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
        }
    }
    ~PairingBroadphaseTest() override {
        for (Body& b : _bodies) leave(b);
    }

    void place(Body& b) {
        const int categories[] = {CategoryStatic, CategoryKinematic, CategoryCharacter, CategoryDynamic,
                                  CategoryTrigger};
        const bool pairing = std::uniform_real_distribution<float>(0, 1)(_random) < GetParam().pairingShare;
        int category = categories[std::uniform_int_distribution<int>(0, 2)(_random)];
        bool reports = false;
        if (pairing) {
            category = categories[std::uniform_int_distribution<int>(0, 4)(_random)];
            reports = category < CategoryDynamic;  // a quiet kind made to pair by its listener
        }
        b.object.setUserIndex2(category);
        b.record->reportsContacts = reports;
        b.object.setUserPointer(b.record.get());
        b.moves = category != CategoryStatic || std::uniform_int_distribution<int>(0, 3)(_random) == 0;
        const float s = GetParam().spread * 0.5f;
        std::uniform_real_distribution<float> along(-s, s), size(0.2f, 0.8f);
        b.centre = {along(_random), size(_random), along(_random)};
        b.half = {size(_random), size(_random), size(_random)};
        if (std::uniform_int_distribution<int>(0, 30)(_random) == 0) b.half *= 10;  // a floor or a wall
        if (GetParam().layerMasks) {
            const int layer = std::uniform_int_distribution<int>(0, 3)(_random);
            b.group = 1 << layer;
            b.mask = layer == 3 ? ~(1 << 2) : layer == 2 ? ~(1 << 3) : -1;
        }
    }

    void join(Body& b) {
        const btVector3 lo = b.centre - b.half, hi = b.centre + b.half;
        b.plain = _plain.createProxy(lo, hi, 0, &b.object, b.group, b.mask, nullptr);
        b.pairing = _pairing.createProxy(lo, hi, 0, &b.object, b.group, b.mask, nullptr);
    }

    void leave(Body& b) {
        if (!b.plain) return;
        _plain.destroyProxy(b.plain, nullptr);
        _pairing.destroyProxy(b.pairing, nullptr);
        b.plain = b.pairing = nullptr;
    }

    void move(Body& b, const btVector3& to) {
        b.centre = to;
        const btVector3 lo = b.centre - b.half, hi = b.centre + b.half;
        _plain.setAabb(b.plain, lo, hi, nullptr);
        _pairing.setAabb(b.pairing, lo, hi, nullptr);
    }

    // Placed where it is: Bullet's setAabb, and the pairing broadphase's shortcut for it.
    void placeAgain(Body& b) {
        const btVector3 lo = b.centre - b.half, hi = b.centre + b.half;
        _plain.setAabb(b.plain, lo, hi, nullptr);
        _pairing.setUnchangedAabb(b.pairing, lo, hi, nullptr);
    }

    // The pairs of a cache in order, by body index.
    std::string pairsOf(btDbvtBroadphase& broadphase) {
        std::string out;
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            for (btBroadphaseProxy* p : {pairs[i].m_pProxy0, pairs[i].m_pProxy1})
                out += std::to_string(indexOf(static_cast<btCollisionObject*>(p->m_clientObject))) + " ";
        return out;
    }
    std::size_t indexOf(const btCollisionObject* object) const {
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            if (&_bodies[i].object == object) return i;
        return _bodies.size();
    }

    std::mt19937 _random{20261225};
    PairFilter _filter;
    btDbvtBroadphase _plain;
    PairingBroadphase _pairing;
    std::vector<Body> _bodies;
};

TEST_P(PairingBroadphaseTest, FindsBulletsPairsInBulletsOrder) {
    const SceneCase& scene = GetParam();
    _bodies = std::vector<Body>(std::size_t(scene.bodies));
    for (Body& b : _bodies) {
        place(b);
        join(b);
    }
    std::uniform_real_distribution<float> step(-0.15f, 0.15f), anywhere(-scene.spread * 0.5f, scene.spread * 0.5f);
    std::uniform_int_distribution<int> roll(0, 99);
    std::size_t pairsSeen = 0;
    for (int frame = 0; frame < 200; ++frame) {
        for (Body& b : _bodies) {
            const int r = roll(_random);
            if (!b.plain) {
                if (r < 20) {
                    place(b);
                    join(b);
                }
                continue;
            }
            // Some bodies rest for a while (Bullet moves them to its resting tree), some teleport or
            // are placed where they are, a few leave the world or change whether they report.
            if (r < 2) {
                leave(b);
            } else if (r < 4 && scene.pairingShare > 0) {
                b.record->reportsContacts = !b.record->reportsContacts;
                _pairing.refreshPairing(b.pairing);
            } else if (r < 6 && b.moves) {
                move(b, {anywhere(_random), b.centre.y(), anywhere(_random)});
            } else if (r < 12) {
                placeAgain(b);
            } else if (b.moves && (frame / 20 + r) % 3 != 0) {
                move(b, b.centre + btVector3(step(_random), 0, step(_random)));
            }
        }
        _plain.calculateOverlappingPairs(nullptr);
        _pairing.calculateOverlappingPairs(nullptr);
        const std::string expected = pairsOf(_plain);
        ASSERT_EQ(pairsOf(_pairing), expected) << "frame " << frame;
        pairsSeen += std::size_t(_plain.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    // Whether the scene had pairs to find at all.
    if (scene.pairingShare > 0)
        EXPECT_GT(pairsSeen, 0u);
    else
        EXPECT_EQ(pairsSeen, 0u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PairingBroadphaseTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
