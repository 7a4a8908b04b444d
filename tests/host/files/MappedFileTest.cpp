// A mapped file holds the file's bytes for as long as someone holds it; what cannot be mapped
// (nothing there, a directory, an empty file) gives none.
#include "host/files/MappedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"

using host::MappedFile;

TEST(MappedFileTest, HoldsTheBytesAfterTheFileIsGoneAndRefusesWhatIsNoFile) {
    TempDir dir;
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    std::ofstream(dir.file("face.ttf"), std::ios::binary) << bytes;
    std::shared_ptr<const MappedFile> file = MappedFile::open(dir.file("face.ttf"));
    ASSERT_NE(file, nullptr);
    std::filesystem::remove(dir.file("face.ttf"));  // the mapping keeps the removed file's pages
    ASSERT_EQ(file->size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), bytes);

    std::ofstream(dir.file("empty.ttf"), std::ios::binary).flush();
    for (const std::string& path : {dir.file("missing.ttf"), dir.file("empty.ttf"), dir.path()})
        EXPECT_EQ(MappedFile::open(path), nullptr) << path;
}
