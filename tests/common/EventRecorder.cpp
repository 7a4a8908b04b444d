/*
 * Collects dispatcher events into one list and takes its listeners off again. Each listen() leaves
 * a remover behind, which stop() runs on the dispatcher; deliveries pass through payloadText() and
 * record(). The dispatcher is looked up on first use, so its scene must be loaded before the first
 * listen().
 */
#include "EventRecorder.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string payloadText(int v) { return fmt::format("{}", v); }
std::string payloadText(bool v) { return v ? "true" : "false"; }
std::string payloadText(float v) { return fmt::format("{}", v); }
std::string payloadText(const std::string& v) { return v; }
std::string payloadText(const host::SceneHandle& v) { return v.valid() ? v.name : "null"; }
std::string payloadText(const host::Object* v) { return host::isAlive(v) ? v->name() : "null"; }

EventRecorder::~EventRecorder() { stop(); }

Vantor::Dispatcher* EventRecorder::dispatcher() {
    if (!_dispatcher) _dispatcher = Vantor::Dispatcher::instance();
    if (!_dispatcher) ADD_FAILURE() << "EventRecorder: no Dispatcher in the loaded scenes";
    return _dispatcher.get();
}

void EventRecorder::stop() {
    // The dispatcher may be gone with its World already; then its tables are too.
    if (Vantor::Dispatcher* d = _dispatcher.get())
        for (auto& remove : _removers) remove(*d);
    // Emptying the list makes a second stop() harmless, such as the destructor's after an explicit
    // call. The recorded events stay.
    _removers.clear();
}

void EventRecorder::record(const std::string& name, const host::Object* sender, std::string payload) {
    // The sender's name is copied at delivery, so it can still be read after the sender is
    // destroyed.
    _events.push_back({name, sender, host::isAlive(sender) ? sender->name() : "null", std::move(payload)});
}

std::vector<std::string> EventRecorder::names() const {
    std::vector<std::string> out;
    for (auto& e : _events) out.push_back(e.name);
    return out;
}

int EventRecorder::count(std::string_view name) const {
    int n = 0;
    for (auto& e : _events) n += e.name == name;
    return n;
}

}  // namespace testing_support
