/*
 * Confirms deleting a profile: the constructor keeps the profile manager, and Show opens the
 * window and copies the name to delete.
 */
#include "framework/GUIDeleteProfileWindowBase.h"

namespace GameFramework {

GUIDeleteProfileWindowBase::GUIDeleteProfileWindowBase(VantoranEngine::Engine* engine,
                                                       ProfileManagerBase* profiles)
    : GUIResultWindowBase(engine),
      profiles(profiles)
{
}

void GUIDeleteProfileWindowBase::Show(const std::u16string& name)
{
    GUIResultWindowBase::Show();
    profileName = name;
}

} // namespace GameFramework
