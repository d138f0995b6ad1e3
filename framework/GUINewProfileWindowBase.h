#pragma once
// Base of the dialog that asks for a new profile's name. Window contract as in GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>
#include <string>

namespace GameFramework {

class ProfileManagerBase;

class GUINewProfileWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        NameTaken = 1,
        Back = 2,      // created, or cancelled: back to the profiles
        Exit = 3,      // to the exit dialog
    };

    // Where the dialog was opened from; the game window reads it, the base ignores it.
    enum class Mode : int32_t {
        BackFromConflict = 0, // back from the name-conflict dialog: keep what was typed
        Fresh = 1,            // from the profile list or the delete dialog
    };

    GUINewProfileWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles);

    virtual void Show(Mode mode);

    // Creates the profile, makes it current and saves the manager file. False, changing nothing, when a
    // profile of that name exists or the manager refuses the name.
    bool CreateProfile(const std::u16string& name);

    ProfileManagerBase* profiles;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
