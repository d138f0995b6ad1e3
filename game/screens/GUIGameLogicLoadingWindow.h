#pragma once
// GUIGameLogicLoadingWindow: the level-loading screen. Its flower screen closes over the screen, the
// level's resources load behind it, and it opens again over the new level, after which it is hidden.
//
// Rules:
// - The screen is "up" while its marker window is visible; the model outlives Hide and finishes
//   opening over the level.
// - Phases: Closing while closing or loading; ClosedFirstFrame and ClosedSecondFrame the two frames
//   drawn after the screen has closed and before the load blocks (the game object keeps the flower
//   house hidden meanwhile).
// - Skip mode (set by the game object before Show, for the next level of a stage): the load runs
//   inside Show and Loaded follows at the next Update. The flower screen does not close again: it
//   opens from the covered frame so the new level is uncovered and the model hidden at the end.
//   Hide clears the flag, so a later Show without it takes the normal path.
// - Main thread only.

#include "framework/GUILoadingWindowBase.h"
#include "game/screens/FlowerScreen.h"

namespace VantoranEngine {
class GUIManager;
class GUIWindow;
class Model;
} // namespace VantoranEngine

namespace GameFramework {
class SoundPlayer;
}

namespace Petalwork {

class GUIGameLogicLoadingWindow : public GameFramework::GUILoadingWindowBase {
public:
    static constexpr int closeAnimation = FlowerScreen::appearAnimation;
    static constexpr int openAnimation = FlowerScreen::disappearAnimation;
    static constexpr float modelDepth = -10000.0f; // over everything

    enum class Phase : int32_t { Closing = 0, ClosedFirstFrame = 1, ClosedSecondFrame = 2 };

    GUIGameLogicLoadingWindow(VantoranEngine::Engine* engine, GameFramework::SoundPlayer* soundPlayer);
    ~GUIGameLogicLoadingWindow() override;

    void Update() override;
    void Show(GameFramework::DataKeeper* data) override;
    void Hide() override;
    void SetSkip(bool on) override { skip = on; }
    bool GetSkip() const { return skip; }

    bool IsUp() const;
    Phase GetPhase() const { return phase; }
    VantoranEngine::Model* GetFlowerScreen() const { return flowerScreen.GetModel(); }

private:
    VantoranEngine::GUIManager* gui;
    VantoranEngine::GUIWindow* marker = nullptr; // owned through the GUI manager's list
    FlowerScreen flowerScreen;
    GameFramework::SoundPlayer* soundPlayer;
    Phase phase = Phase::Closing;
    bool skip = false; // set through SetSkip before Show; Hide clears it
};

} // namespace Petalwork
