/*
 * Opens the exit dialog and stores the result to hand back.
 */
#include "framework/GUIExitWindowBase.h"

namespace GameFramework {

void GUIExitWindowBase::Show(int32_t code)
{
    GUIResultWindowBase::Show();
    returnCode = code;
}

} // namespace GameFramework
