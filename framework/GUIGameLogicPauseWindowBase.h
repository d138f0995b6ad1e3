#pragma once
// Base of the pause overlay of a level: the shared overlay base under its own name.

#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

class GUIGameLogicPauseWindowBase : public GUIOverlayWindowBase {
public:
    using GUIOverlayWindowBase::GUIOverlayWindowBase;
};

} // namespace GameFramework
