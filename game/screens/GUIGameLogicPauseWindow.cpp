/*
 * Pause overlay: passes its message key to the shared overlay, which does all the work.
 */
#include "game/screens/GUIGameLogicPauseWindow.h"

namespace Petalwork {

GUIGameLogicPauseWindow::GUIGameLogicPauseWindow(VantoranEngine::Engine* engine, const GameData& gameData)
    : GUIGameLogicOverlay(engine, gameData, messageKey)
{
}

} // namespace Petalwork
