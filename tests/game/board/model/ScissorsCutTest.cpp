// Cuts of the armed scissors through the cell manager: which chips each mode takes (stones, ice and the
// radius by pairs held), frozen chips cut twice by three pairs, the pairs spent by the cut (its chips
// earn none), and the highlighted area.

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
    explicit Cut(unsigned pairs) : board(cutBoard, 5), scissors(board.score, {20, 20, 20})
    {
        board.cells->SetScissors(&scissors);
        board.chips->scissors = &scissors;
        scissors.Award(pairs);
        scissors.armedMode = static_cast<ScissorsLogic::ArmedMode>(pairs);
        scissors.awards.clear();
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
    };
    const Case cases[] = {
        {1, 1, false, false, false},
        {2, 3, false, false, false}, // radius 51: the centre and two flowers beside it; the ice only breaks
        {3, 9, true, true, true},    // radius 72: everything around, stones included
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
        // Every pair is spent and the cut's chips count towards none; the scissors are no longer armed;
        // the click selected nothing.
        EXPECT_EQ(cut.scissors.pairs, 0u) << c.pairs;
        EXPECT_EQ(cut.scissors.chipCount, 0u) << c.pairs;
        EXPECT_FALSE(cut.scissors.cutting) << c.pairs;
        EXPECT_EQ(cut.scissors.armedMode, ScissorsLogic::ArmedMode::None) << c.pairs;
        EXPECT_EQ(board.cells->selected, nullptr) << c.pairs;
        EXPECT_GE(board.cells->combo, 1u) << c.pairs;
    }
}

TEST(ScissorsCutTest, APairTheCutWouldCompleteIsNeitherPaidNorWiped)
{
    Cut cut(2);
    cut.board.score.SetPoints(ScissorsLogic::firstPairEvent + 2, 100000);
    cut.scissors.chipCount = 19; // one chip short of the third pair
    cut.board.Click(cut.board.At(2, 2));
    ASSERT_EQ(cut.board.chips->flown.size(), 3u);
    EXPECT_EQ(cut.scissors.awards, std::vector<unsigned>{0});
    EXPECT_LT(cut.board.score.total, 100000);
    EXPECT_FALSE(cut.scissors.threePairs);
    EXPECT_EQ(cut.scissors.chipCount, 0u);

    // Chips collected after the cut count again.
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
