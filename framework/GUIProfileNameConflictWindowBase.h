#pragma once
// Base of the dialog that tells the player a profile name is taken. Window contract as in
// GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GUIProfileNameConflictWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        BackToNew = 1,    // back to the new-profile dialog
        BackToRename = 2, // back to the rename dialog
    };

    // What the player was doing when the name clashed.
    enum class Mode : int32_t {
        None = 0,
        NewName = 1,
        Rename = 2,
    };

    using GUIResultWindowBase::GUIResultWindowBase;

    virtual void Show(Mode mode);

    Mode mode = Mode::None;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
