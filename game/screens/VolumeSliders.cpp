/*
 * Keeps two sliders and the sound player's volumes in step. Update pushes slider positions into
 * the player while the dialog is active, and plays the slider sample while the sound slider's
 * thumb is held. Set does the reverse and moves both sliders to given volumes. A position is a
 * count of stepsPerVolume steps, so position 250 means volume 0.25.
 */
#include "game/screens/VolumeSliders.h"

#include "engine/core/sound/Sound.h"
#include "engine/render/gui/GUISlider.h"
#include "framework/SoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

namespace {

int32_t StepOf(const VantoranEngine::GUISlider& slider, float volume)
{
    // Truncates to a step and clamps it to the slider's range. For example, 0.4567 gives 456.
    // Volume 1.0 gives 1000, which a 1000-step slider clamps to 999.
    return std::clamp(static_cast<int32_t>(std::trunc(volume * VolumeSliders::stepsPerVolume)), 0, slider.steps - 1);
}
} // namespace

VolumeSliders::VolumeSliders(GameFramework::SoundPlayer* player, VantoranEngine::GUISlider* sound,
                             VantoranEngine::GUISlider* music)
    : player(player), sound(sound), music(music)
{
}

void VolumeSliders::Update(bool active)
{
    // Read once before the branch, so both the inactive path and the thumb logic use the same
    // state.
    const bool playing =
        player->GetSoundState(GameFramework::SoundId::VolumeSlider) == VantoranEngine::Sound::Playing;
    if (!active) {
        if (playing)
            player->StopSound(GameFramework::SoundId::VolumeSlider);
        return;
    }
    const float soundVolume = static_cast<float>(sound->position) / stepsPerVolume;
    const float musicVolume = static_cast<float>(music->position) / stepsPerVolume;
    // Only differences above tolerance are pushed, so an unchanged slider does not reset the
    // volume every frame.
    if (std::fabs(soundVolume - player->GetSoundVolume()) > tolerance)
        player->SetSoundVolume(soundVolume);
    if (std::fabs(musicVolume - player->GetMusicVolume()) > tolerance)
        player->SetMusicVolume(musicVolume);
    // Only the sound slider's thumb drives the sample. It starts on press, is not restarted while
    // playing, and stops on release.
    const bool held = sound->GetThumb() != nullptr && sound->GetThumb()->pressed;
    if (held && !playing)
        player->PlaySound(GameFramework::SoundId::VolumeSlider);
    else if (!held && playing)
        player->StopSound(GameFramework::SoundId::VolumeSlider);
}

void VolumeSliders::Set(float soundVolume, float musicVolume)
{
    sound->SetPosition(StepOf(*sound, soundVolume));
    music->SetPosition(StepOf(*music, musicVolume));
}

} // namespace Petalwork
