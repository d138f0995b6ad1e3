// The in-level overlays: the 0.35 s click delay and the input hold, the message's fade-in and the typed
// hint, the results of pause, game complete and game over, and the flower screen of level complete (with
// and without the last level of a stage) and stage complete.

#include "game/screens/GUIGameCompleteWindow.h"
#include "game/screens/GUIGameLogicPauseWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUIStageCompleteWindow.h"

#include "DialogFixture.h"
#include "framework/GUIOverlayWindowBase.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"

using namespace VantoranEngine;
using GameFramework::GUIOverlayWindowBase;
using Petalwork::FlowerScreen;
using Petalwork::GUIGameLogicTextWindow;

namespace {

// Adds to DialogFixture what every overlay here needs: the flower-screen model, the hint and
// level-complete texts, and a sound player that knows the two flower-screen sounds.
class GUIGameLogicTextWindowTest : public DialogFixture {
protected:
    // Writes the model file with forward slashes; SetUp loads the same file back through the model
    // manager with backslashes.
    void PrepareMoreData() override
    {
        // 31 frames at 30 per second: each flower-screen animation of 15 frames lasts half a second.
        WriteModel("gui/stage_screen/models/flower_screen.mlf", QuadModel(31, 30.0f, 0.0f, 0.0f, 800.0f, 600.0f));
    }

    void SetUp() override
    {
        DialogFixture::SetUp();
        // The hint is 14 characters long, the length the typing cases below use.
        gui->GetTextManager()->AddText(GUIGameLogicTextWindow::hintKey, u"Click to go on");
        gui->GetTextManager()->AddText("LEVEL_COMPLETE", u"Well done");
        // The model list owns the loaded model, and flowerScreenModel is only a pointer into it,
        // so it stays valid while the list keeps that entry.
        gameData->modelList.emplace_back(
            engine->modelManager->LoadDetachedModel("gui\\stage_screen\\models\\flower_screen.mlf", 0x20));
        gameData->flowerScreenModel = gameData->modelList.back().get();
        // The windows get this player as a raw pointer, and Played later asks it which of the two
        // sounds went out.
        soundPlayer = MakeSoundPlayer(
            {GameFramework::SoundId::FlowerScreenAppear, GameFramework::SoundId::FlowerScreenDisappear});
    }

    void TearDown() override
    {
        // Released before the base tear-down, the reverse of SetUp, which made it after the base
        // set-up.
        soundPlayer.reset();
        DialogFixture::TearDown();
    }

    // A key goes down in the next frame and up after it.
    void PressKey(const std::function<void()>& update)
    {
        // Down and up fall in two separate frames, so every press in these tests costs two
        // updates.
        Platform::Test::InjectKey(Platform::DIK_SPACE, true);
        Frame(update);
        Platform::Test::InjectKey(Platform::DIK_SPACE, false);
        Frame(update);
    }

    // Owned here; the flower-screen windows only borrow it.
    std::unique_ptr<GameFramework::SoundPlayer> soundPlayer;
};

// Each case builds a fresh pause window, so no timer or result carries over. With 0.05 s frames, a
// press after 6 frames still lands inside the 0.35 s delay and is ignored, while after 8 frames it
// is past the delay and finishes the window with GoOn.
TEST_F(GUIGameLogicTextWindowTest, APressCountsOnlyAfterTheClickDelay)
{
    struct Case {
        int framesBefore; // frames of 0.05 s shown before the press
        bool done;
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{8, true}}) {
        SCOPED_TRACE(c.framesBefore);
        Petalwork::GUIGameLogicPauseWindow pause(engine.get(), *gameData);
        auto update = [&pause] { pause.Update(); };
        pause.Show();
        Frames(c.framesBefore, update);
        PressKey(update);
        EXPECT_EQ(pause.IsDone(), c.done);
        EXPECT_EQ(pause.result, c.done ? GUIOverlayWindowBase::GoOn : GUIOverlayWindowBase::None);
        // Hidden before the window goes out of scope at the end of each pass.
        pause.Hide();
    }
}

// A mouse button already down when the window is shown blocks presses until it is released. A key
// press during the hold does nothing, and only a press after the release, in its own frame,
// finishes the window.
TEST_F(GUIGameLogicTextWindowTest, AKeyHeldSinceBeforeShowHoldsEveryPress)
{
    Petalwork::GUIGameOverWindow over(engine.get(), *gameData);
    auto update = [&over] { over.Update(); };
    Platform::Test::InjectMouseButton(0, true);
    // One frame with the button down before Show, so the hold predates the window.
    Frame(update);
    over.Show();
    Frames(10, update);
    PressKey(update); // the button is still held: the hold lasts
    EXPECT_FALSE(over.IsDone());
    Platform::Test::InjectMouseButton(0, false);
    Frame(update);
    PressKey(update);
    EXPECT_TRUE(over.IsDone());
}

// The cases fit a 0.8 s delay and 50 characters a second, rounded down and capped at the length.
// At 0.91 s, 0.11 s of typing gives 5.5, so 5; at 1.1 s, 0.3 s gives 15, cut to 14.
TEST_F(GUIGameLogicTextWindowTest, HintTypesOutFromItsDelay)
{
    struct Case {
        float time;
        size_t length;
        size_t shown;
    };
    for (const Case c : {Case{0.0f, 14, 0}, Case{0.8f, 14, 0}, Case{0.81f, 14, 0}, Case{0.91f, 14, 5},
                         Case{1.01f, 14, 10}, Case{1.1f, 14, 14}, Case{5.0f, 14, 14}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(GUIGameLogicTextWindow::HintCharacters(c.time, c.length), c.shown);
    }

    // The same rule is then checked on a live game-complete window.
    Petalwork::GUIGameCompleteWindow complete(engine.get(), *gameData);
    auto update = [&complete] { complete.Update(); };
    complete.Show();
    Frames(21, update); // 1.1 s after the next frame's step
    Frame(update, [&] {
        const std::vector<GUITextItem> texts = Texts(complete.GetOverlay());
        ASSERT_EQ(texts.size(), 2u);
        // By then the message has finished its one-second fade, so its alpha is full.
        EXPECT_EQ(texts[0].fontId, 9);
        EXPECT_EQ(texts[0].alignment, textCentredBothWays);
        EXPECT_FLOAT_EQ(texts[0].colour.a, 1.0f);
        EXPECT_EQ(texts[1].text, u"Click to go on"); // 15 characters typed, cut at the text's end
        EXPECT_EQ(texts[1].fontId, 1);
        // The hint is centred across the 800-unit width from its 14 glyphs and sits at a fixed
        // height of 100.
        EXPECT_FLOAT_EQ(texts[1].position.x, (800.0f - 14 * glyphWidth) / 2.0f);
        EXPECT_FLOAT_EQ(texts[1].position.y, 100.0f);
    });
}

// The overlay hangs under the panel layer and stays hidden until Show. After one frame the
// message's alpha equals one frame's time, as a one-second fade-in from zero gives.
TEST_F(GUIGameLogicTextWindowTest, MessageFadesInOverASecond)
{
    Petalwork::GUIGameLogicPauseWindow pause(engine.get(), *gameData);
    auto update = [&pause] { pause.Update(); };
    EXPECT_EQ(pause.GetOverlay()->GetParent(), gameData->panelLayerWindow);
    EXPECT_FALSE(pause.GetOverlay()->visible);
    pause.Show();
    EXPECT_TRUE(pause.GetOverlay()->visible);
    Frame(update, [&] {
        const std::vector<GUITextItem> texts = Texts(pause.GetOverlay());
        // Still inside the hint's delay, so only the message is queued.
        ASSERT_EQ(texts.size(), 1u); // no hint yet
        EXPECT_FLOAT_EQ(texts[0].colour.a, tick);
    });
}

// All three windows share the text-window base. After a press, GoOn is kept on every later update
// rather than given once. Only Hide clears the done state, and the result reads None from the next
// update.
TEST_F(GUIGameLogicTextWindowTest, PauseGameCompleteAndGameOverReportEveryFrameUntilHidden)
{
    Petalwork::GUIGameLogicPauseWindow pause(engine.get(), *gameData);
    Petalwork::GUIGameCompleteWindow complete(engine.get(), *gameData);
    Petalwork::GUIGameOverWindow over(engine.get(), *gameData);
    struct Case {
        GUIGameLogicTextWindow* window;
        int32_t* result;
        std::function<void()> update;
    };
    // The lambdas capture the windows by reference, and each Case keeps a pointer to its window's
    // result field, so the windows must outlive the array.
    const Case cases[] = {{&pause, &pause.result, [&pause] { pause.Update(); }},
                          {&complete, &complete.result, [&complete] { complete.Update(); }},
                          {&over, &over.result, [&over] { over.Update(); }}};
    for (const Case& c : cases) {
        c.window->Show();
        // Ten frames of 0.05 s put the press past the 0.35 s click delay.
        Frames(10, c.update);
        EXPECT_EQ(*c.result, GUIOverlayWindowBase::None);
        PressKey(c.update);
        for (int i = 0; i < 3; ++i) {
            Frame(c.update);
            EXPECT_EQ(*c.result, GUIOverlayWindowBase::GoOn);
        }
        c.window->Hide();
        EXPECT_FALSE(c.window->IsDone());
        Frame(c.update);
        EXPECT_EQ(*c.result, GUIOverlayWindowBase::None);
    }
}

// On the level-complete window a press does not report at once. It starts the flower screen's
// opening animation and sound, and GoOn comes only when that animation has played. Before Show the
// flower model is loaded but not drawn, at depth -1000.
TEST_F(GUIGameLogicTextWindowTest, LevelCompleteClosesTheFlowerScreenThenReports)
{
    Petalwork::GUILevelCompleteWindow level(engine.get(), *gameData, soundPlayer.get());
    auto update = [&level] { level.Update(); };
    const FlowerScreen& flowers = level.GetFlowerScreen();
    ASSERT_NE(flowers.GetModel(), nullptr);
    EXPECT_FALSE(flowers.IsDrawn());
    EXPECT_FLOAT_EQ(flowers.GetModel()->depth, -1000.0f);

    level.Show();
    EXPECT_EQ(level.result, GUIOverlayWindowBase::None);
    Frames(10, update);
    PressKey(update);
    EXPECT_TRUE(level.IsStarted());
    EXPECT_TRUE(flowers.IsDrawn());
    EXPECT_EQ(flowers.GetCurrentAnimation(), FlowerScreen::appearAnimation);
    EXPECT_TRUE(Played(*soundPlayer, GameFramework::SoundId::FlowerScreenAppear));
    EXPECT_EQ(level.result, GUIOverlayWindowBase::None);
    int frames = 0;
    // Capped at 40 frames so a window that never reports fails the checks instead of looping
    // forever.
    while (level.result == GUIOverlayWindowBase::None && frames < 40) {
        Frame(update);
        ++frames;
    }
    EXPECT_EQ(level.result, GUIOverlayWindowBase::GoOn);
    // The opening is 15 frames at 30 per second, half a second, which is about ten updates of 0.05
    // s; nine leaves room for the frame that starts it.
    EXPECT_GE(frames, 9); // half a second of animation
    // Unlike stage complete, level complete leaves the closing animation and its sound alone.
    EXPECT_FALSE(Played(*soundPlayer, GameFramework::SoundId::FlowerScreenDisappear));

    // Hide takes down the flowers and the started state as well as the overlay.
    level.Hide();
    EXPECT_FALSE(flowers.IsDrawn());
    EXPECT_FALSE(level.IsStarted());
    EXPECT_FALSE(level.GetOverlay()->visible);
    EXPECT_FALSE(level.IsDone());
}

// For the last level of a stage the window reports GoOn inside Show itself. It never makes the
// overlay visible and ignores presses, so the flower screen never starts.
TEST_F(GUIGameLogicTextWindowTest, LevelCompleteOfAStagesLastLevelReportsInShowAndShowsNothing)
{
    Petalwork::GUILevelCompleteWindow level(engine.get(), *gameData, soundPlayer.get());
    auto update = [&level] { level.Update(); };
    level.SetLastLevelOfStage(true);
    level.Show();
    EXPECT_EQ(level.result, GUIOverlayWindowBase::GoOn); // read by the game object in the same transition pass
    EXPECT_FALSE(level.GetOverlay()->visible);
    Frames(10, update);
    PressKey(update);
    EXPECT_FALSE(level.IsStarted());
    EXPECT_FALSE(level.GetFlowerScreen().IsDrawn());

    // Hide clears the last-level flag, so it has to be set again before each Show that needs it.
    level.Hide();
    EXPECT_FALSE(level.IsLastLevelOfStage());
    // The next level of a stage takes the usual path.
    level.Show();
    EXPECT_EQ(level.result, GUIOverlayWindowBase::None);
    EXPECT_TRUE(level.GetOverlay()->visible);
}

// Stage complete reports GoOn at the moment the opening ends, switching to the closing animation
// and its sound. Hide does not stop those flowers.
TEST_F(GUIGameLogicTextWindowTest, StageCompleteReportsAsTheFlowersOpenAndLeavesThemDrawn)
{
    Petalwork::GUIStageCompleteWindow stage(engine.get(), *gameData, soundPlayer.get());
    auto update = [&stage] { stage.Update(); };
    const FlowerScreen& flowers = stage.GetFlowerScreen();
    stage.Show();
    Frames(10, update);
    PressKey(update);
    EXPECT_TRUE(flowers.IsDrawn());
    EXPECT_TRUE(Played(*soundPlayer, GameFramework::SoundId::FlowerScreenAppear));
    int frames = 0;
    // Every frame before the report still plays the opening, so the switch happens in the same
    // update that reports.
    while (stage.result == GUIOverlayWindowBase::None && frames < 40) {
        EXPECT_EQ(flowers.GetCurrentAnimation(), FlowerScreen::appearAnimation);
        Frame(update);
        ++frames;
    }
    ASSERT_EQ(stage.result, GUIOverlayWindowBase::GoOn);
    EXPECT_EQ(flowers.GetCurrentAnimation(), FlowerScreen::disappearAnimation);
    EXPECT_TRUE(flowers.IsPlaying());
    EXPECT_TRUE(Played(*soundPlayer, GameFramework::SoundId::FlowerScreenDisappear));

    stage.Hide();
    EXPECT_FALSE(stage.GetOverlay()->visible);
    // Twenty frames, one second, outlast the half-second closing animation, which keeps running
    // after Hide.
    Frames(20, update);
    EXPECT_TRUE(flowers.IsDrawn()); // at the last frame of the opening, which shows nothing
    EXPECT_FALSE(flowers.IsPlaying());
}

} // namespace
