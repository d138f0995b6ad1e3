/*
 * Runs the rename dialog on the shared small frame and forwards Show, Hide and Update to the
 * framework's rename logic and the menu window, in that order. Show can put the profile's name in
 * the box; Update turns OK or cancel into the result.
 */
#include "game/screens/GUIRenameProfileWindow.h"

#include "engine/render/gui/GUIManager.h"

namespace Petalwork {

GUIRenameProfileWindow::GUIRenameProfileWindow(VantoranEngine::Engine* engine, GameData& data,
                                               VantoranEngine::GUIWindow* parent,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIRenameProfileWindowBase(engine, profiles),
      GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    nameBox = CreateNameBox();
    okButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    cancelButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    // OK and cancel are laid out once, with a gap of 14 at y 43, because the set of buttons never
    // changes.
    LayOutTwoButtons(okButton, cancelButton, 14.0f, 43.0f);
}

void GUIRenameProfileWindow::Show(bool takeName, const std::u16string& name)
{
    GUIRenameProfileWindowBase::Show(takeName, name);
    GUIMenuWindow::Show(true);
    if (takeName)
        nameBox->SetText(name);
}

void GUIRenameProfileWindow::Hide()
{
    GUIRenameProfileWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIRenameProfileWindow::Update()
{
    GUIRenameProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    // Trimmed as a new profile's name is: a blank around a name never makes a second "Bob".
    const std::optional<std::u16string> name = TakeName(nameBox, okButton);
    if (AcceptsInput() && cancelButton->clicked)
        result = Back;
    // Checked after cancel, so a name accepted in the same frame decides the result; a false
    // return from RenameProfile reports NameTaken.
    if (name)
        result = RenameProfile(*name) ? Back : NameTaken;

    AddTitle("RENAME_PROFILE_TITLE", 180.0f);
    AddNamePrompt();
    AddCaption(okButton, "OK");
    AddCaption(cancelButton, "CANCEL");
}

} // namespace Petalwork
