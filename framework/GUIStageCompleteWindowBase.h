#pragma once
// Base of the stage-complete overlay of a level: the shared overlay base under its own name.

#include "framework/GUIOverlayWindowBase.h"

namespace GameFramework {

class GUIStageCompleteWindowBase : public GUIOverlayWindowBase {
public:
    using GUIOverlayWindowBase::GUIOverlayWindowBase;
};

} // namespace GameFramework
