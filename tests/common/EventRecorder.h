// Records the events of chosen names as the dispatcher delivers them: (name, sender, payload as
// text), in delivery order. Listens under the global key unless given a scene object to listen on
// (needed for local and propagated deliveries, which never reach the global key).
//
//   EventRecorder rec;
//   rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
//   rec.listen<host::Object*>(Events::LEVEL_FAILED);
//   ... EXPECT_EQ(rec.names(), (std::vector<std::string>{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"}));
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "core/Dispatcher.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/Scene.h"

namespace testing_support {

struct RecordedEvent {
    std::string name;
    const host::Object* sender = nullptr;
    std::string senderName;  // "null" for no sender
    std::string payload;
};

// Text of a payload: numbers as printed by fmt, bools "true"/"false", objects and scenes by name
// ("null" for none), registered enums by value name, anything else by its type name in angle brackets.
std::string payloadText(int v);
std::string payloadText(bool v);
std::string payloadText(float v);
std::string payloadText(const std::string& v);
std::string payloadText(const host::SceneHandle& v);
std::string payloadText(const host::Object* v);
template <class T> std::string payloadText(const T& v) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<host::Object, std::remove_pointer_t<T>>) {
        return payloadText(static_cast<const host::Object*>(v));
    } else if constexpr (std::is_enum_v<T>) {
        if (const host::EnumInfo* info = host::TypeRegistry::instance().findEnum(typeid(T)))
            if (const char* n = info->nameOf(static_cast<int>(v))) return n;
        return std::to_string(static_cast<long long>(v));
    } else {
        return "<" + Vantor::payloadTypeName(typeid(T)) + ">";
    }
}

class EventRecorder {
public:
    EventRecorder() = default;
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Starts recording `eventName` with payload type T. Needs a dispatcher.
    template <class T> void listen(std::string_view eventName, host::GameObject* on = nullptr) {
        Vantor::Dispatcher* d = dispatcher();
        if (!d) return;
        Vantor::EventHandler<T> handler([this](host::Object* sender, Vantor::Event<T>& e) {
            record(e.eventName(), sender, payloadText(e.data()));
        });
        Vantor::ListenerKey key =
            on ? Vantor::ListenerKey(on) : Vantor::ListenerKey(Vantor::Dispatcher::_GlobalListener);
        d->add<T>(eventName, key, handler);
        _removers.push_back([name = std::string(eventName), key, handler](Vantor::Dispatcher& dd) {
            dd.remove<T>(name, key, handler);
        });
    }
    // Stops recording everything (also done on destruction).
    void stop();

    const std::vector<RecordedEvent>& events() const { return _events; }
    std::vector<std::string> names() const;
    int count(std::string_view name) const;
    void clear() { _events.clear(); }

private:
    Vantor::Dispatcher* dispatcher();
    void record(const std::string& name, const host::Object* sender, std::string payload);

    host::Ref<Vantor::Dispatcher> _dispatcher;
    std::vector<std::function<void(Vantor::Dispatcher&)>> _removers;
    std::vector<RecordedEvent> _events;
};

}  // namespace testing_support
