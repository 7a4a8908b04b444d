// Drawing a level into a PNG, from above or as the camera first sees it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "LevelList.h"
#include "LevelPreview.h"
#include "TempDir.h"
#include "host/render/Image.h"

namespace levels {
namespace {

// The mean colour of a band of rows.
std::array<int, 3> band(const host::Image& image, int fromRow, int toRow) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width; ++x, ++n)
            for (int k = 0; k < 3; ++k) sum[k] += image.rgba[std::size_t((y * image.width + x) * 4 + k)];
    return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

TEST(LevelPreview, DrawsTheLevelInEitherView) {
    const LevelList list = readLevelList();
    ASSERT_FALSE(list.levels.empty()) << list.error;
    TempDir dir;
    for (PreviewView view : {PreviewView::Above, PreviewView::Start}) {
        const std::string out = dir.file(view == PreviewView::Above ? "above.png" : "start.png");
        std::string error;
        ASSERT_TRUE(drawPreview(list.levels[0], {.out = out, .view = view}, error)) << error;
        host::Image image;
        ASSERT_TRUE(host::Image::load(out, image));
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(image.height, 960);
        // Not one flat colour: the field differs from the picture's edge.
        const auto edge = band(image, 0, 4);
        const auto middle = band(image, 470, 490);
        EXPECT_GT(std::abs(edge[0] - middle[0]) + std::abs(edge[1] - middle[1]) + std::abs(edge[2] - middle[2]), 30);
    }
    std::string error;
    EXPECT_FALSE(drawPreview(list.levels[0], {.out = dir.file("no/such/dir/p.png")}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace levels
