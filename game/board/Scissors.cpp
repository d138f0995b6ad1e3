/*
 * Builds the panel's scissors from cloned models and particle systems and drives how they look on
 * top of ScissorsLogic's counting. The constructor clones everything hidden, then lets Award(0)
 * show the empty place. Award and CountChip each call the base class first, then choose the drawn
 * models, fill positions and glow alphas from pairs and Fill(). Update moves every model with the
 * panel slide, hides finished effects, reads the arming click and refreshes through
 * CountChip(true). The context's managers hold the clones; the destructor hands them back and
 * restores the game cursor.
 */
#include "game/board/Scissors.h"

#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteGroup.h"
#include "game/bundle/ModelPlayer.h"

namespace Petalwork {

using VantoranEngine::Model;
using VantoranEngine::ParticleSystem;
using P = ModelPlayer;

namespace {

// An effect that is null or has no sprite group is left as it is.
void SetEffectShown(ParticleSystem* effect, bool shown)
{
    if (effect && effect->spriteGroup)
        effect->spriteGroup->SetShown(shown);
}

// The colour is always yellow, so the glow's strength is carried only by alpha.
BasketColour Glow(float alpha)
{
    return {1.0f, 1.0f, 0.0f, alpha};
}

} // namespace

Scissors::Scissors(const ScissorsContext& context_, const std::vector<int32_t>& thresholds_)
    : ScissorsLogic(context_.score, context_.sounds, thresholds_),
      slide(context_.settings.hiddenPanelOffset, context_.settings.panelSlideSpeed), context(context_)
{
    const ScissorsPrototypes& p = context.prototypes;
    grey = Clone(p.grey);
    for (size_t i = 0; i < 3; ++i) {
        glows[i] = Clone(p.glows[i]);
        pairModels[i] = Clone(p.scissors[i]);
        // A null effect prototype leaves a null slot, which StartEffect, Update and the destructor
        // all skip.
        appearEffects[i] = CloneEffect(p.appear[i]);
        useEffects[i] = CloneEffect(p.use[i]);
    }
    for (size_t i = 0; i < 2; ++i)
        lines[i] = Clone(p.lines[i]);
    // The position is taken once, here, so later slide movement does not change it.
    const auto centre = P::Box(pairModels[0]).centre;
    position = {centre.x, centre.y};
    // Inside this constructor the call reaches Scissors::Award, so the grey place and the empty
    // first pair are set up before the first frame.
    Award(0);
}

Scissors::~Scissors()
{
    // The game cursor comes back even if a pair was still armed when the scissors went away.
    context.cursor.SetProgramCursor(CursorControl::gameCursor);
    std::vector<Model*> all = {grey};
    all.insert(all.end(), glows.begin(), glows.end());
    all.insert(all.end(), pairModels.begin(), pairModels.end());
    all.insert(all.end(), lines.begin(), lines.end());
    // Models go through the manager's deleter; effects go back to the particle manager separately,
    // skipping null slots.
    const VantoranEngine::ModelDeleter deleter = context.models.Deleter();
    for (Model* model : all)
        deleter(model);
    for (ParticleSystem* effect : appearEffects)
        if (effect)
            context.particles.DeleteParticleSystem(effect);
    for (ParticleSystem* effect : useEffects)
        if (effect)
            context.particles.DeleteParticleSystem(effect);
}

Model* Scissors::Clone(const Model* prototype)
{
    Model* model = P::CloneAtOwnDepth(context.models, prototype, context.prototypes.camera);
    // Every clone starts hidden; Award and CountChip decide what is drawn.
    P::SetDrawn(model, false);
    return model;
}

ParticleSystem* Scissors::CloneEffect(const ParticleSystem* prototype)
{
    if (!prototype)
        return nullptr;
    ParticleSystem* effect = context.particles.CloneParticleSystem(*prototype);
    // A cloned effect starts silent and hidden, and its sprite model takes effectDepth, so all
    // scissors effects share that depth.
    effect->emitting = 0;
    SetEffectShown(effect, false);
    if (effect->spriteGroup && effect->spriteGroup->model)
        effect->spriteGroup->model->depth = effectDepth;
    return effect;
}

void Scissors::StartEffect(ParticleSystem* effect, BoardPoint at)
{
    if (!effect)
        return;
    // z stays 0; the drawing depth comes from the sprite model set in CloneEffect.
    effect->position = {at.x, at.y, 0.0f};
    SetEffectShown(effect, true);
    effect->emitting = 1;
}

void Scissors::HideAll()
{
    P::SetDrawn(grey, false);
    for (Model* model : glows)
        P::SetDrawn(model, false);
    for (Model* model : pairModels)
        P::SetDrawn(model, false);
    for (Model* model : lines)
        P::SetDrawn(model, false);
}

void Scissors::Award(unsigned n)
{
    // Everything is hidden first, so only the models chosen below are drawn for n pairs.
    HideAll();
    ScissorsLogic::Award(n);
    // A stage with no thresholds shows nothing at all, not even the grey place.
    if (ThresholdCount() == 0)
        return;
    if (n == 0) {
        P::SetDrawn(grey, true);
        P::SetDrawn(glows[0], true);
        P::SetDrawn(pairModels[0], true);
        // With no pairs, the first pair and its glow start at fill 0 and alpha 0; CountChip raises
        // them as chips arrive.
        P::SetPosition(pairModels[0], 0.0f);
        P::SetColour(glows[0], Glow(0.0f));
        return;
    }
    // n is clamped to maxPairs and made zero-based: n 1 gives i 0, and any n above maxPairs gives
    // the top pair.
    const size_t i = std::min<size_t>(n, maxPairs) - 1;
    P::SetDrawn(glows[i], true);
    P::SetDrawn(pairModels[i], true);
    // There are only two progress lines, so the third pair shows none.
    if (i < lines.size()) {
        P::SetDrawn(lines[i], true);
        P::SetPosition(lines[i], 0.0f);
    }
    // The third pair glows at full alpha, the first two at 0.39.
    P::SetColour(glows[i], Glow(i == 2 ? 1.0f : 0.39f));
    const auto centre = P::Box(pairModels[i]).centre;
    StartEffect(appearEffects[i], {centre.x, centre.y + effectRise});
}

bool Scissors::CursorInside(const Model* model) const
{
    if (!model)
        return false;
    const auto box = P::Box(model);
    // The comparisons are strict, so a cursor exactly on an edge of the box counts as outside.
    return cursor.x > box.worldMin.x && cursor.x < box.worldMax.x && cursor.y > box.worldMin.y &&
           cursor.y < box.worldMax.y;
}

void Scissors::CountChip(bool refresh)
{
    // The base counts first, so pairs and Fill() already include this chip.
    ScissorsLogic::CountChip(refresh);
    if (ThresholdCount() == 0)
        return;
    const unsigned p = pairs;
    // a is the glow at fill 0 and b the glow at a full fill. With fill 0.5 and no hover, the glow
    // is 0.5 * 0 + 0.5 * 0.85 = 0.425. Hovering the top pair during a refresh makes both 1, so the
    // glow is full.
    float a = 0.0f, b = idleGlow;
    if (refresh && p > 0 && CursorInside(pairModels[std::min<size_t>(p, maxPairs) - 1]))
        a = b = 1.0f;
    const float f = Fill();
    const float glow = (1.0f - f) * a + f * b;
    if (p == 0) {
        P::SetPosition(pairModels[0], f);
        P::SetDrawn(lines[0], f > 0.0f);
        P::SetPosition(lines[0], f);
        P::SetColour(glows[0], Glow(glow));
    } else if (p == 1) {
        P::SetPosition(pairModels[0], 1.0f);
        P::SetDrawn(lines[0], f > 0.0f && ThresholdCount() > 1);
        P::SetPosition(lines[0], f);
        P::SetColour(glows[0], Glow(glow));
    } else if (p == 2) {
        P::SetColour(glows[1], Glow(glow));
        P::SetDrawn(lines[1], p < ThresholdCount());
        P::SetPosition(lines[1], f);
    }
}

void Scissors::Update(float dt, const ScissorsInput& input)
{
    // When slide.Update reports false, the frame places nothing and reads no input.
    if (!slide.Update(dt))
        return;
    std::vector<Model*> all = {grey};
    all.insert(all.end(), glows.begin(), glows.end());
    all.insert(all.end(), pairModels.begin(), pairModels.end());
    all.insert(all.end(), lines.begin(), lines.end());
    for (Model* model : all)
        P::Place(model, -slide.offset, 0.0f);
    // An effect that has stopped emitting and has no live particles left is hidden again.
    for (auto* list : {&appearEffects, &useEffects})
        for (ParticleSystem* effect : *list)
            if (effect && !effect->emitting && effect->liveCount == 0)
                SetEffectShown(effect, false);

    const unsigned p = pairs;
    // With no pairs there is nothing to arm, so the cursor is not even recorded.
    if (p == 0)
        return;
    cursor = input.cursor;
    // A press inside the top pair toggles arming. When armed, it disarms. When unarmed, armedMode
    // takes the number of pairs held and the cursor becomes firstScissorsCursor + p - 1.
    if (input.mouse1Pressed && CursorInside(pairModels[std::min<size_t>(p, maxPairs) - 1])) {
        if (armedMode != ArmedMode::None) {
            ResetCursor();
        } else {
            armedMode = static_cast<ArmedMode>(p);
            context.cursor.SetProgramCursor(CursorControl::firstScissorsCursor + static_cast<int32_t>(p) - 1);
        }
    } else if (input.mouse2Pressed) {
        ResetCursor();
    }
    // This refreshes every frame with hover, so the glow follows the cursor.
    CountChip(true);
}

void Scissors::Use(BoardPoint point)
{
    // The effect is chosen from the pairs held before ScissorsLogic::Use runs.
    if (pairs > 0)
        StartEffect(useEffects[std::min<size_t>(pairs, maxPairs) - 1], point);
    ScissorsLogic::Use(point);
}

void Scissors::ResetCursor()
{
    // The base resets first, then the game cursor is set back.
    ScissorsLogic::ResetCursor();
    context.cursor.SetProgramCursor(CursorControl::gameCursor);
}

} // namespace Petalwork
