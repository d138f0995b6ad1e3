/*
 * Keeps the board's power-up state: Activate switches a power-up on and plays its start sound, and
 * Update, called each frame with the frame's time, counts the pause and double-chip timers down
 * and switches each off with its end sound.
 */
#include "game/board/model/PowerupManager.h"

namespace Petalwork {

PowerupManager::PowerupManager(SoundSink& sounds, float pauseDuration, float doubleChipDuration)
    : sounds(sounds), pauseDuration(pauseDuration), doubleChipDuration(doubleChipDuration)
{
}

void PowerupManager::Activate(PowerupKind kind)
{
    switch (kind) {
    case PowerupKind::Horn:
        // Nothing here clears the horn or tornado flags.
        hornPending = true;
        sounds.PlaySound(SoundId::HornPowerupAppear);
        break;
    case PowerupKind::Pause:
        pauseOn = true;
        pauseTime = pauseDuration;
        sounds.PlaySound(SoundId::PausePowerupOn);
        break;
    case PowerupKind::Tornado:
        tornadoPending = true;
        sounds.PlaySound(SoundId::TornadoPowerupOn);
        break;
    case PowerupKind::DoubleChip:
        doubleChipOn = true;
        doubleChipTime = doubleChipDuration;
        doubleChipJustStarted = true;
        sounds.PlaySound(SoundId::DoubleChipPowerupOn);
        break;
    default:
        break;
    }
}

void PowerupManager::Update(float dt)
{
    // A timer switches off on the first Update after it reaches 0 or below: with 5 seconds and
    // steps of 2 it reads 3, 1 and -1, and the next call ends it.
    if (doubleChipTime > 0.0f) {
        doubleChipTime -= dt;
    } else if (doubleChipOn) {
        doubleChipOn = false;
        sounds.PlaySound(SoundId::DoubleChipPowerupOff);
    }
    if (pauseTime > 0.0f) {
        pauseTime -= dt;
    } else if (pauseOn) {
        pauseOn = false;
        sounds.PlaySound(SoundId::PausePowerupOff);
    }
}

} // namespace Petalwork
