// Template swap lookups by an object's base name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "util/TemplateSwapDataSO.h"

namespace util_tests {
namespace {

using Vantor::TemplateSwapDataSO;

std::unique_ptr<host::ObjectTemplate> named(const char* name) {
    auto t = std::make_unique<host::ObjectTemplate>(nullptr);
    t->setName(name);
    return t;
}

TEST(TemplateSwapDataSO, FindsTheReplacementByBaseName) {
    auto tree = named("Tree"), rock = named("Rock"), pine = named("Pine"), tree2 = named("Tree");
    TemplateSwapDataSO data;
    data._thingsToSwap = {tree.get(), rock.get(), tree2.get()};
    data._swapTo = {pine.get()};
    struct Case {
        const char* name;
        const host::ObjectTemplate* expected;
    };
    const Case cases[] = {
        {"Tree", pine.get()}, {"Tree (3)", pine.get()},  // an instance's copy number is not part of the name
        {"Rock", nullptr},                               // second entry, but _swapTo has only one
        {"Rocks", nullptr},   {"tree", nullptr},        {"", nullptr}, {" Tree", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(data.getSwapTemplate(c.name), c.expected) << '"' << c.name << '"';
    EXPECT_STREQ(TemplateSwapDataSO::kDefaultAssetName, "Swap_X_Y");
}

TEST(TemplateSwapDataSO, ADestroyedEntryIsSkipped) {
    auto tree = named("Tree"), pine = named("Pine");
    TemplateSwapDataSO data;
    data._thingsToSwap = {nullptr, tree.get()};
    data._swapTo = {pine.get(), nullptr};
    EXPECT_EQ(data.getSwapTemplate("Tree"), nullptr);  // the pair at index 1 has no replacement
    data._swapTo.push_back(pine.get());
    data._swapTo[1] = pine.get();
    EXPECT_EQ(data.getSwapTemplate("Tree"), pine.get());
}

}  // namespace
}  // namespace util_tests
