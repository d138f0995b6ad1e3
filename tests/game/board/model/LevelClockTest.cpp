/*
 * Exercises LevelClock through a Clock fixture that hands it a SoundRecorder and a ScoreKeeper, so
 * each test can read the sound calls and the points the clock produced. The tests check four
 * things. The countdown reports reaching zero once. The after-bonus turns whole five-second steps
 * of remaining time into 10 points each. The warning plays once per level and blinks. Reset stops
 * the warning and restores the level's time.
 */
#include "game/board/model/LevelClock.h"

#include "SoundRecorder.h"
#include "framework/ScoreKeeper.h"

#include <gtest/gtest.h>

using Petalwork::LevelClock;
using Petalwork::SoundId;

namespace {

struct Clock {
    // sounds and score are declared before clock, so they are constructed first and already exist
    // when the clock receives them.
    explicit Clock(float time, bool hasClock = true) : clock(sounds, score, time, 0.1f, hasClock) {}

    SoundRecorder sounds;
    GameFramework::ScoreKeeper score;
    LevelClock clock;
};

// Frames of 0.05 s until the after-bonus is done; the number of steps that paid.
int RunAfterBonus(Clock& c)
{
    c.clock.StartAfterBonus();
    // The 1000-frame cap turns a tally that never finishes into a failed expectation rather than a
    // hung test.
    for (int i = 0; i < 1000 && !c.clock.afterBonusDone; ++i)
        c.clock.UpdateAfterBonus(0.05f);
    EXPECT_TRUE(c.clock.afterBonusDone);
    // The division assumes each paying step adds 50 to afterBonusShown, so 4 steps show 200 and
    // return 4.
    return static_cast<int>(c.clock.afterBonusShown / 50);
}

} // namespace

TEST(LevelClockTest, CountdownReachesZeroOnceAndHoldStopsIt)
{
    Clock c(1.0f);
    // A held frame neither moves the time nor reports the end.
    EXPECT_FALSE(c.clock.Countdown(0.1f, true));
    EXPECT_FLOAT_EQ(c.clock.timeLeft, 1.0f);
    int frames = 0;
    while (!c.clock.Countdown(0.1f, false) && frames < 100)
        ++frames;
    // The last frame lands exactly on 0 rather than going negative.
    EXPECT_EQ(c.clock.timeLeft, 0.0f);
    EXPECT_FALSE(c.clock.Countdown(0.1f, false)); // reported once
    EXPECT_FLOAT_EQ(c.clock.ElapsedFraction(), 1.0f);
    EXPECT_EQ(Clock(0.0f).clock.ElapsedFraction(), 0.0f);
}

TEST(LevelClockTest, AfterBonusStepsTakeFiveWholeSecondsEach)
{
    struct Case {
        float left;
        int steps;
    };
    // 23 s pays like 20 s because the 3 s below a step pay nothing; 4.9 s pays nothing; exactly 5
    // s pays one step.
    for (const Case& k : {Case{20.0f, 4}, Case{23.0f, 4}, Case{4.9f, 0}, Case{5.0f, 1}}) {
        Clock c(60.0f);
        c.clock.timeLeft = k.left;
        EXPECT_EQ(RunAfterBonus(c), k.steps) << k.left;
        EXPECT_EQ(c.score.total, 10 * k.steps);
        EXPECT_EQ(c.sounds.Plays(SoundId::AfterBonusTime), 1);
        EXPECT_EQ(c.sounds.calls.back(), SoundRecorder::Unloop(SoundId::AfterBonusTime));
        // The tally used the clock's own time up: the clock shows the level's end.
        EXPECT_EQ(c.clock.timeLeft, 0.0f) << k.left;
        EXPECT_FLOAT_EQ(c.clock.ElapsedFraction(), 1.0f) << k.left;
    }
}

TEST(LevelClockTest, TheClockShowsTheTimeTheTallyHasNotSpentYet)
{
    Clock c(60.0f);
    c.clock.timeLeft = 23.6f;
    c.clock.StartAfterBonus();
    EXPECT_FLOAT_EQ(c.clock.timeLeft, 23.0f); // the fraction of a second goes first
    c.clock.UpdateAfterBonus(0.05f);
    // One 0.05 s frame spends one 5 s step: 23 becomes 18, so (60 - 18) / 60 of the level shows as
    // elapsed.
    EXPECT_FLOAT_EQ(c.clock.timeLeft, 18.0f);
    EXPECT_FLOAT_EQ(c.clock.ElapsedFraction(), 42.0f / 60.0f);
    c.clock.UpdateAfterBonus(0.05f); // waits for the next step
    EXPECT_FLOAT_EQ(c.clock.timeLeft, 18.0f);
}

TEST(LevelClockTest, WithoutAClockTheAfterBonusIsDoneAndSilent)
{
    Clock c(60.0f, false);
    EXPECT_TRUE(c.clock.afterBonusDone);
    c.clock.StartAfterBonus();
    EXPECT_FALSE(c.clock.afterBonusRunning);
    EXPECT_EQ(c.sounds.Plays(SoundId::AfterBonusTime), 0);
}

TEST(LevelClockTest, WarningPlaysOncePerLevelAndBlinks)
{
    Clock c(25.0f);
    c.clock.UpdateWarning(0.1f);
    EXPECT_FALSE(c.clock.warningPlayed); // 25 s left
    c.clock.timeLeft = 20.0f;
    c.clock.UpdateWarning(0.1f);
    // The warning starts only strictly below 20 s.
    EXPECT_FALSE(c.clock.warningPlayed); // not at 20 itself
    c.clock.timeLeft = 19.9f;
    c.clock.UpdateWarning(0.0f);
    EXPECT_EQ(c.sounds.Plays(SoundId::TimeIsEnding), 1);
    EXPECT_FLOAT_EQ(c.clock.warningColour.g, 1.0f); // phase 0: white
    c.clock.UpdateWarning(0.25f);
    // A quarter of the blink phase moves green halfway from 1 toward 0.27; after half a second the
    // phase wraps.
    EXPECT_FLOAT_EQ(c.clock.warningColour.g, 1.0f - 0.73f * 0.5f);
    c.clock.UpdateWarning(0.25f); // phase wraps: toggle off, red
    EXPECT_FALSE(c.clock.blinkToggle);
    EXPECT_FLOAT_EQ(c.clock.warningColour.g, 0.27f);

    c.clock.Reset();
    EXPECT_EQ(c.sounds.Count(SoundRecorder::Stop(SoundId::TimeIsEnding)), 1);
    EXPECT_FLOAT_EQ(c.clock.timeLeft, 25.0f);
    EXPECT_FLOAT_EQ(c.clock.warningColour.g, 1.0f);
    c.clock.timeLeft = 10.0f;
    c.clock.UpdateWarning(0.1f);
    EXPECT_EQ(c.sounds.Plays(SoundId::TimeIsEnding), 1); // once per level, even after a lost life
    EXPECT_GT(c.clock.blinkPhase, 0.0f);     // but the blink resumes
}

TEST(LevelClockTest, TheLoopedWarningRunsThroughTheAfterBonusUntilReset)
{
    Clock c(25.0f);
    c.clock.timeLeft = 10.0f;
    c.clock.UpdateWarning(0.1f);
    // With 10 s left the tally pays two steps, and the warning keeps looping through them.
    EXPECT_EQ(RunAfterBonus(c), 2);
    c.clock.UpdateWarning(0.1f);
    EXPECT_EQ(c.sounds.Plays(SoundId::TimeIsEnding), 1);
    EXPECT_EQ(c.sounds.Count(SoundRecorder::Stop(SoundId::TimeIsEnding)), 0);
    c.clock.Reset();
    EXPECT_EQ(c.sounds.Count(SoundRecorder::Stop(SoundId::TimeIsEnding)), 1);
}
