#pragma once
// Base of the two windows that set full screen and the volumes (the options screen and the menu opened
// during a level): what they reach, the snapshot they take when shown and how they store the choices.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace VantoranEngine {
class Config;
struct EngineSettings;
}

namespace GameFramework {

class ProfileManagerBase;
class SoundPlayer;

class GUISettingsWindowBase : public GUIResultWindowBase {
public:
    GUISettingsWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer, ProfileManagerBase* profiles);

    VantoranEngine::Config* config;
    VantoranEngine::EngineSettings* settings; // storage of v_mode and v_fullscreen
    SoundPlayer* soundPlayer;
    ProfileManagerBase* profiles;
    bool fullscreenChoice = false;
    float savedSoundVolume = 0.0f;
    float savedMusicVolume = 0.0f;

protected:
    // The fullscreen setting and both volumes as they are when the window is shown.
    void TakeSnapshot();
    // Saves the configuration file and stores the player's volumes in the current profile, which it saves.
    void SaveChoices();
};

} // namespace GameFramework
