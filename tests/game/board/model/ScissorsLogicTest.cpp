/*
 * Drives ScissorsLogic directly. Counted chips earn up to three pairs of scissors at the given
 * thresholds, and each pair is paid from the ScoreKeeper and announced by an appear sound. Fill
 * shows progress toward the next pair, Use plays the sound of the pairs held, and Disarm takes all
 * pairs so counting restarts. Scissors records every Award call in order, and the last test covers
 * PanelSlide's offset animation.
 */
#include "game/board/model/PanelSlide.h"
#include "game/board/model/ScissorsLogic.h"

#include "SoundRecorder.h"

#include "framework/ScoreKeeper.h"

#include <gtest/gtest.h>

using Petalwork::PanelSlide;
using Petalwork::PanelState;
using Petalwork::ScissorsLogic;
using Petalwork::SoundId;

namespace {

struct Scissors : ScissorsLogic {
    Scissors(GameFramework::ScoreKeeper& score, std::vector<int32_t> thresholds)
        : ScissorsLogic(score, sounds, thresholds)
    {
    }
    // Each value is recorded before delegating, so the base's pairs, points and sounds still
    // happen.
    void Award(unsigned n) override
    {
        awards.push_back(n);
        ScissorsLogic::Award(n);
    }
    std::vector<unsigned> awards;
    RecordingSounds sounds; // handed to the base before it is built; the base only keeps the reference
};

// The first, second and third pair pay 450, 900 and 1800, as the assertions show.
GameFramework::ScoreKeeper Keeper()
{
    GameFramework::ScoreKeeper k;
    k.SetPoints(15, 450);
    k.SetPoints(16, 900);
    k.SetPoints(17, 1800);
    return k;
}

} // namespace

// Fill returns 0 rather than dividing by a missing or zero threshold.
TEST(ScissorsLogicTest, NoThresholdsNeverAwardNorDivide)
{
    GameFramework::ScoreKeeper score = Keeper();
    Scissors s(score, {});
    for (int i = 0; i < 50; ++i)
        s.CountChip(false);
    EXPECT_TRUE(s.awards.empty());
    EXPECT_EQ(s.Fill(), 0.0f);
    Scissors zero(score, {0}); // a threshold of 0 earns nothing and is never divided by
    zero.CountChip(false);
    EXPECT_TRUE(zero.awards.empty());
    EXPECT_EQ(zero.Fill(), 0.0f);
}

TEST(ScissorsLogicTest, OnePairAtItsThresholdThenNoCountingUntilTheCut)
{
    GameFramework::ScoreKeeper score = Keeper();
    Scissors s(score, {20});
    for (int i = 0; i < 19; ++i)
        s.CountChip(false);
    EXPECT_FLOAT_EQ(s.Fill(), 0.95f);
    s.CountChip(false);
    EXPECT_EQ(s.pairs, 1u);
    EXPECT_EQ(score.total, 450);
    for (int i = 0; i < 30; ++i)
        s.CountChip(false);
    // One threshold allows one pair, so while that pair is held chips do not count and Fill shows
    // 0.
    EXPECT_EQ(s.chipCount, 0u); // all pairs held: nothing counts
    EXPECT_EQ(s.Fill(), 0.0f);
    s.Disarm();
    EXPECT_EQ(s.pairs, 0u);
    for (int i = 0; i < 19; ++i)
        s.CountChip(false);
    EXPECT_EQ(s.pairs, 0u); // 20 more chips needed
    s.CountChip(false);
    EXPECT_EQ(s.pairs, 1u);
}

TEST(ScissorsLogicTest, ACutsChipsCountWhileThePairsAreHeldThenUseSoundsThePairsHeldAndDisarmTakesThemAll)
{
    struct Case {
        std::vector<int32_t> thresholds;
        int chipsBefore;              // collected before the cut
        unsigned held;                // pairs held at the cut
        std::vector<unsigned> earned; // pairs the cut's 12 chips complete
        int points;                   // paid for them
        SoundId use;
    };
    // In the first row, 4 chips earn pair 1 at 2 and count 2 of 3. The cut's first chip completes
    // pair 2 and four more complete pair 3, paying 900 + 1800; the fourth threshold never counts.
    const Case cases[] = {
        {{2, 3, 4, 5}, 4, 1, {2, 3}, 900 + 1800, SoundId::ScissorsUse2}, // a fourth threshold is ignored
        {{2, 2, 20}, 5, 2, {}, 0, SoundId::ScissorsUse1},                 // 13 of 20: no third pair
        {{2, 2, 2}, 5, 2, {3}, 1800, SoundId::ScissorsUse2},
        {{20}, 20, 1, {}, 0, SoundId::ScissorsUse0}, // every pair held: nothing counts
    };
    for (const Case& c : cases) {
        GameFramework::ScoreKeeper score = Keeper();
        Scissors s(score, c.thresholds);
        EXPECT_LE(s.ThresholdCount(), 3u);
        for (int i = 0; i < c.chipsBefore; ++i)
            s.CountChip(false);
        ASSERT_EQ(s.pairs, c.held);
        const int paid = score.total;
        s.awards.clear();
        s.sounds.played.clear();
        // Arms the mode numbered by the pairs held, as a cut of that many pairs would.
        s.armedMode = static_cast<ScissorsLogic::ArmedMode>(c.held);
        for (int i = 0; i < 12; ++i) // the cut's chips
            s.CountChip(false);
        EXPECT_EQ(s.awards, c.earned) << c.chipsBefore;
        EXPECT_EQ(score.total - paid, c.points) << c.chipsBefore;
        EXPECT_EQ(s.threePairs, !c.earned.empty() && c.earned.back() == 3) << c.chipsBefore;
        s.Use({300.0f, 300.0f});
        s.ResetCursor();
        s.Disarm();
        ASSERT_FALSE(s.sounds.played.empty());
        // The use sound follows the pairs held at Use, including those the cut just earned: the
        // first row arms with one pair but sounds as three.
        EXPECT_EQ(s.sounds.played.back(), c.use) << c.chipsBefore;
        EXPECT_EQ(s.armedMode, ScissorsLogic::ArmedMode::None);
        EXPECT_EQ(s.pairs, 0u);
        EXPECT_EQ(s.chipCount, 0u);
        for (int32_t i = 1; i < c.thresholds[0]; ++i)
            s.CountChip(false);
        EXPECT_EQ(s.pairs, 0u);
        s.CountChip(false);
        EXPECT_EQ(s.pairs, 1u) << c.chipsBefore;
    }
}

TEST(ScissorsLogicTest, ThirdPairSetsTheFlagAndFillShowsFullWithTwoOfTwo)
{
    GameFramework::ScoreKeeper score = Keeper();
    Scissors three(score, {1, 1, 1});
    for (int i = 0; i < 3; ++i)
        three.CountChip(false);
    // Thresholds of 1 make every chip a pair, paying 450 + 900 + 1800 with one appear sound each.
    EXPECT_EQ(three.awards, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(three.sounds.played,
              (std::vector<SoundId>{SoundId::ScissorsAppear0, SoundId::ScissorsAppear1, SoundId::ScissorsAppear2}));
    EXPECT_TRUE(three.threePairs);
    EXPECT_EQ(score.total, 450 + 900 + 1800);
    three.Disarm();
    EXPECT_TRUE(three.threePairs); // never cleared
    EXPECT_EQ(three.sounds.played.size(), 3u); // taking the pairs plays nothing

    Scissors two(score, {1, 1});
    two.CountChip(false);
    two.CountChip(false);
    // With both pairs of two thresholds held, Fill shows full, and a further chip earns nothing.
    EXPECT_EQ(two.Fill(), 1.0f);
    two.CountChip(true);
    EXPECT_EQ(two.pairs, 2u);
}

TEST(PanelSlideTest, SlidesInToZeroAndOutToTheHiddenOffset)
{
    // At 300 per second, 0.25 s covers 75 of the 150, so the panel is still sliding; 0.3 s more
    // passes 0 and the offset stops there. Update returns true while the panel is on screen and
    // false once it is hidden.
    PanelSlide slide(-150.0f, 300.0f);
    EXPECT_EQ(slide.offset, -150.0f);
    EXPECT_TRUE(slide.Update(0.25f));
    EXPECT_EQ(slide.state, PanelState::SlidingIn);
    EXPECT_TRUE(slide.Update(0.3f));
    EXPECT_EQ(slide.state, PanelState::Shown);
    EXPECT_EQ(slide.offset, 0.0f);
    slide.state = PanelState::SlidingOut;
    EXPECT_TRUE(slide.Update(0.25f));
    EXPECT_FALSE(slide.Update(0.3f));
    EXPECT_EQ(slide.state, PanelState::Hidden);
    EXPECT_EQ(slide.offset, -150.0f);
    EXPECT_FALSE(slide.Update(1.0f));
    slide.state = PanelState::SlidingIn;
    EXPECT_TRUE(slide.Update(0.1f));
}
