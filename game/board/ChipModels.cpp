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

namespace {

void SetColour(Model* model, const ChipLook::Colour& c)
{
    if (model && model->vertexBuffer)
        model->vertexBuffer->SetColor({c.r, c.g, c.b, c.a});
}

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
    main = CloneChip();
    if (withSecond) {
        second = CloneChip();
        ModelPlayer::SetDrawn(second, false);
    }
}

ChipModels::~ChipModels()
{
    Delete(main);
    Delete(second);
    Delete(bonus);
    for (Model*& model : ice)
        Delete(model);
}

Model* ChipModels::Clone(const Model* prototype)
{
    return prototype ? models.CloneModel(prototype, prototypes.camera, 0) : nullptr;
}

Model* ChipModels::CloneChip()
{
    Model* model = Clone(prototypes.chip);
    if (!model)
        return nullptr;
    if (prototypes.flowers)
        model->SetShaderDescriptor(*prototypes.flowers);
    if (model->animationControl)
        model->animationControl->speed = animationSpeed;
    return model;
}

void ChipModels::Delete(Model*& model)
{
    models.Deleter().Delete(model);
}

void ChipModels::SyncBonus(const Chip& chip)
{
    if (bonusGeneration == chip.look.bonusModelGeneration)
        return;
    bonusGeneration = chip.look.bonusModelGeneration;
    Delete(bonus);
    const auto kind = static_cast<size_t>(chip.bonus);
    if (!chip.look.hasBonusModel || kind >= prototypes.bonuses.size())
        return;
    bonus = Clone(prototypes.bonuses[kind]);
    if (!bonus)
        return;
    bonus->depth = Chip::bonusDepth;
    if (auto* animation = bonus->animationControl.get()) {
        animation->time = chip.look.bonusAnimationStart * static_cast<float>(animation->frameCount);
        animation->play = 1;
        animation->loop = 1;
    }
}

void ChipModels::SyncIce(const Chip& chip)
{
    if (iceGeneration != chip.look.iceGeneration) {
        iceGeneration = chip.look.iceGeneration;
        iceBreakStarted = false;
        for (Model*& model : ice)
            Delete(model);
        ice.clear();
        if (chip.look.hasIce) {
            for (const Model* prototype : prototypes.ice) {
                if (Model* cube = Clone(prototype)) {
                    cube->depth = Chip::iceDepth;
                    ice.push_back(cube);
                }
            }
        }
    }
    if (!chip.look.iceBreaking || iceBreakStarted)
        return;
    iceBreakStarted = true;
    // Played once: the last frame, the broken ice, holds.
    for (Model* cube : ice) {
        if (auto* animation = cube->animationControl.get()) {
            animation->time = 0.0f;
            animation->loop = 0;
            animation->play = 1;
        }
    }
}

void ChipModels::Follow(const Chip& chip)
{
    const ChipLook& look = chip.look;
    SyncBonus(chip);
    SyncIce(chip);

    const float x = Chip::SnapCoordinate(chip.position.x);
    const float y = Chip::SnapCoordinate(chip.position.y);
    const float offset = look.doublingOffset;

    if (main) {
        ModelPlayer::SetDrawn(main, look.visible);
        main->depth = look.depth;
        SetColour(main, look.main);
        ModelPlayer::Place(main, x + offset, y, chip.angle, look.scale);
        if (main->shaderUser)
            main->shaderUser->stageTime[0] = static_cast<float>(look.picture);
        if (look.startAnimation)
            StartAnimation(main);
    }
    if (second) {
        ModelPlayer::SetDrawn(second, look.secondVisible);
        second->depth = look.depth;
        SetColour(second, look.second);
        ModelPlayer::Place(second, x - offset, y, chip.angle, look.scale);
        if (second->shaderUser)
            second->shaderUser->stageTime[0] = static_cast<float>(look.picture);
        if (look.startAnimation && chip.IsDoubling())
            StartAnimation(second);
    }
    if (bonus) {
        ModelPlayer::SetDrawn(bonus, look.visible);
        SetColour(bonus, look.main);
        ModelPlayer::Place(bonus, chip.position.x, chip.position.y, chip.angle, 1.0f);
    }
    for (Model* cube : ice) {
        ModelPlayer::SetDrawn(cube, look.visible);
        SetColour(cube, look.ice);
        // A breaking cube stays where it broke.
        const bool breaking = cube->animationControl && cube->animationControl->play;
        if (!breaking)
            ModelPlayer::Place(cube, chip.position.x, chip.position.y, 0.0f, 1.0f);
    }
}

} // namespace Petalwork
