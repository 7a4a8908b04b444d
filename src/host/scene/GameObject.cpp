/*
 * Keeps a scene object's cached state in step with its changes. Components sit in an owning vector
 * and a raw-pointer list, which attach and detach edit together so both keep the same order. Layer
 * changes, and components that hear collisions coming or going, stamp the object from the World's
 * shared change clock.
 */
#include "host/scene/GameObject.h"

#include <algorithm>
#include <vector>

#include "host/core/TypeRegistry.h"
#include "host/scene/World.h"

namespace host {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {
    // The Transform is put in directly, not through attach, so onComponentAttached isn't called
    // for it.
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = this;
    t->_clock = &world._changeClock;
    _transform = t.get();
    _componentList.push_back(t.get());
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::parentActive() const {
    Transform* p = _transform->parent();
    return !p || p->gameObject().activeInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->_activeInHierarchy = go->_activeSelf && go->parentActive();
        // Children are pushed only after their parent's flag is set, so parentActive reads a fresh
        // value: with the root switched off, an active child gets false, and so does its own
        // child.
        for (Transform* child : go->_transform->children()) stack.push_back(&child->gameObject());
    }
}

void GameObject::setActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    refreshActiveInHierarchy();
    // Comes after the whole subtree's flags are updated, so the World sees the new state.
    _world->refreshActive(*this);
}

void GameObject::setLayer(int layer) {
    _layer = layer;
    _changedAt = ++_world->_changeClock;
}

Scene* GameObject::scene() const { return _world->sceneByHandle(_sceneId); }

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.addComponent) return nullptr;
    return type.addComponent(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->_gameObject = this;
    Component* raw = c.get();
    if (raw->hearsCollisions()) {
        ++_collisionHearers;
        _changedAt = ++_world->_changeClock;
    }
    _componentList.push_back(raw);
    _components.push_back(std::move(c));
    _world->onComponentAttached(*raw);
}

std::unique_ptr<Component> GameObject::detach(Component* c) {
    _componentList.erase(std::remove(_componentList.begin(), _componentList.end(), c), _componentList.end());
    for (auto it = _components.begin(); it != _components.end(); ++it) {
        if (it->get() == c) {
            if (c->hearsCollisions()) {
                --_collisionHearers;
                _changedAt = ++_world->_changeClock;
            }
            auto owned = std::move(*it);
            _components.erase(it);
            return owned;
        }
    }
    // Reached when this object doesn't own c; the counter and stamp are then untouched.
    return nullptr;
}

}  // namespace host
