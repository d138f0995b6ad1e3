#pragma once
// Base of the menu opened during a level: full screen or a window, and the music and sound volumes.
// Window contract as in GUILogosWindowBase.h.
//
// Rules:
// - Show takes a snapshot (fullscreen and both volumes); the game window changes the player's volumes
//   directly and may give them back from the snapshot.
// - Hide always saves the configuration file and stores the volumes the player left in the current
//   profile, which it saves.

#include "framework/GUISettingsWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIGameLogicMenuWindowBase : public GUISettingsWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Return = 1, // resume
        Leave = 2,  // leave the level
    };

    GUIGameLogicMenuWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer,
                               ProfileManagerBase* profiles);

    void Show() override;
    void Hide() override;
    // Writes the fullscreen choice to v_fullscreen and fires g_update_video_mode when it differs.
    virtual void ApplyFullscreen();
};

} // namespace GameFramework
