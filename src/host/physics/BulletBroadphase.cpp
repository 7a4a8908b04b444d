// PairingBroadphase: the pair finding of a step, in one walk of the moving tree against the resting
// one and against itself, as Bullet's tree broadphase does it when its collide is deferred, and
// with the same upkeep of the trees (incremental optimising, moving proxies that have not moved for
// two steps into the resting tree, the partial cleanup of pairs whose bounds parted).
//
// The walk leaves out the node pairs whose two subtrees hold only quiet proxies: every leaf pair
// below them is one the pair filter drops, and the filter has no other effect. The walk is
// depth-first with the same stack order, so the pairs it hands to the pair cache are the ones the
// full walk would hand on and keep, in the same order. The cleanup checks as many pairs as
// Bullet's would: its count depends on how many leaf pairs the full walk met, so the node pairs
// passed over are counted afterwards, as far as the count can make a difference.
#include <algorithm>
#include <bit>
#include <cassert>

#include "host/physics/BulletWorld.h"

namespace host {

namespace {

// Bullet's proxy lists of each stage: the most recent proxy first.
void unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void pushFront(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
}

std::size_t slotOf(const btDbvtNode* node, std::size_t mask) {
    return std::size_t((reinterpret_cast<std::uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}

}  // namespace

btBroadphaseProxy* PairingBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    if (PairFilter::pairsWithQuiet(proxy)) _pairing.push_back(static_cast<btDbvtProxy*>(proxy));
    return proxy;
}

void PairingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    std::erase(_pairing, static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PairingBroadphase::refreshPairing(btBroadphaseProxy* proxy) {
    if (!proxy) return;
    auto* own = static_cast<btDbvtProxy*>(proxy);
    std::erase(_pairing, own);
    if (PairFilter::pairsWithQuiet(proxy)) _pairing.push_back(own);
}

void PairingBroadphase::setUnchangedAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // A resting proxy goes back to the moving tree.
    if (proxy->stage == STAGECOUNT) {
        setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // A moving proxy's leaf holds its bounds, so setAabb would find them within the leaf and only
    // count the call and put the proxy at the head of this stage's list.
    ++m_updates_call;
    unlink(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    pushFront(proxy, m_stageRoots[m_stageCurrent]);
}

void PairingBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Pairs found at every bounds update instead: nothing is left to find here.
    if (!m_deferedcollide) {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        return;
    }
    m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
    if (m_fixedleft) {
        const int passes = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
        m_sets[1].optimizeIncremental(passes);
        m_fixedleft = std::max(0, m_fixedleft - passes);
    }
    migrateResting();
    markPairing();
    _skipped.clear();
    findPairs(m_sets[0].m_root, m_sets[1].m_root);
    findPairs(m_sets[0].m_root, m_sets[0].m_root);
    if (m_needcleanup) cleanUp(dispatcher);
    ++m_pid;
    m_newpairs = 1;
    m_needcleanup = false;
    m_updates_ratio = m_updates_call > 0 ? btScalar(m_updates_done) / btScalar(m_updates_call) : 0;
    m_updates_done /= 2;
    m_updates_call /= 2;
    performDeferredRemoval(dispatcher);
}

void PairingBroadphase::migrateResting() {
    // The proxies not moved since the stage before last go over to the resting tree, in list order.
    m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
    btDbvtProxy* proxy = m_stageRoots[m_stageCurrent];
    if (!proxy) return;
    while (proxy) {
        btDbvtProxy* next = proxy->links[1];
        unlink(proxy, m_stageRoots[proxy->stage]);
        pushFront(proxy, m_stageRoots[STAGECOUNT]);
        m_sets[0].remove(proxy->leaf);
        proxy->leaf = m_sets[1].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        proxy->stage = STAGECOUNT;
        proxy = next;
    }
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
}

void PairingBroadphase::markPairing() {
#ifndef NDEBUG
    // Every proxy is in one stage list; those that pair with quiet ones are the ones listed.
    std::size_t pairing = 0;
    for (btDbvtProxy* list : m_stageRoots)
        for (btDbvtProxy* p = list; p; p = p->links[1])
            if (PairFilter::pairsWithQuiet(p)) {
                assert(std::find(_pairing.begin(), _pairing.end(), p) != _pairing.end());
                ++pairing;
            }
    assert(pairing == _pairing.size());
#endif
    for (std::uint32_t slot : _used) _marks[slot] = nullptr;
    _used.clear();
    // At most 2 nodes per leaf in each tree: half the slots stay free.
    const std::size_t wanted = std::bit_ceil(std::size_t(4 * (m_sets[0].m_leaves + m_sets[1].m_leaves) + 16));
    if (_marks.size() < wanted) _marks.assign(wanted, nullptr);
    const std::size_t mask = _marks.size() - 1;
    for (const btDbvtProxy* proxy : _pairing) {
        for (const btDbvtNode* node = proxy->leaf; node; node = node->parent) {
            std::size_t slot = slotOf(node, mask);
            while (_marks[slot] && _marks[slot] != node) slot = (slot + 1) & mask;
            if (_marks[slot]) break;  // so are the nodes above it
            _marks[slot] = node;
            _used.push_back(std::uint32_t(slot));
        }
    }
}

bool PairingBroadphase::marked(const btDbvtNode* node) const {
    const std::size_t mask = _marks.size() - 1;
    for (std::size_t slot = slotOf(node, mask);; slot = (slot + 1) & mask) {
        if (_marks[slot] == node) return true;
        if (!_marks[slot]) return false;
    }
}

void PairingBroadphase::findPairs(const btDbvtNode* root0, const btDbvtNode* root1) {
    if (!root0 || !root1) return;
    // btDbvt::collideTTpersistentStack's walk: the same node pairs, stacked in the same order, but
    // those whose bounds do not meet are left out at once rather than popped and passed over.
    _stack.clear();
    auto offer = [this](const btDbvtNode* a, const btDbvtNode* b) {
        if (a == b || Intersect(a->volume, b->volume)) _stack.emplace_back(a, b);
    };
    offer(root0, root1);
    while (!_stack.empty()) {
        const auto [a, b] = _stack.back();
        _stack.pop_back();
        if (!marked(a) && !marked(b)) {
            _skipped.emplace_back(a, b);
            continue;
        }
        if (a == b) {
            if (a->isinternal()) {
                _stack.emplace_back(a->childs[0], a->childs[0]);
                _stack.emplace_back(a->childs[1], a->childs[1]);
                offer(a->childs[0], a->childs[1]);
            }
        } else if (a->isinternal() && b->isinternal()) {
            offer(a->childs[0], b->childs[0]);
            offer(a->childs[1], b->childs[0]);
            offer(a->childs[0], b->childs[1]);
            offer(a->childs[1], b->childs[1]);
        } else if (a->isinternal()) {
            offer(a->childs[0], b);
            offer(a->childs[1], b);
        } else if (b->isinternal()) {
            offer(a, b->childs[0]);
            offer(a, b->childs[1]);
        } else {
            m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(a->data),
                                            static_cast<btBroadphaseProxy*>(b->data));
            ++m_newpairs;
        }
    }
}

int PairingBroadphase::countSkippedPairs(int limit) {
    // The leaf pairs the full walk would have met below the node pairs passed over, up to `limit`.
    int count = 0;
    std::vector<NodePair>& stack = _countStack;
    stack.clear();
    for (const NodePair& start : _skipped) {
        stack.push_back(start);
        while (!stack.empty()) {
            const auto [a, b] = stack.back();
            stack.pop_back();
            if (a == b) {
                if (a->isinternal()) {
                    stack.emplace_back(a->childs[0], a->childs[0]);
                    stack.emplace_back(a->childs[1], a->childs[1]);
                    stack.emplace_back(a->childs[0], a->childs[1]);
                }
            } else if (Intersect(a->volume, b->volume)) {
                if (a->isinternal() && b->isinternal()) {
                    stack.emplace_back(a->childs[0], b->childs[0]);
                    stack.emplace_back(a->childs[1], b->childs[0]);
                    stack.emplace_back(a->childs[0], b->childs[1]);
                    stack.emplace_back(a->childs[1], b->childs[1]);
                } else if (a->isinternal()) {
                    stack.emplace_back(a->childs[0], b);
                    stack.emplace_back(a->childs[1], b);
                } else if (b->isinternal()) {
                    stack.emplace_back(a, b->childs[0]);
                    stack.emplace_back(a, b->childs[1]);
                } else if (++count >= limit) {
                    return count;
                }
            }
        }
    }
    return count;
}

void PairingBroadphase::cleanUp(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    if (pairs.size() == 0) return;
    // Bullet checks as many pairs as the walk met leaf pairs (at least a tenth of the pairs, at
    // most all), from where the last cleanup stopped, and removes those whose bounds parted.
    if (m_newpairs < pairs.size()) m_newpairs += countSkippedPairs(pairs.size() - m_newpairs);
    int checks = std::min(pairs.size(), std::max(m_newpairs, (pairs.size() * m_cupdates) / 100));
    for (int i = 0; i < checks; ++i) {
        btBroadphasePair& pair = pairs[(m_cid + i) % pairs.size()];
        auto* pa = static_cast<btDbvtProxy*>(pair.m_pProxy0);
        auto* pb = static_cast<btDbvtProxy*>(pair.m_pProxy1);
        if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
            m_paircache->removeOverlappingPair(pa, pb, dispatcher);
            --checks;
            --i;
        }
    }
    m_cid = pairs.size() > 0 ? (m_cid + checks) % pairs.size() : 0;
}

}  // namespace host
