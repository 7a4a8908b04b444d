/*
 * Walks from an object up through its parents to decide whether the enabled groups on the way let
 * it react.
 */
#include "host/ui/CanvasGroup.h"

#include "host/core/Registration.h"
#include "host/scene/GameObject.h"

namespace host {

HOST_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup", "CanvasGroup");

bool CanvasGroup::groupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before the ignore flag, so a group that ignores its parents can still lock
            // its own subtree.
            if (!g->_interactable) return false;
            if (g->_ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace host
