#pragma once
// Platform-internal: whether a window manager runs where a window is shown. Kept apart from the other window
// files because the X headers it needs define macros that clash with their names.

struct SDL_Window;

namespace Platform {

// On X11: a window manager names its own check window in the root window's _NET_SUPPORTING_WM_CHECK, and
// that window names itself. True on other video drivers, and whenever it cannot be told.
bool WindowManagerRuns(SDL_Window* window);

} // namespace Platform
