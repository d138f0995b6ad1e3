/*
 * Shows the name-conflict notice on the shared small frame and forwards Show, Hide and Update to
 * the framework base and the menu window. Update sends the player back to the new-profile dialog
 * or the rename dialog, depending on the mode the notice was shown with.
 */
#include "game/screens/GUIProfileNameConflictWindow.h"

#include "engine/core/devices/Controls.h"
#include "engine/render/gui/GUIManager.h"

namespace Petalwork {

GUIProfileNameConflictWindow::GUIProfileNameConflictWindow(VantoranEngine::Engine* engine, GameData& data,
                                                           VantoranEngine::GUIWindow* parent)
    : GUIProfileNameConflictWindowBase(engine), GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    okButton = CreateButton({0.0f, 43.0f}, ButtonType::Short);
    // Centres OK horizontally in the frame and keeps the y of 43 given above.
    okButton->position.x = (frame->size.x - okButton->size.x) / 2.0f;
}

void GUIProfileNameConflictWindow::Show(Mode shownMode)
{
    GUIProfileNameConflictWindowBase::Show(shownMode);
    GUIMenuWindow::Show(true);
}

void GUIProfileNameConflictWindow::Hide()
{
    GUIProfileNameConflictWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIProfileNameConflictWindow::Update()
{
    GUIProfileNameConflictWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;
    if (AcceptsInput() && (okButton->clicked || input->IsKeyPressed("ENTER")))
        result = mode == Mode::NewName ? BackToNew : BackToRename;

    AddTitle("PROFILE_NAME_CONFLICT_TITLE", 180.0f);
    // Queues three lines, indices 0 to 2, at y 146, 121 and 96.
    for (int32_t line = 0; line < 3; ++line)
        AddLine("PROFILE_NAME_CONFLICT_TEXT_", line, 146.0f - 25.0f * static_cast<float>(line));
    AddCaption(okButton, "OK");
}

} // namespace Petalwork
