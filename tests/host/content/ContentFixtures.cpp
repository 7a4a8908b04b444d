/*
 * Holds the two logs that the fixtures' hooks append to, as function-local statics built on first
 * use, and registers the test enum, assets and components by name.
 */
#include "ContentFixtures.h"

#include "host/core/Registration.h"

std::vector<AwakeRecord>& awakeRecords() {
    static std::vector<AwakeRecord> records;
    return records;
}

std::vector<std::string>& assetHookLog() {
    static std::vector<std::string> log;
    return log;
}

HOST_REGISTER_ENUM(Mood);
HOST_REGISTER_ASSET(TestSettings, "TestSettings", "TestSettings");
HOST_REGISTER_ASSET(SaveData, "SaveData", "SaveData");
HOST_REGISTER_ASSET(Mixed, "Mixed", "Mixed");
HOST_REGISTER_COMPONENT(Probe, "Probe", "Probe");
HOST_REGISTER_COMPONENT(Marker, "Marker", "Marker");
