/*
 * Asks whether to quit, combining the framework's exit base with the menu window's frame. Update
 * turns a click into the result and queues the title, three lines and captions each frame while
 * the frame is visible.
 */
#include "game/screens/GUIExitWindow.h"

#include "engine/render/gui/GUIManager.h"

namespace Petalwork {

GUIExitWindow::GUIExitWindow(VantoranEngine::Engine* engine, GameData& data, VantoranEngine::GUIWindow* parent)
    : GUIExitWindowBase(engine), GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    yesButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    noButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    LayOutTwoButtons(yesButton, noButton, 14.0f, 43.0f);
}

void GUIExitWindow::Show(int32_t code)
{
    GUIExitWindowBase::Show(code);
    GUIMenuWindow::Show(true);
}

void GUIExitWindow::Hide()
{
    GUIExitWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIExitWindow::Update()
{
    GUIExitWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;
    if (AcceptsInput()) {
        if (yesButton->clicked)
            result = Quit;
        // No hands back returnCode only when it lies from 1 to 3; any other code leaves the result
        // unchanged. When both buttons are clicked with a valid code, No wins over Quit.
        if (noButton->clicked && returnCode >= 1 && returnCode <= 3)
            result = returnCode;
    }
    AddTitle("EXIT_TITLE", 180.0f);
    for (int32_t line = 0; line < 3; ++line)
        AddLine("EXIT_TEXT_", line, 146.0f - 25.0f * static_cast<float>(line));
    AddCaption(yesButton, "YES");
    AddCaption(noButton, "NO");
}

} // namespace Petalwork
