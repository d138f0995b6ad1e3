/*
 * Gives the board's chip rules their drawn form. ChipManagerLogic decides what happens and calls
 * the overrides here, which forward to each Chip's look, while a map keyed by chip holds each
 * chip's ChipModels clones and FollowModels brings them in line. FindBasket stores a basket
 * reservation for a collected chip; PlanFlight later takes it to work out the path, spin and
 * depth, which StartFlight or ThawIce use with a cloned trail. The horn model and its particle
 * clone are optional, and without the model the horn calls fall back to the base class.
 */
#include "game/board/ChipManager.h"

#include "game/board/BasketProgress.h"
#include "game/board/BasketReservations.h"
#include "game/board/BoardSettings.h"
#include "game/bundle/GameData.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/ParticleManager.h"
#include "game/board/model/ScissorsLogic.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteGroup.h"

#include <algorithm>

namespace Petalwork {

namespace {

// The off-board flights' depths cycle through this many levels.
constexpr unsigned offBoardLevels = 200;
constexpr float offBoardBase = -0.000055f;
constexpr float depthStep = 0.01f;
constexpr unsigned basketLevelsAbove = 7;
constexpr float hornParticlesBehind = 0.01f;

using P = ModelPlayer;

} // namespace

// This constructor takes a context from the caller and leaves `own` and `modelManager` null, so
// MakeChip gives its chips no models.
ChipManager::ChipManager(const ChipContext& context_, const GameSettings& settings_,
                         const GameFramework::StageInfo& stage_, GameFramework::ScoreKeeper& score_,
                         LevelProgress& progress_, PowerupManager& powerups_, ScoreGroups& groups_, SoundSink& sounds_,
                         RandomSource& random_, ParticleManager* effects_,
                         VantoranEngine::ParticleSystemManager* systems_, const TrailPrototypes& trails_,
                         BasketReservations* baskets_)
    : ChipManagerLogic(settings_, stage_, score_, progress_, powerups_, groups_, sounds_, random_),
      context(context_), effects(effects_), systems(systems_), trails(trails_), baskets(baskets_)
{
    // The hint chips are built like board chips from MakeChip, except that the first flag is true;
    // neither is a horn chip.
    hintA = std::make_unique<Chip>(context, BoardPoint{}, 0, 0, true, false);
    hintB = std::make_unique<Chip>(context, BoardPoint{}, 0, 0, true, false);
}

// `own` is declared before `context`, so MakeOwn runs first and `context` can bind to the
// ChipContext it holds; `this` goes in as the context's HornShape.
ChipManager::ChipManager(const ChipManagerParts& parts)
    : ChipManagerLogic(*parts.data.settings, parts.stage, parts.score, parts.progress, parts.powerups, parts.groups,
                       parts.sounds, parts.random),
      own(MakeOwn(parts, this)), context(*own->context), effects(parts.effects), systems(&parts.particles),
      trails{parts.data.iceParticles, parts.data.scoringBombParticles, parts.data.scoringHornParticles,
             parts.data.scoringSimpleParticles},
      baskets(parts.baskets), scissors(parts.scissors), modelManager(&parts.models)
{
    hintA = std::make_unique<Chip>(context, BoardPoint{}, 0, 0, true, false);
    hintB = std::make_unique<Chip>(context, BoardPoint{}, 0, 0, true, false);
    // The hint models are built without a second model, and Follow is called at once so they start
    // where their chips are.
    hintModelsA = std::make_unique<ChipModels>(parts.models, own->prototypes, false);
    hintModelsB = std::make_unique<ChipModels>(parts.models, own->prototypes, false);
    hintModelsA->Follow(*hintA);
    hintModelsB->Follow(*hintB);
    if (parts.baskets)
        SetHornBaskets(parts.baskets);
    // MakeHorn needs `parts.models` and `camera`, which only this constructor has.
    MakeHorn(parts);
}

// The context holds references to `own->settings` and `own->counters`, so `own` stays on the heap
// and is never moved out of its unique_ptr.
std::unique_ptr<ChipManager::Own> ChipManager::MakeOwn(const ChipManagerParts& parts, const HornShape* hornShape)
{
    auto own = std::make_unique<Own>();
    own->settings = MakeChipSettings(*parts.data.settings);
    own->prototypes = MakeChipPrototypes(parts.data, parts.camera);
    own->context = std::make_unique<ChipContext>(ChipContext{
        own->settings, parts.sounds, own->counters, parts.baskets, &parts.particles,
        std::vector<int>(parts.stage.flowerKinds.begin(), parts.stage.flowerKinds.end()), {}, {}, hornShape});
    // Fills the context's hit box from the bundle's data after the context exists.
    CellHitBox(parts.data, own->context->hitMinimum, own->context->hitMaximum);
    return own;
}

void ChipManager::MakeHorn(const ChipManagerParts& parts)
{
    if (parts.data.hornAnimationModel) {
        // The clone's depth is copied from the prototype explicitly. Ranges: 0 is frames 0 to 5, 1
        // is 5 to 7, and 2 is 7 to 12.
        horn = parts.models.Own(parts.models.CloneModel(parts.data.hornAnimationModel, parts.camera, 0));
        horn->depth = parts.data.hornAnimationModel->depth;
        P::AddRange(horn.get(), 0, 0, 5);
        P::AddRange(horn.get(), 1, 5, 7);
        P::AddRange(horn.get(), 2, 7, 12);
        if (horn->animationControl)
            hornSpeed = horn->animationControl->speed;
        // The horn stays hidden until ShowHorn.
        P::SetDrawn(horn.get(), false);
    }
    if (parts.data.hornParticles) {
        // The particles start silent and hidden. When a horn exists they sit hornParticlesBehind
        // (0.01) past its depth, so they draw behind it; otherwise they keep the prototype's
        // depth.
        hornParticles = parts.particles.CloneParticleSystem(*parts.data.hornParticles);
        if (hornParticles) {
            hornParticles->emitting = 0;
            if (hornParticles->spriteGroup) {
                hornParticles->spriteGroup->SetShown(false);
                if (hornParticles->spriteGroup->model && horn)
                    hornParticles->spriteGroup->model->depth = horn->depth + hornParticlesBehind;
            }
        }
    }
}

ChipManager::~ChipManager()
{
    // Chips delete their own trails through the particle manager; they go before it does.
    chips.clear();
    // The hints, model maps and horn go after the chips. The particle clone is a raw pointer, so
    // it is handed back to the manager explicitly.
    hintA.reset();
    hintB.reset();
    chipModels.clear();
    hintModelsA.reset();
    hintModelsB.reset();
    horn.reset();
    if (hornParticles && systems)
        systems->DeleteParticleSystem(hornParticles);
}

std::unique_ptr<ChipLogic> ChipManager::MakeChip(BoardPoint position, unsigned flowerKind, unsigned count, bool hornChip)
{
    auto chip = std::make_unique<Chip>(context, position, flowerKind, count, false, hornChip);
    // Only a manager built from parts has both a model manager and prototypes. Its models are
    // keyed by the chip's address until ChipDeleted erases them.
    if (modelManager && own)
        chipModels[chip.get()] = std::make_unique<ChipModels>(*modelManager, own->prototypes, true);
    return chip;
}

void ChipManager::ChipDeleted(ChipLogic& chip)
{
    chipModels.erase(&chip);
}

const ChipModels* ChipManager::ModelsOf(const ChipLogic& chip) const
{
    const auto it = chipModels.find(&chip);
    return it == chipModels.end() ? nullptr : it->second.get();
}

void ChipManager::FollowModels()
{
    // Chips without a models entry, as in a headless manager, are skipped.
    for (const auto& chip : chips)
        if (const auto it = chipModels.find(chip.get()); it != chipModels.end())
            it->second->Follow(Of(*chip));
    if (hintModelsA)
        hintModelsA->Follow(*hintA);
    if (hintModelsB)
        hintModelsB->Follow(*hintB);
}

void ChipManager::UpdateChip(ChipLogic& chip, bool playing, float dt)
{
    Of(chip).Update(playing, dt, cursor);
}

void ChipManager::CountForScissors(ChipLogic&)
{
    if (scissors)
        scissors->CountChip(false);
}

bool ChipManager::Overlaps(BoardPoint minimum, BoardPoint maximum) const
{
    // A hidden horn never overlaps. Edges count: a box of x 0 to 10 and a query of 10 to 20
    // overlap.
    if (!horn || !P::IsDrawn(horn.get()))
        return false;
    const VantoranEngine::BoundingBox box = P::Box(horn.get());
    return minimum.x <= box.max.x && maximum.x >= box.min.x && minimum.y <= box.max.y && maximum.y >= box.min.y;
}

bool ChipManager::HornShown() const
{
    return horn ? P::IsDrawn(horn.get()) : ChipManagerLogic::HornShown();
}

void ChipManager::ShowHorn(bool shown)
{
    if (!horn) {
        ChipManagerLogic::ShowHorn(shown);
        return;
    }
    P::SetDrawn(horn.get(), shown);
    if (!hornParticles)
        return;
    // Emission is reset so each showing starts a fresh burst, not a continuation of the last one.
    if (shown) {
        hornParticles->emissionTime = 0.0f;
        hornParticles->emissionAccumulator = 0.0f;
        hornParticles->lastKey = -1;
        hornParticles->emitting = 1;
        if (hornParticles->spriteGroup)
            hornParticles->spriteGroup->SetShown(true);
    } else {
        // Hiding only stops emission. Live particles fade out, and UpdateHints hides their sprite
        // group once none remain.
        hornParticles->emitting = 0;
    }
}

void ChipManager::StartHornAnimation(int animation, bool loop)
{
    if (!horn) {
        ChipManagerLogic::StartHornAnimation(animation, loop);
        return;
    }
    // Always played at the saved prototype speed, which also undoes a hornStopSpeed from
    // StopHornLoop.
    P::Play(horn.get(), animation, hornSpeed, loop);
}

bool ChipManager::HornAnimationEnded(int animation) const
{
    return horn ? P::HasEnded(horn.get(), animation) : ChipManagerLogic::HornAnimationEnded(animation);
}

bool ChipManager::HornLooping() const
{
    // Only animation 1, the looped range, is checked.
    return horn ? P::IsLooping(horn.get(), 1) : ChipManagerLogic::HornLooping();
}

void ChipManager::StopHornLoop(bool atOnce)
{
    if (!horn || !horn->animationControl) {
        ChipManagerLogic::StopHornLoop(atOnce);
        return;
    }
    // Clearing loop lets the current pass end. With atOnce the speed becomes 1000, so the pass
    // runs out almost at once; StartHornAnimation puts the speed back.
    horn->animationControl->loop = 0;
    if (atOnce)
        horn->animationControl->speed = hornStopSpeed;
}

void ChipManager::UpdateHints(float dt)
{
    // Hint chips only count as playing in Phase::Play.
    const bool playing = phase == Phase::Play;
    hintA->Update(playing, dt, cursor);
    hintB->Update(playing, dt, cursor);
    // Horn particles that have died out are hidden.
    if (hornParticles && !hornParticles->emitting && hornParticles->liveCount == 0 && hornParticles->spriteGroup)
        hornParticles->spriteGroup->SetShown(false);
}

void ChipManager::ShowHint(ChipLogic& a, ChipLogic& b)
{
    // Kinds and positions are copied before RefreshPicture so the pictures match the two real
    // chips. Each hint then moves toward the other's position.
    hintA->flowerKind = a.flowerKind;
    hintB->flowerKind = b.flowerKind;
    hintA->SetPosition(a.position, 0.0f);
    hintB->SetPosition(b.position, 0.0f);
    hintA->RefreshPicture();
    hintB->RefreshPicture();
    hintA->SetVisible(true);
    hintB->SetVisible(true);
    hintA->StartUnswap(b.position);
    hintB->StartUnswap(a.position);
}

void ChipManager::WaveHint(bool appear)
{
    // Only hintA's state is checked; both hints follow its result.
    if (hintA->state == ChipState::Idle)
        return;
    hintA->SetVisible(appear);
    hintB->SetVisible(appear);
}

void ChipManager::SetFrozen(ChipLogic& chip, bool flag)
{
    // The rules change first, then the look.
    ChipManagerLogic::SetFrozen(chip, flag);
    Of(chip).SetFrozen(flag);
}

void ChipManager::EndWhirl(ChipLogic& chip)
{
    Chip& c = Of(chip);
    // The whirl fades are cleared and alpha restored before the rules end the whirl, so no fade is
    // left half done.
    c.whirlFadeOut = 0.0f;
    c.whirlFadeIn = 0.0f;
    c.SetAlpha(1.0f);
    ChipManagerLogic::EndWhirl(chip);
}

void ChipManager::FindBasket(ChipLogic& chip)
{
    // Without baskets, or without a free basket for the kind, nothing is reserved and the flight
    // goes off the board.
    if (!baskets)
        return;
    if (const auto basket = baskets->FindBasketFor(chip.flowerKind))
        reserved[&chip] = *basket;
}

VantoranEngine::ParticleSystem* ChipManager::MakeTrail(TrailKind kind, BoardPoint at, float depth)
{
    // TrailKind indexes the prototypes array (ice, bomb, horn, simple). A null prototype, a
    // missing manager or a failed clone gives no trail.
    const VantoranEngine::ParticleSystem* prototype = trails[static_cast<size_t>(kind)];
    if (!systems || !prototype)
        return nullptr;
    VantoranEngine::ParticleSystem* trail = systems->CloneParticleSystem(*prototype);
    if (!trail)
        return nullptr;
    trail->position = {at.x, at.y, 0.0f};
    // Emission is reset as in ShowHorn, so the trail starts emitting from the chip's position now.
    trail->emissionTime = 0.0f;
    trail->emissionAccumulator = 0.0f;
    trail->lastKey = -1;
    trail->emitting = 1;
    if (trail->spriteGroup) {
        trail->spriteGroup->SetShown(true);
        if (trail->spriteGroup->model)
            trail->spriteGroup->model->depth = depth + trailBehind;
    }
    return trail;
}

ChipManager::FlightPlan ChipManager::PlanFlight(ChipLogic& logic)
{
    Chip& chip = Of(logic);
    const BoardPoint from = chip.position;
    FlightPlan plan;
    // The reservation is used up even when its basket has no position any more; the plan then
    // drops the basket too.
    if (const auto it = reserved.find(&logic); it != reserved.end()) {
        plan.basket = it->second;
        reserved.erase(it);
    }
    std::optional<BoardPoint> basketAt;
    if (plan.basket && baskets)
        basketAt = baskets->BasketPosition(*plan.basket);
    if (!basketAt)
        plan.basket.reset();

    BoardPoint end;
    if (basketAt) {
        end = *basketAt;
        // The control point sits over the midpoint, 150 above the higher end. For a flight from
        // (100, 200) to (300, 50) that is (200, 350).
        plan.path = MakeCurvePath({from.x, from.y, 0.0f},
                                  {(from.x + end.x) / 2.0f, std::max(end.y, from.y) + basketFlightRise, 0.0f},
                                  {end.x, end.y, 0.0f});
    } else {
        // Off-board flights make three draws in this order (side, distance, rise); basket flights
        // make none.
        const float side = (random.Next() & 1u) ? 1.0f : -1.0f;
        const auto& distance = settings.offBoardFlightDistance;
        const auto& rise = settings.offBoardFlightRise;
        end = {from.x + side * random.Range(distance.minimum, distance.maximum), offBoardEndY};
        // The rise is capped by offBoardFlightHighestY.
        const float controlY = std::min(from.y + random.Range(rise.minimum, rise.maximum), settings.offBoardFlightHighestY);
        plan.path =
            MakeCurvePath({from.x, from.y, 0.0f}, {(from.x + end.x) / 2.0f, controlY, 0.0f}, {end.x, end.y, 0.0f});
    }
    // An exit fall replaces the path after the off-board draws, so those draws still happen. Its
    // end shares from.x, so its spin is never negated.
    if (chip.IsExitFall()) {
        end = {from.x, exitFallEndY};
        plan.path = MakeLinePath({from.x, from.y, 0.0f}, {end.x, end.y, 0.0f});
    }
    plan.spin = random.Range(settings.flyingSpin.minimum, settings.flyingSpin.maximum);
    if (from.x < end.x)
        plan.spin = -plan.spin;

    if (plan.basket) {
        plan.depth = baskets->BasketDepth(*plan.basket) + overBasket;
    } else {
        // Example: with no baskets and this as flight 5, depth = offBoardBase − (0+7)·0.01 −
        // (200+5)·0.01 ≈ −2.12. Flight 199 is 399 steps down, and flight 200 wraps back to 200.
        offBoardFlights = baskets ? baskets->CountOffBoardFlight() : offBoardFlights + 1;
        const unsigned spawned = baskets ? baskets->BasketsSpawned() : 0u;
        plan.depth = offBoardBase - static_cast<float>(spawned + basketLevelsAbove) * depthStep -
                     static_cast<float>(offBoardLevels + offBoardFlights % offBoardLevels) * depthStep;
    }
    return plan;
}

void ChipManager::StartFlight(ChipLogic& logic, TrailKind trailKind)
{
    Chip& chip = Of(logic);
    FlightPlan plan = PlanFlight(logic);
    if (chip.hornChip) {
        // Drawn over the horn until it is clear of it.
        chip.savedDepth = plan.depth;
        // The chip is drawn overHorn (0.02) nearer than the horn, and savedDepth holds its flight
        // depth for when it is clear. Without a horn it keeps its current depth.
        if (horn)
            chip.look.depth = horn->depth - overHorn;
    } else {
        chip.look.depth = plan.depth;
    }
    // The trail is made at the depth just set, so a horn chip's trail follows the horn-relative
    // depth.
    chip.StartFlight(std::move(plan.path), plan.basket, plan.spin, MakeTrail(trailKind, chip.position, chip.look.depth));
}

void ChipManager::ThawIce(ChipLogic& logic)
{
    Chip& chip = Of(logic);
    chip.BreakIce();
    ChipManagerLogic::ThawIce(logic);
    // The chip keeps its board depth: at a flight's depth a chip that stays would cover the hint chips,
    // the horn and the tornado. Its flight is still planned (the same draws and off-board count as any
    // collection) and the ice trail lies at that flight's depth, over the board.
    const FlightPlan plan = PlanFlight(logic);
    // The plan's path and spin are dropped, and only the depth is used.
    chip.AttachTrail(MakeTrail(TrailKind::Ice, chip.position, plan.depth));
}

void ChipManager::FollowHorn()
{
    if (!horn || !hornParticles)
        return;
    // The horn's model moves when the engine updates it, after the particles have emitted: they go
    // where this frame's update will put it, not where the last one left it.
    const VantoranEngine::BoundingBox box = P::NextBox(horn.get());
    // Only x and y follow the box; z stays 0.
    hornParticles->position = {box.centre.x, box.centre.y, 0.0f};
}

void ChipManager::PlayEffect(BoardEffect kind, BoardPoint at, const BoardPoint* target)
{
    if (!effects)
        return;
    ParticleManager::Entry* entry = effects->SpawnAt(at, kind);
    // The target is set only when an entry spawned and a target was given.
    if (entry && target)
        entry->target = *target;
}

} // namespace Petalwork
