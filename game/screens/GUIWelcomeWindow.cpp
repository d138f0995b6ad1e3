#include "game/screens/GUIWelcomeWindow.h"

#include "engine/render/gui/GUIManager.h"
#include "framework/ProfileManagerBase.h"

namespace Petalwork {

namespace {
constexpr float buttonGap = 14.0f;
constexpr float buttonY = 43.0f;
} // namespace

GUIWelcomeWindow::GUIWelcomeWindow(VantoranEngine::Engine* engine, GameData& data, VantoranEngine::GUIWindow* parent,
                                   GameFramework::ProfileManagerBase* profiles)
    : GUIWelcomeWindowBase(engine, profiles), GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    exitButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    okButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    nameBox = CreateNameBox();
    LayOutTwoButtons(okButton, exitButton, buttonGap, buttonY);
}

void GUIWelcomeWindow::Show()
{
    GUIWelcomeWindowBase::Show();
    GUIMenuWindow::Show(true);
    nameBox->SetText(u"");
}

void GUIWelcomeWindow::Hide()
{
    GUIWelcomeWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIWelcomeWindow::Update()
{
    GUIWelcomeWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    const std::optional<std::u16string> name = TakeName(nameBox, okButton);
    if (AcceptsInput() && exitButton->clicked)
        result = Exit;
    if (name) {
        // The manager hands back the profile it made (or the one of that name): that one becomes current.
        GameFramework::ProfileBase* created = profiles->CreateProfile(*name);
        if (created != nullptr) {
            profiles->SetCurrentProfile(created);
            profiles->Save(); // a failed save is logged by the manager; the profile stays current
            result = Created;
        }
    }

    AddTitle("WELCOME_TITLE", 180.0f);
    AddNamePrompt();
    AddCaption(okButton, "OK");
    AddCaption(exitButton, "EXIT");
}

} // namespace Petalwork
