#pragma once
// Base of the level-complete overlay of a level: the shared overlay base under its own name.

#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

class GUILevelCompleteWindowBase : public GUIOverlayWindowBase {
public:
    using GUIOverlayWindowBase::GUIOverlayWindowBase;
};

} // namespace GameFramework
