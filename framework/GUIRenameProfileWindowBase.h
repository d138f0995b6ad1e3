#pragma once
// Base of the dialog that gives a profile a new name. Window contract as in GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>
#include <string>

namespace GameFramework {

class ProfileManagerBase;

class GUIRenameProfileWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        NameTaken = 1,
        Back = 2,      // renamed, or cancelled: back to the profiles
    };

    GUIRenameProfileWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles);

    // takeName set: name is the profile to rename; clear (back from a name conflict): keep the one kept.
    virtual void Show(bool takeName, const std::u16string& name);

    // True without any change when the new name differs from the old one only in letter case; false when
    // another profile has the new name; otherwise renames the profile and returns true.
    bool RenameProfile(const std::u16string& newName);

    ProfileManagerBase* profiles;
    std::u16string oldProfileName;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
