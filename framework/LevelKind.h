#pragma once
// LevelKind: what a level asks of the player (its goal) and how its baskets run (its mode), one number
// in the level list. The enumerators keep the numbers the files store.

#include <cstddef>
#include <cstdint>

namespace GameFramework {

enum class LevelKind : int32_t {
    Conveyor = 0,      // baskets on one conveyor on the left; the goal counts filled baskets
    Places = 1,        // baskets on one column of places on the left; filled baskets
    Points = 2,        // points scored
    Stones = 3,        // stones collected
    BonusEffects = 4,  // bonus chip effects fired
    Frozen = 5,        // frozen chips collected
    Chains = 6,        // chain reactions
    Layers = 7,        // tile layers broken; the goal is the board's count of layers
    TwoConveyors = 8,  // baskets on two conveyors; filled baskets
    TwoColumns = 9,    // baskets on two columns of places; filled baskets
    TargetFlowers = 10, // flower chips of one target kind
};

constexpr LevelKind lastLevelKind = LevelKind::TargetFlowers;
constexpr size_t levelKindCount = static_cast<size_t>(lastLevelKind) + 1; // for tables indexed by kind

constexpr int32_t ToInt(LevelKind kind)
{
    return static_cast<int32_t>(kind);
}

// The kinds that fill baskets with orders.
constexpr bool HasBaskets(LevelKind kind)
{
    return kind == LevelKind::Conveyor || kind == LevelKind::Places || kind == LevelKind::TwoConveyors ||
           kind == LevelKind::TwoColumns;
}

// Baskets that ride a conveyor; the others stand on places.
constexpr bool HasConveyors(LevelKind kind)
{
    return kind == LevelKind::Conveyor || kind == LevelKind::TwoConveyors;
}

constexpr bool HasPlaces(LevelKind kind)
{
    return kind == LevelKind::Places || kind == LevelKind::TwoColumns;
}

// The conveyor kinds run on the conveyor alone; every other kind has a level clock.
constexpr bool HasClock(LevelKind kind)
{
    return !HasConveyors(kind);
}

// Powerups appear on cells only in the basket kinds.
constexpr bool PlacesPowerups(LevelKind kind)
{
    return HasBaskets(kind);
}

// Of the kinds that place powerups, all but two columns may place every listed kind; two columns places
// only pause and double chip.
constexpr bool PlacesEveryPowerup(LevelKind kind)
{
    return kind == LevelKind::Conveyor || kind == LevelKind::Places || kind == LevelKind::TwoConveyors;
}

} // namespace GameFramework
