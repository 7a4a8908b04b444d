// Migration steps for the tests, placed on version templates by type name. V100, V101 and V102
// each rewrite "level":N to N*10 + (their number's last digit), so the final level spells out
// which steps ran in which order; every call is also recorded in stepCalls().
#pragma once

#include <string>
#include <vector>

#include "persistence/BaseMigration.h"

namespace persistence_tests {

// "V101 DataSO" per call, in call order.
std::vector<std::string>& stepCalls();

class LevelDigitStep : public Vantor::BaseMigration {
public:
    std::string migration(const std::string& json, const std::string& fileName) override;
    using BaseMigration::toDouble;

protected:
    virtual int digit() const = 0;
};

}  // namespace persistence_tests

class V100 : public persistence_tests::LevelDigitStep {
    int digit() const override { return 0; }
};
class V101 : public persistence_tests::LevelDigitStep {
    int digit() const override { return 1; }
};
class V102 : public persistence_tests::LevelDigitStep {
    int digit() const override { return 2; }
};
// Registered as "v103": selected (names are upper-cased there) but unreadable to the ordering.
class LowerCaseStep : public persistence_tests::LevelDigitStep {
    int digit() const override { return 3; }
};
// Registered as "VersionX": no number at all, never selected.
class UnnumberedStep : public persistence_tests::LevelDigitStep {
    int digit() const override { return 9; }
};
// Registered as "V104": fails on every file.
class FailingStep : public Vantor::BaseMigration {
public:
    std::string migration(const std::string& json, const std::string& fileName) override;
};
// Registered as "V105": keeps BaseMigration's migration, which is not implemented.
class PlainStep : public Vantor::BaseMigration {};
