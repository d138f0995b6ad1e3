#pragma once
// Base of the windows that report a result to the game object: shown between Show and Hide, the result
// cleared at every Update. Window contract as in GUILogosWindowBase.h.
// A derived base whose Show takes what the window shows declares that Show as a virtual of its own,
// calling this one, and puts this one out of reach (a private using-declaration), so the game object
// cannot show the window without it.

#include <cstdint>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class GUIResultWindowBase {
public:
    explicit GUIResultWindowBase(VantoranEngine::Engine* engine);
    virtual ~GUIResultWindowBase();

    GUIResultWindowBase(const GUIResultWindowBase&) = delete;
    GUIResultWindowBase& operator=(const GUIResultWindowBase&) = delete;

    virtual void Update();
    virtual void Show();
    virtual void Hide();

    VantoranEngine::Engine* engine;
    int32_t result = 0; // one of the window's own results; 0 is none
    bool shown = false; // between the base's Show and Hide
};

} // namespace GameFramework
