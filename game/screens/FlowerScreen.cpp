/*
 * Wraps one owned GUI model that plays a flower transition. Each public constructor either clones
 * a prototype or loads a file, then hands the resulting OwnedModel to the private constructor,
 * which sets up two frame ranges, sets the depth and hides the model. Play records the animation
 * it starts, so HasEnded can compare it with IsPlaying. IsPlaying reports false for a model
 * without frame animation, so callers treat such an animation as ended at once.
 */
#include "game/screens/FlowerScreen.h"

#include "engine/core/Engine.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/SoundPlayer.h"
#include "game/bundle/ModelPlayer.h"

namespace Petalwork {

namespace ModelFlag = VantoranEngine::ModelFlag;
using P = ModelPlayer;

namespace {

VantoranEngine::OwnedModel CloneOf(VantoranEngine::Engine* engine, const VantoranEngine::Model* prototype)
{
    // A null prototype yields a null model, which the private constructor leaves unconfigured.
    if (prototype == nullptr)
        return nullptr;
    VantoranEngine::ModelManager& models = *engine->modelManager;
    // The clone is handed to Own so the model manager's deleter releases it with the screen.
    return models.Own(models.CloneModel(prototype, engine->guiManager->GetCamera(), 0));
}

} // namespace

FlowerScreen::FlowerScreen(VantoranEngine::Engine* engine, const VantoranEngine::Model* prototype)
    : FlowerScreen(CloneOf(engine, prototype), depth)
{
}

FlowerScreen::FlowerScreen(VantoranEngine::Engine* engine, const std::string& fileName, float modelDepth)
    : FlowerScreen(engine->modelManager->Own(
                       engine->modelManager->LoadModel(fileName, engine->guiManager->GetCamera(), 0)),
                   modelDepth)
{
}

FlowerScreen::FlowerScreen(VantoranEngine::OwnedModel model_, float modelDepth) : model(std::move(model_))
{
    if (model == nullptr)
        return;
    P::PutInGuiClass(model.get());
    // The two ranges share frame 15, where the closing ends, so disappearing starts where
    // appearing stopped.
    P::AddRange(model.get(), appearAnimation, 0, 15);
    P::AddRange(model.get(), disappearAnimation, 15, 30);
    model->depth = modelDepth;
    P::SetDrawn(model.get(), false);
}

FlowerScreen::~FlowerScreen() = default;

void FlowerScreen::SetDrawn(bool drawn)
{
    P::SetDrawn(model.get(), drawn);
}

bool FlowerScreen::IsDrawn() const
{
    return P::IsDrawn(model.get());
}

void FlowerScreen::Play(int animation)
{
    // The animation is recorded before restarting, so GetCurrentAnimation and HasEnded refer to it
    // even when it ends at once.
    current = animation;
    P::Restart(model.get(), animation, true);
}

bool FlowerScreen::IsPlaying() const
{
    if (model == nullptr || model->animationControl == nullptr)
        return false;
    const VantoranEngine::AnimationControl& control = *model->animationControl;
    // Only a model with more than one frame and with morph or skinned frames counts as animated. A
    // one-frame or static model reports not playing right away, so HasEnded is true straight after
    // Play.
    const bool animated = control.frameCount > 1 && (model->flags & (ModelFlag::morphFrames | ModelFlag::skinned)) != 0;
    return animated && control.play != 0;
}

void FlowerScreen::Appear(GameFramework::SoundPlayer* soundPlayer)
{
    SetDrawn(true);
    Play(appearAnimation);
    if (soundPlayer != nullptr)
        soundPlayer->PlaySound(GameFramework::SoundId::FlowerScreenAppear);
}

} // namespace Petalwork
