#pragma once
// Internals of PlayerProgress: the writes of a profile's current and best positions. Only PlayerProgress
// includes this header (and the test of the forward-only rule); everybody else moves the player through
// PlayerProgress.

#include "framework/LevelPosition.h"

namespace GameFramework {

class ProfileBase;

// The profile's current position := position, saved.
void SetProfilePosition(const LevelPosition& position, ProfileBase& profile);
// When the position lies beyond the best one (a higher stage, or the same stage and a higher level), or
// equals it with `completed` set: best := position, completed flag := `completed`, saved.
void UpdateBestPosition(const LevelPosition& position, bool completed, ProfileBase& profile);

} // namespace GameFramework
