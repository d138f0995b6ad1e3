/*
 * Confirms deleting a named profile, combining the framework's delete-profile base with the menu
 * window's frame. Show and Hide forward to both bases. Update runs both updates and acts on a
 * click. While the frame is visible, it queues the title, four text lines and the captions each
 * frame.
 */
#include "game/screens/GUIDeleteProfileWindow.h"

#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "framework/ProfileManagerBase.h"

namespace Petalwork {

namespace {
constexpr float firstLineY = 155.0f;
constexpr float lineStep = 21.0f;
constexpr int32_t nameFont = 2;
constexpr int32_t nameLine = 2;
} // namespace

GUIDeleteProfileWindow::GUIDeleteProfileWindow(VantoranEngine::Engine* engine, GameData& data,
                                               VantoranEngine::GUIWindow* parent,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIDeleteProfileWindowBase(engine, profiles),
      GUIMenuWindow(engine, data, parent, FrameType::Small)
{
    yesButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    noButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    LayOutTwoButtons(yesButton, noButton, 14.0f, 43.0f);
}

void GUIDeleteProfileWindow::Show(const std::u16string& name)
{
    GUIDeleteProfileWindowBase::Show(name);
    GUIMenuWindow::Show(true);
}

void GUIDeleteProfileWindow::Hide()
{
    GUIDeleteProfileWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIDeleteProfileWindow::Update()
{
    GUIDeleteProfileWindowBase::Update();
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    if (AcceptsInput()) {
        if (noButton->clicked)
            result = Back;
        // Yes is checked after No, so when both are clicked the deletion still happens and decides
        // the result.
        if (yesButton->clicked) {
            profiles->DeleteProfile(profileName);
            // NoneLeft tells the caller the last profile is gone; otherwise the dialog goes back.
            result = profiles->GetProfiles().empty() ? NoneLeft : Back;
        }
    }

    AddTitle("DELETE_PROFILE_TITLE", 180.0f);
    for (int32_t line = 0; line < 4; ++line) {
        // Lines fall 21 apart from 155, giving 155, 134, 113 and 92. The quoted name sits at 113
        // in its own font, and the keyed lines use indices 0, 1 and 3.
        const float y = firstLineY - lineStep * static_cast<float>(line);
        if (line == nameLine)
            AddFrameText({0.0f, y}, VantoranEngine::textCentredHorizontally, nameFont, u"\"" + profileName + u"\"");
        else
            AddLine("DELETE_PROFILE_TEXT_", line, y);
    }
    AddCaption(yesButton, "YES");
    AddCaption(noButton, "NO");
}

} // namespace Petalwork
