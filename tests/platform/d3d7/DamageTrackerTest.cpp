// The damage tracker's books: what a frame changed against the last one, when a frame is drawn whole, and
// the cached bottom of the frame. No drawing: the plans are read.

#include "platform/d3d7/DamageTracker.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Platform;
using namespace Platform::D3D7Detail;

namespace {

constexpr DWORD kWidth = 320, kHeight = 240;

struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

class DamageBooks : public ::testing::Test {
public:
    void SetUp() override {
        target = new Surface(SurfaceKind::BackBuffer, kWidth, kHeight, RgbFormat(32, false), DDSCAPS_3DDEVICE, 0);
        texture = new Surface(SurfaceKind::Texture, 8, 8, RgbFormat(32, true), DDSCAPS_TEXTURE, 0);
        state.target = target;
        state.viewport = {0, 0, kWidth, kHeight, 0, 1};
        for (D3DMATRIX& m : state.transforms) {
            m = D3DMATRIX{};
            m._11 = m._22 = m._33 = m._44 = 1;
        }
        state.textureUnits = 8;
    }
    void TearDown() override {
        tracker.Reset();
        texture->Release();
        target->Release();
    }

    void Clear(DWORD flags = D3DCLEAR_TARGET) { tracker.RecordClear(state, flags, 0xff000000, 1.0f); }
    // A quad over pixels [left, right) x [top, bottom), drawn in clip space.
    void Quad(int left, int top, int right, int bottom) {
        auto x = [](int px) { return px * 2.0f / kWidth - 1; };
        auto y = [](int py) { return 1 - py * 2.0f / kHeight; };
        const Vertex v[4] = {{x(left), y(top), 0.5f, 0, 0, -1, 0, 0}, {x(right), y(top), 0.5f, 0, 0, -1, 1, 0},
                             {x(left), y(bottom), 0.5f, 0, 0, -1, 0, 1}, {x(right), y(bottom), 0.5f, 0, 0, -1, 1, 1}};
        const WORD indices[6] = {0, 1, 3, 0, 3, 2};
        tracker.RecordDraw(state, D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, v, 4, indices, 6);
    }
    DamageTracker::Plan End() {
        DamageTracker::Plan plan = tracker.EndFrame(target, false);
        tracker.FinishFrame();
        return plan;
    }
    // The background and two small quads far apart; the second one moved by `shift` pixels.
    DamageTracker::Plan Scene(int shift) {
        Clear();
        Quad(0, 0, kWidth, kHeight);
        Quad(10, 10, 20, 20);
        Quad(280 + shift, 200, 290 + shift, 210);
        return End();
    }

    static bool Covers(const std::vector<DamageRect>& rects, int x, int y) {
        for (const DamageRect& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }

    DamageTracker tracker;
    DrawState state;
    Surface* target = nullptr;
    Surface* texture = nullptr;
};

} // namespace

TEST_F(DamageBooks, TheFirstFrameIsDrawnWholeAndAnUnchangedOneNotAtAll)
{
    const auto first = Scene(0);
    EXPECT_TRUE(first.drawAll);
    EXPECT_TRUE(first.presentAll);
    const auto again = Scene(0);
    EXPECT_FALSE(again.drawAll);
    EXPECT_FALSE(again.presentAll);
    EXPECT_TRUE(again.rects.empty());
}

TEST_F(DamageBooks, AMovedDrawDamagesItsOldAndNewBoundsOnly)
{
    Scene(0);
    const auto plan = Scene(8);
    EXPECT_FALSE(plan.drawAll);
    ASSERT_FALSE(plan.rects.empty());
    EXPECT_TRUE(Covers(plan.rects, 281, 201)); // where it was
    EXPECT_TRUE(Covers(plan.rects, 297, 209)); // where it is
    EXPECT_FALSE(Covers(plan.rects, 15, 15));   // the unchanged quad far away
    EXPECT_FALSE(Covers(plan.rects, 160, 120));
}

TEST_F(DamageBooks, AddedRemovedAndReorderedDrawsDamageWhereTheyLie)
{
    Scene(0);
    // One draw more in the middle of the list: only its own place.
    Clear();
    Quad(0, 0, kWidth, kHeight);
    Quad(10, 10, 20, 20);
    Quad(150, 100, 160, 110);
    Quad(280, 200, 290, 210);
    auto plan = End();
    EXPECT_TRUE(Covers(plan.rects, 155, 105));
    EXPECT_FALSE(Covers(plan.rects, 15, 15));
    EXPECT_FALSE(Covers(plan.rects, 285, 205));
    // Removed again.
    plan = Scene(0);
    EXPECT_TRUE(Covers(plan.rects, 155, 105));
    EXPECT_FALSE(Covers(plan.rects, 285, 205));
    // The two small quads drawn in the other order: overlapping draws would blend the other way round.
    Clear();
    Quad(0, 0, kWidth, kHeight);
    Quad(280, 200, 290, 210);
    Quad(10, 10, 20, 20);
    plan = End();
    EXPECT_FALSE(plan.rects.empty());
}

TEST_F(DamageBooks, StateTextureAndTextureContentsChangesDamage)
{
    const struct {
        const char* name;
        void (*change)(DamageBooks&);
    } cases[] = {
        {"blend state", [](DamageBooks& t) { t.state.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = 1; }},
        {"a texture set", [](DamageBooks& t) { t.state.textures[0] = t.texture; }},
        {"the texture written", [](DamageBooks& t) { ++t.texture->contentsVersion; }},
        {"a stage state", [](DamageBooks& t) { t.state.stageStates[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR; }},
        {"the world transform", [](DamageBooks& t) { t.state.transforms[D3DTRANSFORMSTATE_WORLD]._41 = 0.5f; }},
    };
    Scene(0);
    Scene(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        const auto plan = Scene(0);
        EXPECT_FALSE(plan.drawAll);
        EXPECT_TRUE(Covers(plan.rects, 160, 120)); // every draw changed, the background with them
        EXPECT_TRUE(Scene(0).rects.empty());       // and settles
    }
    // Another clear colour changes the clear, which covers everything.
    tracker.RecordClear(state, D3DCLEAR_TARGET, 0xff102030, 1.0f);
    Quad(0, 0, kWidth, kHeight);
    Quad(10, 10, 20, 20);
    Quad(280, 200, 290, 210);
    EXPECT_TRUE(Covers(End().rects, 160, 120));
}

TEST_F(DamageBooks, FramesThatCannotBeComparedAreDrawnWhole)
{
    Scene(0);
    Scene(0);
    // No clear first: the frame draws over whatever the last one left.
    Quad(10, 10, 20, 20);
    auto plan = End();
    EXPECT_TRUE(plan.drawAll);
    EXPECT_TRUE(Scene(0).drawAll); // nothing to compare with
    EXPECT_FALSE(Scene(0).drawAll);
    // A clear of the colour alone where there is depth.
    Clear();
    Quad(10, 10, 20, 20);
    plan = tracker.EndFrame(target, true);
    tracker.FinishFrame();
    EXPECT_TRUE(plan.drawAll);
    // A clear of part of the target.
    Scene(0);
    state.viewport = {0, 0, kWidth / 2, kHeight, 0, 1};
    Clear();
    state.viewport = {0, 0, kWidth, kHeight, 0, 1};
    Quad(10, 10, 20, 20);
    EXPECT_TRUE(End().drawAll);
    // Invalidated (the back buffer made again, surfaces restored).
    Scene(0);
    Scene(0);
    tracker.Invalidate();
    EXPECT_TRUE(Scene(0).drawAll);
    // Flushed on the way: already drawn, shown whole, and compared against by the next frame.
    Clear();
    Quad(0, 0, kWidth, kHeight);
    tracker.MarkFlushed();
    Quad(10, 10, 20, 20);
    Quad(280, 200, 290, 210);
    plan = End();
    EXPECT_FALSE(plan.drawAll);
    EXPECT_TRUE(plan.presentAll);
    plan = Scene(0);
    EXPECT_FALSE(plan.drawAll);
    EXPECT_TRUE(plan.rects.empty());
    // An empty frame draws and shows nothing and keeps the last list.
    plan = End();
    EXPECT_FALSE(plan.presentAll);
    EXPECT_TRUE(plan.rects.empty());
    EXPECT_TRUE(Scene(0).rects.empty());
}

TEST_F(DamageBooks, WaitingDrawsHoldTheirTexturesUntilTheFrameEnds)
{
    state.textures[0] = texture;
    texture->AddRef();
    Clear();
    Quad(0, 0, 10, 10);
    EXPECT_TRUE(tracker.Uses(texture));
    EXPECT_EQ(texture->Release(), 3u); // the fixture's, the clear's and the draw's
    tracker.EndFrame(target, false);
    tracker.FinishFrame();
    EXPECT_FALSE(tracker.Uses(texture));
    texture->AddRef();
    EXPECT_EQ(texture->Release(), 1u); // the fixture's alone
}

TEST_F(DamageBooks, TheStableBottomIsCachedUntilPartOfItChanges)
{
    // Background and a far quad stay; the quad on top moves every frame.
    auto frame = [&](int shift, bool moveBackground = false) {
        Clear();
        Quad(0, 0, kWidth, kHeight);
        Quad(moveBackground ? 12 : 10, 10, 20, 20);
        Quad(100 + shift, 100, 110 + shift, 110);
        return End();
    };
    size_t built = 0;
    DamageTracker::Plan plan;
    for (int i = 0; i < DamageTracker::stableFrames + 2; ++i) {
        plan = frame(i);
        if (plan.cacheBuild) built = plan.cacheBuild;
    }
    EXPECT_EQ(built, 3u); // the clear, the background and the still quad
    EXPECT_EQ(plan.cacheBuild, 0u);
    EXPECT_EQ(plan.cacheUse, 3u);
    // The still quad moves: the image goes, and the part below it, stable still, is drawn into it again.
    plan = frame(0, true);
    EXPECT_EQ(plan.cacheBuild, 2u);
    EXPECT_EQ(plan.cacheUse, 2u);
}

TEST_F(DamageBooks, BoundsAreTheProjectedBoxGrownByAPixel)
{
    const Vertex quad[3] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0}, {0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                            {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
    const DWORD format = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    EXPECT_EQ(DamageTracker::Bounds(state, format, quad, 3), (DamageRect{79, 59, 241, 181}));
    state.viewport = {100, 50, 100, 100, 0, 1};
    EXPECT_EQ(DamageTracker::Bounds(state, format, quad, 3), (DamageRect{124, 74, 176, 126}));
    // A vertex behind the eye: anywhere in the viewport.
    state.transforms[D3DTRANSFORMSTATE_PROJECTION]._44 = 0;
    state.transforms[D3DTRANSFORMSTATE_PROJECTION]._34 = 1; // w = z
    const Vertex behind[3] = {{0, 0, -1, 0, 0, -1, 0, 0}, {1, 0, 1, 0, 0, -1, 0, 0}, {0, 1, 1, 0, 0, -1, 0, 0}};
    EXPECT_EQ(DamageTracker::Bounds(state, format, behind, 3), (DamageRect{100, 50, 200, 150}));
}
