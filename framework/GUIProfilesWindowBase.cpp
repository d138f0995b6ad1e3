/*
 * Defines the profile list base's calls. The constructor keeps the engine and profile manager,
 * Update clears the result, and Show and Hide toggle shown.
 */
#include "framework/GUIProfilesWindowBase.h"

namespace GameFramework {

GUIProfilesWindowBase::GUIProfilesWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles)
    : engine(engine),
      profiles(profiles)
{
}

GUIProfilesWindowBase::~GUIProfilesWindowBase() = default;

void GUIProfilesWindowBase::Update()
{
    result = None;
}

void GUIProfilesWindowBase::Show()
{
    shown = true;
}

void GUIProfilesWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
