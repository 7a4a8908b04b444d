// Errors raised by the framework on misuse. The message is the full diagnostic text; whoever catches
// it logs that text (the World's hook guard does, at error level) and the frame goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace Vantor {

class VantorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A listener key looked up in a listener table that no longer holds it (see Dispatcher::dispatch).
// The message reads like a dictionary's missing-key error so that logs name the key.
class KeyNotFoundError : public VantorError {
public:
    explicit KeyNotFoundError(const std::string& keyName)
        : VantorError("The given key '" + keyName + "' was not present in the dictionary.") {}
};

}  // namespace Vantor
