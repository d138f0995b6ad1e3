/*
 * Counts the level's time down, blinks a warning colour in its last 20 seconds, and afterwards
 * turns the time left into points step by step. Countdown and UpdateWarning run during play;
 * StartAfterBonus must come before UpdateAfterBonus, which then spends timeLeft itself.
 */
#include "game/board/model/LevelClock.h"

#include "framework/ScoreKeeper.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

LevelClock::LevelClock(LoopingSoundSink& sounds_, GameFramework::ScoreKeeper& score_, float levelTime_,
                       float stepInterval_, bool hasClock_)
    : levelTime(levelTime_), timeLeft(levelTime_), hasClock(hasClock_), afterBonusDone(!hasClock_), sounds(sounds_),
      score(score_), stepInterval(stepInterval_)
{
    // Looping is switched on once here. It is switched off only when the tally ends, which lets
    // the last loop finish.
    sounds.SetSoundLooping(SoundId::AfterBonusTime, true);
}

bool LevelClock::Countdown(float dt, bool hold)
{
    // After the time reaches 0, this returns false, so true comes only once.
    if (!(timeLeft > 0.0f))
        return false;
    if (!hold)
        timeLeft -= dt;
    if (timeLeft <= 0.0f) {
        timeLeft = 0.0f;
        return true;
    }
    return false;
}

void LevelClock::StartAfterBonus()
{
    // Without a clock there is no time to count: the looping count sound must not start.
    if (!hasClock || afterBonusRunning)
        return;
    afterBonusRunning = true;
    // The tally spends the clock itself, so its hands sweep on to the end while the points count up.
    timeLeft = std::trunc(timeLeft);
    afterBonusTimer = 0.0f;
    sounds.PlaySound(SoundId::AfterBonusTime);
}

void LevelClock::UpdateAfterBonus(float dt)
{
    if (!afterBonusRunning || afterBonusDone)
        return;
    if (afterBonusTimer > 0.0f) {
        afterBonusTimer -= dt;
        return;
    }
    afterBonusTimer = stepInterval;
    timeLeft -= afterBonusSeconds;
    if (timeLeft >= 0.0f) {
        afterBonusShown += afterBonusShownStep;
        score.total += afterBonusScoreStep;
    } else {
        timeLeft = 0.0f;
        sounds.SetSoundLooping(SoundId::AfterBonusTime, false);
        afterBonusDone = true;
    }
}

void LevelClock::UpdateWarning(float dt)
{
    if (!(timeLeft < warningTime) || afterBonusRunning)
        return;
    if (!warningPlayed) {
        warningPlayed = true;
        sounds.PlaySound(SoundId::TimeIsEnding);
    }
    // The phase goes from 0 to 1 in 0.5 s. In the first half fade goes from 1 down to 0.27, and in
    // the second it rises back.
    blinkPhase += 2.0f * dt;
    if (blinkPhase >= 1.0f) {
        blinkPhase = 0.0f;
        blinkToggle = !blinkToggle;
    }
    const float fade = blinkToggle ? 1.0f - 0.73f * blinkPhase : 0.27f + 0.73f * blinkPhase;
    warningColour = {1.0f, fade, fade, 1.0f};
}

void LevelClock::Reset()
{
    timeLeft = levelTime;
    warningColour = {};
    blinkToggle = true;
    blinkPhase = 0.0f;
    sounds.StopSound(SoundId::TimeIsEnding);
}

float LevelClock::ElapsedFraction() const
{
    // This guard avoids dividing by zero.
    if (!(levelTime > 0.0f))
        return 0.0f;
    return std::clamp((levelTime - timeLeft) / levelTime, 0.0f, 1.0f);
}

} // namespace Petalwork
