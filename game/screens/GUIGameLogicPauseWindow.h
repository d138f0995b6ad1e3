#pragma once
// GUIGameLogicPauseWindow: the pause overlay of a level (see GUIGameLogicOverlay).

#include "framework/GUIGameLogicPauseWindowBase.h"
#include "game/screens/GUIGameLogicOverlay.h"

namespace Petalwork {

class GUIGameLogicPauseWindow : public GUIGameLogicOverlay<GameFramework::GUIGameLogicPauseWindowBase> {
public:
    static constexpr const char* messageKey = "GAME_LOGIC_PAUSED";

    GUIGameLogicPauseWindow(VantoranEngine::Engine* engine, const GameData& gameData);
};

} // namespace Petalwork
