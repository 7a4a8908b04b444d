// Components: the parts of a scene object. Every scene object has a Transform as its first
// component; behaviours (Behaviour.h) add the lifecycle hooks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Object.h"

namespace host {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    // A component's name is its scene object's name.
    const std::string& name() const override;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Whether this is a Behaviour: known without a dynamic_cast, for the per-frame paths that sort
    // an object's components (contact delivery, activation).
    bool isBehaviour() const { return _isBehaviour; }
    // Whether its type overrides a collision hook (Behaviour.h): contact delivery and the physics
    // world leave out scene objects none of whose components hears collisions.
    bool hearsCollisions() const { return _hearsCollisions; }

protected:
    Component() = default;
    bool _isBehaviour = false;      // set by Behaviour's constructor
    bool _hearsCollisions = false;  // a behaviour until addComponent knows its type; see GameObject.h

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    void destroyedByOwner() { markDestroyed(); }
};

}  // namespace host
