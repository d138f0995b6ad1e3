// The level-loading screen over a headless engine with a flower-screen model of 31 frames at 30 frames
// per second: the sequence of phases, load and result on the normal path and in skip mode, and the
// flower screen taken away once it has opened over the new level.

#include "game/screens/GUIGameLogicLoadingWindow.h"

#include "ScreenFixture.h"
#include "framework/DataKeeper.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "framework/SoundPlayer.h"

#include <string>
#include <vector>

using namespace VantoranEngine;
using Petalwork::GUIGameLogicLoadingWindow;

namespace {

class CountingBundle : public GameFramework::DataKeeper {
public:
    using DataKeeper::DataKeeper;
    int loads = 0;

protected:
    void LoadResources() override { ++loads; }
};

class GUIGameLogicLoadingWindowTest : public ScreenFixture {
protected:
    void PrepareData() override
    {
        WriteModel("gui/stage_screen/models/flower_screen.mlf", QuadModel(31, 30.0f, 0.0f, 0.0f, 800.0f, 600.0f));
    }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        sounds = MakeSoundPlayer({GameFramework::SoundId::FlowerScreenDisappear});
        window = std::make_unique<GUIGameLogicLoadingWindow>(engine.get(), sounds.get());
        bundle = std::make_unique<CountingBundle>(*engine);
        SetFrameTime(0.1f);
    }

    void TearDown() override
    {
        window.reset();
        sounds.reset();
        ScreenFixture::TearDown();
    }

    // The values of Expect's result and animation by name.
    static constexpr int none = GUIGameLogicLoadingWindow::None;
    static constexpr int loaded = GUIGameLogicLoadingWindow::Loaded;
    static constexpr int closeAnimation = GUIGameLogicLoadingWindow::closeAnimation;
    static constexpr int openAnimation = GUIGameLogicLoadingWindow::openAnimation;

    // What must hold after a step of the script.
    struct Expect {
        GUIGameLogicLoadingWindow::Phase phase;
        int result;
        int loads;
        bool up;
        bool modelDrawn;
        int animation;
    };

    // One step: 'S' Show, 'K' Show in skip mode, 'H' Hide, 'U' Update, 'A' the flower screen's animation
    // runs one second (the engine would step it while drawing).
    void Step(char action)
    {
        Model* model = window->GetFlowerScreen();
        switch (action) {
        case 'S':
            window->Show(bundle.get());
            break;
        case 'K':
            window->SetSkip(true);
            window->Show(bundle.get());
            break;
        case 'H':
            window->Hide();
            break;
        case 'A':
            model->animationControl->Advance(1.0f);
            break;
        default:
            window->Update();
            break;
        }
    }

    void Check(const Expect& e) const
    {
        const Model* model = window->GetFlowerScreen();
        EXPECT_EQ(window->GetPhase(), e.phase);
        EXPECT_EQ(window->result, e.result);
        EXPECT_EQ(bundle->loads, e.loads);
        EXPECT_EQ(window->IsUp(), e.up);
        EXPECT_EQ((model->flags & ModelFlag::active) != 0, e.modelDrawn);
        EXPECT_EQ(model->animationControl->currentId, e.animation);
    }

    std::unique_ptr<GameFramework::SoundPlayer> sounds;
    std::unique_ptr<GUIGameLogicLoadingWindow> window;
    std::unique_ptr<CountingBundle> bundle;
};

TEST_F(GUIGameLogicLoadingWindowTest, TheFlowerScreenClosesTheLevelLoadsAndItOpensOverTheNewLevel)
{
    const Model* model = window->GetFlowerScreen();
    EXPECT_FLOAT_EQ(model->depth, -10000.0f);
    EXPECT_EQ(model->flags & ModelFlag::active, 0u);
    EXPECT_NE(model->flags & ModelFlag::backToFront, 0u);
    EXPECT_EQ(model->flags & (ModelFlag::lit | ModelFlag::depthTest | ModelFlag::frontToBack), 0u);

    using Phase = GUIGameLogicLoadingWindow::Phase;
    struct Row {
        char action;
        Expect expect;
    };
    const std::vector<Row> script = {
        {'S', {Phase::Closing, none, 0, true, true, closeAnimation}},
        {'U', {Phase::Closing, none, 0, true, true, closeAnimation}}, // still closing
        {'A', {Phase::Closing, none, 0, true, true, closeAnimation}},
        // Closed: the opening starts, two frames are drawn.
        {'U', {Phase::ClosedFirstFrame, none, 0, true, true, openAnimation}},
        {'U', {Phase::ClosedSecondFrame, none, 0, true, true, openAnimation}},
        {'U', {Phase::Closing, none, 1, true, true, openAnimation}}, // the load
        {'U', {Phase::Closing, loaded, 1, true, true, openAnimation}}, // done: sound and result
        {'H', {Phase::Closing, loaded, 1, false, true, openAnimation}},
        {'U', {Phase::Closing, none, 1, false, true, openAnimation}}, // opening over the level
        {'A', {Phase::Closing, none, 1, false, true, openAnimation}},
        {'U', {Phase::Closing, none, 1, false, false, openAnimation}}, // opened: taken away
    };
    int step = 0;
    for (const Row& row : script) {
        SCOPED_TRACE(step++);
        Step(row.action);
        Check(row.expect);
    }
    EXPECT_TRUE(Played(*sounds, GameFramework::SoundId::FlowerScreenDisappear));
}

TEST_F(GUIGameLogicLoadingWindowTest, SkipModeLoadsInShowAndOpensTheScreenInsteadOfClosingIt)
{
    using Phase = GUIGameLogicLoadingWindow::Phase;
    struct Row {
        char action;
        Expect expect;
    };
    const std::vector<Row> script = {
        {'K', {Phase::Closing, none, 1, true, true, openAnimation}}, // loaded inside Show; the flower screen opens
        {'U', {Phase::Closing, loaded, 1, true, true, openAnimation}},
        {'H', {Phase::Closing, loaded, 1, false, true, openAnimation}},
        {'U', {Phase::Closing, none, 1, false, true, openAnimation}},
        {'A', {Phase::Closing, none, 1, false, true, openAnimation}},
        {'U', {Phase::Closing, none, 1, false, false, openAnimation}}, // the new level is uncovered
        // The flag went with Hide: the next level takes the normal path.
        {'S', {Phase::Closing, none, 1, true, true, closeAnimation}},
        {'U', {Phase::Closing, none, 1, true, true, closeAnimation}},
    };
    int step = 0;
    for (const Row& row : script) {
        SCOPED_TRACE(step++);
        Step(row.action);
        Check(row.expect);
    }
    EXPECT_FALSE(window->GetSkip());
    EXPECT_FALSE(Played(*sounds, GameFramework::SoundId::FlowerScreenDisappear));
}

TEST_F(GUIGameLogicLoadingWindowTest, DestructionLeavesNoModelOrWindowBehind)
{
    const int models = engine->modelManager->models.count;
    window.reset();
    EXPECT_EQ(engine->modelManager->models.count, models - 1);
    EXPECT_EQ(gui->windows.count, 0);
}

} // namespace

namespace {

// Without its model file the flower screen is a box without frames: each animation ends at once, so
// the level still loads and the screen reports.
using GUIGameLogicLoadingWindowBoxTest = ScreenFixture;

TEST_F(GUIGameLogicLoadingWindowBoxTest, AMissingFlowerScreenStillLoadsTheLevel)
{
    auto sounds = MakeSoundPlayer({GameFramework::SoundId::FlowerScreenDisappear});
    GUIGameLogicLoadingWindow window(engine.get(), sounds.get());
    CountingBundle bundle(*engine);
    window.Show(&bundle);
    int reported = 0;
    for (int tick = 0; tick < 5 && reported == 0; ++tick) {
        window.Update();
        reported = window.result;
    }
    EXPECT_EQ(reported, GUIGameLogicLoadingWindow::Loaded);
    EXPECT_EQ(bundle.loads, 1);
    window.Hide();
    window.Update();
    EXPECT_EQ(window.GetFlowerScreen()->flags & ModelFlag::active, 0u);
}

} // namespace
