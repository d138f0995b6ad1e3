#pragma once
// Base of the dialog that asks whether to leave the level.
// Window contract as in GUILogosWindowBase.h; Show and Hide of this base do nothing.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIGameLogicExitWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Cancel = 1, // back to the in-level menu
        Leave = 2,
    };

    using GUIResultWindowBase::GUIResultWindowBase;
};

} // namespace GameFramework
