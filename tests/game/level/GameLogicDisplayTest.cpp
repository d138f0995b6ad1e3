// The running level on the default data under the offscreen driver: a level built and run for frames,
// pause and resume, a life spent and the board repaired, extra lives by score, a won level's end
// sequence with its tally and records, a failed level without lives, and relax mode.

#include "game/board/BasketProgress.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/bundle/GameData.h"
#include "game/level/GameLogic.h"
#include "game/level/GameLogicBackground.h"
#include "game/level/GameLogicData.h"
#include "game/level/LevelComplete.h"
#include "game/board/Scissors.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/LevelProgress.h"
#include "game/screens/GUIOrderWindow.h"
#include "game/screens/GUIRelaxModeWindow.h"
#include "game/screens/GUITipWindow.h"
#include "game/screens/LevelWindowSet.h"
#include "engine/render/gui/GUIButton.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/render/Camera.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/LevelManager.h"
#include "framework/Profile.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManager.h"
#include "platform/d3d7/D3D7Test.h"
#include "platform/window/WindowTest.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "game/board/model/SoundRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Petalwork;
using GameFramework::LevelState;

namespace {

// Engine, game data and level manager are built once for the whole suite and shared by every test.
// Each test gets its own profile manager, profile, sound recorder, level windows and level. Start
// builds a level, Frame ticks it at a fixed frame time, and RunUntil ticks until a condition
// holds. The relax setting is registered around each test, so the tests do not leak it into one
// another.
class GameLogicDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Platform::Test::SetForceFocus(true);
        Platform::D3D7Test::Reset();
        // Both platform switches are set before the engine is created at the next step, and focus
        // forcing is turned back off in TearDownTestSuite.
        Platform::D3D7Test::SetBackend(Platform::D3D7Test::Backend::OpenGL);
        user = new TempFolder;
        engine = new VantoranEngine::Engine(TestEngineDescriptor(BRINDLE_GAME_FOLDER, user->Path()));
        engine->guiManager->GetCamera()->orthoWidth = 800.0f;
        engine->guiManager->GetCamera()->orthoHeight = 600.0f;
        data = new GameData(*engine);
        data->Load();
        // The levels use the same language code that Start passes to LevelWindowSet.
        levels = new LevelManager(*engine, "ru");
    }

    static void TearDownTestSuite()
    {
        // Objects are deleted in reverse order of creation. Levels and data were built on the
        // engine, so they go first, and the user folder goes last because its path was handed to
        // the engine.
        delete levels;
        delete data;
        delete engine;
        delete user;
        Platform::Test::SetForceFocus(false);
    }

    void SetUp() override
    {
        // The setting's storage is the fixture's relaxStorage. It must be unregistered in TearDown
        // before that member is destroyed, and each test starts from a fresh registration.
        engine->config->Register("0", "g_relax_mode", VantoranEngine::ConfigType::Bool, true, &relaxStorage, false);
        // Each test has its own profile folder, so the records written by one test are not seen by
        // the next.
        profiles = std::make_unique<ProfileManager>(*engine, nullptr, profileFolder.Path(), levels);
        profile = profiles->CreateProfile(u"Player");
        profiles->SetCurrentProfile(profile);
        // The usual case: the relax question was settled before.
        static_cast<Profile*>(profile)->relaxQuestionPending = false;
    }

    void TearDown() override
    {
        // The level was built with references to the windows and to the profile manager, so it is
        // destroyed before both.
        level.reset();
        windows.reset();
        profiles.reset();
        engine->config->Unregister("g_relax_mode");
    }

    void Start(GameFramework::LevelPosition position, int32_t lives, GameLogicData* bundle = nullptr,
               std::unique_ptr<GameLogicBackground>* slot = nullptr)
    {
        // As the game object builds a level: the last one is gone, and the new one has windows of its own.
        level.reset();
        windows = std::make_unique<LevelWindowSet>(*data, engine, "ru");
        level = std::make_unique<GameLogic>(levels->GetLevel(position), levels->GetStage(position.stage), lives,
                                            *engine, nullptr, *data, bundle, profiles.get(), slot, *windows, &sounds);
    }

    // One tick of the level at a fixed frame time; `click` presses a button for this frame.
    void Frame(float dt = 0.05f, VantoranEngine::GUIButton* click = nullptr)
    {
        engine->Update();
        // The frame time is written after engine->Update, so this frame's windows and level all
        // see exactly dt.
        engine->timerManager->frameTime = dt;
        // The click flag is set before windows->Update, so the button reads it in this same frame.
        if (click)
            click->clicked = true;
        windows->Update();
        level->Update();
        engine->EndFrame();
    }

    template <typename Done>
    bool RunUntil(Done done, int frames = 2000)
    {
        // The condition is checked before each frame, so a condition that already holds costs no
        // frame. At 0.05 s a frame, 2000 frames allow 100 s of level time.
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    CellManagerLogic::Phase BoardPhase() const { return level->GetCellManager().boardPhase; }
    bool BoardShown() const { return BoardPhase() == CellManagerLogic::Phase::Shown; }

    // Only messages that contain "Error" or "Warning" are gathered. Tests compare the result with
    // "" so any such message appears in the failure output.
    std::string Errors() const
    {
        std::string errors;
        for (const auto& entry : engine->messageManager->GetEntries())
            if (entry.text.find("Error") != std::string::npos || entry.text.find("Warning") != std::string::npos)
                errors += entry.text + "\n";
        return errors;
    }

    static TempFolder* user;
    static VantoranEngine::Engine* engine;
    static GameData* data;
    static LevelManager* levels;

    bool relaxStorage = false;
    TempFolder profileFolder;
    std::unique_ptr<ProfileManager> profiles;
    GameFramework::ProfileBase* profile = nullptr;
    SoundRecorder sounds;
    std::unique_ptr<LevelWindowSet> windows; // the level's, as the game object keeps them
    std::unique_ptr<GameLogic> level;
};

// Storage for the suite-wide statics. They are set in SetUpTestSuite and deleted in
// TearDownTestSuite.
TempFolder* GameLogicDisplayTest::user = nullptr;
VantoranEngine::Engine* GameLogicDisplayTest::engine = nullptr;
GameData* GameLogicDisplayTest::data = nullptr;
LevelManager* GameLogicDisplayTest::levels = nullptr;

} // namespace

TEST_F(GameLogicDisplayTest, ALevelOfTheDefaultDataIsBuiltAndRuns)
{
    // Position {0, 0} is the first level of the first stage, played with no spare lives.
    Start({0, 0}, 0);
    const CellManager& cells = level->GetCellManager();
    size_t tiles = 0, withChips = 0;
    // Every cell with a tile must also hold a chip.
    for (const CellLogic* cell : cells.cells) {
        tiles += cell->HasTile() ? 1 : 0;
        withChips += cell->HasTile() && cell->chip ? 1 : 0;
    }
    EXPECT_GT(tiles, 10u);
    EXPECT_EQ(withChips, tiles);
    EXPECT_EQ(level->GetScoreKeeper().GetPoints(17), 1000);
    EXPECT_EQ(level->GetScoreKeeper().GetPoints(7), 0);
    EXPECT_EQ(level->GetLevelProgress().goal, 3000u);
    EXPECT_FALSE(level->IsRelaxMode());

    Frame();
    EXPECT_EQ(sounds.Plays(SoundId::LevelBegin), 1);
    EXPECT_EQ(sounds.Plays(SoundId::LevelFadeIn), 0); // the board is appearing, yet no fade-in sound
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(level->GetState(), LevelState::Playing);
    EXPECT_GT(level->levelTime, 2.0f);
    EXPECT_EQ(sounds.Plays(SoundId::LevelBegin), 1);
    EXPECT_EQ(Errors(), "");
}

TEST_F(GameLogicDisplayTest, TheTipComesASecondAfterTheBoardShowsAndHoldsTheClock)
{
    Start({0, 0}, 0);
    ASSERT_FALSE(levels->GetLevel({0, 0}).tips.empty());
    const GUITipWindow& tip = *windows->GetTipWindow();
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // The frame that showed the board counted its 0.05 s: 0.9 s in all.
    for (int i = 0; i < 17; ++i)
        Frame();
    EXPECT_FALSE(tip.IsShown());
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_TRUE(tip.IsShown());
    // Once the tip is up, tipTimer rests at the delay.
    EXPECT_FLOAT_EQ(level->tipTimer, GameLogic::tipDelay);
    const float timeLeft = level->GetBasketProgress().Clock().timeLeft;
    for (int i = 0; i < 10; ++i)
        Frame();
    // Ten frames pass with the tip shown, and the basket clock does not move.
    EXPECT_FLOAT_EQ(level->GetBasketProgress().Clock().timeLeft, timeLeft); // the tip holds the level
}

TEST_F(GameLogicDisplayTest, PauseTakesTheBoardAwayAndResumeBringsItBack)
{
    Start({0, 0}, 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // The new state takes effect on the next frame: the fade-out sound plays and the basket panel
    // starts sliding out.
    level->SetState(LevelState::Paused);
    Frame();
    EXPECT_EQ(sounds.Plays(SoundId::LevelFadeOut), 1);
    EXPECT_EQ(level->GetBasketProgress().slide.state, PanelState::SlidingOut);
    ASSERT_TRUE(RunUntil([&] { return BoardPhase() == CellManagerLogic::Phase::Gone; }));
    // The level time is taken once the board is gone. It must not grow while the level is paused.
    const float timeAtPause = level->levelTime;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(sounds.Plays(SoundId::LevelFadeOut), 1); // a board already gone is not faded again
    EXPECT_FLOAT_EQ(level->levelTime, timeAtPause);

    // A nonzero tipTimer is planted before resuming, so the check below shows that resuming resets
    // it.
    level->tipTimer = 0.7f;
    level->SetState(LevelState::Playing);
    Frame();
    EXPECT_EQ(sounds.Plays(SoundId::LevelFadeIn), 1);
    EXPECT_FLOAT_EQ(level->tipTimer, 0.0f);
    EXPECT_EQ(level->GetScissors().slide.state, PanelState::SlidingIn);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    EXPECT_EQ(sounds.Plays(SoundId::LevelFadeIn), 1);
}

TEST_F(GameLogicDisplayTest, AFailureWithASpareLifeRepairsTheBoardAndPlaysOn)
{
    Start({0, 0}, 1);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // The failure is forced through the flag instead of letting the clock run out.
    level->GetBasketProgress().failed = true;
    Frame();
    // The spare life is spent in the same frame: 1 becomes 0, and the failed flag is cleared.
    EXPECT_EQ(level->lives, 0);
    EXPECT_TRUE(level->lifeLostThisFrame);
    EXPECT_EQ(sounds.Plays(SoundId::TimeIsOver), 1);
    EXPECT_FALSE(level->GetBasketProgress().failed);
    EXPECT_EQ(level->GetState(), LevelState::Playing);
    EXPECT_TRUE(level->GetChipManager().whirlActive); // the repair turns the chips over
    Frame();
    // The flag marks only the frame in which the life was lost.
    EXPECT_FALSE(level->lifeLostThisFrame);
    ASSERT_TRUE(RunUntil([&] { return !level->GetChipManager().whirlActive && level->GetCellManager().allChipsIdle; }));
    EXPECT_EQ(level->GetState(), LevelState::Playing);
}

TEST_F(GameLogicDisplayTest, AFailureWithoutLivesEndsTheLevelOnceTheBoardIsGone)
{
    Start({0, 0}, 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // Without a spare life the board first disappears while the state stays Playing. The state
    // turns Lost only once the board is gone.
    level->GetBasketProgress().failed = true;
    Frame();
    EXPECT_EQ(sounds.Plays(SoundId::GameOver), 1);
    EXPECT_EQ(BoardPhase(), CellManagerLogic::Phase::Disappearing);
    EXPECT_EQ(level->GetState(), LevelState::Playing);
    ASSERT_TRUE(RunUntil([&] { return level->GetState() == LevelState::Lost; }));
    EXPECT_EQ(BoardPhase(), CellManagerLogic::Phase::Gone);
    EXPECT_TRUE(level->IsChanged());
    EXPECT_EQ(sounds.Plays(SoundId::GameOver), 1);
}

TEST_F(GameLogicDisplayTest, ExtraLivesComeWithTheScoreAndThePointsGoalFollowsIt)
{
    const int32_t step = data->settings->pointsPerExtraLife;
    // The step must exceed the 3000-point goal of this level, so that step - 10 is already past
    // the goal and the clamp shows.
    ASSERT_GT(step, 3000);
    Start({0, 0}, 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    auto& score = level->GetScoreKeeper();
    // With the last seen total at 0, the first change pays no life.
    score.total = 1000;
    Frame();
    EXPECT_EQ(level->GetLevelProgress().count, 1000u);
    EXPECT_EQ(level->lives, 0); // a change from 0 never pays
    score.total = step - 10;
    Frame();
    EXPECT_EQ(level->GetLevelProgress().count, 3000u); // clamped to the goal
    EXPECT_TRUE(level->GetLevelProgress().done);
    score.total = step;
    Frame();
    EXPECT_EQ(level->lives, 0); // the multiple itself is not below the new total
    score.total = step + 5;
    // The seen total is now step, and step is below step + 5, so exactly one life is paid.
    Frame();
    EXPECT_EQ(level->lives, 1);
    EXPECT_TRUE(level->lifeGainedThisFrame);
    Frame();
    EXPECT_FALSE(level->lifeGainedThisFrame);
}

TEST_F(GameLogicDisplayTest, AWonLevelTurnsScissorsIntoPointsRunsTheTallyAndStoresItsRecord)
{
    Start({0, 0}, 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // Two scissors pairs are left on the board before the goal is reached, so they are turned into
    // points during the end sequence.
    level->GetScissors().pairs = 2;
    // A total of 3000 equals the goal, which completes the level on the next frame.
    level->GetScoreKeeper().total = 3000;
    Frame();
    EXPECT_TRUE(level->GetLevelProgress().done);
    EXPECT_EQ(sounds.Plays(SoundId::ScoreComplete), 1);
    ASSERT_TRUE(RunUntil([&] { return level->endPhase == GameLogic::EndPhase::ScissorsBonus; }));
    const int32_t before = level->GetScoreKeeper().total;
    const int scissorsSounds = sounds.Plays(SoundId::AfterBonusBasket);
    Frame();
    // The two pairs come back as 2000 points, shown as a single floating text.
    EXPECT_EQ(level->GetScoreKeeper().total, before + 2000);
    const auto& texts = level->GetScoreManager().floatingTexts;
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == u"+2000"; }), 1);
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusBasket), scissorsSounds + 1);
    // The condition uses >= because the phase can move past AwaitTally within a single frame.
    ASSERT_TRUE(RunUntil([&] { return level->endPhase >= GameLogic::EndPhase::AwaitTally; }));
    EXPECT_EQ(level->GetScoreKeeper().total, before + 2000); // once
    ASSERT_TRUE(RunUntil([&] { return level->tallyRunning; }));
    EXPECT_EQ(level->endPhase, GameLogic::EndPhase::Tally);
    // Won fast: the wings.
    const auto& items = level->GetLevelComplete().Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]->kind, LevelBonusKind::Wings);
    // The tally gets a larger budget of 4000 frames.
    ASSERT_TRUE(RunUntil([&] { return level->GetState() == LevelState::Won; }, 4000));
    EXPECT_TRUE(level->GetLevelComplete().done);
    EXPECT_EQ(sounds.Plays(SoundId::LevelEnd), 1);
    // The stored record for the level is the number of bonus items the tally showed.
    EXPECT_EQ(profiles->GetLevelRecord({0, 0}), static_cast<int32_t>(items.size()));
    EXPECT_TRUE(level->GetChipManager().chips.empty());
    EXPECT_EQ(Errors(), "");
}

TEST_F(GameLogicDisplayTest, WithoutScissorsTheScissorsStepPassesOnTheNextFrame)
{
    Start({0, 0}, 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    // No scissors pairs are set, so the scissors step has nothing to pay.
    level->GetScoreKeeper().total = 3000;
    ASSERT_TRUE(RunUntil([&] { return level->endPhase == GameLogic::EndPhase::ScissorsBonus; }));
    const int32_t before = level->GetScoreKeeper().total;
    const size_t texts = level->GetScoreManager().floatingTexts.size();
    const int bonusSounds = sounds.Plays(SoundId::AfterBonusBasket);
    Frame();
    EXPECT_GE(level->endPhase, GameLogic::EndPhase::AwaitTally); // the tally may start in the same frame
    EXPECT_EQ(level->GetScoreKeeper().total, before);
    EXPECT_LE(level->GetScoreManager().floatingTexts.size(), texts);
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusBasket), bonusSounds);
}

TEST_F(GameLogicDisplayTest, RelaxModeHasNoClockAndNoPausePowerup)
{
    // The setting is changed before Start because the level reads it when it is built.
    engine->config->SetValueText("g_relax_mode", "1");
    Start({0, 0}, 0);
    EXPECT_TRUE(level->IsRelaxMode());
    EXPECT_FALSE(level->GetBasketProgress().Clock().hasClock);
    const auto& allowed = level->GetCellManager().allowedPowerups;
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), PowerupKind::Pause), 0);
    ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(level->GetState(), LevelState::Playing);
}

TEST_F(GameLogicDisplayTest, TheLevelShowsTheBackgroundAndLeavesAnEmptiedSlotAlone)
{
    const GameFramework::LevelPosition position{0, 0};
    GameLogicData bundle(*engine, levels->GetStage(position.stage));
    bundle.Load();
    // The test owns this slot. The level shows the background when it is built and hides it when
    // it is destroyed.
    std::unique_ptr<GameLogicBackground> slot = std::make_unique<GameLogicBackground>(
        levels->GetLevel(position), bundle, *engine->modelManager, engine->guiManager->GetCamera(),
        data->butterflyModels);
    EXPECT_FALSE(slot->IsVisible());
    Start(position, 0, &bundle, &slot);
    EXPECT_TRUE(slot->IsVisible());
    level.reset();
    EXPECT_FALSE(slot->IsVisible());

    // The game object's shutdown deletes the background first: the level finds the slot empty.
    Start(position, 0, &bundle, &slot);
    // The background is deleted while the level still runs. The following frame and the level's
    // destruction must cope with the empty slot without logging an error.
    slot.reset();
    Frame();
    level.reset();
    EXPECT_EQ(Errors(), "");
}

TEST_F(GameLogicDisplayTest, APendingRelaxQuestionIsAskedAtTheFirstFailure)
{
    struct Case {
        bool yes;
        int32_t lives;
        LevelState end; // Playing: the usual failure path follows
        bool flowerScreen = true; // the bundle has the flower-screen model
    };
    // The real model is kept here so that each case can restore it.
    VantoranEngine::Model* const flowerScreen = data->flowerScreenModel;
    for (const Case& c : {Case{false, 1, LevelState::Playing}, Case{true, 1, LevelState::Restart},
                          Case{true, 0, LevelState::Lost}, Case{true, 1, LevelState::Restart, false}}) {
        SCOPED_TRACE(c.yes ? (c.lives ? (c.flowerScreen ? "yes with a life" : "yes with a life, no flower screen")
                                      : "yes without a life")
                           : "no");
        // Relax mode is reset every round because a yes answer turns it on.
        engine->config->SetValueText("g_relax_mode", "0");
        auto* player = static_cast<Profile*>(profile);
        player->relaxQuestionPending = true;
        data->flowerScreenModel = c.flowerScreen ? flowerScreen : nullptr;
        Start({0, 0}, c.lives);
        // The model is restored right after Start, so only the level's construction sees the null
        // pointer.
        data->flowerScreenModel = flowerScreen;
        GUIRelaxModeWindow* relax = windows->GetRelaxModeWindow();
        ASSERT_NE(relax, nullptr);
        ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
        level->GetBasketProgress().failed = true;
        // The button is clicked only once the window has fully faded in and accepts input.
        ASSERT_TRUE(RunUntil([&] { return relax->AcceptsInput() && relax->GetAlpha() >= 1.0f; }));
        EXPECT_EQ(level->lives, c.lives); // nothing spent while asking
        Frame(0.05f, c.yes ? relax->GetYesButton() : relax->GetNoButton());
        EXPECT_TRUE(relax->IsAnswered());
        if (!c.yes) {
            // After a no, the pending question is cleared first, and the usual failure path
            // follows on a later frame.
            ASSERT_TRUE(RunUntil([&] { return !player->relaxQuestionPending; }));
            Frame();
            EXPECT_EQ(level->lives, 0); // the usual path spent the life
            EXPECT_EQ(sounds.Plays(SoundId::TimeIsOver), 1);
            EXPECT_EQ(level->GetState(), LevelState::Playing);
        } else {
            ASSERT_TRUE(RunUntil([&] { return level->GetState() == c.end; }));
            EXPECT_FALSE(player->relaxQuestionPending);
            EXPECT_EQ(level->lives, 0);
            EXPECT_EQ(engine->config->GetValueText("g_relax_mode"), "1");
            if (c.end == LevelState::Restart)
                EXPECT_EQ(sounds.Plays(SoundId::FlowerScreenAppear), 1);
            else
                EXPECT_EQ(BoardPhase(), CellManagerLogic::Phase::Gone);
        }
        // The level is reset and the recorded sounds are cleared, so the next case counts its
        // sounds from zero.
        level.reset();
        sounds.calls.clear();
    }
}

TEST_F(GameLogicDisplayTest, TheOrderTipsAndTheRelaxOfferCloseTheLastLevelOfTheirStages)
{
    // The last level of stage index 1 shows the order tips after the tally; that of stage index 2 offers
    // relax mode to a profile that reached it and has not finished the game.
    for (const uint32_t stageIndex : {1u, 2u}) {
        SCOPED_TRACE(stageIndex);
        engine->config->SetValueText("g_relax_mode", "0");
        // The last level of a stage has index levelCount - 1. Setting bestPosition to it makes the
        // profile count as having reached that level.
        const GameFramework::LevelPosition last{stageIndex, static_cast<uint32_t>(levels->GetStage(stageIndex).levelCount - 1)};
        profile->bestPosition = last;
        Start(last, 0);
        GUIOrderWindow* order = windows->GetOrderWindow();
        GUIRelaxModeWindow* relax = windows->GetRelaxModeWindow();
        // The order window exists only for stage 1, and the relax window only for stage 2.
        EXPECT_EQ(order != nullptr, stageIndex == 1);
        EXPECT_EQ(relax != nullptr, stageIndex == 2);
        EXPECT_EQ(level->relaxOffer, stageIndex == 2);
        ASSERT_TRUE(RunUntil([&] { return BoardShown(); }));
        LevelProgress& goal = level->GetLevelProgress();
        // The goal is forced complete, which starts the end sequence.
        goal.count = goal.goal;
        goal.done = true;
        ASSERT_TRUE(RunUntil([&] { return level->GetLevelComplete().done && BoardPhase() == CellManagerLogic::Phase::Gone; }, 4000));
        Frame();
        EXPECT_EQ(level->GetState(), LevelState::Playing); // the window comes first
        if (order) {
            EXPECT_TRUE(order->WasBegun());
            // Each page is clicked through with its OK button once it is fully shown, until the
            // window reports it is finished.
            while (!order->IsFinished()) {
                ASSERT_TRUE(RunUntil([&] { return order->AcceptsInput() && order->GetState() == GUIOrderWindow::PageState::Shown; }));
                EXPECT_EQ(level->GetState(), LevelState::Playing);
                Frame(0.05f, order->GetOkButton());
            }
        } else {
            ASSERT_TRUE(RunUntil([&] { return relax->AcceptsInput() && relax->GetAlpha() >= 1.0f; }));
            EXPECT_EQ(level->GetState(), LevelState::Playing);
            Frame(0.05f, relax->GetNoButton());
        }
        // The level turns Won only after its closing window is done.
        ASSERT_TRUE(RunUntil([&] { return level->GetState() == LevelState::Won; }));
        EXPECT_EQ(sounds.Plays(SoundId::LevelEnd), 1);
        level.reset();
        sounds.calls.clear();
    }
}

TEST_F(GameLogicDisplayTest, AMissingBoardFileIsFatal)
{
    // A copy of the real level info with a board name that does not exist. The GameLogic
    // constructor itself must throw.
    GameFramework::LevelInfo missing = levels->GetLevel({0, 0});
    missing.boardName = "no_such_board";
    // The window set is local to this test, so the fixture's windows and level are left untouched.
    LevelWindowSet missingWindows(*data, engine, "ru");
    EXPECT_THROW(GameLogic(missing, levels->GetStage(0), 0, *engine, nullptr, *data, nullptr, profiles.get(), nullptr,
                           missingWindows, &sounds),
                 VantoranEngine::FatalError);
}
