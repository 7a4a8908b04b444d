// Assets named by a file on disk (a command line's path): inside the asset directory they are the
// shared asset of that path, outside it an asset of their own under the file's absolute path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ContentFixtures.h"
#include "TempDir.h"

using namespace host;

namespace {

using AssetFileTest = ContentTest;

TEST_F(AssetFileTest, AFileBelowTheRootIsTheSharedAssetOfItsPath) {
    const std::string root = AssetDatabase::root();
    auto* shared = AssetDatabase::load<ObjectTemplate>("templates/Guard.json");
    ASSERT_NE(shared, nullptr) << log().dump();
    for (const std::string& file : {root + "/templates/Guard.json", root + "/templates/../templates/./Guard.json",
                                    std::filesystem::relative(root + "/templates/Guard.json").string()})
        EXPECT_EQ(AssetDatabase::loadFile<ObjectTemplate>(file), shared) << file;
}

TEST_F(AssetFileTest, AFileOutsideTheRootIsAnAssetOfItsOwn) {
    TempDir dir;
    const std::string file = dir.file("mine.json");
    std::filesystem::copy_file(AssetDatabase::root() + "/templates/Guard.json", file);
    auto* own = AssetDatabase::loadFile<ObjectTemplate>(file);
    ASSERT_NE(own, nullptr) << log().dump();
    EXPECT_NE(own, AssetDatabase::load<ObjectTemplate>("templates/Guard.json"));
    EXPECT_EQ(own->assetPath(), std::filesystem::weakly_canonical(file).generic_string());
    EXPECT_EQ(own->name(), "mine");
    EXPECT_EQ(AssetDatabase::loadFile<ObjectTemplate>(file), own) << "loaded once and shared";
    // It builds like any template.
    EXPECT_NE(world().instantiate(*own, Vec3{}, Quat::identity()), nullptr) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(AssetFileTest, AMissingOrBrokenFileIsAnErrorNamingIt) {
    TempDir dir;
    std::ofstream(dir.file("broken.json")) << "{ \"root\": ";
    for (const std::string& file : {dir.file("missing.json"), dir.file("broken.json")}) {
        log().clear();
        EXPECT_EQ(AssetDatabase::loadFile(file), nullptr) << file;
        EXPECT_EQ(log().errors(), 1) << log().dump();
        EXPECT_EQ(log().countContaining(std::filesystem::path(file).filename().string()), 1) << log().dump();
    }
}

}  // namespace
