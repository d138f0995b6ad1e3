#pragma once
// ScissorsLogic: the player's earned cutting tool, counted: collected chips count towards the next pair
// of scissors (the stage's thresholds, at most three pairs); arming chooses the cut's radius; a cut
// spends every pair held. The scissors on the panel (game/board/Scissors) are built on it.
//
// Rules:
// - Chips are not counted while every pair the stage offers is held.
// - Earning pair p + 1 adds the points of score event 15 + p to the score.
// - A cut spends every pair held (Spend) and its own chips count towards nothing: counting starts
//   again from 0 once the cut is over (EndCut). So no pair is earned during a cut, only to be wiped.
// - The fill of the pair being earned is only computed while one is being earned and its threshold is
//   above 0.

#include <cstdint>
#include <vector>

namespace GameFramework {
class ScoreKeeper;
}

namespace Petalwork {

class ScissorsLogic {
public:
    static constexpr unsigned maxPairs = 3;
    static constexpr uint32_t firstPairEvent = 15; // score events 15, 16, 17

    // Not armed, or armed with the pairs held when armed: the cut's reach.
    enum class ArmedMode : int { None = 0, OnePair = 1, TwoPairs = 2, ThreePairs = 3 };

    // Thresholds: chips per pair, in order; any beyond the third are ignored.
    ScissorsLogic(GameFramework::ScoreKeeper& score, const std::vector<int32_t>& thresholds);
    virtual ~ScissorsLogic() = default;

    // A collected chip (refresh false), or the per-frame refresh of the display (refresh true, counts
    // nothing). May earn a pair.
    virtual void CountChip(bool refresh);
    // Holds n pairs from now on.
    virtual void Award(unsigned n);
    // Chip count 0, no pairs held.
    void Disarm();
    // For a cut: the pairs held, which are spent at once (not armed, none held, count 0). The chips
    // collected until EndCut are not counted.
    unsigned Spend();
    // The cut's chips are gone: counting starts again from 0.
    void EndCut();

    unsigned ThresholdCount() const { return static_cast<unsigned>(thresholds.size()); }
    // 0 .. 1: the progress shown for the pairs held: the fill of the pair being earned; with two pairs
    // held and no third to earn, full.
    float Fill() const;

    unsigned pairs = 0;
    unsigned chipCount = 0; // since the last pair
    ArmedMode armedMode = ArmedMode::None;
    bool threePairs = false; // the third pair was earned in this level
    bool cutting = false;    // between Spend and EndCut

protected:
    GameFramework::ScoreKeeper& score;
    std::vector<unsigned> thresholds;
};

} // namespace Petalwork
