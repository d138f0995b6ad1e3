#pragma once
// Base of the logos screen shown at start-up.
// The window contract (every window base but the cursor's):
// - Update runs once per tick, visible or not; the base's part clears the result code. The game window
//   sets the code in its own Update when the player chooses, and the game object acts on it in the next
//   transition pass, then sets it back to 0.
// - The game object alone shows and hides windows. A game window's Show and Hide call the base's, which
//   keep `shown`; a result is acted on only while its window is shown, so a click during a fade-out
//   never acts twice.
// Show and Hide of this base do nothing else.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace VantoranEngine {
class MessageManager;
class TimerManager;
}

namespace GameFramework {

class GUILogosWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Ended = 1, // the logos have ended
    };

    explicit GUILogosWindowBase(VantoranEngine::Engine* engine);

    VantoranEngine::MessageManager* log;
    VantoranEngine::TimerManager* timers;
};

} // namespace GameFramework
