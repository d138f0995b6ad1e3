#pragma once
// Base of the stage screen, the calendar between the menus and a level. Window contract as in
// GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIStartGameLogicWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Back = 1,  // back to the main menu
        Start = 2, // start the level of the profile's current position
    };

    // Where the stage screen was opened from; the game object reads it together with the result.
    enum class Mode : int32_t {
        None = 0,
        NewGame = 1,       // from the main menu
        Continue = 2,      // from the continue dialog
        NextLevel = 3,     // after a level that was not its stage's last: start the next one at once
        StageComplete = 4, // after the stage-complete window
        ComicsEnded = 5,   // set by the screen itself when the intro comics ends
    };

    // What the continue dialog did with the saved game, for a screen opened in mode Continue.
    enum class ContinueMode : int32_t { None = 0, Discarded = 1, Continued = 2 };

    using GUIResultWindowBase::GUIResultWindowBase;

    virtual void Show(Mode mode);

    // The game object tells the screen before showing it after the continue dialog; a screen that makes
    // no difference keeps nothing and answers None.
    virtual void SetContinueMode(ContinueMode) {}
    virtual ContinueMode GetContinueMode() const { return ContinueMode::None; }

    Mode mode = Mode::None;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
