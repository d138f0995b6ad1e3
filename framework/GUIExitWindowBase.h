#pragma once
// Base of the exit dialog. Window contract as in GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIExitWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        BackToWelcome = 1,    // declined: back to the welcome dialog
        BackToMainMenu = 2,   // declined: back to the main menu
        BackToNewProfile = 3, // declined: back to a new profile
        Quit = 4,             // quit the game
    };

    using GUIResultWindowBase::GUIResultWindowBase;

    // returnCode: the result to hand back when the player declines (BackToWelcome, BackToMainMenu or
    // BackToNewProfile).
    virtual void Show(int32_t returnCode);

    int32_t returnCode = None;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
