#pragma once
// GUIGameOverWindow: the game-over overlay of a level (see GUIGameLogicOverlay).

#include "framework/GUIGameOverWindowBase.h"
#include "game/screens/GUIGameLogicOverlay.h"

namespace Petalwork {

class GUIGameOverWindow : public GUIGameLogicOverlay<GameFramework::GUIGameOverWindowBase> {
public:
    static constexpr const char* messageKey = "GAME_OVER";

    GUIGameOverWindow(VantoranEngine::Engine* engine, const GameData& gameData);
};

} // namespace Petalwork
