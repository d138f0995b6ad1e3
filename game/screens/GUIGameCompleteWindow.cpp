/*
 * Passes messageKey, GAME_COMPLETE, to the shared level overlay base.
 */
#include "game/screens/GUIGameCompleteWindow.h"

namespace Petalwork {

GUIGameCompleteWindow::GUIGameCompleteWindow(VantoranEngine::Engine* engine, const GameData& gameData)
    : GUIGameLogicOverlay(engine, gameData, messageKey)
{
}

} // namespace Petalwork
