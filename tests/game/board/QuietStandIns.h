#pragma once
// Stand-ins for the level parts' sound sinks and score groups that do nothing, for the board tests that
// check neither sounds nor score popups.

#include "game/board/model/LoopingSoundSink.h"
#include "game/board/model/ScoreGroups.h"
#include "game/board/model/SoundSink.h"

namespace BoardTests {

struct Silent : Petalwork::SoundSink {
    void PlaySound(GameFramework::SoundId) override {}
};

struct SilentLooping : Petalwork::LoopingSoundSink {
    void PlaySound(GameFramework::SoundId) override {}
    void StopSound(GameFramework::SoundId) override {}
    void SetSoundLooping(GameFramework::SoundId, bool) override {}
};

struct NoGroups : Petalwork::ScoreGroups {
    void BeginGroup() override {}
    void AddChip(const Petalwork::ChipLogic&) override {}
    void EndGroup() override {}
    void FinalizeGroups() override {}
    void ShowCombo(int) override {}
    void ShowBonus(Petalwork::BoardPoint, const char*, int, bool) override {}
};

} // namespace BoardTests
