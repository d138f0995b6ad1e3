/*
 * Builds the stage scene from the level data: a clone of each background model, stacked back to
 * front, then a random number of butterfly clones placed at random in the data's area. Each clone
 * loops its animation from a random frame and starts hidden, and SetVisible shows or hides both
 * lists together.
 */
#include "game/level/GameLogicBackground.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Random.h"
#include "game/level/GameLogicData.h"
#include "game/bundle/ModelPlayer.h"

namespace Petalwork {

using VantoranEngine::Model;

GameLogicBackground::GameLogicBackground(const GameFramework::LevelInfo& level_, const GameLogicData& data,
                                         VantoranEngine::ModelManager& models_, VantoranEngine::Camera* camera,
                                         const std::vector<Model*>& butterflies)
    : level(level_), models(models_)
{
    // Starts at firstDepth, so with no scene models the butterflies begin there; otherwise the
    // loop leaves it at the last scene model's depth.
    float depth = firstDepth;
    for (size_t i = 0; i < data.backgroundModels.size(); ++i) {
        VantoranEngine::OwnedModel model = models.Own(models.CloneModel(data.backgroundModels[i], camera, 0));
        depth = firstDepth - depthStep * static_cast<float>(i);
        model->depth = depth;
        StartLoop(model.get());
        ModelPlayer::SetDrawn(model.get(), false);
        sceneModels.push_back(std::move(model));
    }
    // Signed, as the range is written: a maximum below the minimum gives a span below 0 whose remainder
    // still lies in 0 .. |span| - 1, and a negative count gives no butterfly. The load refused a span of 0.
    const int64_t span = static_cast<int64_t>(data.butterflyMaximum) - data.butterflyMinimum + 1;
    // The count is drawn before the empty check, so this draw happens even without prototypes.
    // Example: minimum 2 and maximum 5 give a span of 4, and a draw of 11 gives 2 + 11 mod 4 = 5
    // butterflies.
    const int64_t count = data.butterflyMinimum + static_cast<int64_t>(VantoranEngine::Random()) % span;
    // With no prototypes there are no butterflies, and the modulo below never divides by zero.
    if (butterflies.empty())
        return;
    for (int64_t j = 0; j < count; ++j) {
        const Model* prototype = butterflies[VantoranEngine::Random() % butterflies.size()];
        VantoranEngine::OwnedModel model = models.Own(models.CloneModel(prototype, camera, butterflyFlag));
        // With three scene models at -0.000055, -0.000056 and -0.000057, butterfly 0 sits at
        // -0.000057 and butterfly 1 at -0.000058.
        model->depth = depth - depthStep * static_cast<float>(j);
        StartLoop(model.get());
        ModelPlayer::SetDrawn(model.get(), false);
        const float x = data.areaMinimumX + VantoranEngine::RandomFloat() * (data.areaMaximumX - data.areaMinimumX);
        const float y = data.areaMinimumY + VantoranEngine::RandomFloat() * (data.areaMaximumY - data.areaMinimumY);
        ModelPlayer::Place(model.get(), x, y);
        butterflyModels.push_back(std::move(model));
    }
}

GameLogicBackground::~GameLogicBackground()
{
    // The scene leaves the model list before the butterflies.
    sceneModels.clear();
    butterflyModels.clear();
}

void GameLogicBackground::StartLoop(Model* model)
{
    VantoranEngine::AnimationControl* animation = model->animationControl.get();
    // Drawn before the null check, so a model without animation still uses one draw and the later
    // draws keep their order.
    const float start = VantoranEngine::RandomFloat();
    if (!animation)
        return;
    // A draw of 0.25 on a 40-frame animation starts it at frame 10.
    animation->time = start * static_cast<float>(animation->frameCount);
    animation->loop = 1;
    animation->play = 1;
}

void GameLogicBackground::SetVisible(bool flag)
{
    if (flag == visible)
        return;
    visible = flag;
    for (const VantoranEngine::OwnedModel& model : sceneModels)
        ModelPlayer::SetDrawn(model.get(), flag);
    for (const VantoranEngine::OwnedModel& model : butterflyModels)
        ModelPlayer::SetDrawn(model.get(), flag);
}

} // namespace Petalwork
