/*
 * Builds the game-over overlay, handing its message key to the shared overlay base.
 */
#include "game/screens/GUIGameOverWindow.h"

namespace Petalwork {

GUIGameOverWindow::GUIGameOverWindow(VantoranEngine::Engine* engine, const GameData& gameData)
    : GUIGameLogicOverlay(engine, gameData, messageKey)
{
}

} // namespace Petalwork
