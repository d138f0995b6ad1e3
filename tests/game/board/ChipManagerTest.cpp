// The board's chip manager over board chips: where collected chips fly, the draws a flight makes and
// the depths they take.

#include "game/board/BasketReservations.h"
#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"

#include "engine/render/Random.h"
#include "framework/ScoreKeeper.h"
#include "framework/StageInfo.h"
#include "QuietStandIns.h"

#include <gtest/gtest.h>

#include <map>

using namespace Petalwork;
using BoardTests::Silent;
using BoardTests::NoGroups;

namespace {

// Stands in for a single basket with id 1. FindBasketFor hands out handle {1, 1} only for kind
// `wanted`, so kind 2 flies to the basket and kind 4 does not. BasketPosition loses the basket
// when `present` is cleared. Each CountOffBoardFlight returns the count after adding one, so the
// first off-board flight gets 1. ScoreBasket records each (id, kind) pair in `scored`.
struct FakeBaskets : BasketReservations {
    std::optional<BoardPoint> BasketPosition(BasketHandle basket) const override
    {
        if (basket.id != 1 || !present)
            return std::nullopt;
        return place;
    }
    void ScoreBasket(BasketHandle basket, unsigned kind) override { scored.push_back({basket.id, kind}); }
    std::optional<BasketHandle> FindBasketFor(unsigned kind) override
    {
        if (kind != wanted)
            return std::nullopt;
        return BasketHandle{1, 1};
    }
    float BasketDepth(BasketHandle) const override { return -0.5f; }
    unsigned BasketsSpawned() const override { return 3; }
    unsigned CountOffBoardFlight() override { return ++offBoard; }

    BoardPoint place{100.0f, 500.0f};
    bool present = true;
    unsigned wanted = 2;
    unsigned offBoard = 0;
    std::vector<std::pair<uint32_t, unsigned>> scored;
};

// Members are built in the order they are declared, so `context` and `manager` come last, after
// everything they are handed. The constructor fixes the off-board ranges (distance 50 to 150, rise
// 20 to 80, spin 1 to 3) that the draw-order test replays by hand.
class ChipManagerTest : public ::testing::Test {
protected:
    ChipManagerTest()
    {
        chipSettings.flightSpeed = 300.0f;
        chipSettings.flightAcceleration = 1000.0f;
        chipSettings.fallSpeed = 300.0f;
        settings.offBoardFlightDistance = {50.0f, 150.0f};
        settings.offBoardFlightRise = {20.0f, 80.0f};
        settings.offBoardFlightHighestY = 550.0f;
        settings.flyingSpin = {1.0f, 3.0f};
        stage.flowerKindCount = 5;
        for (uint32_t id = 0; id < 6; ++id)
            score.SetPoints(id, 10);
    }

    // The chip is marked before it is collected, and the Chip behind the logic is returned for
    // stepping.
    Chip& Collect(ChipLogic& chip)
    {
        chip.marked = true;
        manager.Collect(chip, false);
        return ChipManager::Of(chip);
    }

    // Steps at most 200 frames of 0.05 s, which is 10 s of play, and stops early once the chip
    // asks to be removed. A chip that stays on the board runs all 200 frames.
    void Fly(Chip& chip)
    {
        for (int i = 0; i < 200 && !chip.remove; ++i)
            chip.Update(true, 0.05f, {});
    }

    ChipSettings chipSettings;
    Silent sounds;
    NoGroups popups;
    ChipCounters counters;
    FakeBaskets baskets;
    ChipContext context{chipSettings, sounds, counters, &baskets, nullptr, {0, 1, 2, 3, 4}, {}, {}, nullptr};
    GameSettings settings;
    GameFramework::StageInfo stage;
    GameFramework::ScoreKeeper score;
    LevelProgress progress{100u, GameFramework::LevelKind::Points, 0};
    PowerupManager powerups{sounds, 5.0f, 5.0f};
    EngineRandom random;
    ChipManager manager{context, settings, stage, score, progress, powerups, popups, sounds, random,
                        nullptr,  nullptr,  {},    &baskets};
};

} // namespace

TEST_F(ChipManagerTest, AChipWithAWantingBasketFliesToItAndScoresIt)
{
    // Kind 2 matches `baskets.wanted`, so the chip flies to basket 1 and is drawn just over the
    // basket's -0.5 depth.
    Chip& chip = Collect(manager.CreateChip({300.0f, 200.0f}, 2, false));
    EXPECT_EQ(chip.state, ChipState::Flight);
    EXPECT_FLOAT_EQ(chip.look.depth, -0.5f + ChipManager::overBasket);
    Fly(chip);
    EXPECT_FLOAT_EQ(chip.position.x, 100.0f);
    EXPECT_FLOAT_EQ(chip.position.y, 500.0f);
    ASSERT_EQ(baskets.scored.size(), 1u);
    EXPECT_EQ(baskets.scored[0].second, 2u);
}

// Replays the four draws of an off-board flight from seed 77 in the expected order: side from the
// low bit, then distance, rise and spin. It then resets the seed. If collecting leaves the seed
// where the replay left it, the flight made exactly those draws in that order.
TEST_F(ChipManagerTest, AnOffBoardFlightDrawsSideDistanceRiseAndSpinInThatOrder)
{
    VantoranEngine::RandomSeed = 77;
    const float side = (VantoranEngine::Random() & 1u) ? 1.0f : -1.0f;
    const float distance = VantoranEngine::RandomRange(50.0f, 150.0f);
    (void)VantoranEngine::RandomRange(20.0f, 80.0f);
    (void)VantoranEngine::RandomRange(1.0f, 3.0f);
    const uint32_t after = VantoranEngine::RandomSeed;

    VantoranEngine::RandomSeed = 77;
    // No basket wants kind 4, so the chip takes an off-board flight.
    Chip& chip = Collect(manager.CreateChip({300.0f, 200.0f}, 4, false));
    EXPECT_EQ(VantoranEngine::RandomSeed, after);
    // Under every basket: (3 spawned + 7) levels and the 201st off-board level.
    EXPECT_FLOAT_EQ(chip.look.depth, -0.000055f - 10 * 0.01f - 201 * 0.01f);
    Fly(chip);
    // The flight ends to the drawn side of its start, at a distance within 50 to 150.
    EXPECT_NEAR(chip.position.x, 300.0f + side * distance, 0.01f);
    EXPECT_NEAR(chip.position.y, ChipManager::offBoardEndY, 0.01f);
    EXPECT_TRUE(baskets.scored.empty());
}

// The last StartFall argument set to true makes this a fall out through a line end. IsExitFall
// reports this only for a stone.
TEST_F(ChipManagerTest, AStoneLeavingThroughALineEndDropsStraightDown)
{
    ChipLogic& stone = manager.CreateChip({300.0f, 600.0f}, stoneKind, false);
    Chip& chip = ChipManager::Of(stone);
    chip.StartFall({300.0f, 200.0f}, {}, {}, true);
    Fly(chip);
    ASSERT_TRUE(chip.IsExitFall());
    Collect(stone);
    Fly(chip);
    EXPECT_NEAR(chip.position.x, 300.0f, 0.01f);
    EXPECT_NEAR(chip.position.y, ChipManager::exitFallEndY, 0.01f);
}

// Freezing counts once per chip, so freezing `a` a second time leaves the count at 2.
TEST_F(ChipManagerTest, FrozenCountFollowsTheIce)
{
    ChipLogic& a = manager.CreateChip({0.0f, 0.0f}, 1, false);
    ChipLogic& b = manager.CreateChip({0.0f, 0.0f}, 1, false);
    manager.SetFrozen(a, true);
    manager.SetFrozen(b, true);
    manager.SetFrozen(a, true); // again: still one for this chip
    EXPECT_EQ(manager.frozenOnBoard, 2);
    manager.SetFrozen(b, false);
    EXPECT_EQ(manager.frozenOnBoard, 1);
    EXPECT_TRUE(ChipManager::Of(a).look.hasIce);
    EXPECT_FALSE(ChipManager::Of(b).look.hasIce);
}

TEST_F(ChipManagerTest, AFrozenChipThawsInPlaceAtItsBoardDepthAndItsIceBreaks)
{
    ChipLogic& logic = manager.CreateChip({300.0f, 200.0f}, 1, false);
    manager.SetFrozen(logic, true);
    Chip& chip = ChipManager::Of(logic);
    const float depth = chip.look.depth;
    const int ice = chip.look.iceGeneration;
    // The flight it would take is planned, with an off-board flight's draws and count.
    VantoranEngine::RandomSeed = 5;
    // Four draws: side, distance, rise and spin, the same as an off-board flight.
    for (int i = 0; i < 4; ++i)
        (void)VantoranEngine::Random();
    const uint32_t after = VantoranEngine::RandomSeed;
    VantoranEngine::RandomSeed = 5;
    Collect(logic);
    EXPECT_EQ(VantoranEngine::RandomSeed, after);
    EXPECT_EQ(baskets.offBoard, 1u);
    EXPECT_EQ(chip.state, ChipState::Idle);
    EXPECT_FALSE(chip.marked);
    EXPECT_FALSE(chip.frozen);
    EXPECT_EQ(chip.look.depth, depth);
    EXPECT_EQ(manager.frozenOnBoard, 0);
    // The same ice models stay and break.
    EXPECT_TRUE(chip.look.hasIce);
    EXPECT_TRUE(chip.look.iceBreaking);
    EXPECT_EQ(chip.look.iceGeneration, ice);
    // The thawed chip is never removed, so Fly runs all 200 frames and the chip must still be
    // where it was.
    Fly(chip);
    EXPECT_FALSE(chip.remove);
    EXPECT_EQ(chip.position.x, 300.0f);
    EXPECT_EQ(chip.position.y, 200.0f);
}

// A wave changes the hint chips' visibility only while a hint is playing. Before ShowHint they
// stay hidden through StartDisappear.
TEST_F(ChipManagerTest, WavesHideAndShowAHintThatIsPlaying)
{
    ChipLogic& a = manager.CreateChip({300.0f, 200.0f}, 1, false);
    ChipLogic& b = manager.CreateChip({350.0f, 200.0f}, 2, false);
    manager.StartDisappear({0.0f, 0.0f}); // no hint playing: the hint chips stay hidden
    EXPECT_FALSE(manager.hintA->look.visible);
    manager.ShowHint(a, b);
    ASSERT_TRUE(manager.hintA->look.visible);
    manager.StartDisappear({0.0f, 0.0f});
    EXPECT_FALSE(manager.hintA->look.visible);
    EXPECT_FALSE(manager.hintB->look.visible);
    manager.StartAppear({0.0f, 0.0f});
    EXPECT_TRUE(manager.hintA->look.visible);
    EXPECT_TRUE(manager.hintB->look.visible);
}
