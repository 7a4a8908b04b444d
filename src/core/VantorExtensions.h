// VantorExtensions: static helpers on components. The event operations key everything by the
// component's own scene object and do nothing when there is no dispatcher (before it exists, or
// while the application quits and components remove their listeners). The UI and transform
// helpers at the end are defined in util/VantorExtensions.cpp.
#pragma once

#include <memory>
#include <string_view>

#include "core/Dispatcher.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "host/scene/GameObject.h"

namespace host {
class Graphic;
class RectTransform;
class Sprite;
class Texture2D;
struct Vec2;
}  // namespace host

namespace Vantor {

class VantorExtensions {
public:
    template <class T>
    static void addListener(host::Component& child, std::string_view eventName, const EventHandler<T>& handler) {
        if (Dispatcher* d = Dispatcher::instance()) d->add<T>(eventName, &child.gameObject(), handler);
    }

    template <class T>
    static void removeListener(host::Component& child, std::string_view eventName, const EventHandler<T>& handler) {
        if (Dispatcher* d = Dispatcher::instance()) d->remove<T>(eventName, &child.gameObject(), handler);
    }

    template <class T> static void dispatchEvent(host::Component& child, Event<T>& e, bool localPropagation = false) {
        if (Dispatcher* d = Dispatcher::instance()) d->dispatch<T>(&child.gameObject(), e, localPropagation);
    }
    template <class T> static void dispatchEvent(host::Component& child, Event<T>&& e, bool localPropagation = false) {
        dispatchEvent<T>(child, e, localPropagation);
    }

    template <class T> static void propagateEvent(host::Component& child, Event<T>& e) {
        if (Dispatcher* d = Dispatcher::instance()) d->propagate<T>(&child.gameObject(), e);
    }
    template <class T> static void propagateEvent(host::Component& child, Event<T>&& e) { propagateEvent<T>(child, e); }

    // The T on the child's scene object, added there when it has none. Unlike the event operations
    // this needs no dispatcher.
    template <class T> static T* GetOrAddComponent(host::Component& child) {
        host::GameObject& owner = child.gameObject();
        if (T* existing = owner.getComponent<T>()) return existing;
        return owner.addComponent<T>();
    }

    // A sprite over the whole texture.
    static std::unique_ptr<host::Sprite> convertToSprite(const host::Texture2D& texture);
    // Keeps the graphic's (an image's or a text's) colour and replaces its alpha.
    static void setAlpha(host::Graphic& graphic, float alpha);
    // Local scale (s, s, s).
    static void setScale(host::RectTransform& rectTransform, float scale);
    // Replace one component of the world position and return its previous value.
    static float setX(host::RectTransform& rectTransform, float x);
    static float setY(host::RectTransform& rectTransform, float y);
    static float setZ(host::RectTransform& rectTransform, float z);
    // Uniform in [v.x, v.y], from the engine context's random service.
    static float random(host::Vec2 v);
};

}  // namespace Vantor
