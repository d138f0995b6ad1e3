#pragma once
// LevelProgress: the running level's goal counter. What counts depends on the goal kind (the level
// kind, `LevelKind`): filled baskets, points, stones, bonus effects, frozen chips, chain reactions, tile
// layers, or flower chips of one target kind.
//
// Rules: every event that counts toward the goal goes through `Add`, called only where the event matches
// the goal kind, and the score's changes through `FollowScore`; once the goal is done nothing changes
// until `Reset`. Headless: no engine include.

#include "framework/LevelKind.h"

#include <cstdint>

namespace GameFramework {
struct LevelInfo;
struct StageInfo;
} // namespace GameFramework

namespace Petalwork {

using GameFramework::LevelKind;

class LevelProgress {
public:
    // The goal and kind from the level; the target kind is `random` modulo the stage's flower kinds
    // (drawn for every level, whatever its kind).
    LevelProgress(const GameFramework::LevelInfo& level, const GameFramework::StageInfo& stage, uint32_t random);
    LevelProgress(uint32_t goal, LevelKind goalKind, int32_t targetKind);
    virtual ~LevelProgress() = default;

    // In the target-kind goal `n` is the collected chip's flower kind and counts 1 when it is the target;
    // in every other goal `n` is added. Reaching the goal clamps the count and sets `done`.
    void Add(uint32_t n);
    // The points goal follows the score: `change` is the score's change since the last call and may be
    // negative (the count never goes below 0). Any change restarts the idle time. Nothing happens in
    // another goal.
    void FollowScore(int32_t change);
    // After a lost life: count, idle time and done back to 0; the goal stays.
    void Reset();

    float idleTime = 0.0f; // seconds since the count last grew
    bool done = false;
    uint32_t goal = 0;
    uint32_t count = 0; // never above the goal
    int32_t targetKind = 0;
    LevelKind goalKind = LevelKind::Conveyor;

private:
    // Moves the count by `change`, never below 0; reaching the goal clamps the count and sets `done`.
    // The idle time restarts.
    void MoveCount(int64_t change);
};

} // namespace Petalwork
