#include "game/board/model/LevelProgress.h"

#include "framework/LevelInfo.h"
#include "framework/StageInfo.h"

#include <algorithm>

namespace Petalwork {

LevelProgress::LevelProgress(const GameFramework::LevelInfo& level, const GameFramework::StageInfo& stage,
                             uint32_t random)
    : LevelProgress(static_cast<uint32_t>(level.goalCount), level.levelKind,
                    // The catalogue guarantees at least one kind; an empty list still must not divide by 0.
                    stage.flowerKinds.empty() ? 0 : static_cast<int32_t>(random % stage.flowerKinds.size()))
{
}

LevelProgress::LevelProgress(uint32_t goal_, LevelKind goalKind_, int32_t targetKind_)
    : goal(goal_), targetKind(targetKind_), goalKind(goalKind_)
{
}

void LevelProgress::Add(uint32_t n)
{
    if (done)
        return;
    if (goalKind != LevelKind::TargetFlowers)
        MoveCount(n);
    else if (static_cast<int64_t>(n) == targetKind)
        MoveCount(1);
    else if (count >= goal)
        MoveCount(0); // a goal of 0 is done by the first event of any kind
}

void LevelProgress::FollowScore(int32_t change)
{
    if (!done && goalKind == LevelKind::Points)
        MoveCount(change);
}

void LevelProgress::MoveCount(int64_t change)
{
    // In 64 bits a huge score jump cannot wrap the count below the goal.
    const int64_t moved = static_cast<int64_t>(count) + change;
    idleTime = 0.0f;
    if (moved >= static_cast<int64_t>(goal)) {
        count = goal;
        done = true;
    } else {
        count = static_cast<uint32_t>(std::max<int64_t>(moved, 0));
    }
}

void LevelProgress::Reset()
{
    count = 0;
    idleTime = 0.0f;
    done = false;
}

} // namespace Petalwork
