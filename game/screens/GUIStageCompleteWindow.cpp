/*
 * Plays the flower screen once the stage-complete text window is done. It reports GoOn in the
 * frame where the appear animation ends, at the moment the disappear animation and its sound
 * start.
 */
#include "game/screens/GUIStageCompleteWindow.h"

#include "framework/SoundPlayer.h"
#include "game/bundle/GameData.h"

namespace Petalwork {

GUIStageCompleteWindow::GUIStageCompleteWindow(VantoranEngine::Engine* engine, const GameData& gameData,
                                               GameFramework::SoundPlayer* soundPlayer)
    : GUIStageCompleteWindowBase(engine), GUIGameLogicTextWindow(engine, gameData, messageKey),
      soundPlayer(soundPlayer), flowerScreen(engine, gameData.flowerScreenModel)
{
}

void GUIStageCompleteWindow::Show()
{
    GUIStageCompleteWindowBase::Show();
    GUIGameLogicTextWindow::Show();
    // Cleared on each Show so the flower screen starts again for this stage.
    started = false;
}

void GUIStageCompleteWindow::Hide()
{
    GUIStageCompleteWindowBase::Hide();
    GUIGameLogicTextWindow::Hide();
}

void GUIStageCompleteWindow::Update()
{
    GUIStageCompleteWindowBase::Update();
    GUIGameLogicTextWindow::Update();
    // Nothing happens to the flower screen until done is set.
    if (!done)
        return;
    if (!started) {
        flowerScreen.Appear(soundPlayer);
        started = true;
    }
    if (flowerScreen.HasEnded(FlowerScreen::appearAnimation)) {
        flowerScreen.Play(FlowerScreen::disappearAnimation);
        if (soundPlayer != nullptr)
            soundPlayer->PlaySound(GameFramework::SoundId::FlowerScreenDisappear);
        // The result is set in the same frame the disappear animation starts, so the next screen
        // comes up while it plays.
        result = GoOn;
    }
    if (flowerScreen.HasEnded(FlowerScreen::disappearAnimation)) {
        flowerScreen.SetDrawn(false);
        started = false;
    }
}

} // namespace Petalwork
