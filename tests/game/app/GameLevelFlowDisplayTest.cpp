// The game's own steps of the screen flow on the real game and the default data: a won level moves the
// profile on, except the first win of a stage's last level, which stays on the won level and leaves the
// step to the stage screen (with the game-complete flag after the game's final level); the continue
// dialog tells the stage screen whether the saved game goes on (the screen then asks at once to start
// its level) or was discarded; the stage screen's start prepares the level and tells the loading screen
// how to open; a step back returns through the stage screen straight into the level before; the flower
// house goes while the loading screen's flower screen covers it; and ended credits bring back a main menu
// that updates in the same tick.

#include "game/app/Game.h"

#include "engine/core/Engine.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/PlayerProgress.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "engine/core/devices/Controls_DI7.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUICursor.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/SoundEntry.h"
#include "framework/SoundPlayer.h"
#include "game/screens/GUICreditsWindow.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIGameLogicLoadingWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "tests/engine/core/devices/DeviceFixture.h"
#include "tests/game/app/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace Petalwork;
using GameFramework::IsSamePosition;
using GameFramework::LevelPosition;
using GameFramework::SoundId;
using ContinueMode = GUIStartGameLogicWindow::ContinueMode;

namespace {

// Each test gets a fresh game that has reached the first run's welcome dialog, with that dialog
// hidden and a new current profile, and drives the transitions directly by setting window results
// and calling ProcessTransitions.
class GameLevelFlow : public ::testing::Test {
protected:
    GameWorld world;

    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body, so the body can rely on the game, the
        // profile and the stage screen.
        game = std::make_unique<Game>("Brindlemoor", "Quorvane");
        for (int i = 0; i < 3000 && !(game->welcomeWindow && game->welcomeWindow->shown); ++i) {
            DeviceTesting::PumpMessages();
            GameWorld::Tick(*game);
        }
        ASSERT_TRUE(game->welcomeWindow && game->welcomeWindow->shown);
        game->welcomeWindow->Hide();
        profile = game->profiles->CreateProfile(u"Tess");
        dynamic_cast<Profile&>(*profile).introComicPending = false; // seen already
        game->profiles->SetCurrentProfile(profile);
        stage = dynamic_cast<GUIStartGameLogicWindow*>(game->startGameLogicWindow.get());
        ASSERT_NE(stage, nullptr);
    }

    // The game goes down while the fixture's world is still alive.
    void TearDown() override { game.reset(); }

    // For a stage with 5 levels this gives {s, 4}.
    LevelPosition LastOfStage(uint32_t s) const { return {s, game->levels->GetLevelCount(s) - 1}; }

    // The level at `won` reports its win and the transitions run once.
    void Win(const LevelPosition& won)
    {
        // A bare level logic for the won stage and level, enough for the transitions to read its
        // state and score.
        game->level = std::make_unique<GameFramework::GameLogicBase>(
            *game->engine, game->soundPlayer.get(), &game->levels->GetStage(won.stage), &game->levels->GetLevel(won), 2);
        // The 100 points are what each case expects to see added to the profile's total.
        game->level->GetScoreKeeper().total = 100;
        game->level->SetState(GameFramework::LevelState::Won);
        // ClearResults follows every transition pass, so no result carries over into the next
        // case.
        game->ProcessTransitions();
        game->ClearResults();
        game->level.reset();
    }

    // The stage screen asks to start in `mode`; the transitions run once.
    void Start(GameFramework::GUIStartGameLogicWindowBase::Mode mode)
    {
        // Sets the screen's mode and result directly, as if it had asked to start.
        stage->mode = mode;
        stage->result = GUIStartGameLogicWindow::Start;
        game->ProcessTransitions();
        game->ClearResults();
    }

    bool CursorShown() const
    {
        // A custom cursor with a sprite reports that sprite's visibility; otherwise the system
        // cursor flag decides.
        const GameFramework::GUIGameCursorBase& cursor = *game->cursor;
        if (cursor.customMode && cursor.current != nullptr && cursor.current->sprite != nullptr)
            return cursor.current->sprite->shown;
        return game->controls->cursorVisible;
    }

    bool SoundStarted(SoundId id) const
    {
        // A voice counts as started when its last start time is not zero, which ForgetSound resets
        // for every voice of the id.
        for (const auto& voice : game->soundPlayer->voices)
            if (voice->soundId == GameFramework::ToInt(id) && voice->lastStart != 0.0f)
                return true;
        return false;
    }

    void ForgetSound(SoundId id)
    {
        for (const auto& voice : game->soundPlayer->voices)
            if (voice->soundId == GameFramework::ToInt(id))
                voice->lastStart = 0.0f;
    }

    GUIGameLogicLoadingWindow* LevelLoading() const
    {
        // Null when the window is not of this type; the tests assert on it before use.
        return dynamic_cast<GUIGameLogicLoadingWindow*>(game->gameLogicLoadingWindow.get());
    }

    std::unique_ptr<Game> game;
    GameFramework::ProfileBase* profile = nullptr;
    GUIStartGameLogicWindow* stage = nullptr;
};

TEST_F(GameLevelFlow, TheStageScreensStartPreparesTheLevelAndTellsTheLoadingScreenHowToOpen)
{
    using Mode = GameFramework::GUIStartGameLogicWindowBase::Mode;
    // Each case names the stage screen's mode, the continue mode, the level in stage 0, and what
    // the loading screen, the cursor and the flower screen sound must show after the start.
    const struct {
        const char* name;
        Mode mode;
        ContinueMode continueMode;
        uint32_t levelIndex;
        bool skip, cursorShown, sound;
    } cases[] = {
        {"a stage's first level from the menu", Mode::NewGame, ContinueMode::None, 0, false, false, true},
        {"a later level from the menu", Mode::NewGame, ContinueMode::None, 1, false, false, false},
        {"a continued saved game", Mode::Continue, ContinueMode::Continued, 1, false, false, true},
        {"the next level of a stage", Mode::NextLevel, ContinueMode::None, 1, true, true, false},
    };
    GUIGameLogicLoadingWindow* loading = LevelLoading();
    ASSERT_NE(loading, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile->currentPosition = {0, c.levelIndex};
        stage->Show(c.mode);
        stage->SetContinueMode(c.continueMode);
        // The cursor is shown before each start, so a hidden cursor afterwards means the start hid
        // it.
        game->cursor->ShowCursor();
        // Clears earlier starts of the sound so the check below sees only this case's start.
        ForgetSound(SoundId::FlowerScreenAppear);
        Start(c.mode);
        EXPECT_FALSE(game->startGameLogicWindow->shown);
        EXPECT_TRUE(loading->shown);
        ASSERT_NE(game->levelData, nullptr);
        EXPECT_EQ(loading->GetSkip(), c.skip);
        EXPECT_EQ(CursorShown(), c.cursorShown);
        EXPECT_EQ(SoundStarted(SoundId::FlowerScreenAppear), c.sound);
        // The loading screen is hidden again so the next case starts from the same state.
        loading->Hide();
    }
}

TEST_F(GameLevelFlow, AStepBackReturnsThroughTheStageScreenStraightIntoTheLevelBefore)
{
    const LevelPosition at{1, 0};
    profile->currentPosition = at;
    game->level = std::make_unique<GameFramework::GameLogicBase>(
        *game->engine, game->soundPlayer.get(), &game->levels->GetStage(at.stage), &game->levels->GetLevel(at), 2);
    // Stepping back from the first level of stage 1 drops the level and lands on stage 0's last
    // level.
    game->StepBackLevel();
    EXPECT_EQ(game->level, nullptr);
    EXPECT_TRUE(IsSamePosition(profile->currentPosition, LastOfStage(0)));
    EXPECT_TRUE(game->startGameLogicWindow->shown);
    EXPECT_EQ(stage->mode, GameFramework::GUIStartGameLogicWindowBase::Mode::NextLevel);
    // In NextLevel mode the screen's very next update asks to start, with no input needed.
    stage->Update();
    EXPECT_EQ(stage->result, GUIStartGameLogicWindow::Start);
}

TEST_F(GameLevelFlow, TheFlowerHouseGoesWhileTheLoadingScreensFlowerScreenCoversIt)
{
    GUIGameLogicLoadingWindow* loading = LevelLoading();
    ASSERT_NE(loading, nullptr);
    game->flowerHouse->Show();
    profile->currentPosition = {0, 1};
    stage->Show(GameFramework::GUIStartGameLogicWindowBase::Mode::NewGame);
    Start(GameFramework::GUIStartGameLogicWindowBase::Mode::NewGame);
    ASSERT_TRUE(loading->shown);
    // Ticks, at most 600 times, while the loading screen's flower screen is closing.
    for (int i = 0; i < 600 && loading->GetPhase() == GUIGameLogicLoadingWindow::Phase::Closing; ++i) {
        DeviceTesting::PumpMessages();
        GameWorld::Tick(*game);
    }
    ASSERT_NE(loading->GetPhase(), GUIGameLogicLoadingWindow::Phase::Closing) << "the flower screen has closed";
    // The flower house is still visible until the game updates its windows once more, which then
    // hides it.
    EXPECT_TRUE(game->flowerHouse->GetRootWindow()->visible);
    game->UpdateWindows();
    EXPECT_FALSE(game->flowerHouse->GetRootWindow()->visible);
}

TEST_F(GameLevelFlow, EndedCreditsBringBackTheMainMenuUpdatedInTheSameTick)
{
    GUICreditsWindow* credits = game->creditsWindow.get();
    auto* menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(menu, nullptr);
    credits->Start();
    // OK on each page once it is up; the second ends the credits.
    for (size_t page = 0; page < GUICreditsWindow::pageCount; ++page) {
        // Waits, at most 200 ticks per page, until this page is up and accepts input before its OK
        // is pressed.
        for (int i = 0; i < 200 && !(credits->GetPageIndex() == page && credits->AcceptsInput() &&
                                     credits->GetPageState() == GUICreditsWindow::PageState::Shown);
             ++i) {
            DeviceTesting::PumpMessages();
            GameWorld::Tick(*game);
        }
        ASSERT_EQ(credits->GetPageIndex(), page);
        // The click is set directly and handled by a single window update, so the checks below see
        // the same tick in which the credits end.
        credits->GetOkButton()->clicked = true;
        game->UpdateWindows();
    }
    EXPECT_FALSE(credits->IsShown());
    EXPECT_TRUE(menu->IsShown());
    EXPECT_GT(menu->GetAlpha(), 0.0f) << "the main menu's fade began in the tick the credits ended";
}

TEST_F(GameLevelFlow, AFirstWonStageStaysForTheStageScreenToAdvance)
{
    // The cases need at least 8 stages and two levels in stage 0, because one of them uses {3, 0}
    // as the best position.
    const uint32_t stages = game->levels->GetStageCount();
    ASSERT_GE(stages, 8u);
    ASSERT_GE(game->levels->GetLevelCount(0), 2u);
    const LevelPosition final = LastOfStage(stages - 1);
    const struct {
        const char* name;
        LevelPosition won, best;
        bool completed;
        // Traced: winning {0,0} moves the profile to {0,1}; a first win of stage 0's last level
        // keeps the profile there with a pending change to {1,0}; winning it again with best {3,0}
        // moves current on to {1,0} and leaves best at {3,0}; the final level's first win is
        // pending with the game-complete flag and the final level as next; winning it again keeps
        // the completed flag and leaves nothing pending.
        LevelPosition current, bestAfter, next; // the profile afterwards; the screen's next position
        bool advance, gameComplete, completedAfter;
    } cases[] = {
        {"a level inside its stage", {0, 0}, {0, 0}, false, {0, 1}, {0, 1}, {}, false, false, false},
        {"a stage's last level, first time", LastOfStage(0), LastOfStage(0), false, LastOfStage(0), LastOfStage(0),
         {1, 0}, true, false, false},
        {"a stage's last level again", LastOfStage(0), {3, 0}, false, {1, 0}, {3, 0}, {}, false, false, false},
        {"the game's final level, first time", final, final, false, final, final, final, true, true, false},
        {"the game's final level again", final, final, true, final, final, {}, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops any stage change left over from the previous case.
        game->progress->DropStageChange(true);
        profile->currentPosition = c.won;
        profile->bestPosition = c.best;
        profile->gameCompleted = c.completed;
        // Starting from zero makes the expected total exactly the level's 100 points.
        profile->totalScore = 0;
        Win(c.won);
        EXPECT_TRUE(IsSamePosition(profile->currentPosition, c.current));
        EXPECT_TRUE(IsSamePosition(profile->bestPosition, c.bestAfter));
        EXPECT_EQ(profile->gameCompleted, c.completedAfter);
        EXPECT_EQ(profile->totalScore, 100);
        const GameFramework::PlayerProgress::StageChange& change = game->progress->GetStageChange();
        EXPECT_EQ(change.pending, c.advance);
        EXPECT_EQ(change.gameComplete, c.gameComplete);
        if (c.advance) {
            EXPECT_TRUE(IsSamePosition(change.next, c.next));
        }
        // Reloads the profile from its file, so the checks show the transition also saved it.
        const Profile saved(game->log, game->fileManager, game->userDataRoot, profile->GetFileName(),
                            ProfileManager::stageCount);
        EXPECT_TRUE(IsSamePosition(saved.currentPosition, c.current));
        EXPECT_TRUE(IsSamePosition(saved.bestPosition, c.bestAfter));
        EXPECT_EQ(saved.gameCompleted, c.completedAfter);
    }
}

TEST_F(GameLevelFlow, TheContinueDialogTellsTheStageScreenHowTheSavedGameGoesOn)
{
    const struct {
        int32_t result;
        ContinueMode continueMode;
        bool passesThrough;
    } cases[] = {{GameFramework::GUIContinueGameLogicWindowBase::Continue, ContinueMode::Continued, true},
                 {GameFramework::GUIContinueGameLogicWindowBase::NewGame, ContinueMode::Discarded, false}};
    for (const auto& c : cases) {
        profile->currentPosition = {2, 1};
        profile->savedGame = true;
        game->continueGameLogicWindow->Show();
        game->continueGameLogicWindow->result = c.result;
        game->ProcessTransitions();
        game->ClearResults();
        EXPECT_TRUE(game->startGameLogicWindow->shown);
        EXPECT_EQ(stage->GetContinueMode(), c.continueMode);
        EXPECT_EQ(stage->mode, GameFramework::GUIStartGameLogicWindowBase::Mode::Continue);
        // The saved game flag stays set only when the player chose to continue.
        EXPECT_EQ(profile->savedGame, c.result == GameFramework::GUIContinueGameLogicWindowBase::Continue);
        // The next update asks to start the level only when the saved game goes on.
        stage->Update();
        EXPECT_EQ(stage->result == GUIStartGameLogicWindow::Start, c.passesThrough);
        EXPECT_EQ(stage->IsShown(), !c.passesThrough);
        stage->result = GUIStartGameLogicWindow::None;
        // Hiding the stage screen resets its continue mode, so the next case starts from None.
        stage->Hide();
        EXPECT_EQ(stage->GetContinueMode(), ContinueMode::None);
    }
}

} // namespace
