#pragma once
// Base of the options screen of the main menu: the video mode, full screen or a window, and the music and
// sound volumes. Window contract as in GUILogosWindowBase.h.
//
// Rules:
// - Show takes a snapshot of the settings; the game window changes the player's volumes directly while a
//   slider moves and sets the selected mode and the fullscreen choice.
// - Nothing reaches the video mode or a file before Apply. Apply writes v_mode and v_fullscreen, fires
//   g_update_video_mode once when either changed (the tick carries it out), saves the configuration file
//   and stores the volumes in the current profile, which it saves.
// - Revert gives the player's volumes back their snapshot; the video choices are simply not applied.

#include "framework/GUISettingsWindowBase.h"
#include "framework/VideoMode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GameFramework {

class GUIOptionsWindowBase : public GUISettingsWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Close = 1, // back to the main menu
    };

    GUIOptionsWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer, ProfileManagerBase* profiles);

    void Show() override;
    virtual void Apply();
    virtual void SetDefaults();
    virtual void Revert();

    // Adds 800 by 600 when the list lacks it, then sorts by width, then height.
    void BuildVideoModeList();
    // The first entry of that size.
    bool FindVideoMode(int32_t width, int32_t height, int32_t& index) const;
    // The entry of the size of v_mode's default text; 0 when the list has none.
    int32_t FindDefaultVideoMode() const;

    int32_t selectedMode = 0; // index into modes
    std::vector<std::unique_ptr<VideoMode>> modes;
    int32_t colourDepth = 0; // bits per pixel, kept from v_mode
};

} // namespace GameFramework
