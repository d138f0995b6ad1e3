/*
 * Runs one board cell's timed states: its tile layers, the appear and disappear fade, a cross-fade
 * that restores the file's layers while fully faded, a shine, and a timed powerup with blinking.
 * The Start methods only set timers. Step advances them by dt each frame and reports alpha, shine
 * alpha and events in a CellStepResult for the caller to draw. Fade and shine advance in any
 * phase, but the powerup and cross-fade advance only while the cell is Shown. Each timer includes
 * its start delay ahead of the animated part.
 */
#include "game/board/model/CellLogic.h"

namespace Petalwork {

// type starts as the file type; fileType is what RestoreLayers returns to.
CellLogic::CellLogic(BoardPoint centre, TileType fileType, uint32_t reserved, const CellTimings& timings)
    : centre(centre), fileType(fileType), type(fileType), reserved(reserved), timings(timings)
{
}

bool CellLogic::BreakLayer()
{
    // Each call breaks one layer: Triple goes to Double, then to Single; Single and NoTile report
    // false.
    switch (type) {
    case TileType::Double: type = TileType::Single; return true;
    case TileType::Triple: type = TileType::Double; return true;
    default: return false;
    }
}

bool CellLogic::RestoreLayers()
{
    // This reports false for a tileless cell, and otherwise true even when no layer was missing.
    if (fileType == TileType::NoTile || type == TileType::NoTile)
        return false;
    type = fileType;
    return true;
}

void CellLogic::RemoveTile()
{
    // The powerup is cleared while the tile is still there, before both types become NoTile.
    SetPowerup(PowerupKind::None, 0.0f);
    fileType = TileType::NoTile;
    type = TileType::NoTile;
}

void CellLogic::StartAppear(float delay)
{
    if (!HasTile())
        return;
    appearPhase = AppearPhase::Appearing;
    // phaseTimer holds the delay plus the fade; StepFade animates only its last timings.fade
    // seconds.
    phaseTimer = timings.fade + delay;
    // A running cross-fade is cut short and its layers are put back at once.
    if (crossFadeRunning) {
        crossFadeRunning = false;
        RestoreLayers();
    }
}

void CellLogic::StartDisappear(float delay)
{
    if (!HasTile())
        return;
    appearPhase = AppearPhase::Disappearing;
    phaseTimer = timings.fade + delay;
    if (crossFadeRunning) {
        crossFadeRunning = false;
        RestoreLayers();
    }
}

void CellLogic::StartCrossFade(float delay)
{
    if (!HasTile())
        return;
    crossFadeRunning = true;
    // The timer counts the delay down to timings.crossFade, then the cell fades out over crossFade
    // and back in over crossFade.
    crossFadeTimer = timings.crossFade + delay;
    fadeOutLeft = timings.crossFade;
    fadeInLeft = 0.0f;
}

void CellLogic::StartShine(float delay)
{
    if (!HasTile())
        return;
    shineRunning = true;
    shineTimer = timings.shine + delay;
    shineFadeIn = timings.shine;
    shineFadeOut = 0.0f;
}

bool CellLogic::SetPowerup(PowerupKind kind, float lifetime)
{
    if (!HasTile())
        return false;
    powerup = kind;
    // A None powerup stores no lifetime.
    powerupTimeLeft = kind == PowerupKind::None ? 0.0f : lifetime;
    blinkTimer = 0.0f;
    return true;
}

CellStepResult CellLogic::Step(float dt, bool isSelected)
{
    CellStepResult result;
    // The phases are checked in order, so a fade that reaches Shown this frame also lets the
    // powerup and cross-fade step in the same frame.
    if (appearPhase == AppearPhase::Appearing || appearPhase == AppearPhase::Disappearing)
        StepFade(dt, result);
    if (shineRunning)
        StepShine(dt, result);
    if (appearPhase == AppearPhase::Shown) {
        StepPowerup(dt, result);
        if (crossFadeRunning)
            StepCrossFade(dt, result);
    }
    // Selected is set again every frame while the cell stays selected.
    if (chip && isSelected)
        chip->state = ChipState::Selected;
    return result;
}

void CellLogic::StepFade(float dt, CellStepResult& result)
{
    const bool appearing = appearPhase == AppearPhase::Appearing;
    const float d = timings.fade;
    if (phaseTimer > 0.0f) {
        // alpha is given only during the last fade seconds; during the delay it stays unset. With
        // a fade of 0.5 and a timer of 0.25 while appearing, alpha is 0.5.
        if (phaseTimer < d)
            result.alpha = appearing ? 1.0f - phaseTimer / d : phaseTimer / d;
        phaseTimer -= dt;
    }
    if (phaseTimer > 0.0f)
        return;
    if (appearing) {
        result.alpha = 1.0f;
        appearPhase = AppearPhase::Shown;
        return;
    }
    // A finished disappear reports no alpha and faded true.
    result.alpha.reset();
    result.faded = true;
    appearPhase = AppearPhase::Gone;
    // A retired chip rises off the board once the board has faded under it.
    if (chip && chip->state == ChipState::Retired) {
        chip->retireMoving = true;
        chip = nullptr;
    }
}

void CellLogic::StepShine(float dt, CellStepResult& result)
{
    const float s = timings.shine;
    // The delay runs down to the cross-fade duration, not the shine's own: the wave's timing.
    if (shineTimer >= timings.crossFade) {
        shineTimer -= dt;
        return;
    }
    // With a shine of 0.4 and shineFadeIn at 0.1, the shine alpha is 0.75.
    if (shineFadeIn > 0.0f) {
        result.shineAlpha = 1.0f - shineFadeIn / s;
        shineFadeIn -= dt;
        // The fade-out is refilled on every fade-in frame, so it starts full when the fade-in
        // ends.
        shineFadeOut = s;
        return;
    }
    if (shineFadeOut > 0.0f) {
        result.shineAlpha = shineFadeOut / s;
        shineFadeOut -= dt;
    }
    // This runs after the fade-out step, so the end is reported in the same frame the fade-out
    // reaches zero.
    if (shineFadeOut <= 0.0f) {
        result.shineEnded = true;
        shineRunning = false;
        shineTimer = 0.0f;
    }
}

void CellLogic::StepPowerup(float dt, CellStepResult& result)
{
    if (powerup == PowerupKind::None)
        return;
    // Only a running clock runs out: a powerup placed with no lifetime waits until a match picks it up.
    if (powerupTimeLeft > 0.0f) {
        powerupTimeLeft -= dt;
        if (powerupTimeLeft <= 0.0f) {
            SetPowerup(PowerupKind::None, 0.0f);
            result.powerupExpired = true;
            return;
        }
    }
    // Blinking starts once the time left drops below blinkCount * blinkPeriod. A powerup with no
    // lifetime has 0 left, so it blinks every period.
    if (powerupTimeLeft < static_cast<float>(timings.blinkCount) * timings.blinkPeriod) {
        blinkTimer -= dt;
        if (blinkTimer < 0.0f) {
            result.blink = true;
            // blinkTimer starts at 0, so the first blink fires on the first frame under the
            // threshold.
            blinkTimer = timings.blinkPeriod;
        }
    }
}

void CellLogic::StepCrossFade(float dt, CellStepResult& result)
{
    const float f = timings.crossFade;
    if (crossFadeTimer >= f) {
        crossFadeTimer -= dt;
        return;
    }
    if (fadeOutLeft > 0.0f) {
        result.alpha = fadeOutLeft / f;
        fadeOutLeft -= dt;
        if (fadeOutLeft <= 0.0f) {
            // The layers are restored at the moment alpha reaches 0, and restoreLayers tells the
            // caller whether that happened.
            result.restoreLayers = RestoreLayers();
            result.alpha = 0.0f;
            fadeInLeft = f;
        }
        return;
    }
    if (fadeInLeft > 0.0f) {
        result.alpha = 1.0f - fadeInLeft / f;
        fadeInLeft -= dt;
        if (fadeInLeft > 0.0f)
            return;
    }
    // Reached once the fade-in has run out; alpha ends at 1 and the cross-fade stops.
    result.alpha = 1.0f;
    crossFadeTimer = 0.0f;
    crossFadeRunning = false;
}

} // namespace Petalwork
