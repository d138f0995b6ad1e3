#pragma once
// PowerupKind: what a powerup on a cell does when a match takes it. The enumerators keep the numbers of
// the stage's options file (its four flags in this order) and of the rules that name them.

#include <cstdint>

namespace GameFramework {

enum class PowerupKind : int {
    None = 0,
    Horn = 1,       // fills a basket's open entry
    Pause = 2,      // stops the baskets for a while
    Tornado = 3,    // takes every chip on the board
    DoubleChip = 4, // counts each chip taken twice
};

constexpr PowerupKind firstPowerupKind = PowerupKind::Horn;
constexpr PowerupKind lastPowerupKind = PowerupKind::DoubleChip;

} // namespace GameFramework
