// The move cycle: swaps accepted and rejected, dragging with the button held, the resolution tail's
// combo table, the end of a move, the hint, powerup placement, the no-more-moves repair, set-up on boards
// with too few cells for its stones and ice.

#include "BoardFixtureSupport.h"

#include "engine/render/Random.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace BoardFixtures;

namespace {

// A swap of (1,1) and (1,2) joins 4 As at (1,1) and 3 Bs at (1,2): 7 chips. With `six` the A group has 3.
std::vector<std::string> SwapBoard(bool six)
{
    return {"Y A B Z", six ? "Z B A Y" : "A B A Y", "Z A B Y"};
}

void Swap(Board& board, CellLogic& a, CellLogic& b)
{
    board.Click(a);
    board.Click(b);
}

// Draws of the shared generator since it stood at `seed`.
int DrawsSince(uint32_t seed)
{
    for (int n = 0; n < 100000; ++n, seed = seed * 1103515245u + 12345u)
        if (seed == VantoranEngine::RandomSeed)
            return n;
    return -1;
}

int CellsWithPowerups(const Board& board)
{
    int n = 0;
    for (const CellLogic* cell : board.cells->cells)
        n += cell->powerup != PowerupKind::None ? 1 : 0;
    return n;
}

} // namespace

TEST(CellManagerTest, TheTailScoresAndSoundsTheCombo)
{
    using S = SoundId;
    const int points[9] = {0, 0, 0, 1000, 1500, 2500, 4000, 6000, 8500};
    // The first tail sounds no combo.
    const std::optional<SoundId> sounds[9] = {std::nullopt,  S::ScoreCombo2, S::ScoreCombo3,
                                              S::ScoreCombo4, S::ScoreCombo5, S::ScoreCombo6,
                                              S::ScoreCombo7, S::ScoreCombo8, S::ScoreCombo8};
    for (unsigned d = 0; d <= 8; ++d) {
        EXPECT_EQ(CellManagerLogic::ComboPoints(d), points[d]) << d;
        Board board({"Y Z Y", "Z Y Z"}, 5);
        board.cells->combo = d;
        board.cells->ResolveCut(true);
        EXPECT_EQ(board.score.total, points[d]) << d;
        bool combo = false;
        for (const SoundId s : board.sounds.played)
            if (s >= S::ScoreCombo2 && s <= S::ScoreCombo8) {
                EXPECT_EQ(s, sounds[d]) << d;
                combo = true;
            }
        EXPECT_EQ(combo, d > 0) << d;
        EXPECT_EQ(board.cells->combo, d + 1);
        EXPECT_EQ(board.cells->moveEndDelay, board.settings.moveEndDelay);
    }
}

TEST(CellManagerTest, ASwapThatMatchesIsResolvedAndTheNextMoveCountsItsComboFromZero)
{
    Board board(SwapBoard(true), 8);
    Swap(board, board.At(1, 1), board.At(1, 2));
    ASSERT_EQ(board.cells->swapPairs.size(), 1u);
    EXPECT_TRUE(board.At(1, 1).swapPending);
    ASSERT_GT(board.Settle(), 0);
    EXPECT_EQ(board.sounds.Count(SoundId::Score), 1);
    EXPECT_EQ(board.cells->combo, 0u);
    EXPECT_LT(board.cells->moveEndDelay, 0.0f);
    EXPECT_TRUE(board.groups.bonusKeys.empty()); // six chips earn no flower combo bonus

    // A second move with one match: its first tail plays no combo sound.
    board.sounds.played.clear();
    board.cells->ResolveCut(true);
    EXPECT_EQ(board.sounds.Count(SoundId::ScoreCombo2), 0);
    EXPECT_EQ(board.cells->combo, 1u);
}

TEST(CellManagerTest, SevenChipsInOneSwapEarnTheFlowerComboBonus)
{
    Board board(SwapBoard(false), 8);
    Swap(board, board.At(1, 1), board.At(1, 2));
    ASSERT_EQ(board.groups.bonusKeys.size(), 1u);
    EXPECT_EQ(board.groups.bonusKeys[0], CellManagerLogic::flowerComboKey);
    EXPECT_EQ(board.score.total, board.settings.flowerComboBonus);
}

TEST(CellManagerTest, ASwapThatMatchesNothingGoesBackWithItsSound)
{
    Board board({"Y A Z B", "Z B Y Z", "Y Z C Y"}, 8);
    ChipLogic* a = board.At(0, 1).chip;
    Swap(board, board.At(0, 1), board.At(1, 1));
    EXPECT_EQ(board.sounds.Count(SoundId::Unswap), 1);
    EXPECT_EQ(board.At(0, 1).chip, a);
    EXPECT_EQ(a->state, ChipState::SwapBack);
    EXPECT_FALSE(board.At(0, 1).swapPending);
    for (int i = 0; i < 20; ++i)
        board.Frame();
    EXPECT_TRUE(board.cells->swapPairs.empty());
    EXPECT_EQ(board.cells->combo, 0u);
}

TEST(CellManagerTest, FrozenChipsAndStonesAreNeverSelected)
{
    Board board({"A* S Y", "Z Y Z"}, 5);
    board.Click(board.At(0, 0));
    board.Click(board.At(0, 1));
    EXPECT_EQ(board.cells->selected, nullptr);
    board.Click(board.At(0, 2));
    EXPECT_EQ(board.cells->selected, &board.At(0, 2));
    EXPECT_EQ(board.sounds.Count(SoundId::Select), 1);
}

TEST(CellManagerTest, AMoveOfThreeChainedMatchesShowsItsCaptionOnce)
{
    Board board({"Y Z Y", "Z Y Z"}, 5, LevelKind::Chains);
    for (int i = 0; i < 3; ++i)
        board.cells->ResolveCut(true);
    for (int i = 0; i < 60; ++i)
        board.Frame();
    EXPECT_EQ(board.groups.combos, std::vector<int>{2});
    EXPECT_EQ(board.sounds.Count(SoundId::ChainReaction), 1);
    EXPECT_EQ(board.progress->count, 1u);
    EXPECT_EQ(board.cells->combo, 0u);
    EXPECT_EQ(board.cells->matchCounter, 3); // one per resolution; the caption adds none
}

TEST(CellManagerTest, EveryResolutionCountsTowardsTheMatchCounterAndAChainOfEightPutsItAtSixFirst)
{
    struct Case {
        unsigned d;
        int before;
        int after;
    };
    const Case cases[] = {
        {0, 0, 1}, // the first match of a move counts too
        {1, 4, 5},
        {7, 2, 3},
        {8, 2, 7},
        {9, 40, 7},
    };
    for (const Case& c : cases) {
        Board board({"Y Z Y", "Z Y Z"}, 5);
        board.cells->combo = c.d;
        board.cells->matchCounter = c.before;
        board.cells->ResolveCut(true);
        EXPECT_EQ(board.cells->matchCounter, c.after) << c.d << " " << c.before;
    }
}

TEST(CellManagerTest, MoreThanTwelveLayersInAMoveSetTheManyLayersFlag)
{
    for (const unsigned layers : {12u, 13u}) {
        Board board({"Y Z Y", "Z Y Z"}, 5);
        board.cells->combo = 1;
        board.cells->layersBroken = layers;
        board.cells->moveEndDelay = 0.001f;
        board.cells->FinishMove(0.01f);
        EXPECT_EQ(board.cells->manyLayers, layers > 12);
        EXPECT_EQ(board.cells->layersBroken, 0u);
    }
}

TEST(CellManagerTest, TheManyFlowersBonusIsPaidOncePerMove)
{
    Board board({"Y Z Y", "Z Y Z"}, 5);
    board.chips->bonusEffectsThisMove = 2;
    board.chips->AwardManyChipsBonus();
    EXPECT_TRUE(board.groups.bonusKeys.empty());
    board.chips->bonusEffectsThisMove = 3;
    board.chips->lastBonusPosition = {120.0f, 80.0f};
    board.chips->AwardManyChipsBonus();
    board.chips->AwardManyChipsBonus();
    ASSERT_EQ(board.groups.bonusKeys.size(), 1u);
    EXPECT_EQ(board.groups.bonusKeys[0], "MANY_FLOWERS_BONUS");
    EXPECT_EQ(board.groups.bonusPositions[0].x, 120.0f);
    EXPECT_EQ(board.score.total, board.settings.manyFlowersBonus);
}

TEST(CellManagerTest, ASwapPairWhoseChipWasPulledAwayMakesNoBonus)
{
    Board board({"Y Z A Z", "A A B A", "Z Y Z Y"}, 8);
    CellLogic& a = board.At(1, 2);
    CellLogic& b = board.At(2, 2);
    board.cells->swapPairs.push_back({&a, &b, a.chip, b.chip});
    a.swapPending = true;
    b.swapPending = true;
    // A refill pulls the swapped chip away from (1,2); the A that takes its place completes a row of 4.
    std::swap(a.chip, board.At(0, 2).chip);
    ChipLogic* arrived = a.chip;
    board.cells->ResolveSwaps();
    EXPECT_TRUE(board.cells->swapPairs.empty());
    EXPECT_EQ(arrived->state, ChipState::Flight); // removed, not kept as a bonus chip
    EXPECT_EQ(arrived->bonus, BonusKind::None);
    EXPECT_FALSE(a.swapPending);
    EXPECT_FALSE(b.swapPending);
}

TEST(CellManagerTest, ABoardWithoutMovesIsRepairedAndSaysSoForOneFrame)
{
    Board board({"A B C D", "B C D A", "C D A B", "D A B C"}, 4);
    ASSERT_TRUE(board.connections->HasNoMoves());
    board.cells->nothingToResolve = true;
    board.Frame();
    EXPECT_TRUE(board.cells->noMoreMoves);
    EXPECT_EQ(board.sounds.Count(SoundId::NoMoreMoves), 1);
    EXPECT_TRUE(board.chips->whirlActive);
    board.Frame();
    EXPECT_FALSE(board.cells->noMoreMoves);
    ASSERT_GT(board.Settle(), 0);
    EXPECT_FALSE(board.connections->HasNoMoves());
}

// The last resolution of a move leaves no swap: the repair counts the combo from 0 again, yet the move
// still ends, once, with its many-flowers bonus and its basket marks cleared.
TEST(CellManagerTest, AMoveThatLeavesNoSwapStillEndsOnceWithItsBonusAndClearedMarks)
{
    Board board({"A B C D", "B C D A", "C D A B", "D A B C"}, 4);
    ASSERT_TRUE(board.connections->HasNoMoves());
    board.cells->ResolveCut(true); // a resolution of the move: the baskets are marked, the delay set
    ASSERT_TRUE(board.cells->basketsMarked);
    board.chips->bonusEffectsThisMove = 3; // as the move's bonus chips left it
    board.chips->lastBonusPosition = {120.0f, 80.0f};
    board.cells->nothingToResolve = true; // its last landing matched nothing
    board.Frame();
    ASSERT_TRUE(board.cells->noMoreMoves);
    ASSERT_GT(board.Settle(), 0);
    for (int i = 0; i < 120; ++i)
        board.Frame(); // idle frames end no further move
    EXPECT_FALSE(board.cells->basketsMarked);
    EXPECT_EQ(board.cells->marksCleared, 1);
    ASSERT_EQ(board.groups.bonusKeys, std::vector<std::string>{"MANY_FLOWERS_BONUS"});
    EXPECT_EQ(board.groups.bonusPositions[0].x, 120.0f);
    EXPECT_EQ(board.score.total, board.settings.manyFlowersBonus);
    EXPECT_TRUE(board.groups.combos.empty()); // the repair counted the combo from 0
    EXPECT_EQ(board.sounds.Count(SoundId::ChainReaction), 0);
}

TEST(CellManagerTest, SetUpStopsWhenNoCellIsLeftForStonesOrIce)
{
    Board text({"A B C", "B C A"}, 3);
    GameFramework::StageInfo stage = text.stage;
    stage.stonesAtStart = 10;
    stage.frozenAtStart = 2;
    Board board(text.layout, stage, LevelKind::Points, 5);
    int stones = 0;
    for (CellLogic* c : board.cells->cells)
        stones += c->chip && c->chip->IsStone() ? 1 : 0;
    EXPECT_EQ(stones, 6);
    EXPECT_EQ(board.chips->stonesOnBoard, 6);
    EXPECT_EQ(board.chips->frozenOnBoard, 0);
}

TEST(CellManagerTest, PowerupsAllowedByLevelKindAndRelaxMode)
{
    struct Case {
        LevelKind levelKind;
        bool relax;
        std::vector<PowerupKind> allowed;
    };
    using P = PowerupKind;
    const Case cases[] = {
        {LevelKind::Conveyor, false, {P::Horn, P::Pause, P::Tornado, P::DoubleChip}},
        {LevelKind::TwoColumns, false, {P::Pause, P::DoubleChip}},
        {LevelKind::Points, false, {P::Pause, P::DoubleChip}},
        {LevelKind::Conveyor, true, {P::Horn, P::Tornado, P::DoubleChip}},
    };
    for (const Case& test : cases) {
        Board text({"A B", "B A"}, 3, test.levelKind);
        text.stage.powerupKinds = {PowerupKind::Horn, PowerupKind::Pause, PowerupKind::Tornado,
                                   PowerupKind::DoubleChip};
        std::vector<std::unique_ptr<CellLogic>> none;
        CellManagerLogic manager(std::move(none), text.layout, text.settings, text.stage, test.relax, *text.chips,
                                 *text.progress, *text.powerups, text.groups, text.sounds, *text.random);
        EXPECT_EQ(manager.allowedPowerups, test.allowed) << GameFramework::ToInt(test.levelKind);
    }
}

TEST(CellManagerTest, DraggingFromTheSelectedCellSwapsWithANeighbourOrMovesTheSelection)
{
    struct Case {
        int row, column;          // where the held button is dragged from the selected centre cell
        bool swaps;
        std::optional<std::pair<int, int>> selected; // afterwards
        int selectSounds;
    };
    const Case cases[] = {
        {1, 2, true, std::nullopt, 1},                     // a neighbour: the two chips swap
        {0, 0, false, std::make_pair(0, 0), 2},            // not linked: the selection moves there
        {1, 1, false, std::make_pair(1, 1), 1},            // back over the selected cell: kept
    };
    for (const Case& c : cases) {
        Board board({"A B C", "C D A", "B A C"}, 5);
        board.Click(board.At(1, 1));
        ASSERT_EQ(board.cells->selected, &board.At(1, 1));
        BoardInput held;
        held.mouse1Down = true;
        held.cursor = board.At(c.row, c.column).centre;
        board.Frame(held);
        EXPECT_EQ(board.cells->swapPairs.size() == 1, c.swaps) << c.row << c.column;
        board.Frame(held);
        board.Frame(); // released
        const CellLogic* expected = c.selected ? &board.At(c.selected->first, c.selected->second) : nullptr;
        EXPECT_EQ(board.cells->selected, expected) << c.row << c.column;
        EXPECT_EQ(board.sounds.Count(SoundId::Select), c.selectSounds) << c.row << c.column;
    }

    // Held without a selection, the button selects nothing.
    Board board({"A B C", "C D A", "B A C"}, 5);
    BoardInput held;
    held.mouse1Down = true;
    held.cursor = board.At(1, 1).centre;
    board.Frame(held);
    EXPECT_EQ(board.cells->selected, nullptr);
}

TEST(CellManagerTest, TheHintShowsTheHintLinksChipsEachTimeItsDelayRunsOut)
{
    // dt 0.25 and a delay of 5 s: the hint is due on every 20th frame after the last attempt to match.
    struct Case {
        int attemptOnFrame; // a resolution that tries to match (0: none)
        std::vector<int> hintFrames;
    };
    const Case cases[] = {{0, {20, 40}}, {12, {31}}};
    for (const Case& c : cases) {
        Board board({"Y Z Y", "Z Y Z"}, 5);
        board.dt = 0.25f;
        ASSERT_FALSE(board.connections->HasNoMoves());
        const auto& link = board.connections->connections[*board.connections->hintLink];
        std::vector<int> hintFrames;
        for (int frame = 1; frame <= 45; ++frame) {
            if (frame == c.attemptOnFrame)
                board.cells->ResolveCut(false); // nothing to match: only the attempt
            const size_t before = board.chips->hints.size();
            board.Frame();
            if (board.chips->hints.size() > before) {
                hintFrames.push_back(frame);
                EXPECT_EQ(board.chips->hints.back().first, link.from->chip);
                EXPECT_EQ(board.chips->hints.back().second, link.to->chip);
            }
        }
        EXPECT_EQ(hintFrames, c.hintFrames) << c.attemptOnFrame;
    }
}

TEST(CellManagerTest, APowerupIsPlacedWhenItsTimerRunsOutInBasketLevelsOnly)
{
    using K = LevelKind;
    for (const LevelKind levelKind : {K::Conveyor, K::Places, K::TwoConveyors, K::TwoColumns, K::Points, K::Stones,
                                      K::Chains, K::Layers, K::TargetFlowers}) {
        const bool places = levelKind == K::Conveyor || levelKind == K::Places || levelKind == K::TwoConveyors ||
                            levelKind == K::TwoColumns;
        Board board({"Y Z Y", "Z Y Z"}, 5, levelKind);
        board.dt = 0.125f;
        board.stage.powerupIntervalMin = 2.0f;
        board.stage.powerupIntervalMax = 3.0f;
        board.stage.powerupLifetime = 10.0f;
        board.cells->allowedPowerups = {PowerupKind::Pause, PowerupKind::DoubleChip};
        board.cells->powerupTimer = 0.5f;
        for (int frame = 0; frame < 3; ++frame)
            board.Frame();
        EXPECT_EQ(CellsWithPowerups(board), 0) << GameFramework::ToInt(levelKind); // 0.125 s still to run
        for (int frame = 0; frame < 3; ++frame)
            board.Frame();
        ASSERT_EQ(CellsWithPowerups(board), places ? 1 : 0) << GameFramework::ToInt(levelKind);
        if (!places)
            continue;
        for (const CellLogic* cell : board.cells->cells) {
            if (cell->powerup == PowerupKind::None)
                continue;
            EXPECT_TRUE(cell->HasTile());
            EXPECT_TRUE(cell->powerup == PowerupKind::Pause || cell->powerup == PowerupKind::DoubleChip);
            EXPECT_GT(cell->powerupTimeLeft, 9.0f);
        }
        // The next one comes 2 to 3 s later.
        EXPECT_GE(board.cells->powerupTimer, 2.0f - 2 * board.dt) << GameFramework::ToInt(levelKind);
        EXPECT_LT(board.cells->powerupTimer, 3.0f) << GameFramework::ToInt(levelKind);
    }
}

TEST(CellManagerTest, PowerupPlacementGivesUpAfterAThousandTries)
{
    Board board({"Y Z Y", "Z Y Z"}, 5, LevelKind::Conveyor);
    board.stage.powerupIntervalMin = board.stage.powerupIntervalMax = 2.0f;
    board.cells->allowedPowerups = {PowerupKind::Horn};
    for (CellLogic* cell : board.cells->cells)
        cell->SetPowerup(PowerupKind::Pause, 0.0f); // every tile taken, for good
    board.cells->powerupTimer = 0.0f;
    const uint32_t seed = VantoranEngine::RandomSeed;
    board.cells->Update(board.dt, false, {});
    EXPECT_EQ(DrawsSince(seed), 1 + 1000); // the next interval, then one draw per try
    EXPECT_EQ(board.cells->powerupTimer, 2.0f);
    for (const CellLogic* cell : board.cells->cells)
        EXPECT_EQ(cell->powerup, cell->HasTile() ? PowerupKind::Pause : PowerupKind::None);

    // One free tile is found among the taken ones.
    board.At(1, 2).SetPowerup(PowerupKind::None, 0.0f);
    board.cells->powerupTimer = 0.0f;
    board.cells->Update(board.dt, false, {});
    EXPECT_EQ(board.At(1, 2).powerup, PowerupKind::Horn);
}
