#pragma once
// GUIGameLogicOverlay: the one set of operations of the in-level text overlays that only wait for the
// player (pause, game over, game complete): the framework window base and the shared text window run
// side by side, and the overlay reports GoOn in every frame once the player has pressed a key or
// button (see GUIGameLogicTextWindow), until the game object hides it. `WindowBase` is the framework's
// window base with Update, Show, Hide and `result`.

#include "game/screens/GUIGameLogicTextWindow.h"

namespace Petalwork {

class GameData;

template <typename WindowBase>
class GUIGameLogicOverlay : public WindowBase, public GUIGameLogicTextWindow {
public:
    GUIGameLogicOverlay(VantoranEngine::Engine* engine, const GameData& gameData, const char* messageKey)
        : WindowBase(engine), GUIGameLogicTextWindow(engine, gameData, messageKey)
    {
    }

    void Update() override
    {
        WindowBase::Update();
        GUIGameLogicTextWindow::Update();
        if (done)
            this->result = WindowBase::GoOn;
    }

    void Show() override
    {
        WindowBase::Show();
        GUIGameLogicTextWindow::Show();
    }

    void Hide() override
    {
        WindowBase::Hide();
        GUIGameLogicTextWindow::Hide();
    }
};

} // namespace Petalwork
