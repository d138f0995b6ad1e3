/*
 * Asks whether an X11 window manager is running for an SDL window by resolving four Xlib functions
 * at run time and following the _NET_SUPPORTING_WM_CHECK property from the root window to the
 * window it names, then checking that window names itself. Every path that cannot decide returns
 * true: another video driver, a failed info query, no library, or a missing function.
 */
#include "platform/window/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>

namespace Platform {

bool WindowManagerRuns(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's compiled SDL version in the struct before it will
    // fill it in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    // Xlib is looked up in the library SDL has loaded for its X11 driver, so the program does not link it.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library)
        return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using RootWindow = Window (*)(Display*);
    const auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(library, "XInternAtom"));
    const auto getProperty = reinterpret_cast<GetProperty>(SDL_LoadFunction(library, "XGetWindowProperty"));
    const auto release = reinterpret_cast<Free>(SDL_LoadFunction(library, "XFree"));
    const auto rootWindow = reinterpret_cast<RootWindow>(SDL_LoadFunction(library, "XDefaultRootWindow"));
    bool runs = true;
    // If any of the four functions is missing, runs stays true and the property is never read.
    if (internAtom && getProperty && release && rootWindow) {
        Display* display = info.info.x11.display;
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        // The window the holder's check property names, or 0.
        auto named = [&](Window holder) -> Window {
            // Each call starts from zeroed outputs, so a failed read leaves result at 0 instead of
            // stray values.
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            Window result = 0;
            // Asks for one 32-bit item of type XA_WINDOW; Xlib hands back format-32 data as
            // unsigned longs, which is why the cast reads an unsigned long.
            if (getProperty(display, holder, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left, &data) ==
                    Success &&
                type == XA_WINDOW && format == 32 && items == 1 && data)
                result = static_cast<Window>(*reinterpret_cast<const unsigned long*>(data));
            // Xlib may allocate data even when the type or count check fails, so it is freed
            // whether or not the value was used.
            if (data)
                release(data);
            return result;
        };
        const Window manager = named(rootWindow(display));
        // A root property naming a window that does not name itself back counts as no manager, and
        // so does a root property that is absent.
        runs = manager != 0 && named(manager) == manager;
    }
    SDL_UnloadObject(library);
    return runs;
}

} // namespace Platform
