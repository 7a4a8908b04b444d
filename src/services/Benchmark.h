// Benchmark: named stopwatches for timing code. The names are per engine context; a name can be
// timed again once stop() has removed it.
#pragma once

#include <cstdint>
#include <string>

namespace Vantor {

class Benchmark {
public:
    // Starts timing `name`; while `name` runs already, logs so and keeps the first stopwatch.
    static void start(const std::string& name);
    // Stops `name`, logs its time and sets `elapsedTime` to the elapsed milliseconds; 0 and no log
    // line for a name that is not running.
    static void stop(const std::string& name, std::int64_t& elapsedTime);
};

}  // namespace Vantor
