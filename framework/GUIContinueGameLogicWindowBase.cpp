/*
 * Holds the continue-game dialog's state: Update resets the result to None on each call, while
 * Show and Hide only set and clear shown.
 */
#include "framework/GUIContinueGameLogicWindowBase.h"

namespace GameFramework {

GUIContinueGameLogicWindowBase::GUIContinueGameLogicWindowBase(VantoranEngine::Engine* engine)
    : engine(engine)
{
}

GUIContinueGameLogicWindowBase::~GUIContinueGameLogicWindowBase() = default;

void GUIContinueGameLogicWindowBase::Update()
{
    result = None;
}

void GUIContinueGameLogicWindowBase::Show()
{
    shown = true;
}

void GUIContinueGameLogicWindowBase::Hide()
{
    shown = false;
}

} // namespace GameFramework
