/*
 * Checks PowerupManager through RecordingSounds: what each kind's activation sets and plays, how a
 * second double-chip activation restarts its clock, and how pause and double-chip clocks move only
 * by Update and end with an off sound. The constructor's second and third values are the pause and
 * double-chip durations that the assertions read back.
 */
#include "game/board/model/PowerupManager.h"

#include "SoundRecorder.h"

#include <gtest/gtest.h>

#include <vector>

using Petalwork::SoundId;
using Petalwork::PowerupKind;
using Petalwork::PowerupManager;

TEST(PowerupManagerTest, ActivationSetsFlagsClocksAndSounds)
{
    struct Case {
        PowerupKind kind;
        std::vector<SoundId> sounds;
    };
    const Case cases[] = {
        {PowerupKind::Horn, {SoundId::HornPowerupAppear}},
        {PowerupKind::Pause, {SoundId::PausePowerupOn}},
        {PowerupKind::Tornado, {SoundId::TornadoPowerupOn}},
        {PowerupKind::DoubleChip, {SoundId::DoubleChipPowerupOn}},
        {PowerupKind::None, {}},
        {static_cast<PowerupKind>(9), {}},
    };
    for (const Case& c : cases) {
        RecordingSounds sounds;
        PowerupManager powerups(sounds, 10.0f, 15.0f);
        powerups.Activate(c.kind);
        EXPECT_EQ(sounds.played, c.sounds) << static_cast<int>(c.kind);
        EXPECT_EQ(powerups.hornPending, c.kind == PowerupKind::Horn);
        EXPECT_EQ(powerups.tornadoPending, c.kind == PowerupKind::Tornado);
        EXPECT_EQ(powerups.pauseOn, c.kind == PowerupKind::Pause);
        EXPECT_FLOAT_EQ(powerups.pauseTime, c.kind == PowerupKind::Pause ? 10.0f : 0.0f);
        EXPECT_EQ(powerups.doubleChipOn, c.kind == PowerupKind::DoubleChip);
        EXPECT_EQ(powerups.doubleChipJustStarted, c.kind == PowerupKind::DoubleChip);
        EXPECT_FLOAT_EQ(powerups.doubleChipTime, c.kind == PowerupKind::DoubleChip ? 15.0f : 0.0f);
    }
}

TEST(PowerupManagerTest, DoubleChipReactivationRestartsTheClockWithOneEndSound)
{
    RecordingSounds sounds;
    PowerupManager powerups(sounds, 10.0f, 1.0f);
    powerups.Activate(PowerupKind::DoubleChip);
    // Six 0.1 s updates leave 0.4 s. The second activation sets the clock back to the full 1.0 s
    // instead of adding to it, and plays the on sound again. The off sound comes only once, when
    // the restarted second runs out.
    for (int i = 0; i < 6; ++i)
        powerups.Update(0.1f);
    powerups.Activate(PowerupKind::DoubleChip);
    EXPECT_FLOAT_EQ(powerups.doubleChipTime, 1.0f);
    int framesOn = 0;
    for (int i = 0; i < 30; ++i) {
        powerups.Update(0.1f);
        framesOn += powerups.doubleChipOn ? 1 : 0;
    }
    EXPECT_FALSE(powerups.doubleChipOn);
    // Ten frames run the full second down, the eleventh finds the clock out.
    EXPECT_EQ(framesOn, 10);
    EXPECT_EQ(sounds.played, (std::vector<SoundId>{SoundId::DoubleChipPowerupOn,
                                                      SoundId::DoubleChipPowerupOn,
                                                      SoundId::DoubleChipPowerupOff}));
}

TEST(PowerupManagerTest, PauseOfNoDurationEndsOnTheNextUpdate)
{
    RecordingSounds sounds;
    // With a duration of 0 the pause is on after Activate, and the first update ends it with its
    // off sound.
    PowerupManager powerups(sounds, 0.0f, 15.0f);
    powerups.Activate(PowerupKind::Pause);
    EXPECT_TRUE(powerups.pauseOn);
    powerups.Update(0.016f);
    EXPECT_FALSE(powerups.pauseOn);
    EXPECT_EQ(sounds.played, (std::vector<SoundId>{SoundId::PausePowerupOn, SoundId::PausePowerupOff}));
}

TEST(PowerupManagerTest, ClocksStandStillWithoutUpdates)
{
    RecordingSounds sounds;
    PowerupManager powerups(sounds, 2.0f, 15.0f);
    powerups.Activate(PowerupKind::Pause);
    // 2.0 - 0.5 leaves 1.5; another 0.1 s update leaves 1.4.
    powerups.Update(0.5f);
    // A paused level does not update its powerups: whatever time passes, the clock stays.
    EXPECT_FLOAT_EQ(powerups.pauseTime, 1.5f);
    EXPECT_TRUE(powerups.pauseOn);
    powerups.Update(0.1f);
    EXPECT_FLOAT_EQ(powerups.pauseTime, 1.4f);
}
