/*
 * Counts collected chips toward at most three scissor pairs against the stage's thresholds, adding
 * a score event's points and playing appear or use sounds; CountChip, Award and Disarm share the
 * pair state that Fill reads.
 */
#include "game/board/model/ScissorsLogic.h"

#include "framework/ScoreKeeper.h"

#include <algorithm>

namespace Petalwork {

namespace {

// The sound of the row starting at `first` for p pairs (1 to 3).
SoundId PairSound(SoundId first, unsigned p)
{
    // Callers pass p of at least 1; a p above 3 gets the third sound.
    return GameFramework::SoundAfter(first, static_cast<int>(std::min(p, ScissorsLogic::maxPairs)) - 1);
}

} // namespace

ScissorsLogic::ScissorsLogic(GameFramework::ScoreKeeper& score_, SoundSink& sounds_, const std::vector<int32_t>& list)
    : score(score_), sounds(sounds_)
{
    // Negative thresholds become 0.
    for (size_t i = 0; i < list.size() && i < maxPairs; ++i)
        thresholds.push_back(static_cast<unsigned>(std::max(list[i], 0)));
}

void ScissorsLogic::CountChip(bool refresh)
{
    const unsigned p = pairs;
    if (p == ThresholdCount())
        return;
    if (!refresh)
        ++chipCount;
    // With thresholds {10, 20}, the tenth chip while holding no pair gives chipCount 10 >= 10: the
    // count restarts, event 15's points are added and pair one is awarded. A threshold of 0 never
    // earns its pair.
    if (p < ThresholdCount() && chipCount >= thresholds[p] && thresholds[p] > 0) {
        chipCount = 0;
        score.total += score.GetPoints(firstPairEvent + p);
        Award(p + 1);
    }
}

void ScissorsLogic::Award(unsigned n)
{
    pairs = n;
    if (n >= maxPairs)
        threePairs = true;
    if (ThresholdCount() > 0 && n > 0)
        sounds.PlaySound(PairSound(SoundId::ScissorsAppear0, n));
}

void ScissorsLogic::Use(BoardPoint)
{
    if (pairs > 0)
        sounds.PlaySound(PairSound(SoundId::ScissorsUse0, pairs));
}

void ScissorsLogic::ResetCursor()
{
    armedMode = ArmedMode::None;
}

void ScissorsLogic::Disarm()
{
    chipCount = 0;
    // Award(0) plays no sound and leaves threePairs set.
    Award(0);
}

float ScissorsLogic::Fill() const
{
    const unsigned p = pairs;
    if (p < ThresholdCount() && thresholds[p] > 0)
        return std::min(static_cast<float>(chipCount) / static_cast<float>(thresholds[p]), 1.0f);
    return p == 2 ? 1.0f : 0.0f;
}

} // namespace Petalwork
