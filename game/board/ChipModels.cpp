/*
 * Owns the engine model clones that draw one chip: a main model, an optional second one for
 * doubling, a bonus model and ice cubes. Follow copies the chip's look into them each frame. The
 * bonus and ice models are rebuilt only when the look's generation counters change. The models are
 * released in a fixed order.
 */
#include "game/board/ChipModels.h"

#include "game/bundle/ModelPlayer.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Color.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <cmath>

namespace Petalwork {

using VantoranEngine::Model;
using VantoranEngine::OwnedModel;
using P = ModelPlayer;

namespace {

// A missing model or vertex buffer is skipped.
void SetColour(Model* model, const ChipLook::Colour& c)
{
    if (model && model->vertexBuffer)
        model->vertexBuffer->SetColor({c.r, c.g, c.b, c.a});
}

// Starts a stopped animation over; one that plays goes on. Its range and loop stay, so no ModelPlayer
// restart does this.
void StartAnimation(Model* model)
{
    if (!model || !model->animationControl || model->animationControl->play)
        return;
    model->animationControl->time = 0.0f;
    model->animationControl->play = 1;
}

} // namespace

ChipModels::ChipModels(VantoranEngine::ModelManager& models, const ChipPrototypes& prototypes, bool withSecond)
    : models(models), prototypes(prototypes)
{
    // The second model is created hidden; the look's secondVisible shows it during doubling.
    main = CloneChip();
    if (withSecond) {
        second = CloneChip();
        P::SetDrawn(second.get(), false);
    }
}

ChipModels::~ChipModels()
{
    // The models leave the manager's list in this order, so the slots they free are taken again in the
    // same order.
    main.reset();
    second.reset();
    bonus.reset();
    // The cubes go last, after the main, second and bonus models.
    for (OwnedModel& model : ice)
        model.reset();
}

OwnedModel ChipModels::Clone(const Model* prototype)
{
    // A null prototype gives no model; clones are owned through the manager and drawn with the
    // prototypes' camera.
    return prototype ? models.Own(models.CloneModel(prototype, prototypes.camera, 0)) : nullptr;
}

OwnedModel ChipModels::CloneChip()
{
    OwnedModel model = Clone(prototypes.chip);
    if (!model)
        return nullptr;
    // Chip clones take the flowers shader when one is given, and all run at animationSpeed.
    if (prototypes.flowers)
        model->SetShaderDescriptor(*prototypes.flowers);
    if (model->animationControl)
        model->animationControl->speed = animationSpeed;
    return model;
}

void ChipModels::SyncBonus(const Chip& chip)
{
    // The bonus model is rebuilt only when the look's generation moves, not every frame.
    if (bonusGeneration == chip.look.bonusModelGeneration)
        return;
    bonusGeneration = chip.look.bonusModelGeneration;
    bonus.reset(); // before its successor is listed
    const auto kind = static_cast<size_t>(chip.bonus);
    // A kind past the end of the prototype list gets no bonus model.
    if (!chip.look.hasBonusModel || kind >= prototypes.bonuses.size())
        return;
    bonus = Clone(prototypes.bonuses[kind]);
    if (!bonus)
        return;
    bonus->depth = Chip::bonusDepth;
    if (auto* animation = bonus->animationControl.get()) {
        // The start is a fraction of the animation: 0.5 on a 20-frame bonus starts it at frame 10,
        // looping.
        animation->time = chip.look.bonusAnimationStart * static_cast<float>(animation->frameCount);
        animation->play = 1;
        animation->loop = 1;
    }
}

void ChipModels::SyncIce(const Chip& chip)
{
    // A new generation throws away the old cubes and clones one cube for each ice prototype that
    // exists, then allows a new break.
    if (iceGeneration != chip.look.iceGeneration) {
        iceGeneration = chip.look.iceGeneration;
        iceBreakStarted = false;
        for (OwnedModel& model : ice)
            model.reset();
        ice.clear();
        if (chip.look.hasIce) {
            for (const Model* prototype : prototypes.ice) {
                if (OwnedModel cube = Clone(prototype)) {
                    cube->depth = Chip::iceDepth;
                    ice.push_back(std::move(cube));
                }
            }
        }
    }
    // The break starts once per generation, on the first frame the look says the ice is breaking.
    if (!chip.look.iceBreaking || iceBreakStarted)
        return;
    iceBreakStarted = true;
    // Played once: the last frame, the broken ice, holds. A cube has no ranges of its own.
    for (const OwnedModel& cube : ice)
        P::Restart(cube.get(), P::wholeModel, true);
}

void ChipModels::Follow(const Chip& chip)
{
    const ChipLook& look = chip.look;
    SyncBonus(chip);
    SyncIce(chip);

    // The main and second models use snapped coordinates; the bonus and ice models use the raw
    // position.
    const float x = Chip::SnapCoordinate(chip.position.x);
    const float y = Chip::SnapCoordinate(chip.position.y);
    // The doubling offset pushes the main model right and the second model left by the same
    // amount.
    const float offset = look.doublingOffset;

    if (main) {
        P::SetDrawn(main.get(), look.visible);
        main->depth = look.depth;
        SetColour(main.get(), look.main);
        P::Place(main.get(), x + offset, y, chip.angle, look.scale);
        // stageTime[0] carries the picture index to the flowers shader.
        if (main->shaderUser)
            main->shaderUser->stageTime[0] = static_cast<float>(look.picture);
        if (look.startAnimation)
            StartAnimation(main.get());
    }
    if (second) {
        P::SetDrawn(second.get(), look.secondVisible);
        second->depth = look.depth;
        SetColour(second.get(), look.second);
        P::Place(second.get(), x - offset, y, chip.angle, look.scale);
        if (second->shaderUser)
            second->shaderUser->stageTime[0] = static_cast<float>(look.picture);
        // The second model's animation starts only while the chip is doubling.
        if (look.startAnimation && chip.IsDoubling())
            StartAnimation(second.get());
    }
    if (bonus) {
        P::SetDrawn(bonus.get(), look.visible);
        SetColour(bonus.get(), look.main);
        // The bonus keeps scale 1 and the depth set when it was cloned.
        P::Place(bonus.get(), chip.position.x, chip.position.y, chip.angle, 1.0f);
    }
    for (const OwnedModel& cube : ice) {
        P::SetDrawn(cube.get(), look.visible);
        SetColour(cube.get(), look.ice);
        // A breaking cube stays where it broke.
        const bool breaking = cube->animationControl && cube->animationControl->play;
        if (!breaking)
            P::Place(cube.get(), chip.position.x, chip.position.y, 0.0f, 1.0f);
    }
}

} // namespace Petalwork
