#pragma once
// Base of the dialog that asks whether to continue the saved game.
// Window contract as in GUILogosWindowBase.h; Show and Hide of this base do nothing.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIContinueGameLogicWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Continue = 1, // continue the saved game
        NewGame = 2,  // start afresh
    };

    using GUIResultWindowBase::GUIResultWindowBase;
};

} // namespace GameFramework
