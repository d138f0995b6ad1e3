/*
 * Holds what the options screen and the in-level menu share. The constructor takes the
 * configuration and its settings from the engine. TakeSnapshot records the fullscreen flag and the
 * sound player's two volumes. SaveChoices writes the configuration, then copies the current
 * volumes into the current profile and saves it.
 */
#include "framework/GUISettingsWindowBase.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundPlayer.h"

namespace GameFramework {

GUISettingsWindowBase::GUISettingsWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer,
                                             ProfileManagerBase* profiles)
    : GUIResultWindowBase(engine),
      config(engine->config.get()),
      settings(&engine->config->settings),
      soundPlayer(soundPlayer),
      profiles(profiles)
{
}

void GUISettingsWindowBase::TakeSnapshot()
{
    fullscreenChoice = settings->v_fullscreen;
    savedSoundVolume = soundPlayer->soundVolume;
    savedMusicVolume = soundPlayer->musicVolume;
}

void GUISettingsWindowBase::SaveChoices()
{
    config->Save();
    // With no current profile, the configuration is still saved, but the volumes live only in the
    // sound player.
    if (ProfileBase* profile = profiles->GetCurrentProfile()) {
        profile->soundVolume = soundPlayer->soundVolume;
        profile->musicVolume = soundPlayer->musicVolume;
        profile->Save();
    }
}

} // namespace GameFramework
