#pragma once
// Base of the stage screen, the calendar between the menus and a level. Window contract as in
// GUILogosWindowBase.h.

#include <cstdint>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class GUIStartGameLogicWindowBase {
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

    explicit GUIStartGameLogicWindowBase(VantoranEngine::Engine* engine);
    virtual ~GUIStartGameLogicWindowBase();

    GUIStartGameLogicWindowBase(const GUIStartGameLogicWindowBase&) = delete;
    GUIStartGameLogicWindowBase& operator=(const GUIStartGameLogicWindowBase&) = delete;

    virtual void Update();
    virtual void Show(Mode mode);
    virtual void Hide();

    // The game object tells the screen before showing it after the continue dialog; a screen that makes
    // no difference keeps nothing and answers None.
    virtual void SetContinueMode(ContinueMode) {}
    virtual ContinueMode GetContinueMode() const { return ContinueMode::None; }

    VantoranEngine::Engine* engine;
    Mode mode = Mode::None;
    int32_t result = None; // a Result
    bool shown = false; // between the base's Show and Hide
};

} // namespace GameFramework
