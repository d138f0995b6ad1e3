#pragma once
// GUIGameCompleteWindow: the game-complete overlay of a level (see GUIGameLogicOverlay).

#include "framework/GUIGameCompleteWindowBase.h"
#include "game/screens/GUIGameLogicOverlay.h"

namespace Petalwork {

class GUIGameCompleteWindow : public GUIGameLogicOverlay<GameFramework::GUIGameCompleteWindowBase> {
public:
    static constexpr const char* messageKey = "GAME_COMPLETE";

    GUIGameCompleteWindow(VantoranEngine::Engine* engine, const GameData& gameData);
};

} // namespace Petalwork
