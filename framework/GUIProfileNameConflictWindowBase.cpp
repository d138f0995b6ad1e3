/*
 * Shows the dialog through the base, then records which flow raised the conflict.
 */
#include "framework/GUIProfileNameConflictWindowBase.h"

namespace GameFramework {

void GUIProfileNameConflictWindowBase::Show(Mode shownMode)
{
    GUIResultWindowBase::Show();
    mode = shownMode;
}

} // namespace GameFramework
