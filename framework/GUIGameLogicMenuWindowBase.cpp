/*
 * Settings menu during a level: Show opens the window and then snapshots the choices, Hide closes
 * it and then saves them, and ApplyFullscreen pushes a changed fullscreen choice.
 */
#include "framework/GUIGameLogicMenuWindowBase.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"

namespace GameFramework {

GUIGameLogicMenuWindowBase::GUIGameLogicMenuWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer,
                                                       ProfileManagerBase* profiles)
    : GUISettingsWindowBase(engine, soundPlayer, profiles)
{
}

void GUIGameLogicMenuWindowBase::Show()
{
    GUISettingsWindowBase::Show();
    TakeSnapshot();
}

void GUIGameLogicMenuWindowBase::Hide()
{
    GUISettingsWindowBase::Hide();
    SaveChoices();
}

void GUIGameLogicMenuWindowBase::ApplyFullscreen()
{
    // An unchanged choice writes nothing and queues no video-mode command.
    if (fullscreenChoice == settings->v_fullscreen)
        return;
    settings->v_fullscreen = fullscreenChoice;
    config->SetCommandReady("g_update_video_mode", false);
}

} // namespace GameFramework
