#pragma once
// Base of the welcome dialog of a first run (no profile yet). Window contract as in GUILogosWindowBase.h;
// Show and Hide of this base do nothing.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class ProfileManagerBase;

class GUIWelcomeWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Created = 1, // to the main menu
        Exit = 2,    // to the exit dialog
    };

    GUIWelcomeWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles)
        : GUIResultWindowBase(engine),
          profiles(profiles)
    {
    }

    ProfileManagerBase* profiles;
};

} // namespace GameFramework
