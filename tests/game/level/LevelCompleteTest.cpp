// The bonus tally of a won level without models: which bonuses it keeps, where it lays them out, the
// order a stage's records earn, when items appear, and the record it stores.

#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/level/LevelComplete.h"

#include "engine/core/MessageManager.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/files/FileManager.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManager.h"
#include "framework/ScoreKeeper.h"
#include "TempFolder.h"
#include "game/board/QuietStandIns.h"
#include "game/board/model/SoundRecorder.h"

#include <gtest/gtest.h>

using namespace Petalwork;
using BoardTests::NoGroups;

namespace {

// Builds the tally with no model or particle managers, so only its rules run: AddBonus keeps each
// kind once, ChooseOrder and Layout are pure functions, Update steps through the phases to Awards
// and then shows one item per interval, and, once context.profiles is set, the tally stores the
// level's bonus count and picks the order from the stage's records. Members initialise in
// declaration order, so each one that a later member refers to (settings, sounds, counters, chips)
// is declared first.
class LevelCompleteTest : public ::testing::Test {
protected:
    LevelCompleteTest()
    {
        // 0.5 s between items, five frames of dt; the frame-counting test depends on this.
        settings.tallyInterval = 0.5f;
        settings.bonusCaptionTime = 1.0f;
        settings.bonusCaptionRiseSpeed = 10.0f;
        settings.tallyItemSpeed = 400.0f;
        settings.tallyItemAcceleration = 400.0f;
        settings.tallyFlightDistance = {50.0f, 100.0f};
        settings.tallyFlightRise = {20.0f, 60.0f};
        settings.tallyFlightHighestY = 560.0f;
        // The range the first test checks spinSpeed against: from 2 up to, not including, 6.
        settings.flyingSpin = {2.0f, 6.0f};
        stage.levelCount = 5;
        stage.flowerKinds = {0, 1, 2};
        // Silver from 8 stage records and gold from 14, the thresholds the order cases are built
        // around.
        stage.silverThreshold = 8;
        stage.goldThreshold = 14;
        // Stage 1, level 2, so the record test reads the stored count back at {1, 2}.
        level.stageIndex = 1;
        level.levelIndex = 2;
    }

    // Runs frames until the awards begin (no carrier: the rise ends at once; no chips: the fall too).
    void ToAwards(LevelComplete& tally)
    {
        tally.running = true;
        tally.Begin();
        // At most three frames; ASSERT_EQ in a helper only returns from the helper, so a caller
        // keeps running if Awards is not reached.
        for (int i = 0; i < 3 && tally.Phase() != LevelComplete::TallyPhase::Awards; ++i)
            tally.Update(dt);
        ASSERT_EQ(tally.Phase(), LevelComplete::TallyPhase::Awards);
    }

    // Every Update in these tests advances 0.1 s.
    const float dt = 0.1f;
    RecordingSounds sounds;
    NoGroups popups;
    ChipSettings chipSettings;
    ChipCounters counters;
    ChipContext chipContext{chipSettings, sounds, counters, nullptr, nullptr, {0, 1, 2}, {}, {}, nullptr};
    GameSettings settings;
    GameFramework::StageInfo stage;
    GameFramework::LevelInfo level;
    GameFramework::ScoreKeeper score;
    LevelProgress progress{100u, GameFramework::LevelKind::Points, 0};
    PowerupManager powerups{sounds, 5.0f, 5.0f};
    EngineRandom random;
    ChipManager chips{chipContext, settings, stage, score, progress, powerups, popups, sounds, random,
                      nullptr,     nullptr,  {},    nullptr};
    LevelCompletePrototypes prototypes;
    LevelCompleteContext context{nullptr, nullptr, nullptr, nullptr, settings, sounds, random, chips, counters, nullptr};
};

} // namespace

TEST_F(LevelCompleteTest, ABonusAwardedTwiceIsKeptOnceInAwardOrder)
{
    LevelComplete tally(context, prototypes, stage, level);
    tally.AddBonus(LevelBonusKind::Bomb);
    tally.AddBonus(LevelBonusKind::Wings);
    // The second Bomb is dropped, so the count stays at 2 and Bomb keeps its first place.
    tally.AddBonus(LevelBonusKind::Bomb);
    ASSERT_EQ(tally.Items().size(), 2u);
    EXPECT_EQ(tally.Items()[0]->kind, LevelBonusKind::Bomb);
    EXPECT_EQ(tally.Items()[1]->kind, LevelBonusKind::Wings);
    // A new item starts with the full caption time.
    EXPECT_FLOAT_EQ(tally.Items()[0]->captionTime, settings.bonusCaptionTime);
    EXPECT_GE(tally.Items()[0]->spinSpeed, 2.0f);
    EXPECT_LT(tally.Items()[0]->spinSpeed, 6.0f);
}

TEST(LevelCompleteRules, TheStageRecordsChooseTheOrder)
{
    struct Case {
        int32_t sum;
        LevelComplete::Order order;
    };
    // The pairs 7/8 and 13/14 show that each threshold is inclusive: a sum of exactly 8 gives
    // silver, and exactly 14 gives gold.
    for (const Case& c : {Case{7, LevelComplete::Order::Copper}, Case{8, LevelComplete::Order::Silver},
                          Case{13, LevelComplete::Order::Silver}, Case{14, LevelComplete::Order::Gold}})
        EXPECT_EQ(LevelComplete::ChooseOrder(c.sum, 8, 14), c.order) << c.sum;
}

TEST(LevelCompleteRules, ItemsAreLaidOutByTheirCount)
{
    // No items give no positions. One item sits at (400, 473). Four items are symmetric about x =
    // 400 (281 + 519 = 357 + 443 = 800), with the outer pair 44 lower than the inner pair.
    EXPECT_TRUE(LevelComplete::Layout(0).empty());
    const auto one = LevelComplete::Layout(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].x, 400.0f);
    EXPECT_FLOAT_EQ(one[0].y, 473.0f);
    const auto four = LevelComplete::Layout(4);
    const BoardPoint expected[] = {{281, 424}, {357, 468}, {443, 468}, {519, 424}};
    ASSERT_EQ(four.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(four[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(four[i].y, expected[i].y) << i;
    }
    for (size_t n = 1; n <= 6; ++n)
        EXPECT_EQ(LevelComplete::Layout(n).size(), n);
    // The sixth of six lands at (565, 350).
    EXPECT_FLOAT_EQ(LevelComplete::Layout(6)[5].x, 565.0f);
    EXPECT_FLOAT_EQ(LevelComplete::Layout(6)[5].y, 350.0f);
}

TEST_F(LevelCompleteTest, ItemsAppearOnTheSecondFrameOfPhaseTwoThenEveryInterval)
{
    LevelComplete tally(context, prototypes, stage, level);
    for (LevelBonusKind kind : {LevelBonusKind::Wings, LevelBonusKind::Dollar, LevelBonusKind::Bomb,
                                LevelBonusKind::Baskets})
        tally.AddBonus(kind);
    ToAwards(tally);
    // Laid out by the count of four; the two on the left fly off to the left.
    EXPECT_FLOAT_EQ(tally.Items()[0]->x, 281.0f);
    EXPECT_FLOAT_EQ(tally.Items()[3]->y, 424.0f);
    for (size_t i = 0; i < 4; ++i) {
        const auto& path = tally.Items()[i]->path;
        ASSERT_NE(path, nullptr);
        // In the four-item layout, items 0 and 1 lie left of x = 400, so their paths end further
        // left; items 2 and 3 end further right, and every path ends at flightEndY.
        if (i < 2)
            EXPECT_LT(path->points.back().x, tally.Items()[i]->x) << i;
        else
            EXPECT_GT(path->points.back().x, tally.Items()[i]->x) << i;
        EXPECT_FLOAT_EQ(path->points.back().y, LevelComplete::flightEndY);
    }

    // The first Awards frame shows nothing; the second shows the first item and plays AfterBonus
    // once.
    tally.Update(dt);
    EXPECT_EQ(tally.ShownCount(), 0u);
    tally.Update(dt);
    EXPECT_EQ(tally.ShownCount(), 1u);
    EXPECT_EQ(sounds.Count(SoundId::AfterBonus), 1);
    // The interval of 0.5 s: not within five frames of 0.1 s, and once the timer has run below 0.
    for (int i = 0; i < 5; ++i) {
        tally.Update(dt);
        EXPECT_EQ(tally.ShownCount(), 1u) << i;
    }
    tally.Update(dt);
    tally.Update(dt);
    EXPECT_EQ(tally.ShownCount(), 2u);
    // Every item, then every caption runs out; without an order the items fly and the carrier leaves.
    for (int i = 0; i < 200 && !tally.done; ++i)
        tally.Update(dt);
    // Both flags end up set: closing first, then done once the items have flown and the carrier
    // has left.
    EXPECT_TRUE(tally.closing);
    EXPECT_TRUE(tally.done);
    // One BasketFlyUp and no Order sound, since level 2 of 5 is not the stage's last.
    EXPECT_EQ(sounds.Count(SoundId::BasketFlyUp), 1);
    EXPECT_EQ(sounds.Count(SoundId::Order), 0);
    EXPECT_FALSE(tally.HasOrder());
}

TEST_F(LevelCompleteTest, TheRecordIsStoredAndTheLastLevelOfAStageEarnsItsOrder)
{
    // A real profile manager over a temporary folder; the tally reaches it only through
    // context.profiles.
    TempFolder folder;
    VantoranEngine::MessageManager log("", "", "tally-test", false, false);
    VantoranEngine::MemoryManager memory(&log);
    VantoranEngine::FileManager files(&log, &memory, folder.Path(), "");
    ProfileManager profiles(&log, &files, nullptr, folder.Path(), nullptr);
    GameFramework::ProfileBase* profile = profiles.CreateProfile(u"Tally");
    ASSERT_NE(profile, nullptr);
    profiles.SetCurrentProfile(profile);
    context.profiles = &profiles;
    // Earlier levels of the stage earned 3 + 4 bonuses.
    profiles.SetLevelRecord({1, 0}, 3);
    profiles.SetLevelRecord({1, 1}, 4);

    {
        // A level with no bonus stores 0 and closes at once.
        LevelComplete tally(context, prototypes, stage, level);
        ToAwards(tally);
        // The record is stored by the time Awards begins, before any item is shown.
        EXPECT_EQ(profiles.GetLevelRecord({1, 2}), 0);
        EXPECT_FALSE(tally.HasOrder());
        tally.Update(dt);
        // With nothing to show, the tally closes on the first frame after Awards begins.
        EXPECT_TRUE(tally.closing);
        EXPECT_EQ(tally.ShownCount(), 0u);
    }
    struct Case {
        int bonuses;
        LevelComplete::Order order;
    };
    // 7 before the last level: 0 more stays copper, 1 more reaches silver; 7 more would give gold.
    for (const Case& c : {Case{0, LevelComplete::Order::Copper}, Case{1, LevelComplete::Order::Silver},
                          Case{6, LevelComplete::Order::Gold}}) {
        // Level 4 is the last of the stage's five levels.
        level.levelIndex = 4;
        profiles.SetLevelRecord({1, 2}, 0);
        // In the gold case, level 3 adds 1, so 3 + 4 + 0 + 1 + 6 = 14. Otherwise the sum is 7 plus
        // the bonuses: 7 stays copper and 8 gives silver.
        profiles.SetLevelRecord({1, 3}, c.bonuses == 6 ? 1 : 0);
        LevelComplete tally(context, prototypes, stage, level);
        // Casting distinct integers from 0 upward gives distinct kinds, so none is dropped as a
        // duplicate.
        for (int k = 0; k < std::min(c.bonuses, 6); ++k)
            tally.AddBonus(static_cast<LevelBonusKind>(k));
        ToAwards(tally);
        EXPECT_EQ(profiles.GetLevelRecord({1, 4}), std::min(c.bonuses, 6)) << c.bonuses;
        ASSERT_TRUE(tally.HasOrder()) << c.bonuses;
        EXPECT_EQ(tally.ChosenOrder(), c.order) << c.bonuses;
        // Without an order model the order is still announced, and the tally ends.
        for (int i = 0; i < 500 && !tally.done; ++i)
            tally.Update(dt);
        EXPECT_TRUE(tally.done) << c.bonuses;
        EXPECT_EQ(sounds.Count(SoundId::Order), 1) << c.bonuses;
        // Cleared so that each case counts only its own Order sound.
        sounds.played.clear();
    }
}
