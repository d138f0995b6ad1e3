/*
 * Drives the level-loading flower screen. Show starts the close animation, or in skip mode the
 * open one plus the load. Update steps the phases to the blocking load and reports Loaded. Hide
 * drops only the marker, so the model finishes opening over the level.
 */
#include "game/screens/GUIGameLogicLoadingWindow.h"

#include "engine/core/Engine.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/SoundPlayer.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

using VantoranEngine::GUIWindow;

GUIGameLogicLoadingWindow::GUIGameLogicLoadingWindow(VantoranEngine::Engine* engine,
                                                     GameFramework::SoundPlayer* soundPlayer)
    : GUILoadingWindowBase(engine), gui(engine->guiManager.get()),
      flowerScreen(engine, "gui\\stage_screen\\models\\flower_screen.mlf", modelDepth), soundPlayer(soundPlayer)
{
    // A zero-size untextured window whose visibility alone tells whether the screen is up.
    marker = gui->CreateUntexturedWindow(GUIWindow::Tier20, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr);
}

GUIGameLogicLoadingWindow::~GUIGameLogicLoadingWindow()
{
    gui->DeleteWindow(marker);
}

bool GUIGameLogicLoadingWindow::IsUp() const
{
    return marker->visible;
}

void GUIGameLogicLoadingWindow::Show(GameFramework::DataKeeper* data)
{
    GUILoadingWindowBase::Show(data);
    SetShown(marker, true);
    phase = Phase::Closing;
    flowerScreen.SetDrawn(true);
    if (skip) {
        // The screen is covered already (the level-complete overlay closed its own flower screen):
        // load at once and open over the new level.
        flowerScreen.Play(openAnimation);
        RunLoading();
    } else {
        flowerScreen.Play(closeAnimation);
    }
}

void GUIGameLogicLoadingWindow::Hide()
{
    GUILoadingWindowBase::Hide();
    SetShown(marker, false);
    skip = false;
    phase = Phase::Closing;
}

void GUIGameLogicLoadingWindow::Update()
{
    GUILoadingWindowBase::Update();
    // Also while the screen is down: the opened flower screen goes once it has finished over the level.
    if (flowerScreen.IsDrawn() && flowerScreen.HasEnded(openAnimation))
        flowerScreen.SetDrawn(false);
    if (!marker->visible)
        return;
    if (skip) {
        // Skip mode already loaded inside Show, so the first Update after it reports Loaded.
        result = Loaded;
        return;
    }
    if (done) {
        soundPlayer->PlaySound(GameFramework::SoundId::FlowerScreenDisappear);
        result = Loaded;
        return;
    }
    // The Update where the close animation ends starts the open animation and sets
    // ClosedFirstFrame. The next Update moves to ClosedSecondFrame, and the one after runs the
    // blocking load, so the closed screen is drawn twice first.
    if (phase == Phase::ClosedFirstFrame) {
        phase = Phase::ClosedSecondFrame;
    } else if (phase == Phase::ClosedSecondFrame) {
        phase = Phase::Closing;
        RunLoading();
    }
    if (flowerScreen.HasEnded(closeAnimation)) {
        flowerScreen.Play(openAnimation);
        phase = Phase::ClosedFirstFrame;
    }
}

} // namespace Petalwork
