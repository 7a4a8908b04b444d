// Canvas groups: fade and lock a whole UI subtree. Alphas multiply down the tree; a group that
// does not block raycasts, or whose effective alpha is 0, lets the pointer through to what lies
// below; a group that is not interactable turns the buttons under it off (they still block).
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {

class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return _alpha; }
    void setAlpha(float a) { _alpha = clamp01(a); }
    bool interactable() const { return _interactable; }
    void setInteractable(bool on) { _interactable = on; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void setBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // Starts afresh: the groups above it do not count.
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void setIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    // Whether the groups enclosing `object` (itself included) let its buttons work.
    static bool groupsAllowInteraction(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;

    BOOST_DESCRIBE_CLASS(CanvasGroup, (), (), (), (_alpha, _interactable, _blocksRaycasts, _ignoreParentGroups))
};

}  // namespace host
