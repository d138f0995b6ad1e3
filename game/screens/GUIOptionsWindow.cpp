/*
 * Builds the options dialog's two sliders, two check boxes and three buttons once, then each frame
 * forwards to the framework's options logic and the menu frame. Show loads the controls from the
 * base's saved volumes, its full-screen choice and the relax-mode config value. Done writes the
 * choices back to the base and the configuration and calls Apply; defaults reloads the controls
 * after SetDefaults; cancel calls Revert. The volume sliders work through a VolumeSliders helper,
 * which is told each frame whether input counts.
 */
#include "game/screens/GUIOptionsWindow.h"

#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "framework/SoundPlayer.h"

#include <cstdlib>

namespace Petalwork {

namespace {
constexpr const char* relaxModeName = "g_relax_mode";
constexpr const char* highQualityName = "g_high_quality";
constexpr int32_t standardMode = 0; // the only entry of the list: 800 x 600
constexpr int32_t standardDepth = 32;

// Reads a config value as an integer: "0", an empty text or text without a leading number give
// false, while "1" or "2" give true.
bool IsSet(const std::string& text)
{
    return std::atoi(text.c_str()) != 0;
}
} // namespace

GUIOptionsWindow::GUIOptionsWindow(VantoranEngine::Engine* engine, GameData& data, VantoranEngine::GUIWindow* parent,
                                   GameFramework::SoundPlayer* soundPlayer, GameFramework::ProfileManagerBase* profiles)
    : GUIOptionsWindowBase(engine, soundPlayer, profiles),
      GUIMenuWindow(engine, data, parent, FrameType::Large)
{
    soundSlider = CreateSlider({215.0f, 276.0f});
    musicSlider = CreateSlider({215.0f, 232.0f});
    fullscreenBox = CreateCheckBox({43.0f, 141.0f});
    relaxBox = CreateCheckBox({43.0f, 184.0f});
    doneButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    defaultsButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    cancelButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    LayOutThreeButtons(doneButton, defaultsButton, cancelButton, 3.0f, 42.0f);
    // Made only after both sliders exist, because the helper is given them; the optional lets it
    // be built here rather than in the initialiser list.
    volumes.emplace(soundPlayer, soundSlider, musicSlider);
    BuildVideoModeList();
}

void GUIOptionsWindow::Show()
{
    GUIOptionsWindowBase::Show();
    GUIMenuWindow::Show(true);
    volumes->Set(savedSoundVolume, savedMusicVolume);
    fullscreenBox->checked = fullscreenChoice;
    relaxBox->checked = IsSet(config->GetValueText(relaxModeName));
}

void GUIOptionsWindow::Hide()
{
    GUIOptionsWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIOptionsWindow::Update()
{
    GUIOptionsWindowBase::Update();
    GUIMenuWindow::Update();
    // Runs before the visibility check, so the helper is updated every frame; AcceptsInput tells
    // it whether slider moves may change the volumes.
    volumes->Update(AcceptsInput());
    if (!IsFrameVisible())
        return;

    if (AcceptsInput()) {
        if (doneButton->clicked) {
            // Only one video mode exists, so done always selects mode 0 at 32 bits and turns high
            // quality on, whatever the controls show.
            selectedMode = standardMode;
            fullscreenChoice = fullscreenBox->checked;
            config->SetValueText(relaxModeName, VantoranEngine::BoolToString(relaxBox->checked));
            config->SetValueText(highQualityName, "1");
            colourDepth = standardDepth;
            Apply();
            result = Close;
        }
        if (defaultsButton->clicked) {
            // The sliders take the sound player's volumes and the box takes the base's
            // fullscreenChoice as they stand after SetDefaults; the relax box reads the config
            // default rather than the stored value.
            SetDefaults();
            volumes->Set(soundPlayer->GetSoundVolume(), soundPlayer->GetMusicVolume());
            fullscreenBox->checked = fullscreenChoice;
            relaxBox->checked = IsSet(config->GetDefaultText(relaxModeName));
        }
        if (cancelButton->clicked) {
            Revert();
            // The sliders go back with the volumes, so nothing pushes the cancelled values again.
            volumes->Set(savedSoundVolume, savedMusicVolume);
            result = Close;
        }
    }

    AddTitle("OPTIONS_TITLE", 318.0f);
    const std::pair<const char*, VantoranEngine::Vector2> labels[] = {{"OPTIONS_SOUND_VOLUME", {44.0f, 281.0f}},
                                                                      {"OPTIONS_MUSIC_VOLUME", {44.0f, 237.0f}},
                                                                      {"OPTIONS_FULLSCREEN", {82.0f, 145.0f}},
                                                                      {"OPTIONS_HiGH_QUALITY", {82.0f, 188.0f}}};
    for (const auto& [key, position] : labels)
        frame->AddTextByKey(position, FadeColour(), VantoranEngine::textAtPosition, lineFont, key, -1,
                            VantoranEngine::fontOwnSize);
    AddCaption(doneButton, "OPTIONS_DONE");
    AddCaption(defaultsButton, "OPTIONS_DEFAULTS");
    AddCaption(cancelButton, "CANCEL");
}

} // namespace Petalwork
