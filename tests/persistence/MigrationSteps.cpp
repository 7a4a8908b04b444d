/*
 * Supplies the steps that the tests place on a version template, registered under the names the
 * tests write there. A digit step first records its call and then rewrites the number after
 * "level":, while the failing step throws for any file.
 */
#include "MigrationSteps.h"

#include <stdexcept>

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(V100, "V100", "V100");
HOST_REGISTER_COMPONENT(V101, "V101", "V101");
HOST_REGISTER_COMPONENT(V102, "V102", "V102");
HOST_REGISTER_COMPONENT(LowerCaseStep, "v103", "v103");
HOST_REGISTER_COMPONENT(UnnumberedStep, "VersionX", "VersionX");
HOST_REGISTER_COMPONENT(FailingStep, "V104", "V104");
HOST_REGISTER_COMPONENT(PlainStep, "V105", "V105");

namespace persistence_tests {

std::vector<std::string>& stepCalls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string LevelDigitStep::migration(const std::string& json, const std::string& fileName) {
    stepCalls().push_back(host::typeNameOf(*this) + " " + fileName);
    const std::string key = "\"level\":";
    auto start = json.find(key);
    // A text without a level comes back unchanged, but its call is already recorded.
    if (start == std::string::npos) return json;
    start += key.size();
    // The number must be followed by a comma or closing brace: {"level":31} with digit 2 gives
    // {"level":312}.
    auto end = json.find_first_of(",}", start);
    const long level = static_cast<long>(toDouble(std::string_view(json).substr(start, end - start)));
    return json.substr(0, start) + std::to_string(level * 10 + digit()) + json.substr(end);
}

}  // namespace persistence_tests

std::string FailingStep::migration(const std::string&, const std::string& fileName) {
    throw std::runtime_error("cannot migrate " + fileName);
}
