/*
 * Shows the stage screen through the base, then stores its opening mode.
 */
#include "framework/GUIStartGameLogicWindowBase.h"

namespace GameFramework {

void GUIStartGameLogicWindowBase::Show(Mode shownMode)
{
    GUIResultWindowBase::Show();
    mode = shownMode;
}

} // namespace GameFramework
