/*
 * Drives the level-complete overlay. Once the text window reports done, Update starts the flower
 * screen one time and reports GoOn after its animation stops. For the last level of a stage, Show
 * reports GoOn at once and skips the text window.
 */
#include "game/screens/GUILevelCompleteWindow.h"

#include "game/bundle/GameData.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

GUILevelCompleteWindow::GUILevelCompleteWindow(VantoranEngine::Engine* engine, const GameData& gameData,
                                               GameFramework::SoundPlayer* soundPlayer)
    : GUILevelCompleteWindowBase(engine), GUIGameLogicTextWindow(engine, gameData, messageKey),
      soundPlayer(soundPlayer), flowerScreen(engine, gameData.flowerScreenModel)
{
}

void GUILevelCompleteWindow::Show()
{
    GUILevelCompleteWindowBase::Show();
    // The text window is not shown in this case, and Update returns early while the flag stays
    // set.
    if (lastLevelOfStage) {
        result = GoOn;
        return;
    }
    GUIGameLogicTextWindow::Show();
}

void GUILevelCompleteWindow::Hide()
{
    GUILevelCompleteWindowBase::Hide();
    if (lastLevelOfStage) {
        lastLevelOfStage = false;
        return;
    }
    flowerScreen.SetDrawn(false);
    // Clearing started and done lets the next Show play the flower screen again from the
    // beginning.
    started = false;
    SetShown(overlay, false);
    done = false;
}

void GUILevelCompleteWindow::Update()
{
    GUILevelCompleteWindowBase::Update();
    GUIGameLogicTextWindow::Update();
    if (lastLevelOfStage || !done)
        return;
    if (!started) {
        flowerScreen.Appear(soundPlayer);
        started = true;
    } else if (!flowerScreen.IsPlaying()) {
        result = GoOn;
    }
}

} // namespace Petalwork
