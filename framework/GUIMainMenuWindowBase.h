#pragma once
// Base of the main menu.
// Window contract as in GUILogosWindowBase.h; Show and Hide of this base do nothing.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIMainMenuWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        ChangeProfile = 1, // the profiles
        Start = 2,         // play
        HighScores = 3,
        Options = 4,
        Exit = 5,          // the exit dialog
        Credits = 6,
    };

    using GUIResultWindowBase::GUIResultWindowBase;
};

} // namespace GameFramework
