// The main menu over the headless engine: the hover sequence that opens the credits, the click results,
// the greeting on the profile plate and the anchors the frame and plate follow.

#include "game/screens/GUIMainMenuWindow.h"

#include "DialogFixture.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"

#include <cmath>
#include <string>

using namespace VantoranEngine;
using Petalwork::GUIMainMenuWindow;

namespace {

// Tests the main menu window on the dialog fixture. A helper builds a menu, shows it and runs
// twelve frames so it is fully in, and a letter map turns move scripts into hover targets. The
// hover cases check that three uninterrupted S, H, O, E rounds give Credits on the last move
// alone. They also check that a wrong or backward button, or a click, resets the progress. Other
// tests cover each button's result only while shown, the three-part greeting measured in two
// fonts, the hidden plate without a profile, and the frame and plate tracking their anchors while
// sliding in and out.
class GUIMainMenuWindowTest : public DialogFixture {
protected:
    std::unique_ptr<GUIMainMenuWindow> MakeShownMenu()
    {
        auto menu = std::make_unique<GUIMainMenuWindow>(engine.get(), *gameData, layer, profiles.get());
        menu->Show();
        Frames(12, [&menu] { menu->Update(); }); // faded and slid in
        return menu;
    }

    // The button a letter names: S start, H high scores, O options, E exit; N is empty space.
    static const GUIWindow* ButtonOf(const GUIMainMenuWindow& menu, char letter)
    {
        // Any other letter, 'N' included, gives null; the hover test then points at the fixed spot
        // 40, 560 instead of a button.
        switch (letter) {
        case 'S': return menu.GetStartButton();
        case 'H': return menu.GetHighScoresButton();
        case 'O': return menu.GetOptionsButton();
        case 'E': return menu.GetExitButton();
        default: return nullptr;
        }
    }
};

TEST_F(GUIMainMenuWindowTest, HoverSequenceOfThreeCleanRoundsOpensTheCredits)
{
    struct Case {
        const char* name;
        const char* moves; // one letter per frame; '.' clicks the start button
        bool credits;      // Credits on the last move, and on no other
        int32_t count;     // completed rounds afterwards
    };
    // Traced: in "a wrong button resets", SHOE completes round one, then S, H, E skips O and
    // clears the progress, and the two SHOE rounds after it leave 2. In "starting elsewhere" the
    // leading HOE completes nothing. Every case that reaches Credits ends with a count of 0.
    const Case cases[] = {
        {"three rounds", "SHOESHOESHOE", true, 0},
        {"two rounds", "SHOESHOE", false, 2},
        {"a wrong button resets", "SHOESHESHOESHOE", false, 2},
        {"a wrong button then three rounds", "SHOESHESHOESHOESHOE", true, 0},
        {"the same button twice counts once", "SNSHOESHNHOESHOE", true, 0},
        {"a backward step resets", "SHOESHOESHOHE", false, 0},
        {"a click resets", "SHOESHOE.SHOE", false, 1},
        {"starting elsewhere", "HOESHOESHOESHOE", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GUIMainMenuWindow> menu = MakeShownMenu();
        auto update = [&menu] { menu->Update(); };
        const std::string moves = c.moves;
        for (size_t i = 0; i < moves.size(); ++i) {
            // A click is checked only for its Start result and skips the hover check for that
            // step.
            if (moves[i] == '.') {
                Click(menu->GetStartButton(), update);
                Frame(update, [&] { EXPECT_EQ(menu->result, GUIMainMenuWindow::Start); });
                continue;
            }
            const GUIWindow* button = ButtonOf(*menu, moves[i]);
            const Vector2 target = button != nullptr ? CentreOf(button) : Vector2{40.0f, 560.0f};
            MoveTo(target.x, target.y);
            const bool last = i + 1 == moves.size();
            Frame(update, [&] {
                // Fails if Credits comes on any earlier move, or fails to come on the last move of
                // a case that expects it; the message names the move.
                EXPECT_EQ(menu->result == GUIMainMenuWindow::Credits, last && c.credits) << "move " << i;
            });
        }
        EXPECT_EQ(menu->GetHoverCount(), c.count);
    }
}

TEST_F(GUIMainMenuWindowTest, HoverSequenceCountsOnlyWhileTheMenuIsShown)
{
    std::unique_ptr<GUIMainMenuWindow> menu = MakeShownMenu();
    auto update = [&menu] { menu->Update(); };
    // Two full rounds and S, H, O of a third, so the hover on Exit below would complete the third
    // if it counted.
    for (char letter : std::string("SHOESHOESHO")) {
        const Vector2 target = CentreOf(ButtonOf(*menu, letter));
        MoveTo(target.x, target.y);
        Frame(update);
    }
    menu->Hide(); // fading out: the frame is still drawn
    const Vector2 exit = CentreOf(menu->GetExitButton());
    MoveTo(exit.x, exit.y);
    Frame(update, [&] {
        EXPECT_TRUE(menu->IsFrameVisible());
        // The frame still draws, yet the result stays None: hovers during the fade-out complete no
        // round.
        EXPECT_EQ(menu->result, GUIMainMenuWindow::None);
    });
}

TEST_F(GUIMainMenuWindowTest, EachButtonGivesItsResultOnlyWhileShown)
{
    // A current profile is made first; the test without one shows the change-profile button then
    // carries no caption.
    profiles->SetCurrentProfile(profiles->CreateProfile(u"Anna"));
    struct Case {
        const char* name;
        int32_t expected;
    };
    const Case cases[] = {{"change", GUIMainMenuWindow::ChangeProfile},
                          {"start", GUIMainMenuWindow::Start},
                          {"high", GUIMainMenuWindow::HighScores},
                          {"options", GUIMainMenuWindow::Options},
                          {"exit", GUIMainMenuWindow::Exit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GUIMainMenuWindow> menu = MakeShownMenu();
        GUIButton* buttons[] = {menu->GetChangeProfileButton(), menu->GetStartButton(), menu->GetHighScoresButton(),
                                menu->GetOptionsButton(), menu->GetExitButton()};
        auto update = [&menu] { menu->Update(); };
        // The array follows the result order from ChangeProfile, so Start minus ChangeProfile
        // picks the start button; the subtraction needs the five results consecutive in this
        // order.
        Click(buttons[c.expected - GUIMainMenuWindow::ChangeProfile], update);
        Frame(update, [&] { EXPECT_EQ(menu->result, c.expected); });
        // The result lasts one frame and is back to None on the next.
        Frame(update, [&] { EXPECT_EQ(menu->result, GUIMainMenuWindow::None); });

        // During the fade-out a click has no effect.
        menu->Hide();
        Click(buttons[c.expected - GUIMainMenuWindow::ChangeProfile], update);
        Frame(update, [&] { EXPECT_EQ(menu->result, GUIMainMenuWindow::None); });
    }
}

TEST_F(GUIMainMenuWindowTest, GreetingIsSplitInThreePartsEachMeasuredInItsOwnFont)
{
    // The name's font is wider than the greeting's: the "!" must follow the name as drawn.
    constexpr float nameSize = 30.0f;
    gui->GetFontManager()->GetFont(2)->size = nameSize;
    // Анна has four glyphs, each glyphAdvance times the font size wide in font 2; the greeting and
    // the "!" take glyphWidth per character in font 1.
    const float nameWidth = 4 * glyphAdvance * nameSize;
    gui->GetTextManager()->AddText("MAIN_MENU_WELCOME", u"Hello");
    gui->GetTextManager()->AddText("MAIN_MENU_WELCOME_BACK", u"Hi again");
    struct Case {
        bool newProfile;
        std::u16string greeting;
    };
    for (const Case& c : {Case{true, u"Hello, "}, Case{false, u"Hi again, "}}) {
        SCOPED_TRACE(c.newProfile);
        GameFramework::ProfileBase* anna = profiles->CreateProfile(u"Анна");
        anna->newProfile = c.newProfile;
        profiles->SetCurrentProfile(anna);
        std::unique_ptr<GUIMainMenuWindow> menu = MakeShownMenu();
        Frame([&menu] { menu->Update(); }, [&] {
            const std::vector<GUITextItem> texts = Texts(menu->GetPlate());
            ASSERT_EQ(texts.size(), 3u);
            const float greetingWidth = static_cast<float>(c.greeting.size()) * glyphWidth;
            // The three parts are centred as one run on the 340-wide plate. For "Hello, " (seven
            // glyphs of width g), the run starts at (340 - (7g + nameWidth + g)) / 2.
            const float x0 = (340.0f - (greetingWidth + nameWidth + glyphWidth)) / 2.0f;
            const std::u16string parts[] = {c.greeting, u"Анна", u"!"};
            const float xs[] = {x0, x0 + greetingWidth, x0 + greetingWidth + nameWidth};
            const int32_t fonts[] = {1, 2, 1};
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(texts[i].text, parts[i]);
                EXPECT_FLOAT_EQ(texts[i].position.x, xs[i]);
                EXPECT_FLOAT_EQ(texts[i].position.y, 25.0f);
                EXPECT_EQ(texts[i].fontId, fonts[i]);
                EXPECT_EQ(texts[i].alignment, textAtPosition);
            }
            EXPECT_TRUE(menu->GetPlate()->visible);
        });
        // Deleted so the next case can create a profile with the same name.
        profiles->DeleteProfile(u"Анна");
    }
}

TEST_F(GUIMainMenuWindowTest, WithoutACurrentProfileThePlateIsHiddenAndTheMenuStillWorks)
{
    std::unique_ptr<GUIMainMenuWindow> menu = MakeShownMenu();
    auto update = [&menu] { menu->Update(); };
    Frame(update, [&] {
        EXPECT_FALSE(menu->GetPlate()->visible);
        // With no profile the plate has no texts and the change-profile button no caption, while
        // the start button keeps its one caption.
        EXPECT_EQ(menu->GetPlate()->GetTextCount(), 0u);
        EXPECT_EQ(menu->GetChangeProfileButton()->GetTextCount(), 0u);
        EXPECT_EQ(menu->GetStartButton()->GetTextCount(), 1u);
    });
    Click(menu->GetExitButton(), update);
    Frame(update, [&] { EXPECT_EQ(menu->result, GUIMainMenuWindow::Exit); });

    // A profile made elsewhere shows the plate from the next frame.
    profiles->SetCurrentProfile(profiles->CreateProfile(u"Bob"));
    Frame(update, [&] { EXPECT_TRUE(menu->GetPlate()->visible); });
}

TEST_F(GUIMainMenuWindowTest, FrameAndPlateFollowTheirAnchorsWhileTheSlidesPlay)
{
    profiles->SetCurrentProfile(profiles->CreateProfile(u"Anna"));
    auto menu = std::make_unique<GUIMainMenuWindow>(engine.get(), *gameData, layer, profiles.get());
    auto update = [&menu] { menu->Update(); };
    // Compares the frame's and plate's centres with their anchors' bounding-box centres on the
    // current frame.
    auto followsAnchors = [&menu] {
        const Vector3& menuCentre = menu->GetMenuAnchor()->boundingBox.centre;
        const Vector3& plateCentre = menu->GetPlateAnchor()->boundingBox.centre;
        EXPECT_NEAR(CentreOf(menu->GetFrame()).x, menuCentre.x, 1e-3f);
        EXPECT_NEAR(CentreOf(menu->GetFrame()).y, menuCentre.y, 1e-3f);
        EXPECT_NEAR(CentreOf(menu->GetPlate()).x, plateCentre.x, 1e-3f);
        EXPECT_NEAR(CentreOf(menu->GetPlate()).y, plateCentre.y, 1e-3f);
    };
    // Built at the plate anchor's first slide-in frame (frame 5 of the anchor).
    EXPECT_NEAR(CentreOf(menu->GetPlate()).x, 450.0f, 0.5f);
    EXPECT_NEAR(CentreOf(menu->GetPlate()).y, 100.0f, 0.5f);

    menu->Show();
    // These are the three frames right after Show, while the slide is still moving.
    for (int i = 0; i < 3; ++i)
        Frame(update, followsAnchors);
    // Ten more frames, then the fourteenth after Show is checked at rest.
    Frames(10, update);
    Frame(update, [&] {
        followsAnchors();
        // Slid in: the anchors rest on their last frame (10).
        EXPECT_NEAR(CentreOf(menu->GetFrame()).x, 400.0f, 1e-3f);
        EXPECT_NEAR(CentreOf(menu->GetFrame()).y, 150.0f, 1e-3f);
    });
    menu->Hide();
    // Twelve frames after Hide finish the slide-out and the fade; the frame and plate end at their
    // anchors' frame 5 positions.
    Frames(12, update);
    // Slid out to frame 5.
    EXPECT_NEAR(CentreOf(menu->GetFrame()).x, 350.0f, 1e-3f);
    EXPECT_NEAR(CentreOf(menu->GetPlate()).x, 450.0f, 1e-3f);
    EXPECT_FALSE(menu->IsFrameVisible());
}

} // namespace
