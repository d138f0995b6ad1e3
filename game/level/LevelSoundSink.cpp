/*
 * Forwards each sound call to the game's sound player with the sound id's integer value; when the
 * player is null every call does nothing.
 */
#include "game/level/LevelSoundSink.h"

#include "framework/SoundPlayer.h"

namespace Petalwork {

void LevelSoundSink::PlaySound(SoundId sound)
{
    if (player)
        player->PlaySound(static_cast<int32_t>(sound));
}

void LevelSoundSink::StopSound(SoundId sound)
{
    if (player)
        player->StopSound(static_cast<int32_t>(sound));
}

void LevelSoundSink::SetSoundLooping(SoundId sound, bool looping)
{
    if (player)
        player->SetSoundLooping(static_cast<int32_t>(sound), looping);
}

} // namespace Petalwork
