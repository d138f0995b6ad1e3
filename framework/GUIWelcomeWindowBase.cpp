/*
 * Defines the welcome base's calls. The constructor keeps the engine and profile manager, Update
 * clears the result, and Show and Hide toggle shown.
 */
#include "framework/GUIWelcomeWindowBase.h"

namespace GameFramework {

GUIWelcomeWindowBase::GUIWelcomeWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles)
    : engine(engine),
      profiles(profiles)
{
}

GUIWelcomeWindowBase::~GUIWelcomeWindowBase() = default;

void GUIWelcomeWindowBase::Update()
{
    result = None;
}

void GUIWelcomeWindowBase::Show()
{
    shown = true;
}

void GUIWelcomeWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
