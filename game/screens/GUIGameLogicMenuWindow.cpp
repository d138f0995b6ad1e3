/*
 * Builds and runs the options menu shown during a level. The constructor lays out two sliders, a
 * check box and two centred buttons on a large frame, then wraps the sliders in a VolumeSliders.
 * Show and Hide call both bases, and Show then loads the saved volumes and full-screen choice into
 * the controls. Update calls both bases and feeds slider input to the volumes on every call. Only
 * while the frame is visible does it read clicks into `result` and add the title, labels and
 * button captions again.
 */
#include "game/screens/GUIGameLogicMenuWindow.h"

#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "game/bundle/GameData.h"

namespace Petalwork {

using VantoranEngine::GUIButton;

// The two bases are built in the order the class declares them, the framework base first.
GUIGameLogicMenuWindow::GUIGameLogicMenuWindow(VantoranEngine::Engine* engine, GameData& data,
                                               GameFramework::SoundPlayer* soundPlayer,
                                               GameFramework::ProfileManagerBase* profiles)
    : GUIGameLogicMenuWindowBase(engine, soundPlayer, profiles),
      GUIMenuWindow(engine, data, data.panelLayerWindow, FrameType::Large)
{
    frame->position.y = frameY;
    soundSlider = CreateSlider({215.0f, 276.0f});
    musicSlider = CreateSlider({215.0f, 232.0f});
    fullscreenBox = CreateCheckBox({43.0f, 184.0f});
    leaveButton = CreateButton({0.0f, 90.0f}, ButtonType::Long);
    returnButton = CreateButton({0.0f, 42.0f}, ButtonType::Long);
    // Centres each button horizontally in the frame; for instance a 400-wide frame and a 200-wide
    // button give x = 100.
    for (GUIButton* button : {leaveButton, returnButton})
        button->position.x = (frame->size.x - button->size.x) / 2.0f;
    // Built last because VolumeSliders is constructed in place from both sliders, which must
    // already exist.
    volumes.emplace(soundPlayer, soundSlider, musicSlider);
}

void GUIGameLogicMenuWindow::Show()
{
    GUIGameLogicMenuWindowBase::Show();
    GUIMenuWindow::Show(true);
    // Applied after both Show calls, so the sliders open at the saved values rather than where
    // they were last left.
    volumes->Set(savedSoundVolume, savedMusicVolume);
    fullscreenBox->checked = fullscreenChoice;
}

void GUIGameLogicMenuWindow::Hide()
{
    GUIGameLogicMenuWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIGameLogicMenuWindow::Update()
{
    GUIGameLogicMenuWindowBase::Update();
    GUIMenuWindow::Update();
    // Runs before the visibility check, so the volumes are stepped even on frames when nothing
    // else is handled.
    volumes->Update(AcceptsInput());
    if (!IsFrameVisible())
        return;

    if (AcceptsInput()) {
        if (fullscreenBox->clicked) {
            // The choice is copied only on a click, after the box has toggled, so it matches what
            // the box now shows.
            fullscreenChoice = fullscreenBox->checked;
            ApplyFullscreen(); // the display changes in the next tick, the menu stays open
        }
        if (leaveButton->clicked)
            result = Leave;
        if (returnButton->clicked)
            result = Return;
    }

    // The title, labels and captions are added anew on each visible Update; a hidden frame adds no
    // text.
    AddTitle("GAME_LOGIC_MENU_TITLE", 318.0f);
    const std::pair<const char*, VantoranEngine::Vector2> labels[] = {{"OPTIONS_SOUND_VOLUME", {44.0f, 281.0f}},
                                                                      {"OPTIONS_MUSIC_VOLUME", {44.0f, 237.0f}},
                                                                      {"OPTIONS_FULLSCREEN", {82.0f, 188.0f}}};
    for (const auto& [key, position] : labels)
        frame->AddTextByKey(position, FadeColour(), VantoranEngine::textAtPosition, lineFont, key, -1,
                            VantoranEngine::fontOwnSize);
    AddCaption(leaveButton, "GAME_LOGIC_MENU_EXIT");
    AddCaption(returnButton, "GAME_LOGIC_MENU_RETURN");
}

} // namespace Petalwork
