#pragma once
// SoundId: the game's sounds, the ids under which the game object registers them with the sound player
// (`SoundPlayer` takes them as numbers). The game object's table lists the files in this order, and its
// size is checked against `soundIdCount`.

#include <cstddef>
#include <cstdint>

namespace GameFramework {

enum class SoundId : int32_t {
    VolumeSlider = 0, // looped while a volume slider is dragged
    LevelFadeIn = 1,
    LevelFadeOut = 2,
    LevelBegin = 3,
    LevelEnd = 4,
    Select = 5,
    Unswap = 6,
    ScoreComplete = 7, // the level's goal is complete
    Score = 8,
    ScoreWithBonus = 9,
    ScoreBonusBomb = 10,
    ScoreBonusLine = 11,
    ScoreBonusRandomChipDestruction = 12,
    ScoreCombo1 = 13, // ScoreCombo1 + n - 1 for a chain of n, up to ScoreCombo8
    ScoreCombo2 = 14,
    ScoreCombo3 = 15,
    ScoreCombo4 = 16,
    ScoreCombo5 = 17,
    ScoreCombo6 = 18,
    ScoreCombo7 = 19,
    ScoreCombo8 = 20,
    ChainReaction = 21,
    TimeIsEnding = 22, // looped
    AddLife = 23,
    NoMoreMoves = 24,
    TimeIsOver = 25,
    GameOver = 26,
    FlowerAppear = 27,
    BasketAppear = 28,
    FlowerToBasket = 29,
    CollectBasket = 30,
    HaventTimeToCollectBasket = 31,
    BasketBonus = 32,
    PausePowerupOn = 33,
    PausePowerupOff = 34,
    HornPowerupAppear = 35,
    HornFlowerAppear = 36,
    TornadoPowerupOn = 37,
    DoubleChipPowerupOn = 38,
    DoubleChipPowerupOff = 39,
    AfterBonus = 40,
    AfterBonusTime = 41, // looped while the after-bonus runs
    AfterBonusBasket = 42,
    FlowerHouse = 43,
    ScissorsAppear0 = 44, // one per pair: the first, second and third
    ScissorsAppear1 = 45,
    ScissorsAppear2 = 46,
    ScissorsUse0 = 47, // a cut with one, two and three pairs
    ScissorsUse1 = 48,
    ScissorsUse2 = 49,
    Cross = 50,
    Circle = 51,
    FlowerScreenAppear = 52,
    FlowerScreenDisappear = 53,
    BasketFlyUp = 54,
    BreakCell = 55,
    Shining = 56,
    Order = 57,
    PowerupAppear = 58,
};

constexpr size_t soundIdCount = static_cast<size_t>(SoundId::PowerupAppear) + 1;

constexpr int32_t ToInt(SoundId id)
{
    return static_cast<int32_t>(id);
}

// The id `steps` places after `first`, for the runs of numbered sounds (combos, scissors).
constexpr SoundId SoundAfter(SoundId first, int steps)
{
    return static_cast<SoundId>(ToInt(first) + steps);
}

} // namespace GameFramework
