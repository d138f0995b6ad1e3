// Window records, classes, styles, focus, cursor handles and the cursor position over SDL2.

#include "platform/window/SdlWindow.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowManager.h"
#include "platform/window/WindowTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <thread>

namespace Platform {

// Only the object's address is used: GetModuleHandleA hands out &programModule for a null name.
// The field just gives the struct a size.
struct ModuleRecord {
    int unused;
};

namespace {

ModuleRecord programModule{};
int windowFaults[3] = {}; // remaining failures per Test::WindowCall

// Uses up one scheduled failure. After FailWindowCall(call, 2), the first two calls return true
// and the third returns false. A count of zero stays at zero.
bool Faulted(Test::WindowCall call)
{
    int& remaining = windowFaults[static_cast<int>(call)];
    if (remaining == 0)
        return false;
    --remaining;
    return true;
}
// This is the only stock object. GetStockObject returns its address for BLACK_BRUSH and null for
// every other index.
BrushRecord blackBrush{BLACK_BRUSH};

// The desktop size reported while windows are headless.
constexpr int headlessDesktopWidth = 1920;
// GetWindowRect also falls back to these sizes when video cannot start or SDL reports no desktop
// mode.
constexpr int headlessDesktopHeight = 1080;

// Built on first use and kept for the process. Each map node owns its record through unique_ptr
// and map nodes never move, so a handle stays valid for as long as its entry is held. Keys are a
// bitmap path or "arrow".
std::map<std::string, std::unique_ptr<CursorRecord>>& Cursors()
{
    static std::map<std::string, std::unique_ptr<CursorRecord>> cursors;
    return cursors;
}

// Keyed by "system" for icons loaded without an instance, and by the resource name otherwise.
// Records live as long as the map.
std::map<std::string, std::unique_ptr<IconRecord>>& Icons()
{
    static std::map<std::string, std::unique_ptr<IconRecord>> icons;
    return icons;
}

// A pointer value of 0xFFFF or less is taken as a number rather than a string and named by its
// decimal digits, so a value of 101 gives "101". Anything larger is read as a C string.
std::string ResourceName(const char* name)
{
    const auto value = reinterpret_cast<uintptr_t>(name);
    if (value <= 0xFFFF)
        return std::to_string(value);
    return name;
}

// A folder set by Test::SetResourceFolder comes first. Otherwise the folder is "resources" beside
// the executable, found through /proc/self/exe. If that link cannot be read, a bare relative
// "resources" is used, resolved against the working directory.
std::filesystem::path ResourceFolder()
{
    const WindowState& state = State();
    if (!state.resourceFolder.empty())
        return state.resourceFolder;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "resources";
    return exe.parent_path() / "resources";
}

} // namespace

bool StartOpenGlVideo()
{
    // Read by Mesa when the video subsystem opens its display, so it is set first; the process is still
    // single-threaded here.
    if (!std::getenv("LP_NUM_THREADS") && std::thread::hardware_concurrency() >= 2)
        setenv("LP_NUM_THREADS", "2", 0);
    // Every thread allocates from the one heap. With a heap of its own, the loading thread's texture levels
    // and decoded pictures, freed by the main thread once uploaded, left about 29 MiB of holes resident there
    // for good, which the main thread could not reuse. Handing large blocks back to the system instead
    // (a fixed mapping threshold) saved as much but cost the main thread several milliseconds a frame in
    // fresh pages.
    mallopt(M_ARENA_MAX, 1);
    // On failure, the thread-count variable and the arena limit set above stay in force.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Window stand-in: SDL video could not start: %s\n", SDL_GetError());
        return false;
    }
    // SDL falls back to a driver without a screen when no display answers (an X server still starting,
    // for one): the game would then run unseen. Such a driver is taken only when it was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    // The hint is null when nothing asked for a driver. SDL also fills it from the SDL_VIDEODRIVER
    // environment variable.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string chosen = driver ? driver : "";
    // Static, so the driver line is printed on the first call only, even when a refused start is
    // retried later.
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "Window stand-in: SDL video driver \"%s\"\n", chosen.c_str());
    }
    // A screenless driver passes only when the hint names exactly that driver. Unset with
    // "offscreen" is refused; SDL_VIDEODRIVER=dummy with "dummy" passes.
    if ((chosen == "offscreen" || chosen == "dummy") && !(asked && chosen == asked)) {
        std::fprintf(stderr,
                     "Window stand-in: no display could be opened (SDL fell back to its \"%s\" driver, which "
                     "shows nothing); set SDL_VIDEODRIVER=%s to run without a screen\n",
                     chosen.c_str(), chosen.c_str());
        // Releases the reference taken by SDL_InitSubSystem above, so a refusal leaves SDL's count
        // as it was.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Set after the subsystem starts, and applies to the OpenGL windows created from now on.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    return true;
}

namespace {

// Headless mode returns false without touching SDL, and a second call returns true at once.
// videoStarted is set before the GL library load, so a failed load is only reported and windows
// are still made.
bool StartVideo()
{
    WindowState& state = State();
    if (state.headless)
        return false;
    if (state.videoStarted)
        return true;
    if (!StartOpenGlVideo())
        return false; // it said why
    state.videoStarted = true;
    // One lasting reference to the GL driver: SDL unloads it with the last OpenGL window otherwise, and the
    // render stand-in keeps the same driver across window re-creation.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        std::fprintf(stderr, "Window stand-in: no OpenGL driver: %s\n", SDL_GetError());
    SDL_DisableScreenSaver();
    SDL_StartTextInput();
    // Runs only after videoStarted is set, because ApplyCursor does nothing until VideoRunning is
    // true. A cursor chosen before the first window takes effect here.
    ApplyCursor();
    return true;
}

// SDL video stays up once started: quitting it unloads the GL driver, whose own allocations would then be
// reported as leaks of an unknown module. Only the events the last window leaves behind are dropped.
void StopVideoIfUnused()
{
    WindowState& state = State();
    if (!state.videoStarted)
        return;
    // Any live record that still owns an SDL window keeps the queued events.
    for (const auto& window : state.windows)
        if (window->alive && window->sdl)
            return;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Creates the SDL cursor on first use and caches it in the record. A system cursor, or a bitmap
// that fails to load, becomes SDL's arrow instead.
SDL_Cursor* Materialise(CursorRecord* cursor)
{
    if (cursor->sdl)
        return cursor->sdl;
    if (!cursor->system) {
        if (SDL_Surface* image = SDL_LoadBMP(cursor->file.c_str())) {
            cursor->sdl = SDL_CreateColorCursor(image, 0, 0); // hot spot: the top-left pixel
            SDL_FreeSurface(image);
        }
    }
    if (!cursor->sdl)
        cursor->sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return cursor->sdl;
}

// A popup that also has WS_CHILD counts as a child, so only top-level popups are treated as full
// screen.
bool IsPopup(const WindowRecord* window)
{
    return (window->style & WS_POPUP) != 0 && (window->style & WS_CHILD) == 0;
}

// The size of the desktop a full-screen window covers. SDL only asks the window manager for full screen and
// reports the desktop's size at once; without a window manager (a bare X server) the window would keep its
// own size, and the frame scaled to the reported size would be cut off. So the window is given the
// desktop's size itself first.
bool DesktopSize(int& width, int& height)
{
    // Asks only display 0. A failed query or a non-positive size returns false and leaves width
    // and height untouched, so callers keep the size they already had.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

// Full screen is a request to the window manager, and SDL waits about 100 ms for it to act when the window
// is shown (or already visible). With none running nobody acts on it: the window, made at the desktop's
// size in its corner, covers the screen already, so the request and its wait are left out.
void AskForFullScreen(SDL_Window* window)
{
    WindowState& state = State();
    // Negative means not yet known. The window manager is probed on the first full-screen request,
    // and the answer is cached as 1 or 0 for the rest of the process.
    if (state.windowManager < 0)
        state.windowManager = WindowManagerRuns(window) ? 1 : 0;
    if (state.windowManager)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Brings the SDL window in line with the record's style, position, size and z-order.
void ApplyFrame(WindowRecord* window)
{
    if (!window->sdl)
        return;
    if (IsPopup(window)) {
        // The record is pinned to the corner as well, so GetWindowRect reports 0,0 for a
        // full-screen window.
        window->x = 0;
        window->y = 0;
        SDL_SetWindowBordered(window->sdl, SDL_FALSE);
        if (int width = 0, height = 0; DesktopSize(width, height)) {
            SDL_SetWindowSize(window->sdl, width, height);
            SDL_SetWindowPosition(window->sdl, 0, 0);
        }
        AskForFullScreen(window->sdl);
    } else {
        // Full screen is cleared first, so a window that was a popup returns to the record's own
        // size and place.
        SDL_SetWindowFullscreen(window->sdl, 0);
        SDL_SetWindowBordered(window->sdl, (window->style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(window->sdl, window->width, window->height);
        SDL_SetWindowPosition(window->sdl, window->x, window->y);
    }
    SDL_SetWindowAlwaysOnTop(window->sdl, window->topmost ? SDL_TRUE : SDL_FALSE);
}

void SetIcon(WindowRecord* window, HICON icon)
{
    // Does nothing for an icon without a file, such as the shared "system" icon, or when the
    // bitmap fails to load.
    if (!window->sdl || !icon || icon->file.empty())
        return;
    if (SDL_Surface* image = SDL_LoadBMP(icon->file.c_str())) {
        SDL_SetWindowIcon(window->sdl, image);
        SDL_FreeSurface(image);
    }
}

// Mode pixels of a point given in window coordinates, clamped to the client.
POINT WindowToClient(const WindowRecord* window, int x, int y)
{
    // The window size comes from SDL when there is an SDL window, while the mode is always the
    // record's size. With a 1920x1080 window and an 800x600 mode, the box is x 240, width 1440,
    // height 1080. A click at 1200,540 maps to 533,300.
    int windowWidth = window->width;
    int windowHeight = window->height;
    if (window->sdl)
        SDL_GetWindowSize(window->sdl, &windowWidth, &windowHeight);
    const LetterboxRectangle box = LetterboxRect(windowWidth, windowHeight, window->width, window->height);
    POINT point{0, 0};
    // If any size is non-positive, the point stays at 0,0.
    if (box.width > 0 && box.height > 0 && window->width > 0 && window->height > 0) {
        // Widened to 64 bits so the product cannot overflow int. Division truncates toward zero,
        // so a click in the left bar at x 100 gives -77.
        point.x = static_cast<LONG>(static_cast<int64_t>(x - box.x) * window->width / box.width);
        point.y = static_cast<LONG>(static_cast<int64_t>(y - box.y) * window->height / box.height);
        // Points in the bars clamp to the nearest edge pixel, so the -77 becomes 0.
        point.x = std::clamp<LONG>(point.x, 0, window->width - 1);
        point.y = std::clamp<LONG>(point.y, 0, window->height - 1);
    }
    return point;
}

} // namespace

WindowState& State()
{
    // Built once on first call, so BRINDLE_FORCE_FOCUS is read only then. Test::SetForceFocus can
    // change the flag afterwards.
    static WindowState state = [] {
        WindowState initial;
        const char* force = std::getenv("BRINDLE_FORCE_FOCUS");
        initial.forceFocus = force && std::strcmp(force, "1") == 0;
        initial.desktopRecord.desktop = true;
        return initial;
    }();
    return state;
}

// A linear search by address. DestroyWindow only clears alive rather than erasing records, so a
// stale handle still matches its record and yields null.
WindowRecord* Live(HWND window)
{
    if (!window)
        return nullptr;
    for (const auto& record : State().windows)
        if (record.get() == window)
            return record->alive ? record.get() : nullptr;
    return nullptr;
}

// The first live window without a parent, in creation order.
WindowRecord* MainWindow()
{
    for (const auto& record : State().windows)
        if (record->alive && !record->parent)
            return record.get();
    return nullptr;
}

// Events for an id that matches no live window go to the main window, or to null when there is
// none.
WindowRecord* FromSdlId(uint32_t id)
{
    for (const auto& record : State().windows)
        if (record->alive && record->sdl && SDL_GetWindowID(record->sdl) == id)
            return record.get();
    return MainWindow();
}

// Setting headless after video has started makes this false, which stops the cursor calls that
// depend on it.
bool VideoRunning()
{
    const WindowState& state = State();
    return state.videoStarted && !state.headless;
}

void ApplyCursor()
{
    WindowState& state = State();
    if (!VideoRunning())
        return;
    // The cursor shows at a count of 0 or above, and only when a cursor is set. One
    // ShowCursor(FALSE) from 0 hides it; a following ShowCursor(TRUE) shows it again.
    const bool visible = state.showCount >= 0 && state.currentCursor;
    if (state.currentCursor)
        SDL_SetCursor(Materialise(state.currentCursor));
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

HMODULE GetModuleHandleA(const char* moduleName)
{
    // Any named module gives null; only the program itself has a handle.
    return moduleName ? nullptr : &programModule;
}

HGDIOBJ GetStockObject(int object)
{
    return object == BLACK_BRUSH ? &blackBrush : nullptr;
}

HICON LoadIconA(HINSTANCE instance, const char* name)
{
    std::string key = "system";
    std::string file;
    // Without an instance, every call shares one "system" record with no file.
    if (instance) {
        key = ResourceName(name);
        const std::filesystem::path path = ResourceFolder() / ("icon" + key + ".bmp");
        if (std::filesystem::exists(path))
            file = path.string();
    }
    // The first lookup fixes the record: one made while the bitmap was missing keeps an empty path
    // even after the file appears.
    auto& icon = Icons()[key];
    if (!icon)
        icon = std::make_unique<IconRecord>(IconRecord{file});
    return icon.get();
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name)
{
    std::string key = "arrow";
    std::string file;
    // A missing or unreadable bitmap leaves the key at "arrow", so such cursors all share one
    // system-arrow record. Found files are keyed by their full path.
    if (instance) {
        const std::filesystem::path path = ResourceFolder() / ("cursor" + ResourceName(name) + ".bmp");
        if (std::filesystem::exists(path)) {
            key = path.string();
            file = key;
        }
    }
    auto& cursor = Cursors()[key];
    if (!cursor)
        cursor = std::make_unique<CursorRecord>(CursorRecord{file.empty(), file, nullptr});
    return cursor.get();
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    static ATOM nextAtom = 1;
    // Faulted comes last in the condition, so an invalid class returns 0 without using up a
    // scheduled failure.
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        Faulted(Test::WindowCall::RegisterClass))
        return 0;
    WindowState& state = State();
    // A name registered twice returns 0 and keeps the first registration.
    for (const ClassRecord& existing : state.classes)
        if (existing.name == windowClass->lpszClassName)
            return 0;
    state.classes.push_back({windowClass->lpszClassName, *windowClass});
    state.classes.back().record.lpszClassName = nullptr; // the caller's string need not outlive the call
    // Atoms start at 1 and rise by one per success, never reused after UnregisterClassA.
    return nextAtom++;
}

BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    if (!className)
        return false;
    WindowState& state = State();
    // A class is refused while any live window still uses it.
    for (const auto& window : state.windows)
        if (window->alive && window->className == className)
            return false;
    const auto found = std::find_if(state.classes.begin(), state.classes.end(),
                                    [&](const ClassRecord& c) { return c.name == className; });
    if (found == state.classes.end())
        return false;
    state.classes.erase(found);
    return true;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD)
{
    // The rectangle is left as given, because a window's size here equals its client size.
    return rect != nullptr;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void*, HINSTANCE, void*)
{
    WindowState& state = State();
    // Checked before anything else, so a forced failure changes no state.
    if (Faulted(Test::WindowCall::CreateWindow)) {
        std::fprintf(stderr, "Window stand-in: window creation failed on request\n");
        return nullptr;
    }
    const ClassRecord* windowClass = nullptr;
    for (const ClassRecord& c : state.classes)
        if (className && c.name == className)
            windowClass = &c;
    if (!windowClass) {
        std::fprintf(stderr, "Window stand-in: no window class \"%s\"\n", className ? className : "");
        return nullptr;
    }
    // The parent is checked only for child windows. A parent passed for any other window is
    // dropped below.
    if ((style & WS_CHILD) && !Live(parent)) {
        std::fprintf(stderr, "Window stand-in: a child window needs a live parent\n");
        return nullptr;
    }
    // Rejected before any SDL work, so a bad size never starts video.
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "Window stand-in: window size %dx%d\n", width, height);
        return nullptr;
    }

    auto record = std::make_unique<WindowRecord>();
    record->className = windowClass->name;
    record->procedure = windowClass->record.lpfnWndProc;
    record->style = style;
    record->exStyle = exStyle;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    record->parent = (style & WS_CHILD) ? parent : nullptr;
    record->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    // Points back at the record so WindowFromDC can find the window. The record's address stays
    // fixed after the move into the vector, because the unique_ptr owns it.
    record->dc.window = record.get();

    // Child windows and headless windows get no SDL window; they exist only as records.
    if (!(style & WS_CHILD) && !state.headless) {
        if (!StartVideo())
            return nullptr;
        // Created hidden, so the window appears only through WS_VISIBLE or ShowWindow, after its
        // frame and icon are set.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        int sdlX = x;
        int sdlY = y;
        int sdlWidth = width;
        int sdlHeight = height;
        if (IsPopup(record.get())) {
            flags |= SDL_WINDOW_BORDERLESS; // full screen once made (AskForFullScreen)
            sdlX = sdlY = 0;
            record->x = record->y = 0;
            // If the desktop size cannot be read, the requested size is kept.
            DesktopSize(sdlWidth, sdlHeight);
        } else if (!(style & WS_CAPTION)) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        record->sdl = SDL_CreateWindow(windowName ? windowName : "", sdlX, sdlY, sdlWidth, sdlHeight, flags);
        if (!record->sdl) {
            std::fprintf(stderr, "Window stand-in: SDL_CreateWindow failed: %s\n", SDL_GetError());
            // With no other SDL window alive, the events left over from this attempt are dropped.
            StopVideoIfUnused();
            return nullptr;
        }
        if (IsPopup(record.get()))
            AskForFullScreen(record->sdl);
        if (record->topmost)
            SDL_SetWindowAlwaysOnTop(record->sdl, SDL_TRUE);
        SetIcon(record.get(), windowClass->record.hIcon);
    }
    // Visibility is recorded for child and headless windows too, even though they have nothing on
    // screen.
    if (style & WS_VISIBLE) {
        record->visible = true;
        if (record->sdl)
            SDL_ShowWindow(record->sdl);
    }
    state.windows.push_back(std::move(record));
    // The handle is the record's address.
    return state.windows.back().get();
}

BOOL DestroyWindow(HWND window)
{
    WindowRecord* record = Live(window);
    if (!record)
        return false;
    WindowState& state = State();
    // Children are destroyed first, depth-first, and each one also clears its own queued messages.
    for (const auto& child : state.windows)
        if (child->alive && child->parent == window)
            DestroyWindow(child.get());
    record->alive = false;
    record->focused = false;
    if (record->sdl) {
        SDL_DestroyWindow(record->sdl);
        record->sdl = nullptr;
    }
    // Clearing this makes GetCursorPos fall back to the main window.
    if (state.mouseWindow == window)
        state.mouseWindow = nullptr;
    std::erase_if(state.queue, [&](const MSG& m) { return m.hwnd == window; });
    StopVideoIfUnused();
    return true;
}

BOOL IsWindow(HWND window)
{
    // The desktop record is never in the window list, so it is checked separately.
    return Live(window) != nullptr || window == &State().desktopRecord;
}

HWND GetParent(HWND window)
{
    const WindowRecord* record = Live(window);
    return record ? record->parent : nullptr;
}

HWND GetDesktopWindow()
{
    return &State().desktopRecord;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!rect)
        return false;
    if (window == &State().desktopRecord) {
        int width = headlessDesktopWidth;
        int height = headlessDesktopHeight;
        SDL_DisplayMode mode;
        // This may start SDL video as a side effect. While headless, StartVideo fails and the
        // 1920x1080 default applies.
        if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
        *rect = {0, 0, width, height};
        return true;
    }
    const WindowRecord* record = Live(window);
    if (!record)
        return false;
    *rect = {record->x, record->y, record->x + record->width, record->y + record->height};
    return true;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    const WindowRecord* record = Live(window);
    if (!record || !rect)
        return false;
    *rect = {0, 0, record->width, record->height};
    return true;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* record = Live(window);
    if (!record)
        return false;
    // Only the topmost markers change z-order; any other insertAfter value is ignored.
    if (insertAfter == HWND_TOPMOST)
        record->topmost = true;
    else if (insertAfter == HWND_NOTOPMOST)
        record->topmost = false;
    if (!(flags & SWP_NOMOVE)) {
        record->x = x;
        record->y = y;
    }
    // A non-positive size is ignored while the move still applies.
    if (!(flags & SWP_NOSIZE) && width > 0 && height > 0) {
        record->width = width;
        record->height = height;
    }
    // Runs whatever the flags, so style changes stored by SetWindowLongA take effect here.
    ApplyFrame(record);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOW);
    return true;
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    WindowRecord* record = Live(window);
    if (!record)
        return 0;
    // Only the two style indexes are stored; any other index returns 0 and changes nothing.
    DWORD* field = index == GWL_STYLE ? &record->style : index == GWL_EXSTYLE ? &record->exStyle : nullptr;
    if (!field)
        return 0;
    const LONG previous = static_cast<LONG>(*field);
    *field = static_cast<DWORD>(value);
    return previous;
}

BOOL ShowWindow(HWND window, int command)
{
    WindowRecord* record = Live(window);
    if (!record)
        return false;
    // Returns the visibility from before the call, as recorded.
    const bool wasVisible = record->visible;
    switch (command) {
    case SW_HIDE:
        record->visible = false;
        if (record->sdl)
            SDL_HideWindow(record->sdl);
        break;
    case SW_SHOW:
        record->visible = true;
        if (record->sdl)
            SDL_ShowWindow(record->sdl);
        break;
    case SW_MINIMIZE:
        // Minimising leaves the visible flag as it was.
        record->minimised = true;
        if (record->sdl)
            SDL_MinimizeWindow(record->sdl);
        break;
    case SW_RESTORE:
        record->minimised = false;
        record->visible = true;
        if (record->sdl) {
            SDL_ShowWindow(record->sdl);
            SDL_RestoreWindow(record->sdl);
        }
        break;
    // Other commands change nothing but still return the previous visibility.
    default:
        break;
    }
    return wasVisible;
}

BOOL IsIconic(HWND window)
{
    const WindowRecord* record = Live(window);
    return record && record->minimised;
}

LONG ChangeDisplaySettingsA(DEVMODEA*, DWORD)
{
    // Always reports success and changes no display setting.
    return DISP_CHANGE_SUCCESSFUL;
}

HDC GetDC(HWND window)
{
    WindowRecord* record = Live(window);
    if (!record || Faulted(Test::WindowCall::GetDC))
        return nullptr;
    // Each window has one device context, so GetDC always returns the same one. The taken flag is
    // a single bit: after two GetDC calls, the first ReleaseDC returns 1 and the second returns 0.
    record->dcTaken = true;
    return &record->dc;
}

int ReleaseDC(HWND window, HDC dc)
{
    WindowRecord* record = Live(window);
    if (!record || dc != &record->dc || !record->dcTaken)
        return 0;
    record->dcTaken = false;
    return 1;
}

HWND WindowFromDC(HDC dc)
{
    // A context whose window has been destroyed gives null.
    return dc && Live(dc->window) ? dc->window : nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    WindowRecord* record = Live(window);
    if (!record)
        return false;
    // A window without SDL just reports success.
    if (record->sdl)
        SDL_RaiseWindow(record->sdl);
    return true;
}

HWND SetFocus(HWND window)
{
    const HWND previous = GetFocus();
    WindowRecord* record = Live(window);
    if (!record)
        return previous;
    if (record->sdl)
        SDL_RaiseWindow(record->sdl); // SDL reports the focus when the window system grants it
    else if (!record->parent) {
        // The focused flag is cleared on every record, dead ones included, so at most one record
        // holds focus. A child without SDL changes nothing.
        for (const auto& other : State().windows)
            other->focused = false;
        record->focused = true; // no window system: the request is the grant
    }
    return previous;
}

HWND GetFocus()
{
    WindowState& state = State();
    // Forced focus always names the main window, whatever the flags say, and null when no live
    // top-level window exists.
    if (state.forceFocus)
        return MainWindow();
    for (const auto& record : state.windows)
        if (record->alive && record->focused)
            return record.get();
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    WindowState& state = State();
    const HCURSOR previous = state.currentCursor;
    // A null cursor hides the pointer through ApplyCursor, while SDL's current cursor stays as it
    // was.
    state.currentCursor = cursor;
    ApplyCursor();
    return previous;
}

int ShowCursor(BOOL show)
{
    WindowState& state = State();
    state.showCount += show ? 1 : -1;
    ApplyCursor();
    // Returns the count after the change.
    return state.showCount;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return false;
    WindowState& state = State();
    const WindowRecord* window = Live(state.mouseWindow);
    if (!window)
        window = MainWindow();
    if (!window) {
        *point = {0, 0};
        return true;
    }
    // The mouse is stored in window coordinates. Mapping it to mode pixels and adding the origin
    // turns 533,300 in a window at 100,50 into 633,350.
    const POINT client = WindowToClient(window, window->mouseX, window->mouseY);
    *point = {client.x + window->x, client.y + window->y};
    return true;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    const WindowRecord* record = Live(window);
    if (!record || !point)
        return false;
    // Only the origin is subtracted, with no letterbox scaling; GetCursorPos has already mapped
    // into mode pixels.
    point->x -= record->x;
    point->y -= record->y;
    return true;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    const WindowRecord* record = Live(window);
    if (!record || !point)
        return false;
    point->x += record->x;
    point->y += record->y;
    return true;
}

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // The down state is a count, and any positive count sets only the top bit.
    return State().virtualKeyDown[virtualKey] > 0 ? static_cast<SHORT>(0x8000u) : SHORT{0};
}

SDL_Window* GetSdlWindow(HWND window)
{
    const WindowRecord* record = Live(window);
    return record ? record->sdl : nullptr;
}

bool IsWindowFocused(HWND window)
{
    return window && GetFocus() == window;
}

bool IsWindowMinimised(HWND window)
{
    return IsIconic(window);
}

bool IsWindowFullscreen(HWND window)
{
    // Decided by the record's style, not by SDL's full-screen state.
    const WindowRecord* record = Live(window);
    return record && IsPopup(record);
}

void GetClientSize(HWND window, int* width, int* height)
{
    const WindowRecord* record = Live(window);
    *width = record ? record->width : 0;
    *height = record ? record->height : 0;
}

void GetDrawableSize(HWND window, int* width, int* height)
{
    const WindowRecord* record = Live(window);
    if (record && record->sdl) {
        // The drawable size is in pixels and can differ from the window size in screen
        // coordinates.
        SDL_GL_GetDrawableSize(record->sdl, width, height);
        return;
    }
    GetClientSize(window, width, height);
}

LetterboxRectangle LetterboxRect(int windowWidth, int windowHeight, int modeWidth, int modeHeight)
{
    // The whole window is returned with negative sizes raised to 0, so a -5x0 window gives
    // 0,0,0,0.
    if (windowWidth <= 0 || windowHeight <= 0 || modeWidth <= 0 || modeHeight <= 0)
        return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    const int64_t ww = windowWidth, wh = windowHeight, mw = modeWidth, mh = modeHeight;
    int width;
    int height;
    // Comparing cross products avoids division. For window 800x800 and mode 800x600, 480000 is at
    // most 640000, so the height is (480000+400)/800 = 600 and y is 100.
    if (ww * mh <= wh * mw) { // the width limits: bars above and below
        width = windowWidth;
        // Adding half the divisor rounds to the nearest pixel instead of down.
        height = static_cast<int>((ww * mh + mw / 2) / mw);
    } else { // the height limits: bars left and right
        height = windowHeight;
        // For window 1920x1080 and mode 800x600, this gives (864000+300)/600 = 1440 and x = 240.
        width = static_cast<int>((wh * mw + mh / 2) / mh);
    }
    // Halving with integers puts an odd leftover pixel into the right or bottom bar.
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

namespace Test {

void SetHeadlessWindows(bool headless)
{
    // Only windows made later, and the VideoRunning check, see the change. SDL windows that
    // already exist stay as they are.
    State().headless = headless;
}

void SetForceFocus(bool force)
{
    State().forceFocus = force;
}

void SetResourceFolder(const std::string& folder)
{
    State().resourceFolder = folder;
}

void FailWindowCall(WindowCall call, int times)
{
    // Replaces the remaining count for that call rather than adding to it.
    windowFaults[static_cast<int>(call)] = times;
}

void ClearWindowFaults()
{
    std::fill(std::begin(windowFaults), std::end(windowFaults), 0);
}

void SetShowCursorCount(int count)
{
    // The new count takes effect at once, without a ShowCursor call.
    State().showCount = count;
    ApplyCursor();
}

} // namespace Test

} // namespace Platform
