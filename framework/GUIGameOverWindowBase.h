#pragma once
// Base of the game-over overlay of a level: the shared overlay base under its own name.

#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

class GUIGameOverWindowBase : public GUIOverlayWindowBase {
public:
    using GUIOverlayWindowBase::GUIOverlayWindowBase;
};

} // namespace GameFramework
