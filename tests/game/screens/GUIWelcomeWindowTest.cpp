// The welcome dialog: the typed name (trimmed, blank, Cyrillic, a character the font lacks), OK and
// ENTER, the profile made current and saved, and exit.

#include "game/screens/GUIWelcomeWindow.h"

#include "DialogFixture.h"
#include "engine/render/gui/GUIEditBox.h"

using namespace VantoranEngine;
using Petalwork::GUIWelcomeWindow;

namespace {

class GUIWelcomeWindowTest : public DialogFixture {
protected:
    // Constructs the window over the fixture's engine, game data, layer and profile list, shows it
    // and runs eleven frames of Update, so each test starts from the window as those frames leave
    // it.
    std::unique_ptr<GUIWelcomeWindow> MakeShownWelcome()
    {
        auto welcome = std::make_unique<GUIWelcomeWindow>(engine.get(), *gameData, layer, profiles.get());
        welcome->Show();
        Frames(11, [&welcome] { welcome->Update(); });
        return welcome;
    }
};

TEST_F(GUIWelcomeWindowTest, TypedNameIsTrimmedAndItsProfileMadeCurrentAndSaved)
{
    // One typed string per case, accepted either with ENTER or with a click on OK; a case whose
    // created name is empty expects nothing to be accepted.
    struct Case {
        const char* name;
        std::string typed;         // UTF-8, one character per frame
        std::u16string boxText;    // what the box took
        bool byEnter;              // accepted with ENTER, else with a click on OK
        std::u16string created;    // the current profile's name afterwards; empty: nothing accepted
    };
    const Case cases[] = {
        {"plain", "Anna", u"Anna", true, u"Anna"},
        {"padded", " Anna ", u" Anna ", true, u"Anna"},
        {"padded, clicked", "  Bob", u"  Bob", false, u"Bob"},
        {"blanks only", "   ", u"   ", true, u""},
        {"blanks only, clicked", "   ", u"   ", false, u""},
        {"nothing typed", "", u"", true, u""},
        {"Cyrillic", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", u"Анна", true, u"Анна"},
        {"a character the font lacks", "A\xE4\xB8\xAD" "b", u"Ab", true, u"Ab"},
    };
    // Each case gets a fresh window, and an accepted case deletes its profile at the end, so the
    // next case again starts with no profiles and no current one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GUIWelcomeWindow> welcome = MakeShownWelcome();
        auto update = [&welcome] { welcome->Update(); };
        Type(c.typed, update);
        // OK is expected disabled exactly when nothing will be accepted: for "   " the created
        // name is empty, so the button must be Disabled.
        Frame(update, [&] { EXPECT_EQ(welcome->GetOkButton()->state == GUIButton::Disabled, c.created.empty()); });
        // In the last case the three-byte character is dropped, so the box holds "Ab" while the
        // other characters stay.
        EXPECT_EQ(welcome->GetNameBox()->text, c.boxText);

        int32_t result = GUIWelcomeWindow::None;
        // Keeps the largest result seen over the frames, so a result set on one frame survives a
        // later frame that reads lower; it stays None only if no frame reports more.
        auto record = [&] { result = std::max(result, welcome->result); };
        if (c.byEnter) {
            PressEnter(update, record);
        } else {
            // The click is followed by one more frame, and the result is read only on that frame.
            Click(welcome->GetOkButton(), update);
            Frame(update, record);
        }
        if (c.created.empty()) {
            EXPECT_EQ(result, GUIWelcomeWindow::None);
            EXPECT_TRUE(profiles->GetProfiles().empty());
            EXPECT_EQ(profiles->GetCurrentProfile(), nullptr);
            continue;
        }
        EXPECT_EQ(result, GUIWelcomeWindow::Created);
        ASSERT_EQ(profiles->GetProfiles().size(), 1u);
        ASSERT_NE(profiles->GetCurrentProfile(), nullptr);
        EXPECT_EQ(profiles->GetCurrentProfile()->name, c.created);
        EXPECT_EQ(StoredCurrentName(), c.created);
        profiles->DeleteProfile(c.created);
    }
}

// Text typed before a Hide must not survive the next Show.
TEST_F(GUIWelcomeWindowTest, ShowEmptiesTheBoxAndExitGivesTwo)
{
    std::unique_ptr<GUIWelcomeWindow> welcome = MakeShownWelcome();
    auto update = [&welcome] { welcome->Update(); };
    Type("Zed", update);
    welcome->Hide();
    Frames(11, update);
    welcome->Show();
    // Checked straight after Show, before any Update runs.
    EXPECT_EQ(welcome->GetNameBox()->text, u"");
    EXPECT_EQ(welcome->GetNameBox()->caret, 0);
    Frames(11, update);
    Click(welcome->GetExitButton(), update);
    Frame(update, [&] {
        EXPECT_EQ(welcome->result, GUIWelcomeWindow::Exit);
        EXPECT_TRUE(profiles->GetProfiles().empty());
        // Exactly two text items, the title placed higher on the frame (y 180) than the prompt (y
        // 146).
        ASSERT_EQ(welcome->GetFrame()->GetTextCount(), 2u);
        EXPECT_EQ(welcome->GetFrame()->GetTextItem(0).key, "WELCOME_TITLE");
        EXPECT_FLOAT_EQ(welcome->GetFrame()->GetTextItem(0).position.y, 180.0f);
        EXPECT_EQ(welcome->GetFrame()->GetTextItem(1).key, "ENTER_YOUR_NAME");
        EXPECT_FLOAT_EQ(welcome->GetFrame()->GetTextItem(1).position.y, 146.0f);
    });
}

TEST_F(GUIWelcomeWindowTest, EnterTwiceDuringTheFadeOutMakesOneProfile)
{
    std::unique_ptr<GUIWelcomeWindow> welcome = MakeShownWelcome();
    auto update = [&welcome] { welcome->Update(); };
    Type("Anna", update);
    PressEnter(update);
    // After this Hide, a second ENTER must neither report a result nor add a profile.
    welcome->Hide(); // the game object hides it when it reads the result
    int32_t result = GUIWelcomeWindow::None;
    // Keeps only the last result seen, not the largest.
    PressEnter(update, [&] { result = welcome->result; });
    EXPECT_EQ(result, GUIWelcomeWindow::None);
    EXPECT_EQ(profiles->GetProfiles().size(), 1u);
}

} // namespace
