#pragma once
// Base of the overlays over a level that only wait for the player and then let the game go on: the pause,
// level-complete, stage-complete, game-over and game-complete windows. Each keeps a base of its own name
// (derived from this one) so the game object holds one pointer of its own kind per window.
// Window contract as in GUILogosWindowBase.h; Show and Hide of this base do nothing else.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIOverlayWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        GoOn = 1, // the player is done with the overlay
    };

    using GUIResultWindowBase::GUIResultWindowBase;
};

} // namespace GameFramework
