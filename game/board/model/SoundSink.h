#pragma once
// SoundSink: how the board's rules ask for a sound, by the game's sound id. The level hands in the
// game's sound player behind it; tests record the ids.

#include "framework/SoundId.h"

namespace Petalwork {

using GameFramework::SoundId;

class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void PlaySound(SoundId sound) = 0;
};

} // namespace Petalwork
