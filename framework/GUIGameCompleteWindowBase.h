#pragma once
// Base of the game-complete overlay of a level: the shared overlay base under its own name.

#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

class GUIGameCompleteWindowBase : public GUIOverlayWindowBase {
public:
    using GUIOverlayWindowBase::GUIOverlayWindowBase;
};

} // namespace GameFramework
