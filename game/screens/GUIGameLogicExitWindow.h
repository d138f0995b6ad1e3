#pragma once
// The question whether to leave the running level, over the in-level menu. Cancel wins when both buttons
// were clicked in one frame. Clicks count only while the dialog is shown and not fading out. Main thread
// only.

#include "framework/GUIGameLogicExitWindowBase.h"
#include "game/screens/GUIMenuWindow.h"

namespace Petalwork {

class GameData;

class GUIGameLogicExitWindow : public GameFramework::GUIGameLogicExitWindowBase, public GUIMenuWindow {
public:
    // The frame hangs under the bundle's in-level panel layer window.
    GUIGameLogicExitWindow(VantoranEngine::Engine* engine, GameData& data);

    void Update() override;
    void Show() override;
    void Hide() override;

    VantoranEngine::GUIButton* GetOkButton() const { return okButton; }
    VantoranEngine::GUIButton* GetCancelButton() const { return cancelButton; }

private:
    VantoranEngine::GUIButton* okButton = nullptr;
    VantoranEngine::GUIButton* cancelButton = nullptr;
};

} // namespace Petalwork
