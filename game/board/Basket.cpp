/*
 * A basket on the board: the constructor clones its models from the prototypes of its side and
 * sets up a vertical line path that the basket rides up. UpdateMotion moves the basket along that
 * path, with a speed that grows along it. UpdateState instead moves the basket along a glide path
 * set by GlideTo and runs the countdown timer. Both drive UpdateAppearance, which plays the
 * models' animation ranges in a fixed chain: range 0 appears, range 1 waits in a loop and range 2
 * ends. The order, the timer time and the place live in BasketLogic and are read and written here.
 */
#include "game/board/Basket.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"
#include "game/bundle/ModelPlayer.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

using VantoranEngine::Model;
using VantoranEngine::OwnedModel;
using P = ModelPlayer;

namespace {

// Offsets subtracted from the basket's depth, so the label, the entries and the sparkle each get a
// depth of their own.
constexpr float labelDepthStep = 0.001f;
constexpr float entryDepthStep = 0.002f;
constexpr float sparkleDepthStep = 0.1f;
// Fixed depths for the two timer models; unlike the other layers, they do not follow the basket's
// depth.
constexpr float timerDepths[2] = {-1.020055f, -1.010055f};
// Only the first timer model gets this starting colour; UpdateTimer recolours it each frame once
// the timer runs.
constexpr BasketColour timerGreen{0.21f, 0.72f, 0.21f, 1.0f};

// First icon and sheet position of an order of n entries: 0 | 1, 2 | 3, 4, 5.
size_t FirstEntryPosition(size_t n)
{
    // n=1 gives 0; n=2 gives 1, so positions 1 and 2; n=3 gives 3, so positions 3, 4 and 5. Only
    // the loop in SetOrder uses this, and for n=0 that loop does not run.
    return n <= 1 ? 0 : n == 2 ? 1 : 3;
}

void SetSparkleShown(VantoranEngine::ParticleSystem* system, bool shown)
{
    // A system without a sprite group is left as it is.
    if (system && system->spriteGroup)
        system->spriteGroup->SetShown(shown);
}

} // namespace

Basket::Basket(const BasketContext& context_, int modelSize, float depth_, bool fixedPlace_, bool left_)
    : context(context_), depth(depth_)
{
    fixedPlace = fixedPlace_;
    left = left_;
    const GameSettings& s = context.settings;
    // The path runs straight up at x 0; the side's x comes from position instead.
    conveyorPath = MakeLinePath({0.0f, conveyorStartY, 0.0f}, {0.0f, conveyorEndY, 0.0f});
    conveyorControl = std::make_unique<PathControl>();
    conveyorControl->path = conveyorPath.get();
    conveyorControl->Restart();
    position = {left ? leftX : rightX, conveyorStartY};

    // modelSize is clamped to 0..2, so 5 picks the large bodies and -1 the small ones.
    const auto& bodies = Side().bodies[static_cast<size_t>(std::clamp(modelSize, 0, 2))];
    const uint32_t r = context.random.Next();
    // An empty body list gives a null prototype, and the basket then has no body model.
    body = Clone(bodies.empty() ? nullptr : bodies[r % bodies.size()], depth);
    // Ranges 0, 1 and 2 are the appear, waiting-loop and end animations that UpdateAppearance and
    // UpdateConveyorEnd play.
    P::AddRange(body.get(), 0, 0, 3);
    P::AddRange(body.get(), 1, 4, 10);
    P::AddRange(body.get(), 2, 11, 15);
    P::Place(body.get(), 0.0f, conveyorStartY);
    P::Play(body.get(), 0, s.basketAppearAnimationSpeed, false);
    P::SetDrawn(body.get(), true);

    // Without a timer, timerModels stay null; UpdateState, UpdateTimer and UpdateAppearance all
    // check timerModels[0] before using them.
    if (fixedPlace && context.placeWait > 0.0f && !context.relaxMode) {
        for (size_t i = 0; i < timerModels.size(); ++i) {
            timerModels[i] = Clone(Side().timer[i], timerDepths[i]);
            P::AddRange(timerModels[i].get(), 0, 0, 4);
            // Range 1 is selected by UpdateAppearance once range 0 has ended, and it then shows
            // the countdown.
            P::AddRange(timerModels[i].get(), 1, 4, 5);
            // Kept hidden until the label's delay runs out in UpdateAppearance.
            P::SetDrawn(timerModels[i].get(), false);
        }
        P::SetColour(timerModels[0].get(), timerGreen);
    }

    flyAway = Clone(Side().flyAway, Side().flyAway ? Side().flyAway->depth : 0.0f);
    P::SetDrawn(flyAway.get(), false);
    if (flyAway && flyAway->animationControl) {
        // Stopped and not looping until FlyAway plays it once.
        flyAway->animationControl->loop = 0;
        flyAway->animationControl->play = 0;
        flyAway->animationControl->speed = s.basketFlyAwaySpeed;
    }
    // The helper's starting x, so that FlyAwayOffset is 0 until it moves.
    flyAwayStart = P::Box(flyAway.get()).centre.x;

    if (context.prototypes.sparkle) {
        sparkle = context.particles.CloneParticleSystem(*context.prototypes.sparkle);
        // Hidden and silent until FlyAway(true) places it and starts it.
        sparkle->emitting = 0;
        SetSparkleShown(sparkle, false);
        if (sparkle->spriteGroup && sparkle->spriteGroup->model)
            sparkle->spriteGroup->model->depth = depth - sparkleDepthStep;
    }
}

Basket::~Basket()
{
    // The control points into placePath, so DropPlacePath frees the two together.
    DropPlacePath();
    // The models leave the manager's list in this order and before the sparkle, so the slots they free
    // are taken again in the same order.
    body.reset();
    for (OwnedModel& model : timerModels)
        model.reset();
    for (OwnedModel& model : icons)
        model.reset();
    for (OwnedModel& model : sheets)
        model.reset();
    label.reset();
    flyAway.reset();
    if (sparkle)
        context.particles.DeleteParticleSystem(sparkle);
}

const BasketSidePrototypes& Basket::Side() const
{
    return left ? context.prototypes.left : context.prototypes.right;
}

OwnedModel Basket::Clone(const Model* prototype, float modelDepth)
{
    return context.models.Own(P::CloneAt(context.models, prototype, context.prototypes.camera, modelDepth));
}

void Basket::SetOrder(std::vector<BasketOrderEntry> entries)
{
    const size_t n = entries.size();
    label.reset(); // before its successor is listed
    // Label by entry count, clamped to 1..3: 0 or 1 entries take labels[0], and 5 take labels[2].
    label = Clone(Side().labels[std::clamp<size_t>(n, 1, 3) - 1], depth - labelDepthStep);
    P::SetDrawn(label.get(), false);
    P::AddRange(label.get(), 0, 3, 4);
    P::AddRange(label.get(), 1, 5, 10);
    P::AddRange(label.get(), 2, 11, 15);

    // Must come before the loop, which reads `order` as BasketLogic leaves it.
    BasketLogic::SetOrder(std::move(entries), context.placeWait);

    const size_t first = FirstEntryPosition(n);
    for (size_t i = 0; i < n; ++i) {
        // For example, n=3 and i=2 give icon and sheet position 5.
        const size_t at = first + i;
        // An order of more than three entries has no models for the fourth and later.
        OwnedModel icon = at < 6 && i < 3 ? Clone(Side().icons[at], depth - entryDepthStep) : nullptr;
        OwnedModel sheet = at < 6 && i < 3 ? Clone(Side().sheets[at], depth - entryDepthStep) : nullptr;
        for (Model* model : {icon.get(), sheet.get()}) {
            P::AddRange(model, 0, 4, 5);
            P::AddRange(model, 1, 6, 10);
            P::AddRange(model, 2, 11, 15);
        }
        // Icons stay hidden until their entry opens in UpdateAppearance; sheets are drawn at once.
        P::SetDrawn(icon.get(), false);
        P::SetDrawn(sheet.get(), true);
        const auto kind = static_cast<size_t>(order[i].flowerKind);
        // The flower's picture index is passed to the shader through stageTime[0]; a kind beyond
        // the table leaves the value unset.
        if (icon && icon->shaderUser && kind < context.flowerPictures.size())
            icon->shaderUser->stageTime[0] = static_cast<float>(context.flowerPictures[kind]);
        // Pushed for every entry, null or not, so icons[i] and sheets[i] match order[i] by index.
        icons.push_back(std::move(icon));
        sheets.push_back(std::move(sheet));
    }
}

float Basket::ConveyorY() const
{
    return conveyorControl->position.y;
}

float Basket::FlyAwayOffset() const
{
    return flyAway ? P::Box(flyAway.get()).centre.x - flyAwayStart : 0.0f;
}

void Basket::PlaceModels(float x, float y)
{
    P::Place(body.get(), x, y);
    P::Place(label.get(), x, y);
    for (const OwnedModel& model : icons)
        P::Place(model.get(), x, y);
    for (const OwnedModel& model : sheets)
        P::Place(model.get(), x, y);
    for (const OwnedModel& model : timerModels)
        P::Place(model.get(), x, y);
    // The helper only lends its sideways movement: moving it up with the basket keeps its x.
    P::Place(flyAway.get(), 0.0f, y);
}

void Basket::UpdateMotion(const Basket* ahead, float speedPenalty, bool goalDone, float panelOffset, float dt)
{
    timeAlive += dt;
    // Frozen while leaving, under the pause powerup, once the goal is done or while the panel is
    // shifted.
    const bool frozen = leaving || context.powerups.pauseOn || goalDone || panelOffset != 0.0f;
    // Queued when its body box overlaps the body of the basket ahead; it then waits in place.
    const bool queued = ahead && P::Box(body.get()).Intersects(P::Box(ahead->body.get()));
    if (!queued && !frozen) {
        const auto& p0 = conveyorPath->points.front();
        const auto& p1 = conveyorPath->points.back();
        const auto& q = conveyorControl->position;
        // Fraction of the path covered, from 0 at the start to 1 at the end.
        const float along = std::hypot(q.x - p0.x, q.y - p0.y) / std::hypot(p1.x - p0.x, p1.y - p0.y);
        // For example, start speed 2, end speed 4, halfway along and a penalty of 1 give 0.5*2+2-1
        // = 2; the max below stops a large penalty from moving the basket backwards.
        const float speed = along * (context.endSpeed - context.startSpeed) + context.startSpeed - speedPenalty;
        conveyorControl->Advance(std::max(speed, 0.0f) * dt);
    }
    position = {left ? leftX : rightX, conveyorControl->position.y};
    // Models take the panel offset plus the helper's sideways flight at the conveyor's height.
    PlaceModels(panelOffset + FlyAwayOffset(), position.y);
    UpdateAppearance(dt);
    CountUp(dt, context.settings.orderCountUpTime);
    if (conveyorControl->finished)
        UpdateConveyorEnd();
    UpdateBlink(frozen, dt);
}

// Returns true only on the frame the timer runs out and sends the basket away unfilled.
bool Basket::UpdateState(float panelOffset, bool leavingNear, bool goalDone, float dt)
{
    timeAlive += dt;
    // The glide waits while this basket, or one near its place, is flying away.
    if (placeControl && !leaving && !leavingNear) {
        placeControl->Advance(context.settings.basketGlideSpeed * dt);
        position = {placeControl->position.x, placeControl->position.y};
        if (placeControl->finished)
            DropPlacePath();
    }
    PlaceModels(panelOffset + FlyAwayOffset(), position.y);
    UpdateAppearance(dt);
    CountUp(dt, context.settings.orderCountUpTime);
    UpdateTimer(leaving || context.powerups.pauseOn || goalDone || panelOffset != 0.0f, dt);

    // No timer, time left, or already leaving: nothing to do.
    if (!timerModels[0] || !(timerLeft < 0.0f) || leaving)
        return false;
    if (HasChipsInFlight()) {
        timerLeft = 0.0f; // waits for the chips on their way, which may still fill it
        return false;
    }
    // Plays the "not collected in time" sound and clears the place.
    FlyAway(false);
    timerLeft = 0.0f;
    return true;
}

// The chain: body appear ends, then a body loop and the label delay; then the label and timers
// appear; when the label's appear ends, the entries open one by one, each after orderEntryDelay.
void Basket::UpdateAppearance(float dt)
{
    const GameSettings& s = context.settings;
    if (!waiting && P::HasEnded(body.get(), 0)) {
        waiting = true;
        P::Play(body.get(), 1, s.basketWaitAnimationSpeed, true);
        labelPending = true;
        labelDelay = s.basketLabelDelay;
    }
    if (labelPending) {
        labelDelay -= dt;
        if (labelDelay <= 0.0f) {
            labelPending = false;
            labelShown = true;
            P::Play(label.get(), 0, s.basketAppearAnimationSpeed, false);
            P::SetDrawn(label.get(), true);
            for (const OwnedModel& model : timerModels) {
                P::Play(model.get(), 0, s.basketAppearAnimationSpeed, false);
                P::SetDrawn(model.get(), true);
            }
        }
    }
    if (labelShown && !entriesStarted && P::HasEnded(label.get(), 0)) {
        entriesStarted = true;
        P::Play(label.get(), 1, s.basketWaitAnimationSpeed, true);
        if (!order.empty()) {
            entriesAppearing = true;
            order[0].pending = true;
            order[0].appearDelay = s.orderEntryDelay;
        }
    }
    if (entriesAppearing) {
        for (size_t i = 0; i < order.size(); ++i) {
            BasketOrderEntry& entry = order[i];
            if (!entry.pending)
                continue;
            if (entry.appearDelay > 0.0f)
                entry.appearDelay -= dt;
            // For example, a delay of 0.2 with dt 0.1 opens the entry on the second frame.
            if (entry.appearDelay <= 0.0f) {
                entry.pending = false;
                entry.open = true;
                P::Play(icons[i].get(), 0, s.basketAppearAnimationSpeed, false);
                P::Play(sheets[i].get(), 0, s.basketAppearAnimationSpeed, false);
                P::SetDrawn(icons[i].get(), true);
                if (i + 1 < order.size()) {
                    order[i + 1].pending = true;
                    order[i + 1].appearDelay = s.orderEntryDelay;
                } else {
                    entriesAppearing = false;
                }
            }
            // Only the first pending entry is handled; at most one is pending at a time, since
            // each opening marks the next.
            break;
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (!order[i].open)
            continue;
        for (Model* model : {icons[i].get(), sheets[i].get()})
            if (P::IsCurrent(model, 0) && P::HasEnded(model, 0))
                P::Play(model, 1, s.basketWaitAnimationSpeed, true);
    }
    // The countdown starts only after the timer's appear animation has ended and the label is
    // shown.
    if (timerModels[0] && labelShown && !timerRunning && P::HasEnded(timerModels[0].get(), 0)) {
        timerRunning = true;
        P::Select(timerModels[0].get(), 1);
    }
}

void Basket::UpdateConveyorEnd()
{
    std::vector<Model*> all = {body.get(), label.get()};
    for (const OwnedModel& model : icons)
        all.push_back(model.get());
    for (const OwnedModel& model : sheets)
        all.push_back(model.get());
    for (Model* model : all) {
        // Looping models stop looping and take endLoopSpeed; on a later call, once range 1 has
        // ended, they play range 2.
        if (P::IsLooping(model, 1)) {
            model->animationControl->loop = 0;
            model->animationControl->speed = endLoopSpeed;
        } else if (P::IsCurrent(model, 1) && P::HasEnded(model, 1)) {
            P::Play(model, 2, context.settings.basketEndAnimationSpeed, false);
        }
    }
    // The end is reached when the body's range 2 has ended, or at once if there is no body or
    // animation control.
    if (P::IsCurrent(body.get(), 2) ? P::HasEnded(body.get(), 2) : !body || !body->animationControl)
        reachedEnd = true;
}

void Basket::UpdateBlink(bool frozen, float dt)
{
    if (!P::IsCurrent(label.get(), 2) || frozen)
        return;
    // The phase rises 2 per second, so the toggle flips every 0.5 s.
    blinkPhase += 2.0f * dt;
    if (blinkPhase >= 1.0f) {
        blinkPhase = 0.0f;
        blinkToggle = !blinkToggle;
    }
    // Green and blue fall from 1 to 0.27, then rise back; for example, toggle set and phase 0.5
    // give 0.635.
    const float fade = blinkToggle ? 1.0f - 0.73f * blinkPhase : 0.27f + 0.73f * blinkPhase;
    P::SetColour(label.get(), {1.0f, fade, fade, 1.0f});
}

void Basket::UpdateTimer(bool frozen, float dt)
{
    if (!timerModels[0] || !timerRunning)
        return;
    // Once below zero, timerLeft stops falling; UpdateState then acts on it.
    if (!frozen && timerLeft >= 0.0f)
        timerLeft -= dt;
    P::SetColour(timerModels[0].get(), TimerColour());
    P::SetPosition(timerModels[0].get(), TimerFraction());
}

void Basket::Show()
{
    P::SetDrawn(body.get(), true);
    P::SetDrawn(label.get(), true);
    for (const OwnedModel& model : timerModels)
        P::SetDrawn(model.get(), true);
    for (const OwnedModel& model : icons)
        P::SetDrawn(model.get(), true);
    for (const OwnedModel& model : sheets)
        P::SetDrawn(model.get(), true);
}

void Basket::FlyAway(bool filled)
{
    // A basket filled by a late chip while it already flies away keeps its flight: starting the
    // animation again would snap it back to where it stood.
    if (!leaving) {
        // Only the first call starts the helper's single play; a second call just plays its sound
        // and, if filled, the sparkle.
        P::SetDrawn(flyAway.get(), true);
        P::Play(flyAway.get(), P::wholeModel, context.settings.basketFlyAwaySpeed, false);
        flyAwayStarted = true;
    }
    if (filled) {
        if (sparkle) {
            // The sparkle bursts at the body's centre.
            const auto centre = P::Box(body.get()).centre;
            sparkle->position = {centre.x, centre.y, 0.0f};
            SetSparkleShown(sparkle, true);
            sparkle->emitting = 1;
        }
        context.sounds.PlaySound(SoundId::CollectBasket);
    } else {
        context.sounds.PlaySound(SoundId::HaventTimeToCollectBasket);
    }
    leaving = true;
    // The basket gives up its place at once.
    place = -1;
}

bool Basket::IsLeavingNearPlace() const
{
    // Either side: the art may fly a basket out to its own edge.
    return leaving && std::fabs(FlyAwayOffset()) < nearPlaceDistance;
}

bool Basket::HasFlownAway() const
{
    // Once the helper's play has started, exactly one of this and IsFlyingAway holds while
    // leaving.
    return leaving && flyAwayStarted && P::HasEnded(flyAway.get(), P::wholeModel);
}

bool Basket::IsFlyingAway() const
{
    return leaving && flyAwayStarted && !P::HasEnded(flyAway.get(), P::wholeModel);
}

bool Basket::IsInEndAnimation() const
{
    return P::IsPlaying(body.get(), 2);
}

int Basket::PickWantedKind() const
{
    // BasketLogic picks the kind, drawing from the basket's random source.
    return BasketLogic::PickWantedKind([this] { return context.random.Next(); });
}

void Basket::GlideTo(BoardPoint target)
{
    DropPlacePath();
    // A straight line from where the basket stands now; UpdateState walks it at basketGlideSpeed
    // and drops it at its end.
    placePath = MakeLinePath({position.x, position.y, 0.0f}, {target.x, target.y, 0.0f});
    placeControl = std::make_unique<PathControl>();
    placeControl->path = placePath.get();
    placeControl->Restart();
}

void Basket::SetPosition(BoardPoint target)
{
    position = target;
    // Only the body moves here; the other models follow on the next PlaceModels call.
    P::Place(body.get(), 0.0f, target.y);
}

void Basket::DropPlacePath()
{
    // The control goes first, as it points into the path.
    placeControl.reset();
    placePath.reset();
}

} // namespace Petalwork
