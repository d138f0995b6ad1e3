/*
 * Cell gives one board place its models and makes them follow the clocks of CellLogic. The
 * constructor clones the tile, shine, sparkle and one model per layer, and leaves them hidden
 * until a wave shows them. Each frame, Update asks Step what changed, applies it to the models,
 * and then moves any flying fragments. Breaking a layer throws four fragment models along curved
 * paths; each piece is kept until all four finish. The powerup badge and ring are cloned in
 * SetPowerup and freed on expiry or pick-up, while the one sparkle system lasts as long as the
 * cell.
 */
#include "game/board/Cell.h"

#include "game/bundle/ModelPlayer.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/GameSettings.h"

#include "framework/ScoreKeeper.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Color.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Random.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"

#include <algorithm>

namespace Petalwork {

using VantoranEngine::Model;
using VantoranEngine::OwnedModel;
using VantoranEngine::Vector3;
using P = ModelPlayer;

namespace {

// Where the four fragments of a broken layer start, from the cell centre.
constexpr BoardPoint fragmentOffsets[4] = {
    {12.022f, -11.982f}, {-11.254f, -10.566f}, {11.898f, 11.416f}, {-10.822f, 10.677f}};
// BreakLayer gives the upper layer's fragments the second depth and the lower layer's fragments
// the first.
constexpr float firstFragmentDepth = -0.000455f;
constexpr float secondFragmentDepth = -0.000555f;
constexpr float sparkleBelowBadge = 0.0001f;

// The range it has, from its start, looping at its file's speed: ModelPlayer::Play would set a speed
// and ModelPlayer::Restart plays once.
void LoopFromStart(Model* model)
{
    if (!model || !model->animationControl)
        return;
    model->animationControl->time = 0.0f;
    model->animationControl->play = 1;
    model->animationControl->loop = 1;
}

} // namespace

Cell::Cell(const CellContext& context, BoardPoint centre, TileType fileType, uint32_t reserved)
    : CellLogic(centre, fileType, reserved, context.timings), context(context)
{
    // A place with no tile keeps no models: tile, shine and sparkle stay null, and the Start
    // methods return early.
    if (!HasTile())
        return;
    tile = Clone(context.prototypes.tile);
    shine = Clone(context.prototypes.shine);
    P::SetDrawn(shine.get(), false);
    if (context.prototypes.sparkle) {
        sparkle = context.particles.CloneParticleSystem(*context.prototypes.sparkle);
        if (sparkle->spriteGroup) {
            sparkle->spriteGroup->SetShown(false);
            if (sparkle->spriteGroup->model)
                sparkle->spriteGroup->model->depth = sparkleDepth;
        }
    }
    // Layers are built while the tile still has its cloned drawn state, because each layer copies
    // it. Both are hidden right after, and PlaceAll puts everything on the centre.
    BuildLayerModels();
    P::SetDrawn(tile.get(), false);
    for (const OwnedModel& layer : layers)
        P::SetDrawn(layer.get(), false);
    PlaceAll();
}

Cell::~Cell()
{
    // The models leave the manager's list in this order and before the sparkle, so the slots they free
    // are taken again in the same order.
    tile.reset();
    shine.reset();
    DeleteLayerModels();
    DeletePowerupModels();
    for (auto& piece : pieces)
        for (Fragment& f : piece->fragments)
            f.model.reset();
    if (sparkle)
        context.particles.DeleteParticleSystem(sparkle);
}

OwnedModel Cell::Clone(const Model* prototype)
{
    // A null prototype gives a null model. Otherwise the clone, made with the prototypes' camera,
    // goes through Own, so resetting the OwnedModel takes it off the manager's list.
    return prototype ? context.models.Own(context.models.CloneModel(prototype, context.prototypes.camera, 0))
                     : nullptr;
}

void Cell::BuildLayerModels()
{
    // Layer i wears material i + 1: layer 0 takes the double material and layer 1 the triple one.
    const int count = Layers();
    for (int i = 0; i < count; ++i) {
        OwnedModel layer = Clone(context.prototypes.tile);
        if (!layer)
            continue;
        if (const auto* material = context.prototypes.materials[static_cast<size_t>(i) + 1])
            layer->SetShaderDescriptor(*material);
        layer->depth = i == 0 ? firstLayerDepth : secondLayerDepth;
        P::SetDrawn(layer.get(), P::IsDrawn(tile.get()));
        P::Place(layer.get(), centre.x, centre.y);
        layers.push_back(std::move(layer));
    }
}

void Cell::DeleteLayerModels()
{
    for (OwnedModel& layer : layers)
        layer.reset();
    layers.clear();
}

void Cell::DeletePowerupModels()
{
    for (OwnedModel& model : powerupModels)
        model.reset();
}

void Cell::PlaceAll()
{
    P::Place(tile.get(), centre.x, centre.y);
    P::Place(shine.get(), centre.x, centre.y);
    for (const OwnedModel& layer : layers)
        P::Place(layer.get(), centre.x, centre.y);
}

// Only the tile, shine and layers move; powerup models and flying fragments stay where they were
// placed.
void Cell::MoveBy(BoardPoint offset)
{
    centre.x += offset.x;
    centre.y += offset.y;
    PlaceAll();
}

void Cell::RemoveTileModels()
{
    // CellLogic drops the tile first, then every tile-bound model is freed; the sparkle and flying
    // pieces stay.
    RemoveTile();
    tile.reset();
    shine.reset();
    DeleteLayerModels();
    DeletePowerupModels();
}

void Cell::ApplyColour(float r, float g, float b, float a)
{
    P::Tint(tile.get(), {r, g, b, a});
    for (const OwnedModel& layer : layers)
        P::Tint(layer.get(), {r, g, b, a});
    for (const OwnedModel& model : powerupModels)
        P::Tint(model.get(), {r, g, b, a});
}

void Cell::ApplyAlpha(float alpha) { ApplyColour(1.0f, 1.0f, 1.0f, alpha); }

void Cell::Update(float dt, bool isSelected)
{
    if (sparkle && sparkle->spriteGroup && sparkle->spriteGroup->IsShown() && !sparkle->emitting &&
        sparkle->liveCount == 0)
        sparkle->spriteGroup->SetShown(false);

    const CellStepResult step = Step(dt, isSelected);
    // Rebuilt layers first, so they take this frame's alpha with the tile.
    if (step.restoreLayers || static_cast<int>(layers.size()) != Layers())
        RestoreLayerModels();
    // The faded flag is applied after the alpha, so on a frame that has both, the models end fully
    // transparent black.
    if (step.alpha)
        ApplyAlpha(*step.alpha);
    if (step.faded)
        ApplyColour(0.0f, 0.0f, 0.0f, 0.0f);
    if (step.shineAlpha)
        P::Tint(shine.get(), {1.0f, 1.0f, 1.0f, *step.shineAlpha});
    if (step.shineEnded)
        P::SetDrawn(shine.get(), false);
    if (step.powerupExpired)
        DeletePowerupModels();
    if (step.blink)
        for (const OwnedModel& model : powerupModels)
            P::SetDrawn(model.get(), !P::IsDrawn(model.get()));
    StepFragments(dt);
}

void Cell::StartAppear(float delay)
{
    if (!HasTile())
        return;
    CellLogic::StartAppear(delay);
    // A layer count that changed since the models were built is rebuilt before showing, so the
    // wave fades every layer. Appear starts at alpha 0 and disappear at 1.
    if (static_cast<int>(layers.size()) != Layers())
        RestoreLayerModels();
    ShowModels();
    ApplyAlpha(0.0f);
}

void Cell::StartDisappear(float delay)
{
    if (!HasTile())
        return;
    CellLogic::StartDisappear(delay);
    if (static_cast<int>(layers.size()) != Layers())
        RestoreLayerModels();
    ShowModels();
    ApplyAlpha(1.0f);
}

void Cell::StartShine(float delay)
{
    if (!HasTile())
        return;
    CellLogic::StartShine(delay);
    // The shine is shown fully transparent; Update raises it from step.shineAlpha and hides it
    // when the shine ends.
    P::SetDrawn(shine.get(), true);
    P::Tint(shine.get(), {1.0f, 1.0f, 1.0f, 0.0f});
}

void Cell::ShowModels()
{
    P::SetDrawn(tile.get(), true);
    for (const OwnedModel& layer : layers)
        P::SetDrawn(layer.get(), true);
    for (const OwnedModel& model : powerupModels)
        P::SetDrawn(model.get(), true);
}

void Cell::Select()
{
    selected = true;
    // Select sets the material's first stage time to 1 and Deselect sets it back to 0. Deselect
    // returns the chip to Idle only if it is still Selected.
    if (tile && tile->shaderUser)
        tile->shaderUser->stageTime[0] = 1.0f;
    if (chip)
        chip->state = ChipState::Selected;
}

void Cell::Deselect()
{
    selected = false;
    if (tile && tile->shaderUser)
        tile->shaderUser->stageTime[0] = 0.0f;
    if (chip && chip->state == ChipState::Selected)
        chip->state = ChipState::Idle;
}

bool Cell::BreakLayer()
{
    // type is read before CellLogic::BreakLayer changes it. A Triple cell loses its upper layer
    // (index 1, triple material, second depth); any other cell loses its lower layer (index 0,
    // double material, first depth). For example, a Triple cell with two layer models erases
    // layers[1] and keeps layers[0].
    const TileType before = type;
    if (!CellLogic::BreakLayer())
        return false;
    const bool upper = before == TileType::Triple;
    const size_t index = upper ? 1 : 0;
    StartFragments(context.prototypes.materials[index + 1], upper ? secondFragmentDepth : firstFragmentDepth);
    if (index < layers.size())
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(index));
    context.sounds.PlaySound(SoundId::BreakCell);
    AddScore(ScoreEvent::LayerBroken);
    return true;
}

void Cell::AddScore(ScoreEvent event)
{
    // The event's number is the key into the keeper's points table, and the points go straight
    // onto the total.
    context.score.total += context.score.GetPoints(static_cast<uint32_t>(event));
}

void Cell::RestoreLayerModels()
{
    DeleteLayerModels();
    BuildLayerModels();
}

void Cell::StartFragments(const VantoranEngine::ShaderDescriptor* material, float depth)
{
    const FragmentSettings& s = context.fragments;
    auto piece = std::make_unique<Piece>();
    piece->speedFactor = VantoranEngine::RandomSpread(1.0f, GameSettings::fragmentSpeedFactorSpread);
    for (size_t k = 0; k < 4; ++k) {
        Fragment& f = piece->fragments[k];
        const Vector3 start{centre.x + fragmentOffsets[k].x, centre.y + fragmentOffsets[k].y, 0.0f};
        const float side = (VantoranEngine::Random() & 1) ? 1.0f : -1.0f;
        const float throwWidth = s.throwMinimum + VantoranEngine::RandomFloat() * (s.throwMaximum - s.throwMinimum);
        const float lift = s.liftMinimum + VantoranEngine::RandomFloat() * (s.liftMaximum - s.liftMinimum);
        f.spin = VantoranEngine::RandomRange(s.spinMinimum, s.spinMaximum);
        // Each fragment flies along a curve from its start, through a top point halfway across, to
        // fragmentEndY. For example, start (12, -12), side -1, throw 20, lift 30 and topLimit 10
        // give end (-8, -60) and top (2, min(18, 10)) = (2, 10).
        const Vector3 end{start.x + side * throwWidth, fragmentEndY, 0.0f};
        const Vector3 top{(start.x + end.x) * 0.5f, std::min(start.y + lift, s.topLimit), 0.0f};
        f.path = MakeCurvePath(start, top, end);
        // The control follows the fragment's own path, which the Fragment keeps alive, and is
        // restarted so it begins at the start point.
        f.control.path = f.path.get();
        f.control.Restart();
        f.model = Clone(context.prototypes.fragments[k]);
        if (f.model) {
            if (material)
                f.model->SetShaderDescriptor(*material);
            f.model->depth = depth;
            P::Place(f.model.get(), start.x, start.y);
        }
    }
    pieces.push_back(std::move(piece));
}

void Cell::StepFragments(float dt)
{
    const FragmentSettings& s = context.fragments;
    for (auto& piece : pieces) {
        for (Fragment& f : piece->fragments) {
            if (f.control.finished)
                continue;
            // Every fragment of a piece moves at speed + speedSpread × speedFactor. For example,
            // speed 200, spread 50 and factor 1.2 give 260, about 4.33 units in a 1/60 s frame.
            f.control.Advance((s.speed + s.speedSpread * piece->speedFactor) * dt);
            f.angle += f.spin * dt;
            P::Place(f.model.get(), f.control.position.x, f.control.position.y, f.angle);
        }
    }
    // A piece is removed only when all four fragments have finished; until then, finished
    // fragments are just skipped.
    std::erase_if(pieces, [](std::unique_ptr<Piece>& piece) {
        for (const Fragment& f : piece->fragments)
            if (!f.control.finished)
                return false;
        // Here rather than with the piece: the models leave the list as each piece is found done.
        for (Fragment& f : piece->fragments)
            f.model.reset();
        return true;
    });
}

void Cell::SetPowerup(PowerupKind kind)
{
    if (!CellLogic::SetPowerup(kind, context.powerupLifetime))
        return;
    // Only the models go: the cell keeps its one sparkle system, so the pick-up sparkle restarted just
    // before the powerup is removed plays out instead of being cut off.
    DeletePowerupModels();
    // None stops once the old models are freed; any other kind gets a new badge and ring.
    if (kind == PowerupKind::None)
        return;
    powerupModels[0] = Clone(context.prototypes.powerup);
    powerupModels[1] = Clone(context.prototypes.powerupBorder);
    // Kinds count from 1 after None, so kind k picks material k - 1. An index past the array or a
    // missing material leaves the badge in its prototype's material.
    const auto index = static_cast<size_t>(kind) - 1;
    if (powerupModels[0] && index < context.prototypes.powerupMaterials.size() &&
        context.prototypes.powerupMaterials[index])
        powerupModels[0]->SetShaderDescriptor(*context.prototypes.powerupMaterials[index]);
    for (const OwnedModel& model : powerupModels) {
        P::Place(model.get(), centre.x, centre.y);
        LoopFromStart(model.get());
    }
    // The sparkle starts at the cell centre only when a badge was made, and sits sparkleBelowBadge
    // under the badge's depth.
    if (sparkle && powerupModels[0]) {
        sparkle->position = {centre.x, centre.y, 0.0f};
        sparkle->emitting = 1;
        if (sparkle->spriteGroup) {
            sparkle->spriteGroup->SetShown(true);
            if (sparkle->spriteGroup->model)
                sparkle->spriteGroup->model->depth = powerupModels[0]->depth - sparkleBelowBadge;
        }
    }
    context.sounds.PlaySound(SoundId::PowerupAppear);
}

void Cell::PickUpPowerup()
{
    if (powerup == PowerupKind::None)
        return;
    // The kind is copied first because the steps below end with SetPowerup(None).
    const PowerupKind kind = powerup;
    context.popups.ShowPowerup(centre, kind);
    AddScore(ScoreEvent::PowerupPickedUp);
    if (sparkle) {
        // The emission clocks and key are reset, so the sparkle plays again from its start even if
        // it was still running.
        sparkle->position = {centre.x, centre.y, 0.0f};
        sparkle->emissionTime = 0.0f;
        sparkle->emissionAccumulator = 0.0f;
        sparkle->lastKey = -1;
        sparkle->emitting = 1;
        if (sparkle->spriteGroup)
            sparkle->spriteGroup->SetShown(true);
    }
    context.powerups.Activate(kind);
    SetPowerup(PowerupKind::None);
}

void Cell::RestartLayerAnimations()
{
    // A layer has no ranges of its own: it plays its whole model.
    for (const OwnedModel& layer : layers)
        P::Restart(layer.get(), P::wholeModel, true);
}

} // namespace Petalwork
