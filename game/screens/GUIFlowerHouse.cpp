/*
 * Builds and runs the garden scene. The constructor clones the bundle's scene and flower
 * prototypes, and each flower also gets an outline clone with the stroke material. Show and Update
 * rebuild the drawn set whenever the current profile changes. Offer adds the next flower of each
 * eligible stage as a silhouette with its outline, held in two index-aligned waiting lists. A
 * click on one goes through Plant, which saves the new count and starts the outline blink that
 * UpdateBlinking counts down each frame; Reset ends the round.
 */
#include "game/screens/GUIFlowerHouse.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Random.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "framework/SoundPlayer.h"
#include "game/bundle/ModelPlayer.h"
#include "game/bundle/GameData.h"
#include "game/board/ParticleBurst.h"
#include "game/screens/GUIWindowShown.h"

#include <algorithm>
#include <limits>

namespace Petalwork {

using VantoranEngine::Color;
using VantoranEngine::GUIWindow;
using VantoranEngine::Model;
using VantoranEngine::Vector3;
namespace ModelFlag = VantoranEngine::ModelFlag;

namespace {

// Tint for an offered flower that is not under the cursor: black at half alpha.
const Color silhouette{0.0f, 0.0f, 0.0f, 0.5f};
// Untinted white at full alpha, used for hovered, planted and reset flowers.
const Color plain{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float depthStep = 0.01f;        // between the scene's layers
constexpr float outlineDepthStep = 0.005f; // an outline in front of its flower

} // namespace

GUIFlowerHouse::GUIFlowerHouse(ProfileManager* profiles, GameFramework::SoundPlayer* soundPlayer,
                               VantoranEngine::Engine* engine, GameData* gameData)
    : gameData(gameData), profiles(profiles), soundPlayer(soundPlayer), engine(engine),
      timerManager(engine->timerManager.get()), particleManager(engine->particleSystemManager.get()),
      modelManager(engine->modelManager.get()), gui(engine->guiManager.get()), controls(engine->controls.get())
{
    // A private copy of the bundle's stage-screen flower particles, switched to a box emitter so
    // Plant can spread it over a flower's bounding box.
    plantingEffect = particleManager->CloneParticleSystem(*gameData->stageScreenFlowerParticles);
    plantingEffect->emitterShape = VantoranEngine::ParticleSystem::Box;

    // Root is created without the Shown flag, so the scene stays hidden until Show.
    root = gui->CreateUntexturedWindow(0, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr);
    dialogLayer = gui->CreateUntexturedWindow(GUIWindow::Shown, {0.0f, 0.0f}, {0.0f, 0.0f}, root);
    // One layer past every scene and flower model: for example, 4 scene and 10 flower prototypes
    // put the dialog layer on 15.
    dialogLayer->SetLayer(
        static_cast<int32_t>(gameData->flowerHouseSceneModels.size() + gameData->flowerHouseFlowerModels.size() + 1));

    for (const Model* prototype : gameData->flowerHouseSceneModels) {
        // Flowers and outlines are pushed in the same loop, so flowerModels[i] and
        // outlineModels[i] share the index that the stage lists and flowerHouseFlowerLayers use.
        Model* model = Clone(prototype);
        ModelPlayer::SetDrawn(model, false);
        sceneModels.push_back(model);
    }
    for (const Model* prototype : gameData->flowerHouseFlowerModels) {
        Model* flower = Clone(prototype);
        ModelPlayer::SetDrawn(flower, false);
        flowerModels.push_back(flower);
        Model* outline = Clone(prototype);
        // Only the outline clone's material is replaced; the flower keeps the prototype's
        // material.
        outline->SetShaderDescriptor(*gameData->flowerHouseStrokeMaterial);
        outlineModels.push_back(outline);
    }
}

GUIFlowerHouse::~GUIFlowerHouse()
{
    // Every clone in the three lists goes back through the model manager's deleter; dialogLayer, a
    // child of root, is deleted before root.
    const VantoranEngine::ModelDeleter deleter = modelManager->Deleter();
    for (std::vector<Model*>* list : {&sceneModels, &flowerModels, &outlineModels})
        for (Model*& model : *list)
            deleter.Delete(model);
    particleManager->DeleteParticleSystem(plantingEffect);
    gui->DeleteWindow(dialogLayer);
    gui->DeleteWindow(root);
}

Model* GUIFlowerHouse::Clone(const Model* prototype)
{
    // Clones onto the GUI manager's camera, the same camera IsHitAt unprojects through.
    Model* model = modelManager->CloneModel(prototype, gui->GetCamera(), 0);
    // Each clone loops its own animation from a random point, so the scene does not move in step.
    if (VantoranEngine::AnimationControl* animation = model->animationControl.get()) {
        animation->loop = 1;
        // A random fraction of the frame count: for example, 0.25 of a 40-frame animation starts
        // at frame 10.
        animation->time = VantoranEngine::RandomFloat() * static_cast<float>(animation->frameCount);
        animation->play = 1;
    }
    return model;
}

Profile* GUIFlowerHouse::CurrentProfile() const
{
    // Null when there is no current profile or it is not this game's Profile type; every caller
    // then treats the garden as empty.
    return dynamic_cast<Profile*>(profiles->GetCurrentProfile());
}

void GUIFlowerHouse::Show()
{
    SetShown(root, true);
    root->SetParent(nullptr);
    // Kept so that Update can spot a profile switch by comparing pointers.
    shownProfile = CurrentProfile();
    Rebuild();
}

void GUIFlowerHouse::Hide()
{
    SetShown(root, false);
    for (Model* model : sceneModels)
        ModelPlayer::SetDrawn(model, false);
    for (Model* model : flowerModels)
        ModelPlayer::SetDrawn(model, false);
}

size_t GUIFlowerHouse::StageCount(const Profile& profile) const
{
    // For example, a profile with 5 stored counts and 3 flower groups reads 3 stages; with 2
    // counts it reads 2.
    return std::min(profile.perStageValues.size(), gameData->flowerHouseGroups.size());
}

int GUIFlowerHouse::PlantedCount(const Profile& profile, size_t stage) const
{
    const int listSize = static_cast<int>(gameData->flowerHouseGroups[stage].flowers.size());
    // For example, on a 4-flower list a stored 7 becomes 4 and a stored -2 becomes 0.
    return std::clamp(static_cast<int>(profile.perStageValues[stage]), 0, listSize);
}

int GUIFlowerHouse::FlowerAt(size_t stage, int position) const
{
    const std::vector<int32_t>& list = gameData->flowerHouseGroups[stage].flowers;
    // A position past the list and a list entry outside flowerModels both give -1, so callers need
    // only the one sign check.
    if (position < 0 || position >= static_cast<int>(list.size()))
        return -1;
    const int flower = list[static_cast<size_t>(position)];
    return flower >= 0 && flower < static_cast<int>(flowerModels.size()) ? flower : -1;
}

bool GUIFlowerHouse::IsFlowerShown(int flower) const
{
    // Shown means currently drawn, so the answer depends on the last Rebuild, Offer or Reset.
    return flower >= 0 && flower < static_cast<int>(flowerModels.size()) &&
           ModelPlayer::IsDrawn(flowerModels[static_cast<size_t>(flower)]);
}

void GUIFlowerHouse::Rebuild()
{
    // Depth falls layer by layer, and a lower depth draws in front, which the outline and burst
    // offsets rely on.
    const float rootDepth = root->depth;
    for (size_t i = 0; i < sceneModels.size(); ++i) {
        sceneModels[i]->depth = rootDepth - static_cast<float>(i) * depthStep;
        ModelPlayer::SetDrawn(sceneModels[i], true);
    }
    // The flowers go first, so a profile that disappears takes its flowers with it.
    for (size_t i = 0; i < flowerModels.size(); ++i) {
        // Flowers sit in front of the whole scene by their bundle layer: with 3 scene models and
        // layer 2, the flower is at root - 0.05 and its outline at root - 0.055.
        const float layer = static_cast<float>(sceneModels.size()) + static_cast<float>(gameData->flowerHouseFlowerLayers[i]);
        flowerModels[i]->depth = rootDepth - layer * depthStep;
        outlineModels[i]->depth = flowerModels[i]->depth - outlineDepthStep;
        // Every flower and outline is hidden first, so only the loop below decides which flowers
        // are drawn; outlines stay hidden outside a round.
        ModelPlayer::SetDrawn(flowerModels[i], false);
        ModelPlayer::SetDrawn(outlineModels[i], false);
    }
    if (shownProfile == nullptr)
        return;
    for (size_t stage = 0; stage < StageCount(*shownProfile); ++stage) {
        const int count = PlantedCount(*shownProfile, stage);
        // Positions 0 to count-1 of a stage's list are its planted flowers.
        for (int position = 0; position < count; ++position) {
            const int flower = FlowerAt(stage, position);
            if (flower >= 0)
                ModelPlayer::SetDrawn(flowerModels[static_cast<size_t>(flower)], true);
        }
    }
}

void GUIFlowerHouse::Offer()
{
    offering = true;
    finished = false;
    blinkDone = false;
    waitingFlowers.clear();
    waitingOutlines.clear();
    if (shownProfile != nullptr) {
        for (size_t stage = 0; stage < StageCount(*shownProfile); ++stage) {
            // Position equal to the planted count is the next unplanted flower: for a list {4, 7,
            // 9}, count 2 gives flower 9 and count 3 gives -1.
            const int flower = FlowerAt(stage, PlantedCount(*shownProfile, stage));
            if (flower < 0)
                continue; // the stage's list is used up
            // The group's value names a flower that must already be drawn before this stage offers
            // anything; -1 means no condition. Silhouettes are drawn only after this loop, so none
            // drawn by this call counts here.
            const int prerequisite = gameData->flowerHouseGroups[stage].value;
            if (prerequisite != -1 && !IsFlowerShown(prerequisite))
                continue;
            // Pushed together so that waitingOutlines[k] stays the outline of waitingFlowers[k].
            waitingFlowers.push_back(flowerModels[static_cast<size_t>(flower)]);
            waitingOutlines.push_back(outlineModels[static_cast<size_t>(flower)]);
        }
    }
    for (Model* flower : waitingFlowers) {
        ModelPlayer::Tint(flower, silhouette);
        ModelPlayer::SetDrawn(flower, true);
    }
    for (Model* outline : waitingOutlines)
        ModelPlayer::SetDrawn(outline, true);
    // No stage had anything to offer, so the round is finished without a click.
    if (waitingFlowers.empty())
        finished = true;
}

void GUIFlowerHouse::Reset()
{
    offering = false;
    finished = false;
    blinkDone = false;
    // All flowers go back to plain, not only the waiting ones, since hover and Plant may have
    // tinted them.
    for (Model* flower : flowerModels)
        ModelPlayer::Tint(flower, plain);
    // Only unplanted silhouettes are hidden; planted flowers have left the waiting list and stay
    // drawn.
    for (Model* flower : waitingFlowers)
        ModelPlayer::SetDrawn(flower, false);
    for (Model* outline : waitingOutlines)
        ModelPlayer::SetDrawn(outline, false);
    waitingFlowers.clear();
    waitingOutlines.clear();
}

bool GUIFlowerHouse::HitByCursor(const Model* model) const
{
    return IsHitAt(model, gui->GetCursorPosition());
}

bool GUIFlowerHouse::IsHitAt(const Model* model, const VantoranEngine::Vector2& cursor) const
{
    const VantoranEngine::Camera& camera = *gui->GetCamera();
    // GUI units to the camera's viewport pixels, from the bottom-left corner.
    const float x = cursor.x * static_cast<float>(camera.viewportWidth) / camera.orthoWidth;
    const float y = cursor.y * static_cast<float>(camera.viewportHeight) / camera.orthoHeight;
    // The same pixel unprojected at depths 0 and 1 gives a near and a far point; the ray starts at
    // the near point and takes the whole near-to-far difference as its direction.
    const Vector3 nearPoint = engine->cameraManager->Unproject(camera, {x, y, 0.0f});
    const Vector3 farPoint = engine->cameraManager->Unproject(camera, {x, y, 1.0f});
    const VantoranEngine::Ray segment{nearPoint, {farPoint.x - nearPoint.x, farPoint.y - nearPoint.y,
                                                  farPoint.z - nearPoint.z}};
    return model->Pick(segment);
}

void GUIFlowerHouse::Update()
{
    if (!root->visible)
        return;
    Profile* current = CurrentProfile();
    // A switch of profile, or one appearing or vanishing, rebuilds the scene at once.
    if (current != shownProfile) {
        shownProfile = current;
        Rebuild();
    }
    if (shownProfile != nullptr && offering) {
        // Hover feedback runs only while the round is unfinished; the silhouette under the cursor
        // shows plain.
        if (!finished)
            for (Model* flower : waitingFlowers)
                ModelPlayer::Tint(flower, HitByCursor(flower) ? plain : silhouette);
        if (controls->IsKeyPressed("MOUSE1")) {
            // Stages are tried in order and the loop stops at the first plant, so one click plants
            // at most one flower even where silhouettes overlap.
            for (size_t stage = 0; stage < StageCount(*shownProfile); ++stage) {
                const int flower = FlowerAt(stage, PlantedCount(*shownProfile, stage));
                if (flower < 0)
                    continue;
                Model* model = flowerModels[static_cast<size_t>(flower)];
                const auto waiting = std::find(waitingFlowers.begin(), waitingFlowers.end(), model);
                // The stage's next flower must be both waiting (offered and not yet planted) and
                // under the cursor.
                if (waiting == waitingFlowers.end() || !HitByCursor(model))
                    continue;
                // The iterator offset is the index that both waiting lists share.
                Plant(*shownProfile, stage, static_cast<size_t>(waiting - waitingFlowers.begin()));
                break;
            }
        } else if (blinkDone && !controls->IsKeyDown("MOUSE1")) {
            finished = true;
        }
    }
    UpdateBlinking();
}

void GUIFlowerHouse::Plant(Profile& profile, size_t stage, size_t waitingIndex)
{
    // Built from the clamped count, so a stored -3 is saved as 1.
    profile.perStageValues[stage] = PlantedCount(profile, stage) + 1;
    profile.Save();
    Model* flower = waitingFlowers[waitingIndex];
    ModelPlayer::Tint(flower, plain);
    soundPlayer->PlaySound(GameFramework::SoundId::FlowerHouse);
    plantedFlower = flower;
    plantedOutline = waitingOutlines[waitingIndex];
    // Both lists are erased at the same index to keep them aligned; the planted pair is held
    // separately for the blink.
    waitingFlowers.erase(waitingFlowers.begin() + static_cast<std::ptrdiff_t>(waitingIndex));
    waitingOutlines.erase(waitingOutlines.begin() + static_cast<std::ptrdiff_t>(waitingIndex));
    blinkTimer = gameData->settings->plantedBlinkInterval;
    // Two ticks per blink plus one: with plantedBlinkCount 3 the count is 7, and UpdateBlinking
    // draws the outline at 6, 4 and 2, hides it at 5, 3 and 1, and ends at 0.
    blinkCount = 2 * gameData->settings->plantedBlinkCount + 1;

    // The burst fills the flower's box, in front of every model of the house.
    flower->boundingBox.Update(true);
    const VantoranEngine::BoundingBox& box = flower->boundingBox;
    // The smallest depth among all of the house's models is the frontmost; the burst's sprite
    // model goes one whole unit in front of it.
    float lowestDepth = std::numeric_limits<float>::max();
    for (const std::vector<Model*>* list : {&sceneModels, &flowerModels, &outlineModels})
        for (const Model* model : *list)
            lowestDepth = std::min(lowestDepth, model->depth);
    if (plantingEffect->spriteGroup != nullptr && plantingEffect->spriteGroup->model != nullptr)
        plantingEffect->spriteGroup->model->depth = lowestDepth - 1.0f;
    ParticleBurst::Over(plantingEffect, box);
}

void GUIFlowerHouse::UpdateBlinking()
{
    // Nothing to do between plants: both pointers are null until Plant and again after the last
    // tick.
    if (plantedFlower == nullptr || plantedOutline == nullptr)
        return;
    // A tick fires only once the timer drops below zero, and the interval then restarts from the
    // full setting rather than from the overshoot.
    blinkTimer -= timerManager->frameTime;
    if (blinkTimer >= 0.0f)
        return;
    --blinkCount;
    // The last tick sets blinkDone, which Update needs before it can report finished.
    if (blinkCount <= 0) {
        blinkDone = true;
        plantedFlower = nullptr;
        plantedOutline = nullptr;
        return;
    }
    ModelPlayer::Tint(plantedFlower, plain);
    // Even counts draw the outline and odd counts hide it.
    ModelPlayer::SetDrawn(plantedOutline, blinkCount % 2 == 0);
    blinkTimer = gameData->settings->plantedBlinkInterval;
}

} // namespace Petalwork
