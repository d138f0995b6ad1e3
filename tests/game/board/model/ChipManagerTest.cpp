// The chip manager's waves, repair whirl and the tornado's sweep through the move cycle.

#include "BoardFixtureSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BoardFixtures;

TEST(ChipManagerTest, WavesStartFarChipsLastWithinTheSpreadAndEndWhenEveryChipIsDone)
{
    // Three chips 50 apart, the wave from the left one: the chip at the centre starts at once, the others
    // in proportion to their distance, and the farthest just inside the spread of 2 seconds.
    Board board({"A B C"}, 5);
    StubChips& chips = *board.chips;
    board.settings.waveSpread = 2.0f;
    const BoardPoint left = board.ChipAt(0, 0).position;
    chips.StartAppear(left);
    EXPECT_EQ(chips.phase, ChipManagerLogic::Phase::Appearing);
    const std::vector<float>& appear = chips.appearDelays;
    ASSERT_EQ(appear.size(), 3u);
    EXPECT_EQ(appear[0], 0.0f);
    EXPECT_GT(appear[1], 0.0f);
    EXPECT_FLOAT_EQ(appear[2], 2.0f * appear[1]);
    EXPECT_LT(appear[2], 2.0f);
    EXPECT_GT(appear[2], 1.95f);
    chips.Update(board.dt); // the stub chips appear in one frame
    EXPECT_EQ(chips.phase, ChipManagerLogic::Phase::Appearing);
    chips.Update(board.dt);
    EXPECT_EQ(chips.phase, ChipManagerLogic::Phase::Play);

    // With a divisor of 2 the disappear wave reaches every chip in half the time.
    board.settings.waveDivisor = 2.0f;
    chips.StartDisappear(left);
    ASSERT_EQ(chips.disappearDelays.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(chips.disappearDelays[i], appear[i] / 2.0f) << i;
    chips.Update(board.dt);
    chips.Update(board.dt);
    EXPECT_EQ(chips.phase, ChipManagerLogic::Phase::Gone);

    // An empty list ends a wave at once.
    chips.chips.clear();
    chips.StartAppear(left);
    chips.Update(board.dt);
    EXPECT_EQ(chips.phase, ChipManagerLogic::Phase::Play);
}

TEST(ChipManagerTest, TheWhirlReachesChipsByDistanceAndWaitsForFlyingChips)
{
    Board board({"A A B A E"}, 5); // a board with a move: the whirl's end repairs nothing
    StubChips& chips = *board.chips;
    // One chip still flies off the board: the whirl must not end before it is gone.
    ChipLogic& flying = chips.CreateChip({0.0f, 0.0f}, 1, false);
    flying.state = ChipState::Flight;
    StubChips::Of(flying).framesLeft = 200;
    chips.StartRepairWhirl(board.ChipAt(0, 4).position, *board.cells);
    int frames = 0;
    while (chips.whirlActive && frames < 1000) {
        board.Frame();
        ++frames;
    }
    EXPECT_FALSE(chips.whirlActive);
    EXPECT_GE(frames, 200);
    ASSERT_EQ(chips.whirled.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(chips.whirled[static_cast<size_t>(i)], &board.ChipAt(0, 4 - i));
    for (const auto& chip : chips.chips) {
        EXPECT_EQ(chip->state, ChipState::Idle);
        EXPECT_FALSE(chip->whirled);
    }
    // Nothing to match after the whirl: the move ends with the end delay (one frame of it has run).
    EXPECT_FLOAT_EQ(board.cells->moveEndDelay, board.settings.moveEndDelay - board.dt);
}

TEST(ChipManagerTest, TheTornadoCollectsTheIdleChipsAndRunsTheTail)
{
    Board board({"A B C", "D E F"}, 8);
    board.powerups->tornadoPending = true;
    board.Frame();
    EXPECT_TRUE(board.cells->tornadoShown);
    EXPECT_FALSE(board.powerups->tornadoPending);
    board.Frame();
    EXPECT_EQ(board.chips->collected, 6u);
    EXPECT_EQ(board.cells->combo, 1u);
    board.Frame();
    EXPECT_FALSE(board.cells->tornadoShown);
    EXPECT_GT(board.Settle(), 0);
}

namespace {

struct FakeHornBaskets : ChipManagerLogic::HornBaskets {
    std::optional<uint64_t> HornTarget() override { return target; }
    int PickWantedKind(uint64_t) override { return wanted; }
    bool IsLeaving(uint64_t) override { return false; }
    std::optional<uint64_t> target;
    int wanted = 3;
};

// The frames (counted from 1) on which horn flowers appeared.
std::vector<int> HornFlowers(Board& board, int frames)
{
    std::vector<int> made;
    for (int f = 1; f <= frames; ++f) {
        const unsigned before = board.chips->creationCount;
        board.chips->Update(board.dt);
        if (board.chips->creationCount != before)
            made.push_back(f);
    }
    return made;
}

} // namespace

TEST(ChipManagerTest, TheHornWaitsForABasketThenSendsFlowersOnItsClock)
{
    Board board({"A B C"}, 5);
    FakeHornBaskets baskets;
    board.chips->SetHornBaskets(&baskets);
    board.settings.hornFlowerInterval = 0.5f;
    board.dt = 0.2f;
    board.powerups->hornPending = true;
    EXPECT_TRUE(HornFlowers(board, 3).empty());
    EXPECT_TRUE(board.powerups->hornPending); // nobody wants flowers yet

    baskets.target = 7;
    EXPECT_EQ(HornFlowers(board, 10), (std::vector<int>{2, 6, 10}));
    EXPECT_FALSE(board.powerups->hornPending);
    const ChipLogic& flower = *board.chips->chips.back();
    EXPECT_TRUE(flower.hornChip);
    EXPECT_EQ(flower.flowerKind, 3u);
    EXPECT_EQ(flower.state, ChipState::Flight);
    EXPECT_EQ(board.sounds.Count(SoundId::HornFlowerAppear), 3);

    // A second horn while this one blows is dropped.
    board.powerups->hornPending = true;
    board.chips->Update(board.dt);
    EXPECT_FALSE(board.powerups->hornPending);

    // The basket wants nothing more: the horn stops and goes.
    baskets.wanted = -1;
    EXPECT_TRUE(HornFlowers(board, 3).empty());
    EXPECT_FALSE(board.chips->HornShown());
    EXPECT_FALSE(board.chips->hornTarget);
}

TEST(ChipManagerTest, TheHornDropsATargetThatChanged)
{
    Board board({"A B C"}, 5);
    FakeHornBaskets baskets;
    baskets.target = 1;
    board.chips->SetHornBaskets(&baskets);
    board.powerups->hornPending = true;
    board.chips->Update(board.dt);
    ASSERT_TRUE(board.chips->HornShown());
    baskets.target = 2;
    board.chips->Update(board.dt);
    EXPECT_FALSE(board.chips->HornShown());
}
