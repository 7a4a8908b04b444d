// Scene objects: a name, tag, layer, active flag, a Transform and an ordered list of components.
// The World owns them; create them through World::createObject and destroy them through destroy().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Object.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace host {

class Scene;
struct TypeInfo;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const override { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void setLayer(int layer);
    // Reading of World::changeStamp() at the last change of its layer or of whether it hears
    // collisions (the physics sync's other inputs besides the transform).
    std::uint64_t changedAt() const { return _changedAt; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every ancestor too; kept up to date by setActive and reparenting, since
    // every behaviour's every hook asks.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Runs onEnable / onDisable (and a pending creation hook) of the behaviours whose state changes.
    void setActive(bool active);

    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }
    Scene* scene() const;

    // Components in order, the Transform first.
    const std::vector<Component*>& components() const { return _componentList; }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Adds a component; on an active object of a running world its creation and enable hooks run now.
    // Every component is made here, so its type tells whether it hears collisions and which of the
    // hooks that are called on every behaviour having them it has (Behaviour::hooksOf).
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            c->_hearsCollisions = Behaviour::overridesCollisionHooks<T>();
            c->_hooks = Behaviour::hooksOf<T>();
        }
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Adds a component of a registered type; nullptr when the type is not a component type.
    Component* addComponent(const TypeInfo& type);
    // Some component of this object overrides a collision hook (Component::hearsCollisions).
    bool hearsCollisions() const { return _collisionHearers > 0; }

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    // Detaches a destroyed component (its memory is kept by the world until the end of the frame).
    std::unique_ptr<Component> detach(Component* c);
    bool parentActive() const;
    // Works activeInHierarchy out again for this object and its descendants.
    void refreshActiveInHierarchy();

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    int _sceneId = 0;
    bool _destroyQueued = false;
    int _collisionHearers = 0;  // attached components that hear collisions
    std::uint64_t _changedAt = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Component*> _componentList;
};

// ---- component lookups ----------------------------------------------------------------------------

template <class T> T* GameObject::getComponent() const {
    for (Component* c : _componentList)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (Component* c : _componentList)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : _transform->children())
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : _transform->children())
        for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

inline Transform& Component::transform() const { return _gameObject->transform(); }
inline World& Component::world() const { return _gameObject->world(); }
inline const std::string& Component::name() const { return _gameObject->name(); }
inline const std::string& Component::tag() const { return _gameObject->tag(); }
inline bool Component::compareTag(std::string_view t) const { return _gameObject->compareTag(t); }
template <class T> T* Component::getComponent() const { return _gameObject->getComponent<T>(); }
template <class T> std::vector<T*> Component::getComponents() const { return _gameObject->getComponents<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return _gameObject->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return _gameObject->getComponentInParent<T>(); }

}  // namespace host
