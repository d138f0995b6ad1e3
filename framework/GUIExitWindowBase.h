#pragma once
// Base of the exit dialog. Window contract as in GUILogosWindowBase.h.

#include <cstdint>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class GUIExitWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        BackToWelcome = 1,    // declined: back to the welcome dialog
        BackToMainMenu = 2,   // declined: back to the main menu
        BackToNewProfile = 3, // declined: back to a new profile
        Quit = 4,             // quit the game
    };

    explicit GUIExitWindowBase(VantoranEngine::Engine* engine);
    virtual ~GUIExitWindowBase();

    GUIExitWindowBase(const GUIExitWindowBase&) = delete;
    GUIExitWindowBase& operator=(const GUIExitWindowBase&) = delete;

    virtual void Update();
    // returnCode: the result to hand back when the player declines (BackToWelcome, BackToMainMenu or
    // BackToNewProfile).
    virtual void Show(int32_t returnCode);
    virtual void Hide();

    VantoranEngine::Engine* engine;
    int32_t returnCode = None;
    int32_t result = None; // a Result
    bool shown = false; // between the base's Show and Hide
};

} // namespace GameFramework
