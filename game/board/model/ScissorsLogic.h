#pragma once
// ScissorsLogic: the player's earned cutting tool, counted: collected chips count towards the next pair
// of scissors (the stage's thresholds, at most three pairs); arming chooses the cut's radius; a cut
// spends every pair held. The scissors on the panel (game/board/Scissors) are built on it.
//
// Rules:
// - Chips are not counted while every pair the stage offers is held.
// - Earning pair p + 1 adds the points of score event 15 + p to the score and plays its appear sound.
// - A cut's chips are collected while the pairs are still held, so they count like any other: a pair
//   they complete is earned and paid. Then Use plays the sound of the pairs held now, ResetCursor
//   disarms and Disarm takes every pair, so the next pair is counted from 0.
// - The fill of the pair being earned is only computed while one is being earned and its threshold is
//   above 0.

#include "game/board/model/BoardTypes.h"
#include "game/board/model/SoundSink.h"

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
    ScissorsLogic(GameFramework::ScoreKeeper& score, SoundSink& sounds, const std::vector<int32_t>& thresholds);
    virtual ~ScissorsLogic() = default;

    // A collected chip (refresh false), or the per-frame refresh of the display (refresh true, counts
    // nothing). May earn a pair.
    virtual void CountChip(bool refresh);
    // Holds n pairs from now on; with thresholds, a pair earned plays its appear sound.
    virtual void Award(unsigned n);
    // A cut was made at the point: the use sound of the pairs held (nothing with none).
    virtual void Use(BoardPoint point);
    // Not armed any more.
    virtual void ResetCursor();
    // Chip count 0, no pairs held.
    void Disarm();

    unsigned ThresholdCount() const { return static_cast<unsigned>(thresholds.size()); }
    // 0 .. 1: the progress shown for the pairs held: the fill of the pair being earned; with two pairs
    // held and no third to earn, full.
    float Fill() const;

    unsigned pairs = 0;
    unsigned chipCount = 0; // since the last pair
    ArmedMode armedMode = ArmedMode::None;
    bool threePairs = false; // the third pair was earned in this level

protected:
    GameFramework::ScoreKeeper& score;
    SoundSink& sounds;
    std::vector<unsigned> thresholds;
};

} // namespace Petalwork
