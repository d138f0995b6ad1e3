/*
 * Runs the new-profile dialog on the shared small menu frame and forwards Show, Hide and Update to
 * the framework's new-profile logic and then to the menu window. Show decides whether cancel or
 * exit is paired with OK, based on whether the manager holds any profile. Update turns OK, cancel
 * or exit into the result the base reports.
 */
#include "game/screens/GUINewProfileWindow.h"

#include "engine/render/gui/GUIManager.h"
#include "framework/ProfileManagerBase.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

GUINewProfileWindow::GUINewProfileWindow(VantoranEngine::Engine* engine, GameData& data,
                                         VantoranEngine::GUIWindow* parent, GameFramework::ProfileManagerBase* profiles)
    : GUINewProfileWindowBase(engine, profiles), GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    nameBox = CreateNameBox();
    okButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    cancelButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    exitButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
}

void GUINewProfileWindow::Show(Mode mode)
{
    GUINewProfileWindowBase::Show(mode);
    GUIMenuWindow::Show(true);
    if (mode == Mode::Fresh)
        nameBox->SetText(u"");
    // With no profile left there is nothing to go back to, so exit takes cancel's place, and only
    // the button that is shown is laid out beside OK.
    const bool anyProfile = !profiles->GetProfiles().empty();
    SetShown(cancelButton, anyProfile);
    SetShown(exitButton, !anyProfile);
    LayOutTwoButtons(okButton, anyProfile ? cancelButton : exitButton, 14.0f, 43.0f);
}

void GUINewProfileWindow::Hide()
{
    GUINewProfileWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUINewProfileWindow::Update()
{
    GUINewProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    const std::optional<std::u16string> name = TakeName(nameBox, okButton);
    if (AcceptsInput()) {
        if (cancelButton->clicked)
            result = Back;
        if (exitButton->clicked)
            result = Exit;
    }
    // Checked after cancel and exit, so a name accepted in the same frame decides the result; a
    // false return from CreateProfile reports NameTaken.
    if (name)
        result = CreateProfile(*name) ? Back : NameTaken;

    AddTitle("NEW_PROFILE_TITLE", 180.0f);
    AddNamePrompt();
    AddCaption(okButton, "OK");
    if (cancelButton->visible)
        AddCaption(cancelButton, "CANCEL");
    if (exitButton->visible)
        AddCaption(exitButton, "EXIT");
}

} // namespace Petalwork
