/*
 * Checks the bookkeeping NullRenderer does in place of drawing: ids, stored meshes, refusal of bad
 * input, frame counts and a screenshot of the frame's size. Each renderer test builds its own
 * renderer, so its counters start fresh, and where a warning is expected a LogCapture is alive
 * before the call that should log it. The Image tests at the end run PNG encoding and decoding in
 * memory, without a renderer.
 */
#include "host/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "TempDir.h"
#include "LogCapture.h"
#include "host/render/Image.h"
#include "host/render/Primitives.h"

using namespace host;

TEST(NullRenderer, IssuesDistinctIdsAndKeepsMeshData) {
    NullRenderer r;
    MeshId a = r.createMesh(Primitives::cube());
    MeshId b = r.createMesh(Primitives::quad());
    const uint8_t px[4] = {1, 2, 3, 4};
    TextureId t = r.createTexture(1, 1, px, true);
    EXPECT_TRUE(a && b && t);
    EXPECT_NE(a, b);
    // The two ids have different types, so their raw values are compared: a texture must not share
    // a number with a mesh.
    EXPECT_NE(a.value, t.value);
    ASSERT_NE(r.mesh(b), nullptr);
    EXPECT_EQ(r.mesh(b)->vertexCount(), 4u);

    r.updateMesh(b, Primitives::cube());
    // The id stays the same while its data is replaced: 4 quad vertices become 24, four for each
    // of the cube's six faces.
    EXPECT_EQ(r.mesh(b)->vertexCount(), 24u);
    r.destroyMesh(a);
    EXPECT_EQ(r.mesh(a), nullptr);
    // Two meshes were created and one destroyed, so the count is of live meshes, not of creations.
    EXPECT_EQ(r.stats().meshes, 1);
    EXPECT_EQ(r.stats().textures, 1);
}

TEST(NullRenderer, RefusesInvalidMeshesWithAWarning) {
    testing_support::LogCapture log;
    NullRenderer r;
    MeshData broken = Primitives::quad();
    // A quad has 4 vertices, so 99 is out of range, and the seventh index also breaks the multiple
    // of 3.
    broken.indices.push_back(99);
    EXPECT_FALSE(r.createMesh(broken));
    MeshId ok = r.createMesh(Primitives::quad());
    r.updateMesh(ok, broken);
    EXPECT_EQ(r.mesh(ok)->indices.size(), 6u) << "a refused update keeps the old mesh";
    // One warning from createMesh and one from updateMesh.
    EXPECT_EQ(log.countContaining("Invalid mesh data"), 2);
}

TEST(NullRenderer, CountsFramesAndKeepsTheLastOne) {
    NullRenderer r(64, 32);
    RenderFrame f;
    OverlayText hi;
    hi.text = "Hi";
    f.overlay.push_back(hi);
    r.render(f);
    r.render(f);
    EXPECT_EQ(r.stats().frames, 2u);
    ASSERT_EQ(r.lastFrame().overlay.size(), 1u);
    EXPECT_EQ(std::get<OverlayText>(r.lastFrame().overlay[0]).text, "Hi");
}

TEST(NullRenderer, ScreenshotHasTheFrameSize) {
    TempDir dir;
    NullRenderer r(64, 32);
    r.render(RenderFrame{});
    ASSERT_TRUE(r.saveScreenshot(dir.file("shot.png")));
    Image image;
    ASSERT_TRUE(Image::load(dir.file("shot.png"), image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
}

TEST(NullRenderer, ScreenshotThatCannotBeWrittenFailsWithAWarning) {
    TempDir dir;
    NullRenderer r(64, 32);
    r.render(RenderFrame{});
    testing_support::LogCapture log;
    // The directory "missing" is not created, so the file cannot be opened for writing.
    const std::string path = dir.file("missing/shot.png");
    EXPECT_FALSE(r.saveScreenshot(path));
    EXPECT_EQ(log.countContaining(path), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(NullRenderer, MissingTextureFileGivesNoneAndAWarning) {
    testing_support::LogCapture log;
    NullRenderer r;
    EXPECT_FALSE(r.loadTexture("/nonexistent/marker.png"));
    EXPECT_EQ(log.countContaining("/nonexistent/marker.png"), 1);
}

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
    Image image{3, 2, {}};
    for (int i = 0; i < 3 * 2; ++i) {
        image.rgba.push_back(static_cast<uint8_t>(i * 40));  // distinct per pixel, top row first
        image.rgba.push_back(static_cast<uint8_t>(255 - i));
        image.rgba.push_back(7);
        image.rgba.push_back(static_cast<uint8_t>(100 + i));
    }
    std::vector<uint8_t> png = image.encodePng();
    ASSERT_FALSE(png.empty());
    Image back;
    ASSERT_TRUE(Image::decode(png.data(), png.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    // Pixel 0 has red 0 and the second row starts at i = 3 with red 120, so swapped rows would
    // show up here.
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST(Image, GarbageDoesNotDecode) {
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Starts out filled, so the check below proves that a failed decode empties the image instead
    // of leaving it as it was.
    Image out{5, 5, {1}};
    EXPECT_FALSE(Image::decode(junk, sizeof junk, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Image{}.encodePng().empty());
}
