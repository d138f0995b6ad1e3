/*
 * Defines the overlay base's window calls. Update sets the result back to None, and Show and Hide
 * only set and clear shown.
 */
#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

GUIOverlayWindowBase::GUIOverlayWindowBase(VantoranEngine::Engine* engine)
    : engine(engine)
{
}

GUIOverlayWindowBase::~GUIOverlayWindowBase() = default;

void GUIOverlayWindowBase::Update()
{
    result = None;
}

void GUIOverlayWindowBase::Show()
{
    shown = true;
}

void GUIOverlayWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
