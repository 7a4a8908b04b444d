// A trigger volume that announces what enters and leaves it, under event names chosen per
// instance: Event<host::Collider*> with the other collider, propagated up from the area's own
// scene object (nearest listener first, until one stops it) or, with `_useGlobalDispatch`,
// broadcast to every listener of the name.
#pragma once

#include <boost/describe.hpp>

#include <string>
#include <utility>

#include "host/core/Object.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {
class Collider;
}

namespace Vantor {

class TriggerArea : public host::Behaviour {
public:
    static constexpr const char* DefaultEnterEvent = "TriggerArea.DefaultEnterEvent";
    static constexpr const char* DefaultExitEvent = "TriggerArea.DefaultExitEvent";

    host::Collider* triggerCollider() const;
    void setTriggerCollider(host::Collider* collider);
    const std::string& triggerEnterEventName() const { return _triggerEnterEventName; }
    const std::string& triggerExitEventName() const { return _triggerExitEventName; }
    void setEventNames(std::string enter, std::string exit) {
        _triggerEnterEventName = std::move(enter);
        _triggerExitEventName = std::move(exit);
    }
    bool useGlobalDispatch() const { return _useGlobalDispatch; }
    void setUseGlobalDispatch(bool global) { _useGlobalDispatch = global; }

protected:
    // Takes the own collider when none is set; with none at all it raises the framework error.
    void start() override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

private:
    void relay(const std::string& eventName, host::Collider& other);

    // Editor fields. The wireframe flag and colour only choose how the editor draws the area.
    host::Ref<host::Collider> _triggerCollider;
    bool _useWireframe = false;
    host::Color _color = host::Color::red();
    std::string _triggerEnterEventName = DefaultEnterEvent;
    std::string _triggerExitEventName = DefaultExitEvent;
    bool _useGlobalDispatch = false;

    BOOST_DESCRIBE_CLASS(TriggerArea, (), (), (),
                         (_triggerCollider, _useWireframe, _color, _triggerEnterEventName, _triggerExitEventName,
                          _useGlobalDispatch))
};

}  // namespace Vantor
