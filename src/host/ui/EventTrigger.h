// Event triggers ("EventTrigger" in scene files): turn pointer events on an element into calls.
// Each entry names an event kind and the methods to call, in the scene file:
//   "_triggers": [ { "eventID": "PointerDown", "callback": [ { "target": ..., "method": "..." } ] } ]
// Code adds listeners that receive the pointer data (a floating joystick's touch area). Bound
// methods take no arguments; they can read the event being delivered from
// UISystem::of(world).currentEvent(). A trigger takes only the kinds it has entries or listeners for; the
// others go on to the components above it.
#pragma once

#include <boost/describe.hpp>

#include <functional>
#include <vector>

#include "host/scene/Behaviour.h"
#include "host/ui/MethodBinding.h"
#include "host/ui/PointerEvents.h"

namespace host {

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<MethodBinding> callback;
};
BOOST_DESCRIBE_STRUCT(EventTriggerEntry, (), (eventID, callback))

class EventTrigger final : public Behaviour, public PointerHandler {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    // Listeners run after the entries' bound methods, in the order added.
    int addListener(EventTriggerType type, Callback fn);
    void removeListener(int id);
    std::vector<EventTriggerEntry>& triggers() { return _triggers; }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, const PointerEventData& data) override;

protected:
    void awake() override;

private:
    struct Listener {
        int id;
        EventTriggerType type;
        Callback fn;
    };
    std::vector<EventTriggerEntry> _triggers;
    std::vector<Listener> _listeners;
    int _nextId = 1;

    BOOST_DESCRIBE_CLASS(EventTrigger, (), (), (), (_triggers))
};

}  // namespace host
