/*
 * Holds the leave-level dialog's state: Update resets the result to None on each call, while Show
 * and Hide only set and clear shown.
 */
#include "framework/GUIGameLogicExitWindowBase.h"

namespace GameFramework {

GUIGameLogicExitWindowBase::GUIGameLogicExitWindowBase(VantoranEngine::Engine* engine)
    : engine(engine)
{
}

GUIGameLogicExitWindowBase::~GUIGameLogicExitWindowBase() = default;

void GUIGameLogicExitWindowBase::Update()
{
    result = None;
}

void GUIGameLogicExitWindowBase::Show()
{
    shown = true;
}

void GUIGameLogicExitWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
