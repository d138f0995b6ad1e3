// The profile dialogs on a temporary user folder: the list (rows, scroll steps, the current profile
// first and disabled, row clicks), new profile and rename with their name handling (blank, padded,
// another letter case, Cyrillic), delete and the name-conflict notice.

#include "game/screens/GUIDeleteProfileWindow.h"
#include "game/screens/GUINewProfileWindow.h"
#include "game/screens/GUIProfileNameConflictWindow.h"
#include "game/screens/GUIProfilesWindow.h"
#include "game/screens/GUIRenameProfileWindow.h"

#include "DialogFixture.h"
#include "engine/render/gui/GUIEditBox.h"
#include "engine/render/gui/GUISlider.h"

using namespace VantoranEngine;
using GameFramework::GUINewProfileWindowBase;
using GameFramework::GUIProfileNameConflictWindowBase;
using GameFramework::ProfileBase;
using Petalwork::GUIDeleteProfileWindow;
using Petalwork::GUINewProfileWindow;
using Petalwork::GUIProfileNameConflictWindow;
using Petalwork::GUIProfilesWindow;
using Petalwork::GUIRenameProfileWindow;

namespace {

// Each test starts from an empty temporary user folder that holds the profiles.
class GUIProfileDialogsTest : public DialogFixture {
protected:
    // Profiles named "P01", "P02", ... with the first current.
    void MakeProfiles(int count)
    {
        // The two digits come from i / 10 and i % 10, so 7 gives "P07" and 12 gives "P12". Only
        // counts up to 99 give two digits.
        for (int i = 1; i <= count; ++i) {
            const std::u16string name = u"P" + std::u16string(1, u'0' + i / 10) + std::u16string(1, u'0' + i % 10);
            profiles->CreateProfile(name);
        }
        // A count of zero leaves the current profile as it was.
        if (count > 0)
            profiles->SetCurrentProfile(profiles->GetProfiles().front().get());
    }

    // The names come back in the manager's order, which the rename test compares against.
    std::vector<std::u16string> ProfileNames() const
    {
        std::vector<std::u16string> names;
        for (const auto& profile : profiles->GetProfiles())
            names.push_back(profile->name);
        return names;
    }

    // Shown calls the given show function, then runs 11 updated frames so the fade-in finishes
    // before the test acts.
    template <typename Window, typename ShowFn>
    std::unique_ptr<Window> Shown(std::unique_ptr<Window> window, ShowFn show)
    {
        show(*window);
        Frames(11, [&window] { window->Update(); });
        return window;
    }
};

TEST_F(GUIProfileDialogsTest, ListShowsTheCurrentProfileFirstAndScrollsBeyondSixRows)
{
    struct Case {
        int profiles;
        bool scroll;
        int32_t steps;
        size_t rows;
    };
    // The steps count the scroll positions, which is profiles minus six visible rows plus one.
    // Seven profiles give 2 and twelve give 7. With six or fewer profiles the scroll is hidden.
    const Case cases[] = {{1, false, 0, 1}, {6, false, 0, 6}, {7, true, 2, 6}, {12, true, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles);
        // All profiles are deleted first so each case starts from the count it names.
        for (const std::u16string& name : ProfileNames())
            profiles->DeleteProfile(name);
        MakeProfiles(c.profiles);
        // The last profile is made current, so a current name at the front of the list shows the
        // list moved it there.
        profiles->SetCurrentProfile(profiles->GetProfiles().back().get()); // the last by name is current
        auto list = Shown(std::make_unique<GUIProfilesWindow>(engine.get(), *gameData, layer, profiles.get()),
                          [](GUIProfilesWindow& w) { w.Show(); });
        auto update = [&list] { list->Update(); };
        EXPECT_EQ(list->GetScroll()->visible, c.scroll);
        if (c.scroll) {
            EXPECT_EQ(list->GetScroll()->steps, c.steps);
        }
        EXPECT_EQ(list->GetScroll()->position, 0);
        ASSERT_EQ(list->GetNames().size(), static_cast<size_t>(c.profiles));
        EXPECT_EQ(list->GetNames().front(), profiles->GetCurrentProfile()->name);
        Frame(update, [&] {
            for (size_t i = 0; i < GUIProfilesWindow::rowCount; ++i) {
                SCOPED_TRACE(i);
                GUIButton* row = list->GetRow(i);
                EXPECT_EQ(row->visible, i < c.rows);
                if (!row->visible)
                    continue;
                ASSERT_EQ(row->GetTextCount(), 1u);
                EXPECT_EQ(row->GetTextItem(0).text, list->GetNames()[i]);
                // The current profile's row uses font 2 and is disabled. Every other row uses font
                // 1 and stays enabled.
                EXPECT_EQ(row->GetTextItem(0).fontId, i == 0 ? 2 : 1);
                EXPECT_EQ(row->state == GUIButton::Disabled, i == 0);
            }
            EXPECT_TRUE(list->GetSelectionFrame()->visible);
            // The selection frame sits on row 0 at (86, 284).
            EXPECT_FLOAT_EQ(list->GetSelectionFrame()->position.y, 284.0f);
            EXPECT_FLOAT_EQ(list->GetSelectionFrame()->position.x, 86.0f);
        });
        if (c.scroll) {
            // Scrolled one step: the rows show names 2 to 7, and the current profile has no row.
            list->GetScroll()->SetPosition(1);
            Frame(update, [&] {
                for (size_t i = 0; i < GUIProfilesWindow::rowCount; ++i)
                    EXPECT_EQ(list->GetRow(i)->GetTextItem(0).text, list->GetNames()[i + 1]);
                EXPECT_FALSE(list->GetSelectionFrame()->visible);
            });
        }
    }
}

TEST_F(GUIProfileDialogsTest, ClickedRowBecomesCurrentAndIsSaved)
{
    MakeProfiles(3);
    auto list = Shown(std::make_unique<GUIProfilesWindow>(engine.get(), *gameData, layer, profiles.get()),
                      [](GUIProfilesWindow& w) { w.Show(); });
    auto update = [&list] { list->Update(); };
    // Row 2 is picked so the selection frame has to move two rows.
    const std::u16string picked = list->GetNames()[2];
    Click(list->GetRow(2), update);
    Frame(update, [&] {
        EXPECT_EQ(profiles->GetCurrentProfile()->name, picked);
        EXPECT_EQ(list->GetRow(0)->state == GUIButton::Disabled, false);
        // Rows are 29 apart and y falls with the row, so row 2 gives 285 - 58 - 1 = 226. Row 0 at
        // 284 matches the list test.
        EXPECT_FLOAT_EQ(list->GetSelectionFrame()->position.y, 285.0f - 2 * 29.0f - 1.0f);
    });
    // The click is saved to disk at once, not only kept in memory.
    EXPECT_EQ(StoredCurrentName(), picked);

    // During the fade-out a row click changes nothing.
    list->Hide();
    Click(list->GetRow(1), update);
    Frame(update);
    EXPECT_EQ(profiles->GetCurrentProfile()->name, picked);
}

TEST_F(GUIProfileDialogsTest, ListButtonsGiveTheirResultsWithTheCurrentName)
{
    MakeProfiles(2);
    struct Case {
        int button; // 0 new, 1 rename, 2 delete, 3 done
        int32_t result;
        bool named;
    };
    // MakeProfiles made "P01" current. Rename and Delete carry that name in selectedProfileName,
    // while New and Done leave it empty.
    for (const Case& c : {Case{0, GUIProfilesWindow::New, false}, Case{1, GUIProfilesWindow::Rename, true},
                          Case{2, GUIProfilesWindow::Delete, true}, Case{3, GUIProfilesWindow::Done, false}}) {
        SCOPED_TRACE(c.button);
        auto list = Shown(std::make_unique<GUIProfilesWindow>(engine.get(), *gameData, layer, profiles.get()),
                          [](GUIProfilesWindow& w) { w.Show(); });
        GUIButton* buttons[] = {list->GetNewButton(), list->GetRenameButton(), list->GetDeleteButton(),
                                list->GetDoneButton()};
        auto update = [&list] { list->Update(); };
        Click(buttons[c.button], update);
        Frame(update, [&] {
            EXPECT_EQ(list->result, c.result);
            EXPECT_EQ(list->selectedProfileName, c.named ? u"P01" : u"");
        });
    }
}

TEST_F(GUIProfileDialogsTest, NewProfileTrimsTheNameAndRefusesOneTakenInAnyCase)
{
    profiles->SetCurrentProfile(profiles->CreateProfile(u"Anna"));
    struct Case {
        const char* name;
        std::string typed;
        // With a None result, no profile is made and nothing is saved.
        int32_t result;          // None: OK stays disabled and ENTER does nothing
        std::u16string current;  // the current profile afterwards
    };
    // Names are trimmed before they are compared. A taken name in any letter case is refused, as
    // is a taken name with a trailing blank. A blank name keeps OK disabled.
    const Case cases[] = {
        {"blank", " ", GUINewProfileWindow::None, u"Anna"},
        {"padded", " x ", GUINewProfileWindow::Back, u"x"},
        {"another case", "anna", GUINewProfileWindow::NameTaken, u"Anna"},
        {"taken with a trailing blank", "Anna ", GUINewProfileWindow::NameTaken, u"Anna"},
        {"Cyrillic", "\xD0\xAE\xD0\xBB\xD1\x8F", GUINewProfileWindow::Back, u"Юля"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Anna is reset as current and saved before each case, so the stored name reflects only
        // this case's outcome.
        profiles->SetCurrentProfile(profiles->FindProfile(u"Anna"));
        profiles->Save();
        const size_t before = profiles->GetProfiles().size();
        auto dialog = Shown(std::make_unique<GUINewProfileWindow>(engine.get(), *gameData, layer, profiles.get()),
                            [](GUINewProfileWindow& w) { w.Show(GUINewProfileWindowBase::Mode::Fresh); });
        auto update = [&dialog] { dialog->Update(); };
        Type(c.typed, update);
        // The result is preset to None so that a frame where the dialog sets nothing still
        // compares as None.
        int32_t result = GUINewProfileWindow::None;
        PressEnter(update, [&] { result = dialog->result; });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(profiles->GetCurrentProfile()->name, c.current);
        // A profile is added only when the dialog finishes with Back.
        EXPECT_EQ(profiles->GetProfiles().size(), before + (c.result == GUINewProfileWindow::Back ? 1 : 0));
        EXPECT_EQ(StoredCurrentName(), c.current);
    }
}

TEST_F(GUIProfileDialogsTest, NewProfileOffersCancelWithProfilesAndExitWithout)
{
    // No profiles exist yet, so the fresh dialog offers Exit in place of Cancel.
    auto dialog = std::make_unique<GUINewProfileWindow>(engine.get(), *gameData, layer, profiles.get());
    auto update = [&dialog] { dialog->Update(); };
    dialog->Show(GUINewProfileWindowBase::Mode::Fresh);
    Frames(11, update);
    EXPECT_FALSE(dialog->GetCancelButton()->visible);
    EXPECT_TRUE(dialog->GetExitButton()->visible);
    EXPECT_FLOAT_EQ(dialog->GetExitButton()->position.x, 192.0f); // right of OK, 14 apart
    Click(dialog->GetExitButton(), update);
    Frame(update, [&] { EXPECT_EQ(dialog->result, GUINewProfileWindow::Exit); });

    // Once a profile exists, reopening offers Cancel.
    profiles->CreateProfile(u"Anna");
    Type("Bo", update);
    dialog->Hide();
    Frames(11, update);
    // Hidden and shown again in this mode, the dialog keeps the typed "Bo".
    dialog->Show(GUINewProfileWindowBase::Mode::BackFromConflict); // keeps what was typed
    Frames(11, update);
    EXPECT_EQ(dialog->GetNameBox()->text, u"Bo");
    EXPECT_TRUE(dialog->GetCancelButton()->visible);
    EXPECT_FALSE(dialog->GetExitButton()->visible);
    Click(dialog->GetCancelButton(), update);
    Frame(update, [&] { EXPECT_EQ(dialog->result, GUINewProfileWindow::Back); });
    // Cancel created nothing, so only Anna remains.
    EXPECT_EQ(profiles->GetProfiles().size(), 1u);
}

TEST_F(GUIProfileDialogsTest, RenameComparesTrimmedNamesSoNoTwoProfilesShareOne)
{
    struct Case {
        const char* name;
        std::string typed;
        int32_t result;
        std::vector<std::u16string> names; // afterwards, in the manager's order
    };
    // Trimmed names are compared without regard to case. Another profile's name is refused, and
    // blanks keep OK disabled. " Cleo " renames Anna to "Cleo", listed after Bob. Anna's own name
    // in upper case finishes with Back and leaves the name "Anna".
    const Case cases[] = {
        {"another's name with a trailing blank", "Bob ", GUIRenameProfileWindow::NameTaken, {u"Anna", u"Bob"}},
        {"another's name in another case", "bob", GUIRenameProfileWindow::NameTaken, {u"Anna", u"Bob"}},
        {"blanks only", "   ", GUIRenameProfileWindow::None, {u"Anna", u"Bob"}},
        {"padded", " Cleo ", GUIRenameProfileWindow::Back, {u"Bob", u"Cleo"}},
        {"own name in another case", "ANNA", GUIRenameProfileWindow::Back, {u"Anna", u"Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds Bob and Anna with Anna current and saved, so cases do not affect each
        // other.
        for (const std::u16string& name : ProfileNames())
            profiles->DeleteProfile(name);
        profiles->CreateProfile(u"Bob");
        ProfileBase* anna = profiles->CreateProfile(u"Anna");
        profiles->SetCurrentProfile(anna);
        profiles->Save();
        auto dialog = Shown(std::make_unique<GUIRenameProfileWindow>(engine.get(), *gameData, layer, profiles.get()),
                            [](GUIRenameProfileWindow& w) { w.Show(true, u"Anna"); });
        auto update = [&dialog] { dialog->Update(); };
        EXPECT_EQ(dialog->GetNameBox()->text, u"Anna");
        // Show fills the box with the old name, so the box is cleared before typing.
        dialog->GetNameBox()->SetText(u"");
        Type(c.typed, update);
        int32_t result = GUIRenameProfileWindow::None;
        PressEnter(update, [&] { result = dialog->result; });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ProfileNames(), c.names);
        // The same object stays current, whatever its name becomes.
        EXPECT_EQ(profiles->GetCurrentProfile(), anna); // the renamed profile stays current
        EXPECT_EQ(StoredCurrentName(), anna->name);
    }
}

TEST_F(GUIProfileDialogsTest, DeleteReportsNoneLeftForTheLastProfileAndDeletesOnce)
{
    MakeProfiles(2);
    auto dialog = std::make_unique<GUIDeleteProfileWindow>(engine.get(), *gameData, layer, profiles.get());
    auto update = [&dialog] { dialog->Update(); };
    struct Step {
        std::u16string name;
        bool yes;
        int32_t result;
        size_t left;
    };
    // A "no" deletes nothing. A "yes" deletes one profile, and deleting the last one reports
    // NoneLeft.
    for (const Step& s : {Step{u"P01", false, GUIDeleteProfileWindow::Back, 2},
                          Step{u"P01", true, GUIDeleteProfileWindow::Back, 1},
                          Step{u"P02", true, GUIDeleteProfileWindow::NoneLeft, 0}}) {
        dialog->Show(s.name);
        Frames(11, update);
        Click(s.yes ? dialog->GetYesButton() : dialog->GetNoButton(), update);
        Frame(update, [&] {
            EXPECT_EQ(dialog->result, s.result);
            // The name in quotes, in font 2, between the second and fourth lines.
            ASSERT_EQ(dialog->GetFrame()->GetTextCount(), 5u);
            const GUITextItem& name = dialog->GetFrame()->GetTextItem(3);
            EXPECT_EQ(name.text, u"\"" + s.name + u"\"");
            EXPECT_EQ(name.fontId, 2);
            EXPECT_FLOAT_EQ(name.position.y, 113.0f);
            EXPECT_EQ(dialog->GetFrame()->GetTextItem(4).index, 3);
        });
        // The count is checked right after the click frame.
        EXPECT_EQ(profiles->GetProfiles().size(), s.left);
        dialog->Hide();
        // A second "yes" while it fades out does nothing more.
        Click(dialog->GetYesButton(), update);
        Frame(update, [&] { EXPECT_EQ(dialog->result, GUIDeleteProfileWindow::None); });
        EXPECT_EQ(profiles->GetProfiles().size(), s.left);
        // The fade-out finishes before the next Show.
        Frames(11, update);
    }
}

TEST_F(GUIProfileDialogsTest, NameConflictGoesBackByItsModeOnOkOrEnter)
{
    using Mode = GUIProfileNameConflictWindowBase::Mode;
    struct Case {
        Mode mode;
        bool enter;
        int32_t result;
    };
    // Each mode is tried with both the OK click and ENTER. NewName goes back to the new-profile
    // dialog and Rename goes back to rename.
    for (const Case& c : {Case{Mode::NewName, false, GUIProfileNameConflictWindow::BackToNew},
                          Case{Mode::NewName, true, GUIProfileNameConflictWindow::BackToNew},
                          Case{Mode::Rename, true, GUIProfileNameConflictWindow::BackToRename},
                          Case{Mode::Rename, false, GUIProfileNameConflictWindow::BackToRename}}) {
        auto dialog = Shown(std::make_unique<GUIProfileNameConflictWindow>(engine.get(), *gameData, layer),
                            [&c](GUIProfileNameConflictWindow& w) { w.Show(c.mode); });
        auto update = [&dialog] { dialog->Update(); };
        int32_t result = GUIProfileNameConflictWindow::None;
        if (c.enter) {
            PressEnter(update, [&] { result = dialog->result; });
        } else {
            Click(dialog->GetOkButton(), update);
            // The result is read in the frame after the click, when the dialog has handled it.
            Frame(update, [&] { result = dialog->result; });
        }
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
