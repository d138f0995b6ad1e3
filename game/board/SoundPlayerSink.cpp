/*
 * Forwards board sound ids to the game's sound player as integers.
 */
#include "game/board/SoundPlayerSink.h"

#include "framework/SoundPlayer.h"

namespace Petalwork {

void SoundPlayerSink::PlaySound(SoundId sound)
{
    player.PlaySound(static_cast<int32_t>(sound));
}

} // namespace Petalwork
