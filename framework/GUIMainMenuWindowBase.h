#pragma once
// Base of the main menu.
// Window contract as in GUILogosWindowBase.h; Show and Hide of this base do nothing.

#include <cstdint>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class GUIMainMenuWindowBase {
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

    explicit GUIMainMenuWindowBase(VantoranEngine::Engine* engine);
    virtual ~GUIMainMenuWindowBase();

    GUIMainMenuWindowBase(const GUIMainMenuWindowBase&) = delete;
    GUIMainMenuWindowBase& operator=(const GUIMainMenuWindowBase&) = delete;

    virtual void Update();
    virtual void Show();
    virtual void Hide();

    VantoranEngine::Engine* engine;
    int32_t result = None; // a Result
    bool shown = false; // between the base's Show and Hide
};

} // namespace GameFramework
