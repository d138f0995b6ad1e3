/*
 * Defines the shared window base. Update zeroes result on every tick, and Show and Hide set and
 * clear shown, nothing more.
 */
#include "framework/GUIResultWindowBase.h"

namespace GameFramework {

GUIResultWindowBase::GUIResultWindowBase(VantoranEngine::Engine* engine)
    : engine(engine)
{
}

GUIResultWindowBase::~GUIResultWindowBase() = default;

void GUIResultWindowBase::Update()
{
    result = 0;
}

void GUIResultWindowBase::Show()
{
    shown = true;
}

void GUIResultWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
