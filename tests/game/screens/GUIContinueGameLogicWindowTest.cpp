// The continue dialog: the saved position's text, new game resetting and saving the profile before the
// game object reads the result, continue winning a click in the same frame, and the centred question.

#include "game/screens/GUIContinueGameLogicWindow.h"

#include "DialogFixture.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/PlayerProgress.h"
#include "tests/framework/PlainCatalogue.h"

using namespace VantoranEngine;
using GameFramework::ProfileBase;
using Petalwork::GUIContinueGameLogicWindow;

namespace {

// Each test starts with Anna as the current profile, holding a saved game at stage 2, level 4 with
// 5000 points and one life, already written to her file, so a reset is visible both in memory and
// on disk.
class GUIContinueGameLogicWindowTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        levels = std::make_unique<PlainCatalogue>(engine->messageManager.get(), engine->fileManager.get());
        // Built after levels and reset before it in TearDown, since it is given the catalogue by
        // reference.
        progress = std::make_unique<GameFramework::PlayerProgress>(*profiles, *levels);
        anna = profiles->CreateProfile(u"Anna");
        profiles->SetCurrentProfile(anna);
        anna->livesCarried = 1;
        anna->totalScore = 5000;
        anna->currentPosition = {2, 4};
        anna->savedGame = true;
        // Saving here makes the file hold the unreset values, so the reload in the new-game test
        // can tell whether the dialog saved again.
        anna->Save();
    }

    void TearDown() override
    {
        progress.reset();
        levels.reset();
        DialogFixture::TearDown();
    }

    // Each test gets a dialog that has been shown and updated for 11 frames before any click or
    // check.
    std::unique_ptr<GUIContinueGameLogicWindow> MakeShown()
    {
        auto window = std::make_unique<GUIContinueGameLogicWindow>(engine.get(), *gameData, layer, profiles.get(),
                                                                   *progress);
        window->Show();
        Frames(11, [&window] { window->Update(); });
        return window;
    }

    std::unique_ptr<PlainCatalogue> levels; // the dialog's new game never reads it: empty will do
    std::unique_ptr<GameFramework::PlayerProgress> progress;
    ProfileBase* anna = nullptr;
};

// Stage and level are stored from zero but shown from one, e.g. {2, 4} becomes "3-5", and {9, 11}
// checks that two-digit numbers are not clipped.
TEST_F(GUIContinueGameLogicWindowTest, PositionTextCountsFromOne)
{
    struct Case {
        uint32_t stage, level;
        std::u16string text;
    };
    for (const Case& c : {Case{0, 0, u"1-1"}, Case{2, 4, u"3-5"}, Case{9, 11, u"10-12"}}) {
        // Set before MakeShown so the dialog built inside it reads this position.
        anna->currentPosition = {c.stage, c.level};
        std::unique_ptr<GUIContinueGameLogicWindow> window = MakeShown();
        EXPECT_EQ(window->GetPositionText(), c.text);
    }
}

TEST_F(GUIContinueGameLogicWindowTest, NewGameResetsAndSavesTheProfileBeforeTheResultIsRead)
{
    std::unique_ptr<GUIContinueGameLogicWindow> window = MakeShown();
    auto update = [&window] { window->Update(); };
    // The checks run inside the next frame, so the result and the reset profile must both be in
    // place as soon as the result is read: four lives, no score, position 0-0.
    Click(window->GetNewGameButton(), update);
    Frame(update, [&] {
        EXPECT_EQ(window->result, GUIContinueGameLogicWindow::NewGame);
        EXPECT_EQ(anna->livesCarried, 4);
        EXPECT_EQ(anna->totalScore, 0);
        EXPECT_EQ(anna->currentPosition.stage, 0u);
        EXPECT_EQ(anna->currentPosition.level, 0u);
    });
    // A fresh manager reads the profile back from the user folder, proving the reset was written
    // to the file and not only to the object in memory.
    Petalwork::ProfileManager reloaded(*engine, nullptr, user.Path(), nullptr);
    ASSERT_NE(reloaded.GetCurrentProfile(), nullptr);
    EXPECT_EQ(reloaded.GetCurrentProfile()->totalScore, 0);
    EXPECT_EQ(reloaded.GetCurrentProfile()->currentPosition.stage, 0u);
}

TEST_F(GUIContinueGameLogicWindowTest, ContinueWinsAClickInTheSameFrameAndResetsNothing)
{
    std::unique_ptr<GUIContinueGameLogicWindow> window = MakeShown();
    // Both buttons are marked clicked before a single Update, so one frame sees both and must
    // choose Continue.
    Frame([&window] {
        window->GetNewGameButton()->clicked = true;
        window->GetContinueButton()->clicked = true;
        window->Update();
    }, [&] { EXPECT_EQ(window->result, GUIContinueGameLogicWindow::Continue); });
    // Continue leaves the saved score and stage untouched.
    EXPECT_EQ(anna->totalScore, 5000);
    EXPECT_EQ(anna->currentPosition.stage, 2u);
}

TEST_F(GUIContinueGameLogicWindowTest, QuestionIsCentredFromThreeMeasuredParts)
{
    // Replacing the first part's text fixes its length at 9 glyphs, so the expected positions
    // follow from 10-unit glyphs.
    gui->GetTextManager()->AddText("CONTINUE_GAME_LOGIC_TEXT_1", u"Go on at ");
    std::unique_ptr<GUIContinueGameLogicWindow> window = MakeShown();
    Frame([&window] { window->Update(); }, [&] {
        const std::vector<GUITextItem> texts = Texts(window->GetFrame());
        ASSERT_EQ(texts.size(), 5u);
        // "Go on at " (9), "3-5" (3) and "?" (1) glyphs of 10 units: 130 wide in the 370-wide frame.
        const float x0 = 185.0f - 65.0f;
        EXPECT_EQ(texts[2].key, "CONTINUE_GAME_LOGIC_TEXT_1");
        EXPECT_FLOAT_EQ(texts[2].position.x, x0);
        EXPECT_EQ(texts[3].text, u"3-5");
        EXPECT_EQ(texts[3].fontId, 2);
        // "3-5" starts after the 9 glyphs of the first part (90 units), and "?" after a further 3
        // (120).
        EXPECT_FLOAT_EQ(texts[3].position.x, x0 + 90.0f);
        EXPECT_EQ(texts[4].text, u"?");
        EXPECT_FLOAT_EQ(texts[4].position.x, x0 + 120.0f);
        // All three parts share one baseline at y 100.
        for (const GUITextItem& item : {texts[2], texts[3], texts[4]})
            EXPECT_FLOAT_EQ(item.position.y, 100.0f);
    });
}

} // namespace
