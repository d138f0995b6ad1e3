// The way into the first level on the real game and the default data, in an offscreen window, driven by
// injected mouse and keys: a first run through the welcome dialog, Start on the main menu, the intro
// comics clicked through, the stage screen with the first day circled and the stage's intro typed, and
// Start there, which hands the first level of the first stage to the level-loading screen. The profile
// file remembers that the comics was seen and where the player stands. A scripted player wins the level;
// after the tally the stage screen passes straight on to level 2. A second run continues the saved game
// from the main menu at level 2. The log has no error line.

#include "game/app/Game.h"

#include "engine/core/Engine.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "game/level/GameLogic.h"
#include "game/board/model/LevelProgress.h"
#include "game/screens/GUIComics.h"
#include "game/screens/GUIContinueGameLogicWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUIWelcomeWindow.h"
#include "platform/input/DirectInput.h"
#include "platform/window/WindowTest.h"
#include "tests/game/app/GameWorld.h"
#include "tools/machineplayer/ScriptedPlayer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace VantoranEngine;
using namespace Petalwork;

namespace {

// The area (GUI units) that a model's current frame covers on screen: 0 when it is hidden, tinted clear
// or folded flat.
float ShownArea(const Model& model)
{
    if (!(model.flags & ModelFlag::active) || !model.vertexBuffer || !model.indexBuffer)
        return 0.0f;
    const VertexBuffer& vertices = *model.vertexBuffer;
    if (vertices.hasColor) {
        uint32_t argb = 0;
        std::memcpy(&argb, vertices.vertices.data() + VertexBuffer::kColorOffset, sizeof argb);
        if (vertices.UnpackColor(argb).a < 1.0f / 255.0f)
            return 0.0f;
    }
    const IndexBuffer& indices = *model.indexBuffer;
    auto point = [&](uint32_t slot) {
        uint32_t index = 0; // little-endian: a 16-bit index fills the low half
        std::memcpy(&index, indices.indices.data() + slot * static_cast<uint32_t>(indices.indexSize),
                    static_cast<size_t>(indices.indexSize));
        Vector3 p;
        std::memcpy(&p, vertices.vertices.data() + index * vertices.vertexSize, sizeof p);
        return p;
    };
    const uint32_t used = std::min(indices.usedIndexCount, indices.indexCount);
    const uint32_t triangles = model.triangleStrip ? (used >= 3 ? used - 2 : 0) : used / 3;
    float area = 0.0f;
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint32_t first = model.triangleStrip ? t : 3 * t;
        const Vector3 a = point(first), b = point(first + 1), c = point(first + 2);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
    }
    return area;
}

// What of the stage screen is still on screen: its models that cover some area and its buttons.
std::string StageLeftovers(const GUIStartGameLogicWindow& stage)
{
    std::string left;
    for (const Model* model : stage.GetModels())
        if (const float area = ShownArea(*model); area > 0.0f)
            left += model->name + " (" + std::to_string(area) + ") ";
    for (const GUIButton* button : {stage.GetStartButton(), stage.GetBackButton()})
        if (button->visible)
            left += "a button ";
    return left;
}

class GameStage : public ::testing::Test {
protected:
    GameWorld world; // first: it outlives the game
    ScriptedPlayer player{true};
    std::unique_ptr<Game>& game = player.game;

    void Tick() { player.Tick(); }
    bool WaitFor(const std::function<bool()>& done) { return player.WaitFor(done); }
    bool ClickUntil(const GUIWindow* window, const std::function<bool()>& done)
    {
        return player.ClickUntil(window, done);
    }
    GameLogic* Level() const { return player.Level(); }
};

TEST_F(GameStage, FirstRunThroughTheIntroComicsAndTheStageScreenToTheFirstLevelWonThenContinued)
{
    player.MakeGame();
    ASSERT_TRUE(player.EnterWelcomeName(u"Mira")) << player.failure;
    auto* menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    auto* profile = dynamic_cast<Profile*>(game->profiles->GetCurrentProfile());
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->introComicPending);

    // Start: a new profile sees the intro comics first; each click moves on a page.
    auto* stage = dynamic_cast<GUIStartGameLogicWindow*>(game->startGameLogicWindow.get());
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(ClickUntil(menu->GetStartButton(), [stage] { return stage->GetComicsViewer() != nullptr; }));
    EXPECT_FALSE(profile->introComicPending);
    EXPECT_FALSE(menu->IsShown());
    ASSERT_TRUE(player.PassIntroComics()) << player.failure;
    ASSERT_EQ(stage->GetComicsViewer(), nullptr);

    // The stage screen: day 1 circled, the first stage's intro typed out; a key shows the page whole and,
    // since the intro has a page after it, turns to it in the same frame.
    EXPECT_TRUE(player.StageScreenReady());
    EXPECT_EQ(stage->GetDialogMode(), GUIStartGameLogicWindow::DialogMode::StageIntro);
    EXPECT_EQ(stage->GetCurrentDay(), 0);
    EXPECT_TRUE(stage->GetCircleModels()[0]->flags & ModelFlag::active);
    EXPECT_FALSE(stage->GetCrossModels()[0]->flags & ModelFlag::active);
    ASSERT_EQ(stage->GetPage(), 0u);
    player.PressKey(Platform::DIK_SPACE);
    EXPECT_EQ(stage->GetPage(), 1u);
    EXPECT_EQ(stage->GetLinesShown(), 0u);

    // Start: the first level of the first stage goes to the level-loading screen.
    ASSERT_TRUE(ClickUntil(stage->GetStartButton(), [this] { return !game->startGameLogicWindow->shown; }));
    ASSERT_NE(game->gameLogicLoadingWindow, nullptr);
    EXPECT_TRUE(game->gameLogicLoadingWindow->shown);
    EXPECT_TRUE(GameFramework::IsSamePosition(profile->currentPosition, {0, 0}));
    {
        ProfileManager saved(*game->engine, nullptr, world.UserRoot(), nullptr);
        auto* stored = dynamic_cast<Profile*>(saved.GetCurrentProfile());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->name, u"Mira");
        EXPECT_FALSE(stored->introComicPending);
        EXPECT_TRUE(GameFramework::IsSamePosition(stored->currentPosition, {0, 0}));
    }

    // The level: its tips paged through, then a scripted player swaps until the goal is met.
    ASSERT_TRUE(WaitFor([this] { return Level() != nullptr; }));
    GameLogic* level = Level();
    EXPECT_TRUE(GameFramework::IsSamePosition(level->GetPosition(), {0, 0}));
    ASSERT_TRUE(player.PassLevelDialogs()) << player.failure;
    ScriptedPlayer::LevelRun run;
    ASSERT_TRUE(player.PlayToWin(run)) << player.failure;
    ASSERT_TRUE(level->GetLevelProgress().done);
    ASSERT_TRUE(WaitFor([&] { return game->levelCompleteWindow->shown; }));
    EXPECT_TRUE(GameFramework::IsSamePosition(profile->currentPosition, {0, 1}));

    // The player's press closes the overlay; the stage screen passes straight through to level 2.
    for (int i = 0; i < 600 && !(Level() != nullptr && Level()->GetPosition().level == 1); ++i) {
        Platform::Test::InjectMouseButton(0, i % 2 == 0);
        Tick();
    }
    Platform::Test::InjectMouseButton(0, false);
    ASSERT_NE(Level(), nullptr);
    EXPECT_TRUE(GameFramework::IsSamePosition(Level()->GetPosition(), {0, 1}));
    EXPECT_FALSE(game->startGameLogicWindow->shown);
    EXPECT_EQ(stage->mode, GameFramework::GUIStartGameLogicWindowBase::Mode::NextLevel);

    game->engine->RequestExit();
    game.reset();
    std::string log = TempFolder::ReadFile(world.UserRoot() + "/Brindlemoor.html");
    EXPECT_EQ(log.find("Error: "), std::string::npos) << log.substr(log.find("Error: "), 300);

    // A second run: Start on the main menu asks whether to continue the saved game; continuing passes the
    // stage screen straight on (no comics again) to level 2.
    player.MakeGame();
    ASSERT_TRUE(player.WaitForMainMenu()) << player.failure;
    menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    EXPECT_EQ(game->profiles->GetCurrentProfile()->name, u"Mira");
    auto* question = dynamic_cast<GUIContinueGameLogicWindow*>(game->continueGameLogicWindow.get());
    ASSERT_TRUE(ClickUntil(menu->GetStartButton(), [this] { return game->continueGameLogicWindow->shown; }));
    ASSERT_TRUE(WaitFor([question] { return question->AcceptsInput() && question->GetAlpha() >= 1.0f; }));
    EXPECT_EQ(question->GetPositionText(), u"1-2");
    ASSERT_TRUE(ClickUntil(question->GetContinueButton(), [this] { return Level() != nullptr; }));
    EXPECT_TRUE(GameFramework::IsSamePosition(Level()->GetPosition(), {0, 1}));
    stage = dynamic_cast<GUIStartGameLogicWindow*>(game->startGameLogicWindow.get());
    EXPECT_EQ(stage->GetComicsViewer(), nullptr);
    EXPECT_EQ(stage->mode, GameFramework::GUIStartGameLogicWindowBase::Mode::Continue);
    EXPECT_FALSE(stage->IsFrameVisible());
    game->engine->RequestExit();
    game.reset();
    log = TempFolder::ReadFile(world.UserRoot() + "/Brindlemoor.html");
    EXPECT_EQ(log.find("Error: "), std::string::npos) << log.substr(log.find("Error: "), 300);
}

// Leaving the stage screen, by Back to the main menu or by Start into a level (the flower house behind
// it is hidden while it fades), closes its scroll, folds the calendar away and fades them out: once the
// fade is over nothing of the screen is left on screen.
TEST_F(GameStage, NothingOfTheStageScreenStaysOnScreenAfterBackOrStart)
{
    ASSERT_TRUE(player.StartNewGame(u"Mira")) << player.failure;
    auto* stage = player.StageScreen();
    ASSERT_TRUE(WaitFor([this] { return player.StageScreenReady(); }));
    EXPECT_NE(StageLeftovers(*stage), "");
    auto settle = [&] {
        EXPECT_TRUE(WaitFor([stage] { return !stage->IsFrameVisible(); }));
        for (int i = 0; i < 20; ++i)
            Tick();
    };

    ASSERT_TRUE(ClickUntil(stage->GetBackButton(), [this] { return !game->startGameLogicWindow->shown; }));
    ASSERT_TRUE(player.WaitForMainMenu()) << player.failure;
    settle();
    EXPECT_EQ(StageLeftovers(*stage), "");

    auto* menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    ASSERT_TRUE(ClickUntil(menu->GetStartButton(), [this] { return player.StageScreenReady(); }));
    ASSERT_TRUE(ClickUntil(stage->GetStartButton(), [this] { return !game->startGameLogicWindow->shown; }));
    ASSERT_TRUE(WaitFor([this] { return Level() != nullptr; }));
    settle();
    EXPECT_EQ(StageLeftovers(*stage), "");
}

} // namespace
