/*
 * Defines the main menu base's window calls. Update clears the result to None, and Show and Hide
 * only set and clear shown.
 */
#include "framework/GUIMainMenuWindowBase.h"

namespace GameFramework {

GUIMainMenuWindowBase::GUIMainMenuWindowBase(VantoranEngine::Engine* engine)
    : engine(engine)
{
}

GUIMainMenuWindowBase::~GUIMainMenuWindowBase() = default;

void GUIMainMenuWindowBase::Update()
{
    result = None;
}

void GUIMainMenuWindowBase::Show()
{
    shown = true;
}

void GUIMainMenuWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
