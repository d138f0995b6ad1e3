// Windows: hit tests, visibility through the parent chain, flags, depths by tier and layer, orphaning,
// the text queue, and the GUI material builder.

#include "GUIWidgetFixture.h"
#include "engine/render/gui/GUITextAlignment.h"

#include <gtest/gtest.h>

using namespace VantoranEngine;

namespace {

class GUIWindowTest : public GUIWidgetFixture {
protected:
    // Builds a window from the fixture's services with no visual argument.
    std::unique_ptr<GUIWindow> Make(uint32_t flags, Vector2 position, Vector2 size, GUIWindow* parent = nullptr)
    {
        return std::make_unique<GUIWindow>(services, flags, position, size, parent);
    }
};

TEST_F(GUIWindowTest, HitTestIsStrictlyInsideTheAbsoluteRectangle)
{
    // The child's absolute rectangle is (110, 120) to (160, 160): the parent's origin plus the
    // child's offset, extended by its 50 × 40 size.
    auto parent = Make(GUIWindow::Shown, {100, 100}, {300, 300});
    auto child = Make(GUIWindow::Shown, {10, 20}, {50, 40}, parent.get());
    const struct {
        Vector2 cursor;
        bool inside;
    } cases[] = {
        {{110.5f, 120.5f}, true}, {{110.0f, 130.0f}, false}, {{160.0f, 130.0f}, false},
        {{135.0f, 160.0f}, false}, {{159.9f, 159.9f}, true}, {{35.0f, 45.0f}, false},
    };
    // Edges count as outside: x = 110, x = 160 and y = 160 all miss, while 110.5 and 159.9 hit.
    // (35, 45) is inside the relative rectangle but not the absolute one.
    for (const auto& c : cases) {
        // Update returns true while the window is visible, even when the cursor misses.
        EXPECT_TRUE(child->Update(c.cursor, false));
        EXPECT_EQ(child->hovered, c.inside) << c.cursor.x << "," << c.cursor.y;
    }
    child->flags &= ~GUIWindow::Shown;
    child->UpdateVisibility();
    // Once hidden, Update returns false and clears hover.
    EXPECT_FALSE(child->Update({120, 130}, false));
    EXPECT_FALSE(child->hovered);
}

TEST_F(GUIWindowTest, VisibilityFollowsTheParentChain)
{
    // A parent created without Shown hides the whole chain, even though its descendants have the
    // flag.
    auto parent = Make(0, {0, 0}, {100, 100});
    auto child = Make(GUIWindow::Shown, {0, 0}, {10, 10}, parent.get());
    auto grandchild = Make(GUIWindow::Shown, {0, 0}, {10, 10}, child.get());
    EXPECT_FALSE(child->visible);
    EXPECT_FALSE(grandchild->visible);
    // SetFlags on the parent updates visibility down the chain at once; clearing the flag by hand
    // needs UpdateVisibility to do the same.
    parent->SetFlags(GUIWindow::Shown);
    EXPECT_TRUE(parent->visible);
    EXPECT_TRUE(grandchild->visible);
    parent->flags &= ~GUIWindow::Shown;
    parent->UpdateVisibility();
    EXPECT_FALSE(grandchild->visible);
}

TEST_F(GUIWindowTest, SetFlagsWithABitAlreadySetDoesNothing)
{
    auto window = Make(GUIWindow::Shown, {0, 0}, {10, 10});
    // Shown is already set, so the whole call is ignored and Tier10 is not applied either.
    window->SetFlags(GUIWindow::Shown | GUIWindow::Tier10);
    EXPECT_EQ(window->flags, GUIWindow::Shown);
    EXPECT_FLOAT_EQ(window->depth, -15.0f);
    // Tier10 alone is new, so it applies and moves the depth to -10.
    window->SetFlags(GUIWindow::Tier10);
    EXPECT_FLOAT_EQ(window->depth, -10.0f);
}

TEST_F(GUIWindowTest, DepthsFollowTiersLayersAndParents)
{
    const struct {
        uint32_t flags;
        float depth;
    } roots[] = {{GUIWindow::Tier10, -10.0f}, {GUIWindow::Tier20, -20.0f}, {GUIWindow::Tier30, -30.0f}, {0, -15.0f}};
    // Roots take their tier's depth, and no tier gives -15.
    for (const auto& r : roots)
        EXPECT_FLOAT_EQ(Make(r.flags | GUIWindow::Shown, {}, {})->depth, r.depth);

    auto root = Make(GUIWindow::Shown, {}, {});
    auto tiered = Make(GUIWindow::Shown | GUIWindow::Tier20, {}, {}, root.get());
    // A child's tier bits are dropped, and its depth comes from its parent: -15 − 0.01.
    EXPECT_EQ(tiered->flags & GUIWindow::TierBits, 0u);
    EXPECT_FLOAT_EQ(tiered->depth, -15.01f);
    auto grandchild = Make(GUIWindow::Shown, {}, {}, tiered.get());
    EXPECT_FLOAT_EQ(grandchild->depth, -15.02f);
    // Layer 3 puts the child 0.03 below its parent, and the grandchild follows at -15.03 − 0.01 =
    // -15.04.
    tiered->SetLayer(3);
    EXPECT_FLOAT_EQ(tiered->depth, -15.03f);
    EXPECT_FLOAT_EQ(grandchild->depth, -15.04f);

    auto other = Make(GUIWindow::Shown | GUIWindow::Tier10, {}, {});
    // Reparenting moves the child into the other parent's children and rebases the subtree on that
    // parent's -10: -10.03 and -10.04.
    tiered->SetParent(other.get());
    EXPECT_FLOAT_EQ(tiered->depth, -10.03f);
    EXPECT_FLOAT_EQ(grandchild->depth, -10.04f);
    EXPECT_TRUE(root->GetChildren().empty());
    ASSERT_EQ(other->GetChildren().size(), 1u);
    EXPECT_EQ(other->GetChildren()[0], tiered.get());
}

TEST_F(GUIWindowTest, DeletingAParentLeavesItsChildrenAsRootWindows)
{
    auto parent = Make(GUIWindow::Shown | GUIWindow::Tier10, {50, 50}, {100, 100});
    auto shown = Make(GUIWindow::Shown, {5, 5}, {10, 10}, parent.get());
    auto hidden = Make(0, {5, 5}, {10, 10}, parent.get());
    EXPECT_FLOAT_EQ(shown->GetAbsolutePosition().x, 55.0f);
    // Destroying the parent turns its children into roots: shown stays visible, its depth falls
    // back to the root default of -15, and its relative (5, 5) becomes absolute.
    parent.reset();
    EXPECT_EQ(shown->GetParent(), nullptr);
    EXPECT_TRUE(shown->visible);
    EXPECT_FLOAT_EQ(shown->depth, -15.0f);
    EXPECT_FLOAT_EQ(shown->GetAbsolutePosition().x, 5.0f);
    // hidden stays hidden, since it never had Shown.
    EXPECT_FALSE(hidden->visible);
}

TEST_F(GUIWindowTest, QueuedTextsDrawOnceAndAreDroppedWhenHidden)
{
    auto window = Make(GUIWindow::Shown, {100, 100}, {200, 50});
    const Color white{1, 1, 1, 1};
    // An empty text is not queued.
    window->AddText({0, 0}, white, textAtPosition, 1, u"", fontOwnSize);
    EXPECT_EQ(window->GetTextCount(), 0u);
    window->AddText({0, 0}, white, textAtPosition, 1, u"abc", fontOwnSize);
    texts->AddText("GREETING", u"hello");
    // The key "greeting" finds the text added as "GREETING"; with "abc" the queue holds two texts,
    // 3 + 5 = 8 glyphs.
    window->AddTextByKey({0, 10}, white, textAtPosition, 1, "greeting", -1, 5.0f);
    EXPECT_EQ(window->GetTextCount(), 2u);
    EXPECT_TRUE(window->Render());
    EXPECT_EQ(GlyphsDrawn(), 8u);
    EXPECT_FLOAT_EQ(fonts->GetFont(1)->size, 1.0f); // the item's size applied only while drawing
    // Render empties the queue.
    EXPECT_EQ(window->GetTextCount(), 0u);
    fonts->FinishFrame();

    window->AddText({0, 0}, white, textAtPosition, 1, u"abc", fontOwnSize);
    window->flags &= ~GUIWindow::Shown;
    window->UpdateVisibility();
    // A hidden Render returns false and drops the queue, so the next visible Render draws nothing.
    EXPECT_FALSE(window->Render());
    window->SetFlags(GUIWindow::Shown);
    EXPECT_TRUE(window->Render());
    EXPECT_EQ(GlyphsDrawn(), 0u);
}

TEST_F(GUIWindowTest, ATextWithoutFontIsSkippedWithOneError)
{
    auto window = Make(GUIWindow::Shown, {0, 0}, {200, 50});
    const Color white{1, 1, 1, 1};
    // The same three texts over two frames: both font-4 texts are skipped and only "ab" draws its
    // 2 glyphs.
    for (int frame = 0; frame < 2; ++frame) {
        window->AddText({0, 0}, white, textAtPosition, 4, u"abc", 2.0f);
        window->AddTextByKey({0, 0}, white, textAtPosition, 4, "none", -1, fontOwnSize);
        window->AddText({0, 0}, white, textAtPosition, 1, u"ab", fontOwnSize);
        EXPECT_TRUE(window->Render());
        EXPECT_EQ(GlyphsDrawn(), 2u);
        fonts->FinishFrame();
    }
    // The missing font is reported once in all, not once per text or per frame.
    EXPECT_EQ(Errors(), std::vector<std::string>{"\nError: GUI Window: no font with id 4 for a text!\n\n"});
}

TEST(GUIShaderDescriptor, FrameGridsBlendingAndOpacityNames)
{
    const struct {
        uint32_t frames;
        uint32_t kind, columns, rows;
    } grids[] = {{0, stageStatic, 1, 1}, {1, stageStatic, 1, 1}, {2, stageAtlas, 1, 1}, {3, stageAtlas, 2, 2},
                 {4, stageAtlas, 2, 2},  {5, stageAtlas, 4, 2},  {8, stageAtlas, 4, 2}};
    // Frame counts map to grids: 0 and 1 give a static stage, 2 a 1 × 1 atlas, 3 and 4 a 2 × 2
    // atlas, and 5 to 8 a 4 × 2 atlas.
    for (const auto& g : grids) {
        ShaderDescriptor d;
        BuildGUIShaderDescriptor(d, "gui\\button.jpg", "gui\\button_alpha.jpg", g.frames);
        ASSERT_EQ(d.stageCount, 1u) << g.frames;
        EXPECT_EQ(d.stages[0].kind, g.kind) << g.frames;
        EXPECT_EQ(d.stages[0].columns, g.columns) << g.frames;
        EXPECT_EQ(d.stages[0].rows, g.rows) << g.frames;
        // A static stage records no frame count; an atlas stage keeps the requested count.
        EXPECT_EQ(d.stages[0].frameCount, g.kind == stageStatic ? 0u : g.frames);
        // With zero frames per second the frame is chosen through stage time rather than animated.
        EXPECT_EQ(d.stages[0].framesPerSecond, 0.0f);
        EXPECT_EQ(d.stages[0].opacityName, "gui\\button_alpha.jpg");
        EXPECT_EQ(d.flags & shaderAlphaBlend, shaderAlphaBlend);
        EXPECT_EQ(d.sourceBlend, 4u);
        EXPECT_EQ(d.destinationBlend, 5u);
    }
    ShaderDescriptor own;
    // Given a second name, the simple builder turns on alpha blending but stores no opacity name.
    BuildSimpleGUIShaderDescriptor(own, "gui\\panel.tga", "gui\\panel_32bit");
    EXPECT_EQ(own.flags & shaderAlphaBlend, shaderAlphaBlend);
    ASSERT_EQ(own.stageCount, 1u);
    EXPECT_TRUE(own.stages[0].opacityName.empty());

    ShaderDescriptor opaque;
    // An empty second name leaves the material without alpha blending.
    BuildSimpleGUIShaderDescriptor(opaque, "gui\\panel.jpg", "");
    EXPECT_EQ(opaque.flags & shaderAlphaBlend, 0u);
    EXPECT_EQ(opaque.stageCount, 1u);

    ShaderDescriptor bare;
    // With an empty texture name no stage is built, yet the alpha-blend flag is still set.
    BuildGUIShaderDescriptor(bare, "", "gui\\a_alpha.jpg", 4);
    EXPECT_EQ(bare.stageCount, 0u);
    EXPECT_EQ(bare.flags & shaderAlphaBlend, shaderAlphaBlend);
}

} // namespace
