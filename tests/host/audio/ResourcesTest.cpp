// Resources: names without extension, folders matched regardless of case.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "host/content/AssetDatabase.h"
#include "host/content/Resources.h"
#include "host/files/Files.h"

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        host::Files::createDirectories(dir.file("audio/sub"));
        // The content is a dummy, as resolving looks at names alone and decodes nothing.
        for (const char* f : {"audio/theme.wav", "audio/sub/Click.ogg", "audio/notes.txt"})
            std::ofstream(dir.file(f)) << "x";
        host::AssetDatabase::setRoot(dir.path());
    }
    // The root is shared by the whole program, so it is cleared for later tests. This body runs
    // before the member dir is destroyed, so the root does not outlive its directory.
    ~ResourcesTest() override { host::AssetDatabase::setRoot({}); }
    TempDir dir;
};

TEST_F(ResourcesTest, NamesResolveToAssetPaths) {
    struct Case {
        const char* name;
        const char* path;  // null: unresolved
    };
    // The answer carries the spelling on disk, not that of the request: AUDIO/SUB/click gives
    // audio/sub/Click.ogg. An extension may be given or left out.
    const Case cases[] = {
        {"Audio/theme", "audio/theme.wav"},
        {"audio/theme.wav", "audio/theme.wav"},
        {"AUDIO/SUB/click", "audio/sub/Click.ogg"},
        {"Audio/notes.txt", "audio/notes.txt"},
        {"Audio/missing", nullptr},
        {"Audio", nullptr},  // a folder is not a resource
        {"../etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto path = host::Resources::resolve(c.name);
        if (c.path) {
            // This has to stop the test on failure, because the next line dereferences the
            // optional.
            ASSERT_TRUE(path) << c.name;
            EXPECT_EQ(*path, c.path) << c.name;
        } else {
            EXPECT_FALSE(path) << c.name << " -> " << path.value_or("");
        }
    }
}

}  // namespace
