/*
 * Shows the title logo riding on a path model over the flower-house scene. The constructor clones
 * both models and sets up the path's two frame ranges, stopped. Reset, Leave and Remove choose the
 * path animation and the fade direction. Each frame, Update moves the logo to the centre of the
 * path's bounding box and steps its alpha. The fade fields are public and shared with callers;
 * Update reads them and hides the logo once a fade-out reaches zero.
 */
#include "game/screens/GUIBackgroundWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Color.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/gui/GUIManager.h"
#include "game/bundle/ModelPlayer.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIFlowerHouse.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

using VantoranEngine::Model;

namespace {

constexpr float alphaEpsilon = 0.0001f;
constexpr float logoLayerStep = 0.01f; // the logo draws in front of the dialog layer

} // namespace

GUIBackgroundWindow::GUIBackgroundWindow(VantoranEngine::Engine* engine, GUIFlowerHouse* flowerHouse,
                                         GameData* gameData)
    : engine(engine), gui(engine->guiManager.get()), flowerHouse(flowerHouse),
      timerManager(engine->timerManager.get()), modelManager(engine->modelManager.get())
{
    pathModel = modelManager->Own(modelManager->CloneModel(gameData->helperLogoModel, gui->GetCamera(), 0));
    if (VantoranEngine::AnimationControl* path = pathModel->animationControl.get()) {
        path->AddAnimation(arrivalAnimation, 5, 10);
        path->AddAnimation(departureAnimation, 0, 5);
        // The path stays stopped until Reset or Leave restarts one of its ranges.
        path->play = 0;
    }
    logoModel = modelManager->Own(modelManager->CloneModel(gameData->gameLogoModel, gui->GetCamera(), 0));
    if (VantoranEngine::AnimationControl* logo = logoModel->animationControl.get()) {
        logo->loop = 1;
        logo->play = 1;
    }
    logoModel->depth = flowerHouse->GetDialogLayer()->depth - logoLayerStep;
    // The logo's starting world matrix is kept so PlaceLogo builds from it each frame instead of
    // stacking translations.
    logoModel->baseMatrix = logoModel->worldMatrix;
    ModelPlayer::SetDrawn(logoModel.get(), true);
}

GUIBackgroundWindow::~GUIBackgroundWindow() = default;

bool GUIBackgroundWindow::IsLogoShown() const
{
    return ModelPlayer::IsDrawn(logoModel.get());
}

void GUIBackgroundWindow::PlaceLogo()
{
    // The path's box is refreshed first so the logo follows the path's current animated frame
    // rather than a stale box.
    pathModel->boundingBox.Update(true);
    VantoranEngine::Matrix4 translation;
    VantoranEngine::MakeTranslationMatrix(translation, pathModel->boundingBox.centre);
    VantoranEngine::Matrix4 placement;
    VantoranEngine::MultiplyMatrices(placement, translation, logoModel->baseMatrix);
    logoModel->SetWorldMatrix(placement);
    logoModel->boundingBox.Update(true);
}

void GUIBackgroundWindow::Update()
{
    flowerHouse->Update();
    if (!IsLogoShown())
        return;
    PlaceLogo();
    fadeTime += timerManager->frameTime;
    // With the default speed of 1.5 the fade completes after 2/3 s. At 0.4 s, progress is 0.6,
    // giving alpha 0.6 when fading in or 0.4 when fading out.
    const float progress = std::min(fadeTime * fadeSpeed, 1.0f);
    const float newAlpha = fadingOut ? 1.0f - progress : progress;
    // The tint is reapplied only when alpha moves by more than the epsilon, so a finished fade
    // stops retinting the model.
    if (std::fabs(newAlpha - alpha) > alphaEpsilon) {
        alpha = newAlpha;
        ModelPlayer::Tint(logoModel.get(), {1.0f, 1.0f, 1.0f, alpha});
    }
    if (fadingOut && alpha < alphaEpsilon)
        ModelPlayer::SetDrawn(logoModel.get(), false);
}

void GUIBackgroundWindow::Reset()
{
    ModelPlayer::Restart(pathModel.get(), arrivalAnimation, true);
    ModelPlayer::SetDrawn(logoModel.get(), true);
    PlaceLogo();
    fadingOut = false;
    fadeTime = 0.0f;
    // Alpha 0 matches the start of the fade-in, so the first Update tints the logo from nothing.
    alpha = 0.0f;
}

void GUIBackgroundWindow::Leave()
{
    ModelPlayer::Restart(pathModel.get(), departureAnimation, true);
    fadingOut = true;
    // The fade clock restarts from 0, so the fade-out begins at alpha 1 whatever alpha was before.
    fadeTime = 0.0f;
}

void GUIBackgroundWindow::Remove()
{
    ModelPlayer::Restart(pathModel.get(), arrivalAnimation, false);
    ModelPlayer::SetDrawn(logoModel.get(), false);
    fadeTime = 0.0f;
    alpha = 0.0f;
    fadingOut = false;
}

} // namespace Petalwork
