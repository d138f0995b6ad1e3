// Cuts of the armed scissors through the cell manager: which chips each mode takes (stones, ice and the
// radius by pairs held), frozen chips cut twice by three pairs, the cut's chips counted while the pairs
// are held, then the use and every pair spent, and the highlighted area.

#include "BoardFixtureSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace BoardFixtures;

namespace {

// The centre A has a stone above it and a frozen B to its left; a stone on its upper-left diagonal.
const std::vector<std::string> cutBoard = {"Y Z Y Z Y", "Z S S Y Z", "Y B* A Z Y", "Z Y Z Y Z", "Y Z Y Z Y"};

struct RecordingScissors : ScissorsLogic {
    using ScissorsLogic::ScissorsLogic;
    void Award(unsigned n) override
    {
        awards.push_back(n);
        ScissorsLogic::Award(n);
    }
    std::vector<unsigned> awards;
};

struct Cut {
    explicit Cut(unsigned pairs) : board(cutBoard, 5), scissors(board.score, board.sounds, {20, 20, 20})
    {
        board.cells->SetScissors(&scissors);
        board.chips->scissors = &scissors;
        scissors.Award(pairs);
        scissors.armedMode = static_cast<ScissorsLogic::ArmedMode>(pairs);
        scissors.awards.clear();
        board.sounds.played.clear();
    }

    size_t Flights(const ChipLogic* chip) const
    {
        return static_cast<size_t>(std::count(board.chips->flown.begin(), board.chips->flown.end(), chip));
    }

    Board board;
    RecordingScissors scissors;
};

} // namespace

TEST(ScissorsCutTest, ModeAndPairsChooseTheChipsCut)
{
    struct Case {
        unsigned pairs;
        size_t flights;   // chips cut and sent flying
        bool stoneCut;    // the stone above the centre
        bool diagonalCut; // the flower on the lower-right diagonal, 70.7 away
        bool frozenFlies; // the frozen chip is cut again after its ice broke
        SoundId use;
    };
    const Case cases[] = {
        {1, 1, false, false, false, SoundId::ScissorsUse0},
        // radius 51: the centre and two flowers beside it; the ice only breaks
        {2, 3, false, false, false, SoundId::ScissorsUse1},
        // radius 72: everything around, stones included
        {3, 9, true, true, true, SoundId::ScissorsUse2},
    };
    for (const Case& c : cases) {
        Cut cut(c.pairs);
        Board& board = cut.board;
        const ChipLogic* centre = &board.ChipAt(2, 2);
        const ChipLogic* stone = &board.ChipAt(1, 2);
        const ChipLogic* diagonal = &board.ChipAt(3, 3);
        ChipLogic* frozen = &board.ChipAt(2, 1);
        board.Click(board.At(2, 2));
        EXPECT_EQ(board.chips->flown.size(), c.flights) << c.pairs;
        EXPECT_EQ(cut.Flights(centre), 1u) << c.pairs;
        EXPECT_EQ(cut.Flights(stone), c.stoneCut ? 1u : 0u) << c.pairs;
        EXPECT_EQ(cut.Flights(diagonal), c.diagonalCut ? 1u : 0u) << c.pairs;
        EXPECT_EQ(cut.Flights(frozen), c.frozenFlies ? 1u : 0u) << c.pairs;
        EXPECT_EQ(StubChips::Of(*frozen).thawed, c.pairs >= 2) << c.pairs;
        EXPECT_FALSE(frozen->frozen && c.pairs >= 2) << c.pairs;
        // The use sound of the pairs held; every pair is spent and the count starts again; the scissors
        // are no longer armed; the click selected nothing.
        EXPECT_EQ(board.sounds.Count(c.use), 1) << c.pairs;
        EXPECT_EQ(cut.scissors.pairs, 0u) << c.pairs;
        EXPECT_EQ(cut.scissors.chipCount, 0u) << c.pairs;
        EXPECT_EQ(cut.scissors.armedMode, ScissorsLogic::ArmedMode::None) << c.pairs;
        EXPECT_EQ(board.cells->selected, nullptr) << c.pairs;
        EXPECT_GE(board.cells->combo, 1u) << c.pairs;
    }
}

TEST(ScissorsCutTest, APairTheCutCompletesIsEarnedAndPaidThenUsedAndSpentWithTheOthers)
{
    Cut cut(2);
    cut.board.score.SetPoints(ScissorsLogic::firstPairEvent + 2, 100000);
    cut.scissors.chipCount = 19; // one chip short of the third pair
    cut.board.Click(cut.board.At(2, 2));
    ASSERT_EQ(cut.board.chips->flown.size(), 3u);
    // The cut's first chip completes the third pair; the use is that of three pairs; then all are taken.
    EXPECT_EQ(cut.scissors.awards, (std::vector<unsigned>{3, 0}));
    EXPECT_GE(cut.board.score.total, 100000);
    EXPECT_TRUE(cut.scissors.threePairs);
    const std::vector<SoundId>& played = cut.board.sounds.played;
    const auto appear = std::find(played.begin(), played.end(), SoundId::ScissorsAppear2);
    const auto use = std::find(played.begin(), played.end(), SoundId::ScissorsUse2);
    ASSERT_NE(appear, played.end());
    ASSERT_NE(use, played.end());
    EXPECT_LT(appear, use);
    EXPECT_EQ(cut.board.sounds.Count(SoundId::ScissorsUse1), 0);
    EXPECT_EQ(cut.scissors.pairs, 0u);
    EXPECT_EQ(cut.scissors.chipCount, 0u);

    // Chips collected after the cut count towards the first pair.
    ChipLogic& later = cut.board.ChipAt(4, 0);
    later.marked = true;
    cut.board.chips->Collect(later, false);
    EXPECT_EQ(cut.scissors.chipCount, 1u);
}

TEST(ScissorsCutTest, OnePairOnAStoneCutsNothingButIsSpent)
{
    Cut cut(1);
    cut.board.Click(cut.board.At(1, 2));
    EXPECT_TRUE(cut.board.chips->flown.empty());
    EXPECT_EQ(cut.scissors.pairs, 0u);
    EXPECT_EQ(cut.board.cells->combo, 1u); // the forced tail ran
}

TEST(ScissorsCutTest, TheAreaStartsWithTheClickedChipAndHoversChangeNothing)
{
    Cut cut(3);
    Board& board = cut.board;
    using Mode = ScissorsLogic::ArmedMode;
    const auto area = board.cells->CutArea(board.At(2, 2), Mode::ThreePairs, CellManagerLogic::CutRadius(3));
    ASSERT_EQ(area.size(), 9u);
    EXPECT_EQ(area.front(), &board.ChipAt(2, 2));
    EXPECT_EQ(board.cells->CutArea(board.At(2, 2), Mode::TwoPairs, CellManagerLogic::CutRadius(2)).size(), 4u);
    EXPECT_EQ(CellManagerLogic::CutRadius(0), 10.0f);
    EXPECT_EQ(CellManagerLogic::CutRadius(4), 10.0f);

    BoardInput hover;
    hover.cursor = board.At(2, 2).centre;
    board.Frame(hover);
    EXPECT_TRUE(board.chips->flown.empty());
    EXPECT_EQ(cut.scissors.pairs, 3u);
    EXPECT_EQ(cut.scissors.armedMode, ScissorsLogic::ArmedMode::ThreePairs);
}
