// The stage screen over a headless engine with an eight-stage catalogue, a calendar of 30 day tiles laid
// out as a month, the real flower house (with nothing to plant, so its offer ends at once) and title
// logo: the days, crosses and circles against the profile's positions, the day choice up to the best
// stage, the pass-through that asks once to start the next level, input after Start, the typing of the
// story scroll, the stage change with its cross and circle, the game comics once after the seventh
// stage, the game-complete text, and the intro comics of a new profile.

#include "game/screens/GUIStartGameLogicWindow.h"

#include "framework/PlayerProgress.h"

#include "DialogFixture.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/VertexBuffer.h"
#include "framework/LevelManager.h"
#include "framework/Profile.h"
#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIComics.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIGameComics.h"

#include <cstring>
#include <string>

using namespace VantoranEngine;
using GameFramework::LevelPosition;
using Mode = GameFramework::GUIStartGameLogicWindowBase::Mode;
using Petalwork::GUIStartGameLogicWindow;
using DialogMode = GUIStartGameLogicWindow::DialogMode;
using ContinueMode = GUIStartGameLogicWindow::ContinueMode;

namespace {

// Eight stages are written to the catalogue. The game-complete test ends on stage index 7, and the
// comics test treats index 6 as the seventh stage.
constexpr int stageCount = 8;
// Side of each day tile. Centres are 48 apart across and 56 apart down, so neighbouring tiles
// leave a gap and a click at a centre hits one tile only.
constexpr float daySize = 40.0f;

// The centre of day i (from 0): a week per row from the top.
Vector2 DayCentre(int i)
{
    // Seven days per row, rows going down from y = 418. For example, i = 9 gives column 2 and row
    // 1, so the centre is (71 + 96, 418 - 56) = (167, 362).
    return {71.0f + 48.0f * static_cast<float>(i % 7), 418.0f - 56.0f * static_cast<float>(i / 7)};
}

// Writes the stage, text and model files, then builds the screen with its level manager, progress,
// profile, sound player, flower house and logo. Each frame of the update lambda records the
// screen's result.
class GUIStartGameLogicWindowTest : public DialogFixture {
protected:
    void PrepareMoreData() override
    {
        // Catalogue: eight stages of two levels.
        std::string stages = std::to_string(stageCount) + "\n";
        for (int s = 0; s < stageCount; ++s) {
            stages += "3 4 14.5 2 14 8 1 0.5 1 2 3.5 4 5 6.5 fl opt third ord sc\n";
            // Each stage holds two levels, so level 1 is a stage's last level; the stage-change
            // and comics cases start from it.
            data.WriteFile("data/levels/stage" + std::to_string(s) + ".ini",
                           "2\n3000 2 240 150 1 3 b empty\n3000 2 240 150 1 3 b empty\n");
            // Each stage has an intro page and an outro page of one line each, e.g. "Intro_3" and
            // "Outro_3". The outro is the single page the stage-change test waits to be typed out.
            data.WriteFile("data/gui/stage_screen/text/ru/text" + std::to_string(s) + ".ini",
                           "1 1 Intro_" + std::to_string(s) + "\n1 1 Outro_" + std::to_string(s) + "\n");
        }
        // Written after the loop because the string holds every stage line only once the loop
        // ends.
        data.WriteFile("data/levels/stages_info.ini", stages);
        data.WriteFile("data/levels/fl.ini", "3 0 1 2");
        data.WriteFile("data/levels/opt.ini", "12 20 15  1 0 1 1  1 0 1");
        data.WriteFile("data/levels/third.ini", "0.25 1 2 3 4");
        data.WriteFile("data/levels/ord.ini", "7 13");
        data.WriteFile("data/levels/sc.ini", "0");
        // Two pages. The first has two lines, "Hello_world" (read as "Hello world") and "ab"; the
        // second has the single line "Next". The typing test counts on these lengths.
        data.WriteFile("data/gui/stage_screen/text/ru/new.ini", "2\n2 Hello_world ab\n1 Next\n");
        // Two one-line pages, "Done" and "Bye", turned by keys in the game-complete test.
        data.WriteFile("data/gui/stage_screen/text/ru/game_complete.ini", "2\n1 Done\n1 Bye\n");

        const std::string models = "gui/stage_screen/models/";
        // Every calendar piece: 11 frames at 100 per second (appear 0-5, leave 5-10).
        WriteModel(models + "calendar.mlf", QuadModel(11, 100.0f, 20.0f, 100.0f, 400.0f, 500.0f));
        WriteModel(models + "june.mlf", QuadModel(11, 100.0f, 100.0f, 460.0f, 300.0f, 500.0f));
        WriteModel(models + "button_right.mlf", QuadModel(11, 100.0f, 540.0f, 60.0f, 740.0f, 100.0f));
        WriteModel(models + "button_left.mlf", QuadModel(11, 100.0f, 60.0f, 60.0f, 260.0f, 100.0f));
        // The scroll spans x 400 to 770 and y 260 to 400, so its centre is (585, 330). The typing
        // test places its lines from that point.
        WriteModel(models + "dialog_window.mlf", QuadModel(11, 100.0f, 400.0f, 260.0f, 770.0f, 400.0f));
        // File n + 1 holds day n, centred on DayCentre(n). For example, day 0 spans x 51 to 91 and
        // y 398 to 438.
        for (int i = 0; i < 30; ++i) {
            const Vector2 c = DayCentre(i);
            WriteModel(models + std::to_string(i + 1) + ".mlf",
                       QuadModel(11, 100.0f, c.x - daySize / 2, c.y - daySize / 2, c.x + daySize / 2, c.y + daySize / 2));
        }
        // The cross and circle are centred on the origin. The screen moves them onto a day through
        // their world matrix, as the first test checks.
        WriteModel(models + "cross.mlf", QuadModel(11, 100.0f, -10.0f, -10.0f, 10.0f, 10.0f));
        // The circle has 31 frames at 300 per second, so it lasts about as long as the 11-frame
        // pieces at 100 per second.
        WriteModel(models + "circle.mlf", QuadModel(31, 300.0f, -10.0f, -10.0f, 10.0f, 10.0f));
        WriteModel("gui/main_menu/models/helper_logo.mlf", QuadModel(11, 10.0f, 390.0f, 500.0f, 410.0f, 510.0f));
        WriteModel("gui/main_menu/models/game_logo.MLF", QuadModel(1, 0.0f, -100.0f, -50.0f, 100.0f, 50.0f));
        // Four comics, with 3, 4, 4 and 5 pages; n = 0 takes 3 and n = 3 takes 5. Each page gets
        // one caption.
        for (int n = 0; n < 4; ++n) {
            const int pages = n == 0 ? 3 : (n == 3 ? 5 : 4);
            for (int m = 0; m < pages; ++m)
                data.WriteFile("data/gui/comics/text/ru/comics_" + std::to_string(n) + "_pic_" + std::to_string(m) +
                                   ".ini",
                               "1\n10 20 1 Caption\n");
        }
    }

    // The order of construction matters. Progress takes the profiles and levels, the logo takes
    // the house, and the screen takes pointers to all of them, so each is built before the one
    // that receives it.
    void SetUp() override
    {
        DialogFixture::SetUp();
        Petalwork::GameData& d = *gameData;
        // The same files the data step wrote with forward slashes, named here with backslashes.
        const std::string models = "gui\\stage_screen\\models\\";
        d.calendarModel = Prototype(models + "calendar.mlf");
        d.juneModel = Prototype(models + "june.mlf");
        d.buttonRightModel = Prototype(models + "button_right.mlf");
        d.buttonLeftModel = Prototype(models + "button_left.mlf");
        d.stageDialogModel = Prototype(models + "dialog_window.mlf");
        // Index i holds day i + 1's model, so the index lines up with DayCentre(i) and with the
        // cross and circle indices.
        for (int i = 0; i < 30; ++i)
            d.dayNumberModels.push_back(Prototype(models + std::to_string(i + 1) + ".mlf"));
        d.crossModel = Prototype(models + "cross.mlf");
        d.circleModel = Prototype(models + "circle.mlf");
        d.helperLogoModel = Prototype("gui\\main_menu\\models\\helper_logo.mlf");
        d.gameLogoModel = Prototype("gui\\main_menu\\models\\game_logo.MLF");
        // The particle system is loaded with the GUI camera. It is not kept in modelList, so
        // TearDown deletes it by hand.
        d.stageScreenFlowerParticles = engine->particleSystemManager->LoadParticleSystem(
            "particle systems\\stage_screen_flower_particle.psf", gui->GetCamera());
        d.settings = std::make_unique<Petalwork::GameSettings>();

        levels = std::make_unique<Petalwork::LevelManager>(engine->messageManager.get(), engine->fileManager.get(),
                                                           nullptr, "ru");
        progress = std::make_unique<GameFramework::PlayerProgress>(*profiles, *levels);
        // The profile is named through the manager and made current just below.
        profile = dynamic_cast<Petalwork::Profile*>(profiles->CreateProfile(u"Ann"));
        // Off by default so that Show(NewGame) goes straight to the calendar. Only the last test
        // turns it on to see the intro comics.
        profile->introComicPending = false;
        profiles->SetCurrentProfile(profile);
        // The sound player records Cross and Circle, so tests can ask through Played whether each
        // sound was heard.
        sounds = MakeSoundPlayer({GameFramework::SoundId::Cross, GameFramework::SoundId::Circle});
        house = std::make_unique<Petalwork::GUIFlowerHouse>(profiles.get(), sounds.get(), engine.get(), gameData.get());
        logo = std::make_unique<Petalwork::GUIBackgroundWindow>(engine.get(), house.get(), gameData.get());
        // The house is shown before the screen is built, because the screen receives its dialog
        // layer.
        house->Show();
        screen = std::make_unique<GUIStartGameLogicWindow>(engine.get(), *gameData, "ru", sounds.get(), levels.get(),
                                                           logo.get(), house->GetDialogLayer(), profiles.get(),
                                                           *progress, house.get());
        // The logo updates first, then the screen, and one result is stored per frame. Count
        // therefore tells how many frames raised a given result.
        update = [this] {
            logo->Update();
            screen->Update();
            results.push_back(screen->result);
        };
    }

    // Teardown runs in reverse order of construction. The screen goes first because it holds
    // pointers to the logo, house, sounds, levels and progress.
    void TearDown() override
    {
        screen.reset();
        logo.reset();
        house.reset();
        sounds.reset();
        delete gameData->stageScreenFlowerParticles; // a prototype: not listed
        progress.reset();
        levels.reset();
        DialogFixture::TearDown();
    }

    // The loaded model is handed to gameData->modelList, which keeps it; the returned raw pointer
    // stays valid while that list does.
    Model* Prototype(const std::string& name)
    {
        gameData->modelList.emplace_back(engine->modelManager->LoadDetachedModel(name, ModelFlag::vertexColours));
        Model* model = gameData->modelList.back().get();
        // Clears lighting, depth test and front-to-back ordering, and sets back-to-front ordering
        // with manual depth.
        model->flags &= ~(ModelFlag::lit | ModelFlag::depthTest | ModelFlag::frontToBack);
        model->flags |= ModelFlag::backToFront | ModelFlag::manualDepth;
        return model;
    }

    // Saves straight away, so Saved() reads back the same positions that were placed.
    void Place(LevelPosition current, LevelPosition best)
    {
        profile->currentPosition = current;
        profile->bestPosition = best;
        profile->Save();
    }

    // Shows the screen and lets its fade and the calendar's animations end.
    void ShowSettled(Mode mode)
    {
        screen->Show(mode);
        Frames(15, update);
        results.clear();
    }

    // Three frames: one to move the cursor, one with the button down and one with it up.
    void ClickAt(const Vector2& at)
    {
        MoveTo(at.x, at.y);
        Frame(update);
        Platform::Test::InjectMouseButton(0, true);
        Frame(update);
        Platform::Test::InjectMouseButton(0, false);
        Frame(update);
    }

    // A key goes down in this frame and up in the next.
    void Key()
    {
        // The key is Space.
        Platform::Test::InjectKey(Platform::DIK_SPACE, true);
        Frame(update);
        Platform::Test::InjectKey(Platform::DIK_SPACE, false);
        Frame(update);
    }

    // A model counts as drawn while its active flag is set.
    static bool Drawn(const Model* model) { return (model->flags & ModelFlag::active) != 0; }

    // Reads the colour stored with the first vertex and returns its alpha. Days past the best
    // stage read 0.5.
    static float Alpha(const Model* model)
    {
        uint32_t argb = 0;
        std::memcpy(&argb, model->vertexBuffer->vertices.data() + VertexBuffer::kColorOffset, sizeof(argb));
        return model->vertexBuffer->UnpackColor(argb).a;
    }

    // Builds a second profile from the saved file, so the check sees what reached disk rather than
    // the in-memory profile.
    LevelPosition Saved() const
    {
        const Petalwork::Profile saved(engine->messageManager.get(), engine->fileManager.get(), user.Path(),
                                       profile->GetFileName(), Petalwork::ProfileManager::stageCount);
        return saved.currentPosition;
    }

    int Count(int32_t value) const { return static_cast<int>(std::count(results.begin(), results.end(), value)); }

    std::unique_ptr<Petalwork::LevelManager> levels;
    std::unique_ptr<GameFramework::PlayerProgress> progress;
    Petalwork::Profile* profile = nullptr;
    std::unique_ptr<GameFramework::SoundPlayer> sounds;
    std::unique_ptr<Petalwork::GUIFlowerHouse> house;
    std::unique_ptr<Petalwork::GUIBackgroundWindow> logo;
    std::unique_ptr<GUIStartGameLogicWindow> screen;
    std::function<void()> update;
    std::vector<int32_t> results;
};

TEST_F(GUIStartGameLogicWindowTest, DaysCrossesAndCirclesFollowTheProfile)
{
    const struct {
        uint32_t current, best;
    } cases[] = {{0, 0}, {2, 3}, {5, 5}, {1, 7}};
    for (const auto& c : cases) {
        // The current position's level is 1, yet the shown day still equals its stage. For
        // example, {2, 3} gives crosses on days 0 and 1, circles on days 0 to 2, and days 0 to 3
        // opaque with the rest at half alpha.
        Place({c.current, 1}, {c.best, 0});
        ShowSettled(Mode::NewGame);
        ASSERT_TRUE(screen->IsShown());
        EXPECT_EQ(screen->GetCurrentDay(), static_cast<int32_t>(c.current));
        EXPECT_EQ(screen->GetDialogMode(), DialogMode::NewGame);
        for (size_t i = 0; i < 30; ++i) {
            SCOPED_TRACE("current " + std::to_string(c.current) + ", day " + std::to_string(i));
            EXPECT_EQ(Drawn(screen->GetCrossModels()[i]), i < c.current);
            EXPECT_EQ(Drawn(screen->GetCircleModels()[i]), i <= c.current);
            EXPECT_TRUE(Drawn(screen->GetDayModels()[i]));
            EXPECT_NEAR(Alpha(screen->GetDayModels()[i]), i <= c.best ? 1.0f : 0.5f, 0.01f);
        }
        // Marks sit on their day.
        const Model* circle = screen->GetCircleModels()[c.current];
        // Elements 3 and 7 hold the circle's x and y. For current 5 the circle sits at (311, 418).
        EXPECT_NEAR(circle->worldMatrix[3], DayCentre(static_cast<int>(c.current)).x, 0.01f);
        EXPECT_NEAR(circle->worldMatrix[7], DayCentre(static_cast<int>(c.current)).y, 0.01f);
        EXPECT_TRUE(screen->GetStartButton()->visible);
        // After Hide, 15 frames let the calendar's leaving animation run.
        screen->Hide();
        Frames(15, update);
        EXPECT_FALSE(Drawn(screen->GetCalendarModel())) << "the calendar folds away after Hide";
    }
}

TEST_F(GUIStartGameLogicWindowTest, ADayUpToTheBestStageMovesTheProfileThere)
{
    const struct {
        int day;
        uint32_t stage; // of the position afterwards
    } cases[] = {{0, 0}, {3, 3}, {2, 2}, {4, 2}, {7, 2}, {1, 1}};
    Place({1, 1}, {3, 0});
    ShowSettled(Mode::NewGame);
    for (const auto& c : cases) {
        ClickAt(DayCentre(c.day));
        EXPECT_EQ(profile->currentPosition.stage, c.stage) << "day " << c.day;
        // Every move resets the level to 0.
        EXPECT_EQ(profile->currentPosition.level, 0u);
        EXPECT_EQ(Saved().stage, c.stage);
        EXPECT_EQ(screen->GetCurrentDay(), static_cast<int32_t>(c.stage));
        EXPECT_TRUE(Drawn(screen->GetCircleModels()[c.stage]));
    }
    // Checked once after all the cases: the circle sound was heard at least once.
    EXPECT_TRUE(Played(*sounds, GameFramework::SoundId::Circle));
}

TEST_F(GUIStartGameLogicWindowTest, NoDayOrButtonCountsAfterStart)
{
    Place({1, 0}, {4, 0});
    ShowSettled(Mode::NewGame);
    // The flag is set between the two updates, in the same order as the update lambda, so the
    // screen reads the click in this frame.
    Frame([this] {
        logo->Update();
        screen->GetStartButton()->clicked = true;
        screen->Update();
    });
    ASSERT_EQ(screen->result, GUIStartGameLogicWindow::Start);
    screen->Hide(); // as the screen flow does on the start
    // Day 3 is within best stage 4, yet after Start and Hide the click moves nothing, either in
    // memory or on disk.
    ClickAt(DayCentre(3));
    EXPECT_EQ(profile->currentPosition.stage, 1u);
    EXPECT_EQ(Saved().stage, 1u);
    Frame([this] {
        logo->Update();
        // Back after Start gives no result.
        screen->GetBackButton()->clicked = true;
        screen->Update();
    });
    EXPECT_EQ(screen->result, GUIStartGameLogicWindow::None);
}

TEST_F(GUIStartGameLogicWindowTest, APassThroughAsksToStartOnceAndShowsNothing)
{
    const struct {
        Mode mode;
        ContinueMode continueMode;
        int starts;
    } cases[] = {
        {Mode::NextLevel, ContinueMode::None, 1},
        {Mode::Continue, ContinueMode::Continued, 1},
        {Mode::Continue, ContinueMode::Discarded, 0},
        {Mode::NewGame, ContinueMode::None, 0},
    };
    // Current and best are both {2, 1} for every case.
    Place({2, 1}, {2, 1});
    for (const auto& c : cases) {
        // The continue mode must be set before Show, which reads it.
        screen->SetContinueMode(c.continueMode);
        results.clear();
        screen->Show(c.mode);
        // Thirty frames, and exactly one Start: a pass-through raises it in the first update and
        // never again.
        Frames(30, update);
        EXPECT_EQ(Count(GUIStartGameLogicWindow::Start), c.starts);
        if (c.starts == 1) {
            EXPECT_EQ(results.front(), GUIStartGameLogicWindow::Start) << "raised in the first update";
            EXPECT_FALSE(screen->IsFrameVisible());
            EXPECT_EQ(screen->mode, c.mode); // read together with the result
        } else {
            EXPECT_TRUE(screen->IsShown());
        }
        screen->Hide();
        // Hide resets the continue mode, so the next case starts from None unless it sets one.
        EXPECT_EQ(screen->GetContinueMode(), ContinueMode::None);
        Frames(15, update);
        EXPECT_FALSE(screen->IsFrameVisible());
    }
    // A discarded saved game starts with the new-game text and lets a day be chosen.
    screen->SetContinueMode(ContinueMode::Discarded);
    ShowSettled(Mode::Continue);
    EXPECT_EQ(screen->GetDialogMode(), DialogMode::NewGame);
    ClickAt(DayCentre(0));
    EXPECT_EQ(profile->currentPosition.stage, 0u);
}

TEST_F(GUIStartGameLogicWindowTest, TheStoryScrollTypesFiftyCharactersASecond)
{
    Place({0, 0}, {0, 0});
    // Show without ShowSettled, so typing starts from the first frame.
    screen->Show(Mode::NewGame);
    // "Hello world" at 2.5 characters per frame.
    const char16_t* typed[] = {u"He", u"Hello", u"Hello w", u"Hello worl"};
    for (const char16_t* expected : typed) {
        Frame(update);
        EXPECT_EQ(screen->GetTypedText(), expected);
        EXPECT_EQ(screen->GetLinesShown(), 0u);
    }
    Frame(update);
    EXPECT_EQ(screen->GetLinesShown(), 1u); // the whole line
    Frame(update);
    // The second line, "ab", is complete after the sixth frame.
    EXPECT_EQ(screen->GetTypedText(), u"ab");
    EXPECT_EQ(screen->GetLinesShown(), 2u);
    Frame(update);
    EXPECT_EQ(screen->GetPage(), 0u);
    // The lines are drawn at the scroll's centre + (-168, 17 / -3), font 14.
    Frame(update, [this] {
        const auto texts = Texts(screen->GetFrame());
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, u"Hello world");
        // 585 and 330 are the scroll model's centre, from its quad spanning 400 to 770 and 260 to
        // 400.
        EXPECT_NEAR(texts[0].position.x, 585.0f - 168.0f, 0.01f);
        EXPECT_NEAR(texts[0].position.y, 330.0f + 17.0f, 0.01f);
        // The second line stands 20 units below the first.
        EXPECT_NEAR(texts[1].position.y, 330.0f - 3.0f, 0.01f);
        EXPECT_EQ(texts[1].fontId, 14);
    });
    // A key turns the page; a key in the middle of the typing shows the page whole.
    Key();
    EXPECT_EQ(screen->GetPage(), 1u);
    EXPECT_LT(screen->GetLinesShown(), 1u);
    // A key while page 1 types completes it. Page 1 is the last page, so it stays and does not
    // turn.
    Key();
    EXPECT_EQ(screen->GetLinesShown(), 1u);
    EXPECT_EQ(screen->GetPage(), 1u);
    Key(); // the last page stays
    EXPECT_EQ(screen->GetPage(), 1u);
    // Keys on the last page of the new-game text never raise Back.
    EXPECT_EQ(Count(GUIStartGameLogicWindow::Back), 0);
}

TEST_F(GUIStartGameLogicWindowTest, AKeyWhileTypingCompletesThePageAndTurnsItInTheSameFrame)
{
    Place({0, 0}, {0, 0});
    screen->Show(Mode::NewGame);
    // One frame types "He", so the key lands while typing is under way.
    Frame(update);
    ASSERT_EQ(screen->GetTypedText(), u"He");
    Platform::Test::InjectKey(Platform::DIK_SPACE, true);
    // Page 0 is not the last, so in the key's frame the page is completed and turned at once. Page
    // 1 starts with no whole line.
    Frame(update);
    Platform::Test::InjectKey(Platform::DIK_SPACE, false);
    EXPECT_EQ(screen->GetPage(), 1u);
    EXPECT_EQ(screen->GetLinesShown(), 0u);
}

TEST_F(GUIStartGameLogicWindowTest, BackAndStartInOneFrameStartAndStillResetTheLogo)
{
    Place({0, 0}, {0, 0});
    ShowSettled(Mode::NewGame);
    // Once settled, the logo is fading out.
    EXPECT_TRUE(logo->fadingOut);
    Frame([this] {
        logo->Update();
        // Both buttons are clicked in one frame; Start wins and the logo is brought back.
        screen->GetStartButton()->clicked = true;
        screen->GetBackButton()->clicked = true;
        screen->Update();
    });
    EXPECT_EQ(screen->result, GUIStartGameLogicWindow::Start);
    EXPECT_FALSE(logo->fadingOut);
    EXPECT_TRUE(logo->IsLogoShown());
    ClickAt(DayCentre(0)); // nothing else happens; the start button alone
    // Click plus one more frame gives the button time to register. Count still finds only the
    // first Start.
    Click(screen->GetStartButton(), update);
    Frame(update);
    EXPECT_EQ(Count(GUIStartGameLogicWindow::Start), 1);
}

TEST_F(GUIStartGameLogicWindowTest, AStageChangeCrossesTheOldDayThenCirclesTheNew)
{
    const struct {
        LevelPosition won, next;
        bool cross;
    } cases[] = {{{1, 1}, {2, 0}, true}, {{0, 0}, {0, 1}, false}};
    for (const auto& c : cases) {
        // A fresh sound player and screen per case make Played report only that case's sounds.
        sounds = MakeSoundPlayer({GameFramework::SoundId::Cross, GameFramework::SoundId::Circle});
        screen = std::make_unique<GUIStartGameLogicWindow>(engine.get(), *gameData, "ru", sounds.get(), levels.get(),
                                                           logo.get(), house->GetDialogLayer(), profiles.get(),
                                                           *progress, house.get());
        Place(c.won, c.won);
        // The second argument is false here and true in the game-complete test.
        progress->SetStageChange(c.next, false);
        screen->Show(Mode::StageComplete);
        // One frame shows the outro on the scroll, with no calendar or logo and no change of
        // position yet.
        Frame(update);
        EXPECT_FALSE(logo->IsLogoShown());
        EXPECT_EQ(screen->GetDialogMode(), DialogMode::StageOutro);
        EXPECT_FALSE(Drawn(screen->GetCalendarModel()));
        EXPECT_TRUE(Drawn(screen->GetDialogModel()));
        EXPECT_TRUE(IsSamePosition(profile->currentPosition, c.won)) << "nothing moves before the flower house";
        // The outro's one page is typed out; then the flower house offers (nothing here) and the stage changes.
        Frames(20, update);
        EXPECT_FALSE(progress->GetStageChange().pending);
        EXPECT_TRUE(IsSamePosition(profile->currentPosition, c.next));
        EXPECT_TRUE(IsSamePosition(profile->bestPosition, c.next));
        EXPECT_TRUE(IsSamePosition(Saved(), c.next));
        EXPECT_EQ(screen->GetDialogMode(), DialogMode::StageIntro);
        EXPECT_TRUE(Drawn(screen->GetCalendarModel()));
        // Thirty more frames let the cross and circle animations play.
        Frames(30, update);
        const size_t day = c.next.stage;
        EXPECT_EQ(Played(*sounds, GameFramework::SoundId::Cross), c.cross);
        EXPECT_TRUE(Played(*sounds, GameFramework::SoundId::Circle));
        if (c.cross) {
            // The crossed day is the one before the new stage: stage 2 crosses day 1.
            EXPECT_TRUE(Drawn(screen->GetCrossModels()[day - 1]));
        }
        EXPECT_TRUE(Drawn(screen->GetCircleModels()[day]));
        EXPECT_FALSE(screen->IsCrossPending());
        EXPECT_FALSE(screen->IsCirclePending());
        screen->Hide();
        Frames(15, update);
    }
}

TEST_F(GUIStartGameLogicWindowTest, TheGameComicsPlaysOnceAfterTheSeventhStage)
{
    const struct {
        LevelPosition won, next;
    } cases[] = {
        {{6, 1}, {7, 0}},
        {{6, 1}, {6, 1}}, // the seventh stage as the game's last: the position does not move on
    };
    for (const auto& c : cases) {
        Place(c.won, c.won);
        progress->SetStageChange(c.next, false);
        ShowSettled(Mode::StageComplete);
        int starts = 0;
        bool wasActive = false;
        // The loop stops when the change is applied or after 600 frames. starts counts only frames
        // where the comics turn active after being inactive, so a restart would count twice.
        for (int i = 0; i < 600 && progress->GetStageChange().pending; ++i) {
            if (screen->GetGameComics().IsActive() && !wasActive)
                ++starts;
            wasActive = screen->GetGameComics().IsActive();
            // While the comics are active, a press goes in before every fourth frame and is
            // released after it, paging through the comics.
            if (i % 4 == 0 && wasActive)
                Platform::Test::InjectMouseButton(0, true);
            Frame(update);
            Platform::Test::InjectMouseButton(0, false);
        }
        EXPECT_EQ(starts, 1);
        EXPECT_FALSE(progress->GetStageChange().pending);
        EXPECT_FALSE(screen->GetGameComics().IsActive());
        EXPECT_TRUE(IsSamePosition(profile->currentPosition, c.next));
        EXPECT_TRUE(IsSamePosition(profile->bestPosition, c.next));
        // Only the catalogue's final level completes the game, not the position the comics left behind.
        EXPECT_FALSE(profile->gameCompleted);
        // Forty more frames after the change confirm the comics do not start again.
        Frames(40, update);
        EXPECT_FALSE(screen->GetGameComics().IsActive());
        screen->Hide();
        Frames(15, update);
    }
}

TEST_F(GUIStartGameLogicWindowTest, TheGameCompleteTextEndsWithTheFinalMessage)
{
    // The catalogue's last stage and its second level, {7, 1}.
    const LevelPosition final{stageCount - 1, 1};
    Place(final, final);
    progress->SetStageChange(final, true);
    ShowSettled(Mode::StageComplete);
    // Twenty frames for the outro and the change, after which the game-complete text is up.
    Frames(20, update);
    ASSERT_EQ(screen->GetDialogMode(), DialogMode::GameComplete);
    // Twenty more frames let the last day's cross play.
    Frames(20, update);
    const Model* lastCross = screen->GetCrossModels()[stageCount - 1];
    EXPECT_TRUE(Drawn(lastCross));
    // The day before keeps its cross at rest: it is not drawn a second time.
    const Model* previousCross = screen->GetCrossModels()[stageCount - 2];
    EXPECT_TRUE(Drawn(previousCross));
    EXPECT_EQ(previousCross->animationControl->currentId, 1);
    EXPECT_TRUE(IsSamePosition(profile->bestPosition, final));
    EXPECT_TRUE(profile->gameCompleted);
    // "Done" is typed out; a key turns to "Bye"; a key on the last page raises the final message.
    EXPECT_EQ(screen->GetPage(), 0u);
    Key();
    EXPECT_EQ(screen->GetPage(), 1u);
    // Five frames type "Bye" out before the key on the last page.
    Frames(5, update);
    EXPECT_FALSE(screen->IsGameCompleteShown());
    Key();
    EXPECT_TRUE(screen->IsGameCompleteShown());
    EXPECT_EQ(Count(GUIStartGameLogicWindow::Back), 0) << "the key that raised the message does not leave";
    // Raising the final message resets the current position to LevelPosition{}, both in memory and
    // on disk.
    EXPECT_TRUE(IsSamePosition(profile->currentPosition, LevelPosition{}));
    EXPECT_TRUE(IsSamePosition(Saved(), LevelPosition{}));
    // Only this following key leaves, raising Back exactly once.
    Key();
    EXPECT_EQ(Count(GUIStartGameLogicWindow::Back), 1);
}

TEST_F(GUIStartGameLogicWindowTest, ANewProfileSeesTheIntroComicsThenTheStageIntro)
{
    profile->introComicPending = true;
    Place({0, 0}, {0, 0});
    // Show clears the flag at once and opens the comics viewer instead of the frame.
    screen->Show(Mode::NewGame);
    ASSERT_NE(screen->GetComicsViewer(), nullptr);
    EXPECT_FALSE(profile->introComicPending);
    EXPECT_FALSE(screen->IsFrameVisible());
    // A click every other frame, for at most 400 frames, pages through the comics until the viewer
    // is gone.
    for (int i = 0; i < 400 && screen->GetComicsViewer() != nullptr; ++i) {
        if (i % 2 == 0)
            Platform::Test::InjectMouseButton(0, true);
        Frame(update);
        Platform::Test::InjectMouseButton(0, false);
    }
    ASSERT_EQ(screen->GetComicsViewer(), nullptr);
    EXPECT_EQ(screen->mode, Mode::NewGame);
    EXPECT_EQ(screen->GetDialogMode(), DialogMode::StageIntro);
    EXPECT_TRUE(screen->IsShown());
    // The logo may fade out, but its alpha must not exceed 1.
    EXPECT_FALSE(logo->fadingOut && logo->alpha > 1.0f);
    // The flag cleared at Show must also have reached the saved file.
    const Petalwork::Profile saved(engine->messageManager.get(), engine->fileManager.get(), user.Path(),
                                   profile->GetFileName(), Petalwork::ProfileManager::stageCount);
    EXPECT_FALSE(saved.introComicPending);
}

TEST_F(GUIStartGameLogicWindowTest, TextFilesOfTheScreenAreCheckedAtStart)
{
    // Page 1 declares 5 lines, more than the scroll's 3; page 2 holds "f".
    data.WriteFile("data/t/long.ini", "2\n5 a b c d e\n1 f\n");
    // "a_b" reads as "a b". The second page declares 0 lines and reads as an empty page.
    data.WriteFile("data/t/ok.ini", "2\n3 a_b c d\n0\n");
    // A missing file throws FatalError rather than giving no pages.
    EXPECT_THROW(GUIStartGameLogicWindow::ReadPages(*engine, "data\\t\\missing.ini"), FatalError);
    const auto pages = GUIStartGameLogicWindow::ReadPages(*engine, "data\\t\\ok.ini");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (GameFramework::TextPage{u"a b", u"c", u"d"}));
    EXPECT_TRUE(pages[1].empty());

    // A page longer than the scroll keeps its first lines, says so in the log, and the next page reads on.
    const auto cut = GUIStartGameLogicWindow::ReadPages(*engine, "data\\t\\long.ini");
    // Lines d and e are passed over, so page 2 still reads "f" and not "d".
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], (GameFramework::TextPage{u"a", u"b", u"c"}));
    EXPECT_EQ(cut[1], GameFramework::TextPage{u"f"});
    // The warning is the last log entry, and it numbers the page from 1.
    const std::vector<LogEntry> entries = engine->messageManager->GetEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().kind, LogEntry::Warning);
    EXPECT_NE(entries.back().text.find("long.ini\" file: page 1 has 5 lines; only the first 3 are shown"),
              std::string::npos);
}

} // namespace
