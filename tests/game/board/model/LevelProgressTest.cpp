/*
 * Checks how LevelProgress counts toward a level's goal. Add is clamped to the goal and ignored
 * once done, FollowScore tracks the score up and down for the points kind, and the tests also
 * cover the idle timer, Reset after a lost life, and construction from level and stage records.
 * The last two tests go through the board fixture, so chip collection and the board's layers feed
 * the same counter.
 */
#include "game/board/model/LevelProgress.h"

#include "BoardFixtureSupport.h"
#include "framework/LevelInfo.h"
#include "framework/StageInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GameFramework::LevelKind;
using Petalwork::LevelProgress;

TEST(LevelProgressTest, AddFollowsTheGoalTable)
{
    // Every row's progress has target kind 2. In the points rows each value is added and clamped:
    // 1000 + 2500 stops at 3000, and 5 + 0xFFFFFFFF stops at 10 instead of wrapping. The
    // target-flower rows count a call only when its value is 2. With goal 0 the count stays 0 and
    // the first call marks it done, even a call of 4 in the target kind.
    const struct {
        const char* what;
        LevelKind kind;
        uint32_t goal;
        std::vector<uint32_t> calls;
        uint32_t count;
        bool done;
    } cases[] = {
        {"counts up", LevelKind::Stones, 5, {1, 1}, 2, false},
        {"a score jump clamps", LevelKind::Points, 3000, {1000, 2500}, 3000, true},
        {"a huge jump clamps", LevelKind::Points, 10, {5, 0xFFFFFFFFu}, 10, true},
        {"goal 0 waits for the first event", LevelKind::Conveyor, 0, {}, 0, false},
        {"goal 0 done by the first event", LevelKind::Conveyor, 0, {1}, 0, true},
        {"target kind counts one per chip", LevelKind::TargetFlowers, 5, {2, 2, 2}, 3, false},
        {"other kinds count nothing", LevelKind::TargetFlowers, 5, {0, 1, 3, 9}, 0, false},
        {"goal 0 in kind 10 done by any call", LevelKind::TargetFlowers, 0, {4}, 0, true},
        {"nothing changes once done", LevelKind::Frozen, 2, {1, 1, 1, 1}, 2, true},
    };
    for (const auto& c : cases) {
        LevelProgress progress(c.goal, c.kind, 2);
        progress.idleTime = 3.0f;
        for (uint32_t n : c.calls)
            progress.Add(n);
        EXPECT_EQ(progress.count, c.count) << c.what;
        EXPECT_EQ(progress.done, c.done) << c.what;
    }
}

TEST(LevelProgressTest, ThePointsGoalFollowsTheScoreBothWays)
{
    // The rows run as follows: 700 then -200 leaves 500; 100 - 300 floors at 0; 999 + 2 clamps to
    // 1000 and marks done; once done, a -500 changes nothing.
    const struct {
        const char* what;
        LevelKind kind;
        std::vector<int32_t> changes;
        uint32_t count;
        bool done;
        float idleTime; // after the last change
    } cases[] = {
        {"up and down", LevelKind::Points, {700, -200}, 500, false, 0.0f},
        {"never below 0", LevelKind::Points, {100, -300}, 0, false, 0.0f},
        {"a jump clamps to the goal", LevelKind::Points, {999, 2}, 1000, true, 0.0f},
        {"done stays done", LevelKind::Points, {1000, -500}, 1000, true, 3.0f},
        {"other goals ignore the score", LevelKind::Stones, {700}, 0, false, 3.0f},
    };
    for (const auto& c : cases) {
        LevelProgress progress(1000, c.kind, 0);
        for (int32_t change : c.changes) {
            // Setting 3 s before each change makes the final idleTime show whether the last change
            // restarted it. Every change the count followed, downward ones included, sets it to 0,
            // while a done or non-points progress keeps 3.
            progress.idleTime = 3.0f;
            progress.FollowScore(change);
        }
        EXPECT_EQ(progress.count, c.count) << c.what;
        EXPECT_EQ(progress.done, c.done) << c.what;
        EXPECT_EQ(progress.idleTime, c.idleTime) << c.what;
    }
}

TEST(LevelProgressTest, IdleTimeRestartsOnlyWhenTheCountGrows)
{
    LevelProgress progress(10, LevelKind::TargetFlowers, 1);
    progress.idleTime = 4.0f;
    // 0 is not the target kind 1, so nothing counts and the timer runs on.
    progress.Add(0);
    EXPECT_EQ(progress.idleTime, 4.0f);
    progress.Add(1);
    EXPECT_EQ(progress.idleTime, 0.0f);

    LevelProgress layers(6, LevelKind::Layers, 0);
    layers.Add(6);
    layers.idleTime = 2.0f;
    // Reset clears the count, the done flag and the idle timer.
    layers.Reset();
    EXPECT_EQ(layers.count, 0u);
    EXPECT_FALSE(layers.done);
    EXPECT_EQ(layers.idleTime, 0.0f);
    EXPECT_EQ(layers.goal, 6u); // the goal stays after a lost life
}

TEST(LevelProgressTest, TheRecordsGiveGoalKindAndTarget)
{
    GameFramework::LevelInfo level;
    level.goalCount = 25;
    level.levelKind = LevelKind::TargetFlowers;
    GameFramework::StageInfo stage;
    stage.flowerKinds = {0, 1, 3, 4, 5};
    // The target is a flower kind of the stage (an index into its list, not the picture frame it names),
    // and the draw picks it for every level, whatever its kind.
    const struct {
        uint32_t random;
        LevelKind kind;
        int32_t target;
    } cases[] = {{32767, LevelKind::TargetFlowers, 2},
                   {4, LevelKind::TargetFlowers, 4},
                   {5, LevelKind::TargetFlowers, 0},
                   {9, LevelKind::Points, 4}};
    // The expected targets equal the draw taken modulo the stage's five kinds: 32767 % 5 = 2, 4 %
    // 5 = 4, 5 % 5 = 0, and 9 % 5 = 4 for a points level.
    for (const auto& c : cases) {
        level.levelKind = c.kind;
        LevelProgress progress(level, stage, c.random);
        EXPECT_EQ(progress.targetKind, c.target) << c.random;
        // Goal and kind come straight from the level record, and a new progress starts at 0 and
        // not done.
        EXPECT_EQ(progress.goal, 25u);
        EXPECT_EQ(progress.goalKind, c.kind);
        EXPECT_EQ(progress.count, 0u);
        EXPECT_FALSE(progress.done);
    }
}

// Stones and bonus effects count where the board collects them; each only in its own goal kind, and the double chip's copy of a stone is no second stone.
TEST(LevelProgressTest, StonesAndBonusEffectsCountTowardTheirGoals)
{
    const std::vector<std::string> stoneRows = {"S A B", "C D E"};
    const std::vector<std::string> bombRows = {"B C D E F", "G H I J K", "L M A1 N O", "P Q R A T", "U V W X Y"};
    const std::vector<std::string> chainRows = {"B C D E F", "G H I J K", "L2 M1 N O P", "Q R S T U", "V W X Y Z"};
    const struct {
        const char* what;
        LevelKind kind;
        const std::vector<std::string>& rows;
        int row, column;
        bool doubleChip;
        uint32_t count;
    } cases[] = {
        {"a stone", LevelKind::Stones, stoneRows, 0, 0, false, 1},
        {"a doubled stone", LevelKind::Stones, stoneRows, 0, 0, true, 1},
        {"a flower", LevelKind::Stones, stoneRows, 0, 1, false, 0},
        {"a stone in the effects goal", LevelKind::BonusEffects, stoneRows, 0, 0, false, 0},
        {"a bomb", LevelKind::BonusEffects, bombRows, 2, 2, false, 1},
        {"a bomb firing another", LevelKind::BonusEffects, chainRows, 2, 0, false, 2},
        {"a flower", LevelKind::BonusEffects, stoneRows, 0, 1, false, 0},
        {"a bomb in the stones goal", LevelKind::Stones, bombRows, 2, 2, false, 0},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh board, so one row's count never carries into the next.
        BoardFixtures::Board board(c.rows, 26, c.kind);
        board.powerups->doubleChipOn = c.doubleChip;
        Petalwork::ChipLogic& chip = board.ChipAt(c.row, c.column);
        chip.marked = true;
        // The marked chip is collected directly, without a click; in the chain row the first bomb
        // fires a second one, so the count reaches 2.
        board.chips->Collect(chip, false);
        EXPECT_EQ(board.progress->count, c.count) << c.what << " in kind " << GameFramework::ToInt(c.kind);
    }
}

// In the layer kind the board's breakable layers replace the goal of the record: one per double tile,
// two per triple tile; other kinds keep theirs.
TEST(LevelProgressTest, TheLayerGoalIsTheBoardsLayerCount)
{
    const std::vector<std::string> rows = {"Ad Bt C", "D! Et Fd"};
    const BoardFixtures::Board layers(rows, 6, LevelKind::Layers);
    // The layers board's goal comes from its tiles, while the points board keeps the record's goal
    // of 1000000; the record's value is replaced only in the layer kind.
    EXPECT_EQ(layers.progress->goal, 6u);
    const BoardFixtures::Board points(rows, 6, LevelKind::Points);
    EXPECT_EQ(points.progress->goal, 1000000u);
}
