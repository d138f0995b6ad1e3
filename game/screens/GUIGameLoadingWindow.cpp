/*
 * Shows the start-up loading picture on its own clock. Update fades the text in, calls RunLoading,
 * then fades the text out and sets Loaded. After Hide, Update only fades the picture and finally
 * deletes it.
 */
#include "game/screens/GUIGameLoadingWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/render/Model.h"
#include "engine/render/Scalar.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

using VantoranEngine::GUIWindow;

namespace {

constexpr int32_t textFont = 1;

} // namespace

GUIGameLoadingWindow::GUIGameLoadingWindow(VantoranEngine::Engine* engine)
    : GUILoadingWindowBase(engine), gui(engine->guiManager.get())
{
    VantoranEngine::ShaderDescriptor material;
    VantoranEngine::BuildSimpleGUIShaderDescriptor(material, "gui\\main_menu\\loading_screen.jpg", "32bit");
    // An 800 x 600 picture in a 1024 x 1024 texture.
    picture = gui->CreateWindow(GUIWindow::Colored, {0.0f, 0.0f}, {800.0f, 600.0f}, material, nullptr,
                                {0.78125f, 0.5859375f});
}

GUIGameLoadingWindow::~GUIGameLoadingWindow()
{
    gui->DeleteWindow(picture);
}

void GUIGameLoadingWindow::Show(GameFramework::DataKeeper* data)
{
    GUILoadingWindowBase::Show(data);
    if (picture != nullptr)
        SetShown(picture, true);
}

void GUIGameLoadingWindow::Hide()
{
    GUILoadingWindowBase::Hide();
    fadingOut = true;
    if (picture != nullptr) {
        // Moved to -1000 on both the window and its model, so the fading picture stays over the
        // menu being shown.
        picture->depth = hiddenPictureDepth;
        if (picture->model != nullptr)
            picture->model->depth = hiddenPictureDepth;
    }
    pictureAlpha = 1.0f;
}

void GUIGameLoadingWindow::Update()
{
    GUILoadingWindowBase::Update();
    if (picture == nullptr || !picture->visible)
        return;
    if (fadingOut) {
        // At 0.5 alpha per second the picture drops from 1 to below 0 in just over 2 seconds; it
        // is then deleted and Update stops early.
        pictureAlpha -= timerManager->frameTime * pictureFadeSpeed;
        picture->SetColor({1.0f, 1.0f, 1.0f, pictureAlpha});
        if (pictureAlpha < 0.0f) {
            gui->DeleteWindow(picture);
            picture = nullptr;
        }
        return;
    }
    clock += timerManager->frameTime;
    if (done) {
        // The text fades out over the last second: at clock 3.0 the alpha is 0.5, and at 3.5 it is
        // zero.
        textAlpha = VantoranEngine::Clamp(0.0f, 1.0f, textFadeOutEnd - clock);
        if (clock > resultTime)
            result = Loaded;
    } else {
        // Fade-in: clock 1.7 gives 0.5, and from 2.2 on the alpha is clamped to 1.
        textAlpha = VantoranEngine::Clamp(0.0f, 1.0f, clock - textFadeInStart);
        // RunLoading blocks the frame; it is called on each frame past 2.35 s until done is set.
        if (clock > loadTime)
            RunLoading();
    }
    picture->AddTextByKey({0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, textAlpha}, VantoranEngine::textCentredBothWays, textFont,
                          "LOADING", -1, VantoranEngine::fontOwnSize);
}

} // namespace Petalwork
