#pragma once
// Base of the profile list dialog. Window contract as in GUILogosWindowBase.h; Show and Hide of this base
// do nothing. The game window keeps the name of the profile the player picked in selectedProfileName; the
// game object hands it to the rename and delete dialogs.

#include <cstdint>
#include <string>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class ProfileManagerBase;

class GUIProfilesWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        New = 1,    // new profile
        Rename = 2,
        Delete = 3,
        Done = 4,   // back to the main menu
    };

    GUIProfilesWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles);
    virtual ~GUIProfilesWindowBase();

    GUIProfilesWindowBase(const GUIProfilesWindowBase&) = delete;
    GUIProfilesWindowBase& operator=(const GUIProfilesWindowBase&) = delete;

    virtual void Update();
    virtual void Show();
    virtual void Hide();

    VantoranEngine::Engine* engine;
    ProfileManagerBase* profiles;
    int32_t result = None; // a Result
    bool shown = false; // between the base's Show and Hide
    std::u16string selectedProfileName;
};

} // namespace GameFramework
