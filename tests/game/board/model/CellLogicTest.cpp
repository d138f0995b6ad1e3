/*
 * Drives CellLogic directly, one cell per test, through layer breaking and restoring, the timed
 * appear, disappear, cross-fade and shine effects, and powerup lifetimes. Each test calls a Start
 * or Set method, steps the cell with a fixed dt, and reads either the returned CellStepResult or
 * the cell's public state. The timings are powers of two, so the stepped clocks land exactly on
 * their thresholds.
 */
#include "game/board/model/CellLogic.h"

#include <gtest/gtest.h>

using Petalwork::AppearPhase;
using Petalwork::CellLogic;
using Petalwork::CellStepResult;
using Petalwork::ChipLogic;
using Petalwork::ChipState;
using Petalwork::PowerupKind;
using Petalwork::TileType;

namespace {

Petalwork::CellTimings Timings()
{
    Petalwork::CellTimings t;
    // Powers of two keep the clocks exact.
    t.fade = 0.25f;
    t.crossFade = 0.125f;
    t.shine = 0.25f;
    t.blinkPeriod = 0.5f;
    t.blinkCount = 4;
    return t;
}

// Every test cell sits at (100, 100) with 0 as its third argument and these timings; only the tile
// type varies.
CellLogic Cell(TileType type) { return CellLogic({100, 100}, type, 0, Timings()); }

} // namespace

TEST(CellLogicTest, LayersBreakFromTheTopAndSingleTilesNever)
{
    CellLogic triple = Cell(TileType::Triple);
    // Triple has two layers above a single tile. Each BreakLayer drops one, and at Single it
    // returns false and leaves the type alone.
    EXPECT_EQ(triple.Layers(), 2);
    EXPECT_TRUE(triple.BreakLayer());
    EXPECT_EQ(triple.type, TileType::Double);
    EXPECT_TRUE(triple.BreakLayer());
    EXPECT_EQ(triple.type, TileType::Single);
    EXPECT_FALSE(triple.BreakLayer());
    EXPECT_EQ(triple.Layers(), 0);
    // RestoreLayers brings back the type the cell was built with.
    EXPECT_TRUE(triple.RestoreLayers());
    EXPECT_EQ(triple.type, TileType::Triple);

    for (TileType type : {TileType::Single, TileType::NoTile}) {
        CellLogic cell = Cell(type);
        EXPECT_FALSE(cell.BreakLayer());
        EXPECT_EQ(cell.type, type);
    }
    CellLogic head = Cell(TileType::Double);
    head.SetPowerup(PowerupKind::Horn, 5.0f);
    // Removing the tile also clears the powerup, and a tileless cell has no layers to restore.
    head.RemoveTile();
    EXPECT_EQ(head.powerup, PowerupKind::None);
    EXPECT_FALSE(head.RestoreLayers());
    EXPECT_EQ(head.Layers(), 0);
}

TEST(CellLogicTest, CellWithoutTileIgnoresFadesAndPowerups)
{
    CellLogic cell = Cell(TileType::NoTile);
    // A tileless cell ignores each of these start calls, so its phase stays Shown and neither
    // effect runs.
    cell.StartAppear(0.0f);
    cell.StartDisappear(0.0f);
    cell.StartCrossFade(0.0f);
    cell.StartShine(0.0f);
    EXPECT_FALSE(cell.SetPowerup(PowerupKind::Horn, 5.0f));
    EXPECT_EQ(cell.appearPhase, AppearPhase::Shown);
    EXPECT_FALSE(cell.crossFadeRunning);
    EXPECT_FALSE(cell.shineRunning);
    EXPECT_EQ(cell.powerup, PowerupKind::None);
    const CellStepResult step = cell.Step(0.1f, false);
    EXPECT_FALSE(step.alpha.has_value());
}

TEST(CellLogicTest, AppearWaitsItsDelayThenFadesIn)
{
    CellLogic cell = Cell(TileType::Single);
    cell.appearPhase = AppearPhase::Gone;
    cell.StartAppear(0.125f); // timer 0.375: the delay until below the fade of 0.25
    std::vector<float> alphas;
    for (int i = 0; i < 20 && cell.appearPhase != AppearPhase::Shown; ++i)
        alphas.push_back(cell.Step(0.0625f, false).alpha.value_or(-1.0f));
    EXPECT_EQ(cell.appearPhase, AppearPhase::Shown);
    // Three steps pass inside the delay with no alpha. The fade then rises until it reaches 1 and
    // the phase becomes Shown.
    EXPECT_EQ(alphas, (std::vector<float>{-1.0f, -1.0f, -1.0f, 0.25f, 0.5f, 1.0f}));
}

TEST(CellLogicTest, DisappearWaveReleasesARetiredChip)
{
    CellLogic cell = Cell(TileType::Single);
    ChipLogic retired;
    retired.state = ChipState::Retired;
    // The cell only points at a chip that the test owns on the stack.
    cell.chip = &retired;
    cell.StartDisappear(0.0f);
    CellStepResult step;
    for (int i = 0; i < 10 && cell.appearPhase != AppearPhase::Gone; ++i)
        step = cell.Step(0.1f, false);
    EXPECT_EQ(cell.appearPhase, AppearPhase::Gone);
    EXPECT_TRUE(step.faded);
    // When the fade ends, a Retired chip is let go: the cell clears its pointer, and the chip is
    // set moving rather than marked for removal.
    EXPECT_EQ(cell.chip, nullptr);
    EXPECT_TRUE(retired.retireMoving);
    EXPECT_FALSE(retired.remove);

    CellLogic other = Cell(TileType::Single);
    ChipLogic idle;
    other.chip = &idle;
    other.StartDisappear(0.0f);
    for (int i = 0; i < 10; ++i)
        other.Step(0.1f, false);
    // A chip left in its default state stays on the cell after the same fade.
    EXPECT_EQ(other.chip, &idle);
}

TEST(CellLogicTest, PowerupBlinksOnlyAtTheEndAndExpiresSilently)
{
    CellLogic cell = Cell(TileType::Single);
    ASSERT_TRUE(cell.SetPowerup(PowerupKind::Pause, 3.0f)); // blinks in the last 4 x 0.5 = 2 s
    std::vector<int> blinkFrames;
    int expiredFrame = -1;
    for (int frame = 1; frame <= 40 && expiredFrame < 0; ++frame) {
        const CellStepResult step = cell.Step(0.125f, false);
        // Blinks come five frames, 0.625 s, apart.
        if (step.blink)
            blinkFrames.push_back(frame);
        if (step.powerupExpired)
            expiredFrame = frame;
    }
    // Frame 8 leaves exactly 2 s (not below); then a toggle every time the 0.5 s blink timer runs out.
    EXPECT_EQ(blinkFrames, (std::vector<int>{9, 14, 19}));
    // 3 s / 0.125 s = 24 steps, so the clock reaches exactly zero on frame 24 and the powerup
    // expires then.
    EXPECT_EQ(expiredFrame, 24);
    EXPECT_EQ(cell.powerup, PowerupKind::None);
}

TEST(CellLogicTest, APowerupWithoutLifetimeStaysAndAClockThatReachesZeroRunsOut)
{
    struct Case {
        float lifetime;
        int expiresOnStep; // 0: never
    };
    // A lifetime of 0 means no clock at all. With 0.125 s steps, 0.25 reaches exactly zero on step
    // 2 and expires there; 0.3 still has 0.05 left after step 2 and runs out on step 3.
    const Case cases[] = {{0.0f, 0}, {0.25f, 2}, {0.3f, 3}};
    for (const Case& c : cases) {
        CellLogic cell = Cell(TileType::Single);
        cell.SetPowerup(PowerupKind::Horn, c.lifetime);
        int expired = 0;
        for (int step = 1; step <= 200 && expired == 0; ++step)
            if (cell.Step(0.125f, false).powerupExpired)
                expired = step;
        EXPECT_EQ(expired, c.expiresOnStep) << c.lifetime;
        EXPECT_EQ(cell.powerup, c.expiresOnStep > 0 ? PowerupKind::None : PowerupKind::Horn) << c.lifetime;
    }
}

TEST(CellLogicTest, PowerupClockStandsWhileTheCellIsNotShown)
{
    CellLogic cell = Cell(TileType::Single);
    cell.SetPowerup(PowerupKind::Horn, 1.0f);
    cell.StartDisappear(0.0f);
    // Twenty 0.1 s steps outlast the 1 s lifetime, yet the clock does not move while the cell
    // fades out and stays Gone.
    for (int i = 0; i < 20; ++i)
        cell.Step(0.1f, false);
    EXPECT_FLOAT_EQ(cell.powerupTimeLeft, 1.0f);
}

TEST(CellLogicTest, ShineWaitsForTheCrossFadeThreshold)
{
    CellLogic cell = Cell(TileType::Single);
    cell.StartShine(0.0f); // timer 0.25 runs down until below 0.125 (the cross-fade), not below 0.25
    std::vector<float> alphas;
    bool ended = false;
    for (int i = 0; i < 20 && cell.shineRunning; ++i) {
        const CellStepResult step = cell.Step(0.0625f, false);
        alphas.push_back(step.shineAlpha.value_or(-1.0f));
        ended = step.shineEnded;
    }
    EXPECT_TRUE(ended);
    // The shine alpha climbs in 0.25 steps from 0 to 1, then falls back to 0.25 on the step that
    // reports shineEnded.
    EXPECT_EQ(alphas, (std::vector<float>{-1.0f, -1.0f, -1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f,
                                          0.25f}));
}

TEST(CellLogicTest, CrossFadeRestoresTheLayersAtItsDarkestPoint)
{
    CellLogic cell = Cell(TileType::Triple);
    // Two breaks leave the Triple a Single, so the cross-fade has layers to restore.
    cell.BreakLayer();
    cell.BreakLayer();
    cell.StartCrossFade(0.1f);
    bool restored = false;
    float lastAlpha = -1.0f;
    for (int i = 0; i < 50 && cell.crossFadeRunning; ++i) {
        const CellStepResult step = cell.Step(0.05f, false);
        // The restore comes on the step whose alpha is 0, and the type is already Triple by then.
        // The fade then climbs back to 1 before crossFadeRunning clears.
        if (step.restoreLayers) {
            restored = true;
            EXPECT_EQ(*step.alpha, 0.0f);
            EXPECT_EQ(cell.type, TileType::Triple);
        }
        if (step.alpha)
            lastAlpha = *step.alpha;
    }
    EXPECT_TRUE(restored);
    EXPECT_FALSE(cell.crossFadeRunning);
    EXPECT_EQ(lastAlpha, 1.0f);
}

TEST(CellLogicTest, SelectedCellKeepsItsChipSelected)
{
    CellLogic cell = Cell(TileType::Single);
    ChipLogic chip;
    cell.chip = &chip;
    // Stepping with the selected flag set puts the cell's chip into the Selected state.
    cell.Step(0.1f, true);
    EXPECT_EQ(chip.state, ChipState::Selected);
}
