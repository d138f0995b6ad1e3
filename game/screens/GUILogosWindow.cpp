/*
 * Plays a queue of full-screen logo pictures over a black backdrop. Show builds the backdrop and
 * the queue. Update advances only the front logo's clock, sets its alpha from the fade-in, hold
 * and fade-out phases, and pops the logo once its clock passes its end, so the next one starts.
 * The queue owns each Logo, while the windows are deleted through the GUI manager. The backdrop is
 * deleted early, when the last logo starts fading out.
 */
#include "game/screens/GUILogosWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/render/Model.h"
#include "engine/render/gui/GUIManager.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

using VantoranEngine::GUIWindow;
using VantoranEngine::ShaderDescriptor;
using VantoranEngine::Vector2;

namespace {

const Vector2 screenSize{800.0f, 600.0f};
// An 800 x 600 picture in a 1024 x 1024 texture.
const Vector2 pictureExtent{0.78125f, 0.5859375f};
// The last logo, orphaned by the backdrop's deletion, draws one layer over the start-up loading
// picture, which is a root window at the same root depth.
constexpr float orphanedLogoDepth = GUIWindow::rootDepth - GUIWindow::layerDepthStep;

} // namespace

GUILogosWindow::GUILogosWindow(VantoranEngine::Engine* engine)
    : GUILogosWindowBase(engine), files(engine->fileManager.get()), gui(engine->guiManager.get())
{
}

GUILogosWindow::~GUILogosWindow()
{
    for (const std::unique_ptr<Logo>& logo : logos)
        DeleteLogoWindow(*logo);
    gui->DeleteWindow(backdrop);
}

GUIWindow* GUILogosWindow::GetCurrentLogo() const
{
    return current != nullptr ? current->window : nullptr;
}

void GUILogosWindow::Show()
{
    GUILogosWindowBase::Show();
    ShaderDescriptor plain;
    VantoranEngine::MakeDefaultShaderDescriptor(plain);
    backdrop = gui->CreateWindow(GUIWindow::Shown | GUIWindow::Colored, {0.0f, 0.0f}, screenSize, plain, nullptr,
                                 {1.0f, 1.0f});
    backdrop->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    // Existence is checked with the data folder in front, while AddLogo takes the path without it.
    if (files->Exists("data\\ui\\logos\\portal_logo.jpg"))
        AddLogo("ui\\logos\\portal_logo.jpg", fadeInTime, holdTime, fadeOutTime);
    if (files->Exists("data\\ui\\logos\\publisher_logo.jpg"))
        AddLogo("ui\\logos\\publisher_logo.jpg", fadeInTime, holdTime, fadeOutTime);
    AddLogo("ui\\logos\\zeb_logo.jpg", fadeInTime, holdTime, fadeOutTime);
    // The queue is not empty here, since the last AddLogo above runs unconditionally.
    current = logos.front().get();
}

void GUILogosWindow::AddLogo(const std::string& image, float fadeIn, float hold, float fadeOut)
{
    auto logo = std::make_unique<Logo>();
    logo->fadeIn = fadeIn;
    logo->hold = hold;
    logo->fadeOut = fadeOut;
    // With the default times, end is 1 + 1.5 + 1 = 3.5 seconds.
    logo->end = fadeIn + hold + fadeOut;
    ShaderDescriptor picture;
    VantoranEngine::BuildSimpleGUIShaderDescriptor(picture, image, "32bit");
    // A child of the backdrop, created without the Shown flag; Update shows it when it becomes
    // current.
    logo->window = gui->CreateWindow(GUIWindow::Colored, {0.0f, 0.0f}, screenSize, picture, backdrop, pictureExtent);
    logos.push_back(std::move(logo));
}

void GUILogosWindow::Update()
{
    GUILogosWindowBase::Update();
    if (current == nullptr)
        return;
    GUIWindow* window = current->window;
    if ((window->flags & GUIWindow::Shown) == 0)
        SetShown(window, true);
    current->clock += timers->frameTime;

    float alpha = 1.0f;
    if (current->clock < current->fadeIn) {
        // For example, 0.25 s into a 1 s fade-in gives an alpha of 0.25.
        alpha = current->clock / current->fadeIn;
    } else if (current->clock >= current->fadeIn + current->hold) {
        // Only when a single logo is left, and only once, because the backdrop is null after this.
        if (logos.size() == 1 && backdrop != nullptr) {
            gui->DeleteWindow(backdrop);
            backdrop = nullptr;
            window->depth = orphanedLogoDepth;
            if (window->model != nullptr)
                window->model->depth = orphanedLogoDepth;
            result = Ended;
        }
        // Alpha falls from 1 toward 0 over the fade-out: with the defaults, a clock of 3.0 gives
        // (3.5 - 3.0) / 1 = 0.5.
        alpha = (current->end - current->clock) / current->fadeOut;
    }
    window->SetColor({1.0f, 1.0f, 1.0f, alpha});

    // Removed once the clock is strictly past end; the next logo is shown and starts counting from
    // zero on the following Update.
    if (current->end < current->clock) {
        DeleteLogoWindow(*current);
        current = nullptr;
        logos.pop_front();
        if (!logos.empty())
            current = logos.front().get();
    }
}

void GUILogosWindow::DeleteLogoWindow(Logo& logo)
{
    gui->DeleteWindow(logo.window);
    logo.window = nullptr;
}

} // namespace Petalwork
