/*
 * Leave-level dialog that drives both bases side by side. Show, Hide and Update each call the
 * framework base first and then the menu window, and Update turns clicks into a result.
 */
#include "game/screens/GUIGameLogicExitWindow.h"

#include "engine/render/gui/GUIManager.h"
#include "game/bundle/GameData.h"

namespace Petalwork {

GUIGameLogicExitWindow::GUIGameLogicExitWindow(VantoranEngine::Engine* engine, GameData& data)
    : GUIGameLogicExitWindowBase(engine),
      GUIMenuWindow(engine, data, data.panelLayerWindow, FrameType::Small)
{
    frame->SetFlags(VantoranEngine::GUIWindow::Tier30);
    okButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    cancelButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    LayOutTwoButtons(okButton, cancelButton, 14.0f, 43.0f);
}

void GUIGameLogicExitWindow::Show()
{
    GUIGameLogicExitWindowBase::Show();
    GUIMenuWindow::Show(true);
}

void GUIGameLogicExitWindow::Hide()
{
    GUIGameLogicExitWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIGameLogicExitWindow::Update()
{
    GUIGameLogicExitWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;
    if (AcceptsInput()) {
        if (okButton->clicked)
            result = Leave;
        // Checked after OK, so a Cancel click in the same frame overwrites Leave.
        if (cancelButton->clicked)
            result = Cancel;
    }
    AddTitle("GAME_LOGIC_EXIT_TITLE", 180.0f);
    for (int32_t line = 0; line < 3; ++line)
        AddLine("GAME_LOGIC_EXIT_TEXT_", line, 146.0f - 25.0f * static_cast<float>(line));
    AddCaption(okButton, "GAME_LOGIC_EXIT_OK");
    AddCaption(cancelButton, "CANCEL");
}

} // namespace Petalwork
