// Event records: a name, a typed payload and a stop flag. One record is shared by reference among
// all listeners of one delivery, so a listener's change to `data` or `stopPropagate` is seen by the
// listeners called after it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/IEvent.h"
#include "core/PayloadType.h"

namespace Vantor {

// The payload-independent fields, so that the dispatcher's delivery code needs no template.
class EventBase : public IEvent {
public:
    const std::string& eventName() const override { return _eventName; }
    void setEventName(std::string_view name) { _eventName = name; }
    // Set by a listener to end a propagation up the scene hierarchy; broadcasts ignore it.
    bool stopPropagate() const { return _stopPropagate; }
    void setStopPropagate(bool stop) { _stopPropagate = stop; }

protected:
    explicit EventBase(std::string_view eventName) : _eventName(eventName) {}

private:
    std::string _eventName;
    bool _stopPropagate = false;
};

template <class T> class Event final : public EventBase {
public:
    Event(std::string_view eventName, T data) : EventBase(eventName), _data(std::move(data)) {}

    T& data() { return _data; }
    const T& data() const { return _data; }
    void setData(T data) { _data = std::move(data); }

    // "Event with type of data " + the payload type's name (PayloadType.h), e.g. "... int".
    std::string toString() const { return "Event with type of data " + payloadTypeOf<T>.name(); }

private:
    T _data;
};

}  // namespace Vantor
