/*
 * Runs a chip's per-frame state machine and keeps its ChipLook values current for the model side.
 * Each Start call frees the previous movement's Path and PathControl pair, builds a new pair and
 * sets the state; Update then calls the matching Step method until the control finishes and the
 * chip returns to Idle or is flagged for removal. Hover zoom and the doubling image run next to
 * the main state, while appear and disappear waves run only while `playing` is false. Particle
 * trails belong to the chip and are deleted through the context's particle manager.
 */
#include "game/board/Chip.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Random.h"
#include "engine/render/SpriteGroup.h"

#include "engine/render/Model.h"

#include <cmath>

namespace Petalwork {

using VantoranEngine::Vector3;

namespace {

// A horn chip's trail lies just under it.
constexpr float trailBehind = 0.01f;

// Paths work in three dimensions; board points lie at z 0.
Vector3 At(BoardPoint p) { return {p.x, p.y, 0.0f}; }

std::unique_ptr<PathControl> ControlOn(const Path& path)
{
    // The control keeps a pointer to the path, so each caller stores the path next to its control
    // and frees the control first.
    auto control = std::make_unique<PathControl>();
    control->path = &path;
    control->Restart();
    return control;
}

} // namespace

Chip::Chip(const ChipContext& context, BoardPoint position, unsigned kind, unsigned creationCount, bool hint,
           bool horn)
    : context(context)
{
    flowerKind = kind;
    hintChip = hint;
    hornChip = horn;
    RefreshPicture();
    SetPosition(position, 0.0f);
    // A new chip starts hidden and Gone; an appear wave or a fall past its first marker shows it.
    SetVisible(false);
    appearPhase = AppearPhase::Gone;
    look.depth = hint ? hintDepth : BoardDepth(creationCount);
    if (hint)
        look.main.a = 0.5f;
}

Chip::~Chip()
{
    DeleteTrail();
}

float Chip::BoardDepth(unsigned creationCount)
{
    // Each later chip gets a slightly more negative depth, wrapping every 10000 chips: count 0
    // gives -0.010055, count 3 gives -0.010355, and count 10003 gives the same as count 3.
    return -0.010055f - static_cast<float>(creationCount % 10000) * 0.0001f;
}

void Chip::SetPosition(BoardPoint point, float newAngle)
{
    position = point;
    angle = newAngle;
    look.scale = 1.0f;
    // The doubling offset is refreshed from the doubling control's x on every call and is 0 when
    // no doubling runs.
    look.doublingOffset = doublingActive && doublingControl ? doublingControl->position.x : 0.0f;
}

void Chip::SetVisible(bool flag)
{
    look.visible = flag;
}

void Chip::SetAlpha(float a)
{
    look.main = {1.0f, 1.0f, 1.0f, a};
}

void Chip::SetBonus(BonusKind kind)
{
    bonus = kind;
    // A changed generation tells the model side to replace or drop the bonus model.
    ++look.bonusModelGeneration;
    look.hasBonusModel = kind != BonusKind::None;
    if (look.hasBonusModel)
        look.bonusAnimationStart = VantoranEngine::RandomFloat();
    // Repositioning refreshes the scale and the doubling offset.
    SetPosition(position, 0.0f);
}

void Chip::SetFrozen(bool flag)
{
    frozen = flag;
    ++look.iceGeneration;
    look.hasIce = flag;
    look.iceBreaking = false;
    // The ice colour goes back to opaque white.
    look.ice = {};
}

void Chip::BreakIce()
{
    // Only a frozen chip starts the break.
    if (frozen)
        look.iceBreaking = true;
}

void Chip::RefreshPicture()
{
    // Stones always show the stone picture; a kind with no picture number keeps the previous
    // picture.
    if (IsStone())
        look.picture = stonePicture;
    else if (flowerKind < context.flowerPictures.size())
        look.picture = context.flowerPictures[flowerKind];
}

bool Chip::HitTest(BoardPoint point) const
{
    // The box is shrunk by hitInset on every side: a chip at (100, 100) with a local box from
    // (-20, -20) to (20, 20) is hit for x from 85 to 115 inclusive.
    return point.x >= position.x + context.hitMinimum.x + hitInset &&
           point.x <= position.x + context.hitMaximum.x - hitInset &&
           point.y >= position.y + context.hitMinimum.y + hitInset &&
           point.y <= position.y + context.hitMaximum.y - hitInset;
}

void Chip::SetWaveColour(const ChipLook::Colour& colour)
{
    look.main = colour;
    look.ice = colour;
    // The second image is tinted only while it exists.
    if (doublingActive)
        look.second = colour;
}

void Chip::StartAppear(float delay)
{
    appearPhase = AppearPhase::Appearing;
    SetWaveColour({1.0f, 1.0f, 1.0f, 0.0f});
    // The delay is added on top of the fade, and StepWave changes alpha only once the timer drops
    // below the fade, so alpha holds through the delay: with fade 0.5 and delay 0.2 the timer
    // starts at 0.7 and an appearing chip reaches alpha 0.5 when the timer is 0.25.
    fadeTimer = context.settings.fade + delay;
}

void Chip::StartDisappear(float delay)
{
    appearPhase = AppearPhase::Disappearing;
    SetWaveColour({1.0f, 1.0f, 1.0f, 1.0f});
    fadeTimer = context.settings.fade + delay;
}

void Chip::StepWave(float dt)
{
    const bool appearing = appearPhase == AppearPhase::Appearing;
    const float d = context.settings.fade;
    if (fadeTimer > 0.0f) {
        // This test needs a positive fade, so a fade of 0 never divides and the wave simply ends
        // when the delay runs out.
        if (fadeTimer < d) {
            const float a = appearing ? 1.0f - fadeTimer / d : fadeTimer / d;
            SetWaveColour({1.0f, 1.0f, 1.0f, a});
        }
        fadeTimer -= dt;
    }
    // Checked again after stepping so the wave ends in the same frame its timer runs out.
    if (fadeTimer > 0.0f)
        return;
    if (appearing) {
        SetWaveColour({1.0f, 1.0f, 1.0f, 1.0f});
        appearPhase = AppearPhase::Shown;
    } else {
        // A finished disappear leaves the colour black and fully transparent.
        SetWaveColour({0.0f, 0.0f, 0.0f, 0.0f});
        appearPhase = AppearPhase::Gone;
    }
}

void Chip::FreePaths()
{
    // Each control is reset before its path because it points into it.
    swapControl.reset();
    swapPath.reset();
    fallControl.reset();
    fallPath.reset();
    flightControl.reset();
    flightPath.reset();
}

void Chip::StartSwap(BoardPoint target)
{
    FreePaths();
    swapPath = MakeLinePath(At(position), At(target));
    swapControl = ControlOn(*swapPath);
    state = ChipState::Swap;
}

void Chip::StartUnswap(BoardPoint target)
{
    StartSwap(target);
    // StepSwapBack turns around at the target and comes back along the reversed line.
    outward = true;
    state = ChipState::SwapBack;
}

void Chip::StartFall(BoardPoint target, BoardPoint firstMarker, BoardPoint secondMarker, bool leaving)
{
    FreePaths();
    fallTime = 0.0f;
    fallPath = MakeLinePath(At(position), At(target));
    fallControl = ControlOn(*fallPath);
    fallControl->AddMarker(At(firstMarker));
    fallControl->AddMarker(At(secondMarker));
    state = ChipState::Fall;
    // Only a stone that is leaving the board makes an exit fall.
    exitFall = leaving && IsStone();
}

void Chip::StartFlight(std::unique_ptr<Path> path, std::optional<BasketHandle> basket, float spinSpeed,
                       VantoranEngine::ParticleSystem* newTrail)
{
    FreePaths();
    // A chip collected again while its last trail still glows drops that trail.
    DeleteTrail();
    flightPath = std::move(path);
    flightControl = ControlOn(*flightPath);
    // Reset so the flight's acceleration starts from zero.
    flightTime = 0.0f;
    targetBasket = basket;
    spin = spinSpeed;
    arrived = false;
    trail = newTrail;
    state = ChipState::Flight;
}

void Chip::AttachTrail(VantoranEngine::ParticleSystem* newTrail)
{
    // Any earlier trail is deleted before the new one is kept.
    DeleteTrail();
    trail = newTrail;
}

void Chip::StartWhirl()
{
    // The chip fades out for `whirl` seconds, changes picture, then fades in for as long again.
    whirlFadeOut = context.settings.whirl;
    whirlFadeIn = 0.0f;
    state = ChipState::Whirl;
}

void Chip::StartDoubling()
{
    if (hintChip)
        return; // hint chips have no second image
    doublingActive = true;
    // The second image runs out to doublingReach and, in StepDoubling, back to the centre.
    doublingPath = MakeLinePath({0.0f, 0.0f, 0.0f}, {doublingReach, 0.0f, 0.0f});
    doublingControl = ControlOn(*doublingPath);
    look.second = {1.0f, 1.0f, 1.0f, 1.0f};
    look.secondVisible = true;
    doublingOutward = true;
}

void Chip::Retire(float retireDepth)
{
    state = ChipState::Retired;
    retireRising = true;
    look.depth = retireDepth;
    // Bonus and ice generations change, so the model side drops both models.
    look.hasBonusModel = false;
    ++look.bonusModelGeneration;
    look.hasIce = false;
    look.iceBreaking = false;
    ++look.iceGeneration;
}

void Chip::Update(bool playing, float dt, BoardPoint cursor)
{
    // Cleared each frame; StepHover sets it again while the chip is selected or under the cursor.
    look.startAnimation = false;
    if (trail && trail->spriteGroup)
        trail->spriteGroup->SetShown(playing);
    if (!playing) {
        if (appearPhase == AppearPhase::Appearing || appearPhase == AppearPhase::Disappearing)
            StepWave(dt);
        return;
    }
    // Hover runs for the states declared up to Fall in ChipState.
    if (static_cast<int>(state) <= static_cast<int>(ChipState::Fall))
        StepHover(dt, cursor);
    if (doublingActive)
        StepDoubling(dt);
    // A trail is deleted once it has stopped emitting and has no live particles.
    if (trail && !trail->emitting && trail->liveCount == 0)
        DeleteTrail();
    switch (state) {
    // Selected lasts one frame: StepHover has already set Grow for it, so the selection has to be
    // set again each frame to keep the chip growing.
    case ChipState::Selected: state = ChipState::Idle; break;
    case ChipState::Swap: StepSwap(dt); break;
    case ChipState::SwapBack: StepSwapBack(dt); break;
    case ChipState::Fall: StepFall(dt); break;
    case ChipState::Flight: StepFlight(dt); break;
    case ChipState::Whirl: StepWhirl(dt); break;
    case ChipState::Retired: StepRetire(dt); break;
    default: break;
    }
}

void Chip::StepHover(float dt, BoardPoint cursor)
{
    if (!CanHover())
        return;
    if (state == ChipState::Selected) {
        hoverMode = HoverMode::Grow;
        look.startAnimation = true;
    } else {
        hoverMode = HoverMode::Shrink;
    }
    if (HitTest(cursor))
        look.startAnimation = true;
    // Zoom moves by one unit per second between 0 and the maximum; with hoverScale 0.2 and zoom
    // 0.5 the scale is 1.1.
    if (hoverMode == HoverMode::Grow)
        zoom = std::fmin(zoom + dt, context.settings.hoverZoomMaximum);
    else
        zoom = std::fmax(zoom - dt, 0.0f);
    look.scale = context.settings.hoverScale * zoom + 1.0f;
}

void Chip::StepDoubling(float dt)
{
    doublingControl->Advance(doublingSpeed * dt);
    SetPosition(position, angle);
    if (!doublingOutward)
        look.second.a = std::fabs(doublingControl->position.x) / doublingReach;
    if (!doublingControl->finished)
        return;
    if (doublingOutward) {
        doublingPath = MakeLinePath({doublingReach, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        doublingControl = ControlOn(*doublingPath);
        doublingOutward = false;
    } else {
        doublingActive = false;
        look.secondVisible = false;
        doublingControl.reset();
        doublingPath.reset();
        look.doublingOffset = 0.0f;
    }
}

void Chip::StepSwap(float dt)
{
    swapControl->Advance(context.settings.swapSpeed * dt);
    SetPosition({swapControl->position.x, swapControl->position.y}, 0.0f);
    if (swapControl->finished) {
        state = ChipState::Idle;
        swapControl.reset();
        swapPath.reset();
    }
}

void Chip::StepSwapBack(float dt)
{
    // Hint chips swap back at their own speed.
    const float speed = hintChip ? context.settings.hintSwapBackSpeed : context.settings.swapSpeed;
    swapControl->Advance(speed * dt);
    SetPosition({swapControl->position.x, swapControl->position.y}, 0.0f);
    if (!swapControl->finished)
        return;
    if (outward) {
        const Vector3 start = swapPath->points.front();
        const Vector3 end = swapPath->points.back();
        swapPath = MakeLinePath(end, start);
        swapControl = ControlOn(*swapPath);
        outward = false;
        return;
    }
    state = ChipState::Idle;
    swapControl.reset();
    swapPath.reset();
    if (hintChip)
        SetVisible(false);
}

void Chip::StepFall(float dt)
{
    fallTime += dt;
    // Speed grows linearly with time: with fallSpeed 100 and fallAcceleration 200, after 0.5 s the
    // chip moves 200 units per second.
    fallControl->Advance(dt * (context.settings.fallSpeed + context.settings.fallAcceleration * fallTime));
    SetPosition({fallControl->position.x, fallControl->position.y}, 0.0f);
    if (!look.visible && fallControl->markers[0].passed)
        SetVisible(true);
    if (fallControl->finished) {
        state = ChipState::Idle;
        // The markers stay readable until the next movement; only the path goes.
        fallPath.reset();
        // The control stays behind, so its path pointer is cleared because the path is now freed.
        fallControl->path = nullptr;
    }
}

bool Chip::SecondMarkerPassed() const
{
    // False when no fall control exists or it has fewer than two markers.
    return fallControl && fallControl->markers.size() > 1 && fallControl->markers[1].passed;
}

void Chip::StepFlight(float dt)
{
    flightTime += dt;
    if (targetBasket && context.baskets) {
        // The curve's end follows the basket every frame, so the chip lands where the basket is
        // now.
        if (const auto place = context.baskets->BasketPosition(*targetBasket)) {
            flightPath->SetCurveEnd(place->x, place->y);
            flightPath->RebuildCurve();
        } else {
            targetBasket.reset(); // gone: land where it was last seen, without scoring
        }
    }
    if (hornChip && look.depth != savedDepth) {
        // Drawn over the horn while inside it; its own depth once clear of it.
        const BoardPoint minimum{position.x + context.hitMinimum.x, position.y + context.hitMinimum.y};
        const BoardPoint maximum{position.x + context.hitMaximum.x, position.y + context.hitMaximum.y};
        if (!context.horn || !context.horn->Overlaps(minimum, maximum)) {
            look.depth = savedDepth;
            if (trail && trail->spriteGroup && trail->spriteGroup->model)
                trail->spriteGroup->model->depth = savedDepth + trailBehind;
        }
    }
    flightControl->Advance(dt * (context.settings.flightSpeed + context.settings.flightAcceleration * flightTime));
    // The angle gains spin times dt each frame.
    SetPosition({flightControl->position.x, flightControl->position.y}, angle + spin * dt);
    if (trail)
        trail->position = flightControl->position;
    if (!flightControl->finished)
        return;
    // `arrived` limits scoring and the sound to one time, while the chip waits here for its trail.
    if (!arrived) {
        arrived = true;
        if (targetBasket && context.baskets) {
            context.baskets->ScoreBasket(*targetBasket, flowerKind);
            context.sounds.PlaySound(SoundId::FlowerToBasket);
        }
    }
    if (look.visible)
        SetVisible(false);
    if (trail)
        trail->emitting = 0;
    // The chip stays in Flight, hidden, until the trail's last particle dies, and only then is
    // flagged for removal.
    if (!trail || trail->liveCount == 0) {
        state = ChipState::Idle;
        remove = true;
        flightControl.reset();
        flightPath.reset();
    }
}

void Chip::StepWhirl(float dt)
{
    const float w = context.settings.whirl;
    if (whirlFadeOut > 0.0f) {
        // Alpha falls from 1 to 0: with whirl 0.4 and 0.1 s left, alpha is 0.25.
        SetAlpha(whirlFadeOut / w);
        whirlFadeOut -= dt;
        if (whirlFadeOut <= 0.0f) {
            SetAlpha(0.0f);
            // The picture changes while the chip is invisible.
            RefreshPicture();
            whirlFadeIn = w;
        }
        return;
    }
    if (whirlFadeIn > 0.0f) {
        SetAlpha(1.0f - whirlFadeIn / w);
        whirlFadeIn -= dt;
        if (whirlFadeIn > 0.0f)
            return;
    } else {
        // No whirl time: the picture still turns.
        RefreshPicture();
    }
    SetAlpha(1.0f);
    state = ChipState::Idle;
}

void Chip::StepRetire(float dt)
{
    // Nothing moves until retireMoving is set.
    if (!retireMoving)
        return;
    if (retireRising) {
        BoardPoint next{position.x, position.y + retireSpeed * dt};
        if (next.y > retireTop) {
            // At the top the chip jumps to a random x and starts coming down.
            next = {VantoranEngine::RandomSpread(400.0f, 50.0f), retireTop};
            retireRising = false;
        }
        SetPosition(next, angle);
        return;
    }
    SetPosition({position.x, position.y - retireSpeed * dt}, angle);
    // retireArrived lies above retireGone, so the arrival is reported before the chip is removed.
    if (position.y < retireArrived)
        context.counters.chipsArrived = true;
    if (position.y < retireGone) {
        state = ChipState::Idle;
        remove = true;
    }
}

void Chip::DeleteTrail()
{
    // Without a particle manager the pointer is only cleared.
    if (trail && context.particles)
        context.particles->DeleteParticleSystem(trail);
    trail = nullptr;
}

} // namespace Petalwork
