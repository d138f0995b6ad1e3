#pragma once
// Base of the profile list dialog. Window contract as in GUILogosWindowBase.h; Show and Hide of this base
// do nothing. The game window keeps the name of the profile the player picked in selectedProfileName; the
// game object hands it to the rename and delete dialogs.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>
#include <string>

namespace GameFramework {

class ProfileManagerBase;

class GUIProfilesWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        New = 1,    // new profile
        Rename = 2,
        Delete = 3,
        Done = 4,   // back to the main menu
    };

    GUIProfilesWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles)
        : GUIResultWindowBase(engine),
          profiles(profiles)
    {
    }

    ProfileManagerBase* profiles;
    std::u16string selectedProfileName;
};

} // namespace GameFramework
