#pragma once
// Base of the dialog that confirms deleting a profile. Window contract as in GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>
#include <string>

namespace GameFramework {

class ProfileManagerBase;

class GUIDeleteProfileWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Back = 1,     // declined, or deleted with profiles left: back to the profiles
        NoneLeft = 2, // the last profile is gone: a new profile
    };

    GUIDeleteProfileWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles);

    // Keeps a copy of the name of the profile to delete.
    virtual void Show(const std::u16string& name);

    ProfileManagerBase* profiles;
    std::u16string profileName;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
