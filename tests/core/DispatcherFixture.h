// A headless world with a dispatcher, and callbacks that write what called them into `calls`.
#pragma once

#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"

namespace core_tests {

using Vantor::Dispatcher;
using Vantor::Event;
using Vantor::EventHandler;

class DispatcherFixture : public testing_support::HeadlessWorld {
protected:
    DispatcherFixture() {
        dispatcher = make("Dispatcher")->addComponent<Dispatcher>();
        log().clear();
    }

    // A callback that records `tag` and checks nothing else.
    template <class T = int> EventHandler<T> rec(std::string tag) {
        return EventHandler<T>([this, tag](host::Object* sender, Event<T>&) {
            calls.push_back(tag);
            senders.push_back(sender);
        });
    }
    // A callback that records `tag` and then runs `then`.
    template <class T = int, class F> EventHandler<T> recThen(std::string tag, F then) {
        return EventHandler<T>([this, tag, then](host::Object* sender, Event<T>& e) {
            calls.push_back(tag);
            senders.push_back(sender);
            then(e);
        });
    }

    Dispatcher* dispatcher = nullptr;
    std::vector<std::string> calls;
    std::vector<host::Object*> senders;
};

using Calls = std::vector<std::string>;

}  // namespace core_tests
