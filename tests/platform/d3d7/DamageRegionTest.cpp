// The damage region: tiles marked by rectangles, handed out as a short list of rectangles.

#include "platform/d3d7/DamageRegion.h"

#include <gtest/gtest.h>

using Platform::D3D7Detail::DamageRect;
using Platform::D3D7Detail::DamageRegion;

namespace {

long long Covered(const std::vector<DamageRect>& rects) {
    long long area = 0;
    for (const DamageRect& r : rects) area += r.Area();
    return area;
}

bool Covers(const std::vector<DamageRect>& rects, int x, int y) {
    for (const DamageRect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

} // namespace

TEST(DamageRegion, FarApartChangesStayApartAndNeighboursMerge)
{
    DamageRegion region(800, 600);
    region.Add({10, 10, 20, 20});   // top-left corner
    region.Add({770, 570, 790, 590}); // bottom-right corner
    region.Add({100, 300, 140, 310}); // two rectangles on the same tile rows, side by side
    region.Add({140, 300, 170, 310});
    const auto rects = region.Rects(12);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (DamageRect{0, 0, 32, 32}));
    EXPECT_EQ(rects[1], (DamageRect{96, 288, 176, 320}));
    EXPECT_EQ(rects[2], (DamageRect{768, 560, 800, 592}));
    EXPECT_FALSE(region.Whole());
}

TEST(DamageRegion, ClipsToTheFrameAndCoversEveryPixelAdded)
{
    DamageRegion region(100, 50);
    EXPECT_TRUE(region.Empty());
    region.Add({-20, -20, -1, 10}); // outside
    region.Add({90, 40, 200, 200});
    EXPECT_EQ(region.Rects(8), (std::vector<DamageRect>{{80, 32, 100, 50}}));
    region.AddAll();
    EXPECT_TRUE(region.Whole());
    EXPECT_EQ(region.Rects(8), (std::vector<DamageRect>{{0, 0, 100, 50}}));
}

TEST(DamageRegion, TooManyRectanglesJoinTheClosestFirst)
{
    DamageRegion region(640, 480);
    std::vector<DamageRect> added;
    for (int i = 0; i < 10; ++i) added.push_back({i * 64, (i % 2) * 200, i * 64 + 8, (i % 2) * 200 + 8});
    for (const DamageRect& r : added) region.Add(r);
    const auto all = region.Rects(100);
    EXPECT_EQ(all.size(), 10u);
    const auto few = region.Rects(4);
    EXPECT_EQ(few.size(), 4u);
    for (const DamageRect& r : added) {
        EXPECT_TRUE(Covers(few, r.left, r.top));
        EXPECT_TRUE(Covers(few, r.right - 1, r.bottom - 1));
    }
    EXPECT_LT(Covered(few), 640LL * 480 / 2);
}
