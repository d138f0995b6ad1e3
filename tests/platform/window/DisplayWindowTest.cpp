// The window stand-in on a real SDL window (offscreen driver).

#include "platform/input/DirectInput.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/window/WindowFixture.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Platform;
using namespace WindowTesting;

namespace {

class DisplayWindow : public WindowFixture {};

// With no display to open, SDL falls back to its offscreen driver; that is taken only when asked for.
TEST(VideoDriver, AScreenlessDriverIsTakenOnlyWhenAskedFor)
{
    // The test expects to be started with SDL_VIDEODRIVER set to offscreen, and it reads that
    // value so it can set it again later.
    const std::string asked = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ASSERT_EQ(asked, "offscreen");
    // No display to answer, so SDL falls back on its own; the displays are given back afterwards.
    std::vector<std::pair<const char*, std::string>> displays;
    // The display variables that were set are saved here so they can be restored once the video
    // start without them has been tried.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name))
            displays.emplace_back(name, value);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // With no driver named and no display to reach, the video start is expected to fail.
    EXPECT_FALSE(StartOpenGlVideo());
    ::setenv("SDL_VIDEODRIVER", asked.c_str(), 1);
    // Once the offscreen driver is named again, the same start succeeds.
    EXPECT_TRUE(StartOpenGlVideo());
    for (const auto& [name, value] : displays)
        ::setenv(name, value.c_str(), 1);
}

TEST_F(DisplayWindow, OpensWindowedAndFullScreenAndSwitchesBetweenThem)
{
    ASSERT_NE(Create(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), nullptr);
    ASSERT_NE(GetSdlWindow(window), nullptr);
    EXPECT_FALSE(IsWindowFullscreen(window));
    int width = 0, height = 0;
    // The drawable size of a window with a caption matches the fixture's 640 by 480 client size.
    GetDrawableSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // Changing the style to a popup and applying it with SWP_FRAMECHANGED switches the window to
    // full screen.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    EXPECT_TRUE(IsWindowFullscreen(window));
    // In full screen the client size stays the 800 by 600 mode that was asked for, while the
    // drawable covers the whole desktop.
    GetClientSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    RECT desktop{};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    GetDrawableSize(window, &width, &height);
    EXPECT_EQ(width, desktop.right); // the popup covers the desktop
    EXPECT_EQ(height, desktop.bottom);

    // Setting a caption style again returns the window to windowed mode at 640 by 480.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_CAPTION | WS_SYSMENU));
    SetWindowPos(window, HWND_NOTOPMOST, 30, 40, 640, 480, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    EXPECT_FALSE(IsWindowFullscreen(window));
    GetDrawableSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(DisplayWindow, FullScreenCreationCoversTheDesktop)
{
    // A window created as a popup starts in full screen, with a client rectangle the size of the
    // mode.
    ASSERT_NE(Create(WS_POPUP, 800, 600), nullptr);
    EXPECT_TRUE(IsWindowFullscreen(window));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(DisplayWindow, InjectedEventsBecomeMessagesAndKeyState)
{
    ASSERT_NE(Create(WS_CAPTION), nullptr);
    Platform::Test::InjectKey(DIK_A, true);
    // The injected text produces two WM_CHAR messages, while the two key injections produce the
    // two WM_KEYDOWN messages.
    Platform::Test::InjectText("a\xD0\xB9"); // "a" and Cyrillic short i
    Platform::Test::InjectKey(DIK_A, true, true);
    Platform::Test::InjectMouseButton(1, true);
    Pump();
    const auto keys = Only(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('A'));
    // Bit 30 of lParam marks the second key-down as a repeat.
    EXPECT_EQ(keys[1].lParam & (LPARAM{1} << 30), LPARAM{1} << 30); // the repeat
    const auto chars = Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM{'a'});
    EXPECT_EQ(chars[1].wParam, WPARAM{0x0439});
    EXPECT_NE(GetAsyncKeyState('A') & 0x8000, 0);
    // Mouse button 1 is read as the right button, so the left button stays up.
    EXPECT_NE(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);

    Platform::Test::InjectFocus(false); // everything reads up after the focus is lost
    Pump();
    EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0);
}

TEST_F(DisplayWindow, CloseRequestsArriveAsCloseMessages)
{
    ASSERT_NE(Create(WS_CAPTION), nullptr);
    Platform::Test::InjectClose();
    // Both the injected close request and Alt+F4 arrive as WM_CLOSE, which gives two messages.
    Platform::Test::InjectKey(DIK_F4, true, false, true); // Alt+F4
    Pump();
    EXPECT_EQ(Only(WM_CLOSE).size(), 2u);
    EXPECT_TRUE(IsWindow(window)); // the procedure refused to be destroyed
}

TEST_F(DisplayWindow, CursorMapsBackToModePixelsInFullScreen)
{
    ASSERT_NE(Create(WS_POPUP, 800, 600), nullptr);
    int width = 0, height = 0;
    GetDrawableSize(window, &width, &height);
    // The mode's 800 by 600 picture is letterboxed inside the desktop-sized drawable.
    const LetterboxRectangle box = LetterboxRect(width, height, 800, 600);
    // Moving the mouse to the centre of the letterbox should map back to about (400, 300) in the
    // mode's pixels.
    Platform::Test::InjectMouseMotion(box.x + box.width / 2, box.y + box.height / 2, 1, 1);
    Pump();
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    ASSERT_TRUE(ScreenToClient(window, &point));
    EXPECT_NEAR(point.x, 400, 1);
    EXPECT_NEAR(point.y, 300, 1);
    EXPECT_FALSE(Only(WM_SETCURSOR).empty());
}

TEST_F(DisplayWindow, MinimiseAndRestore)
{
    ASSERT_NE(Create(WS_CAPTION), nullptr);
    ShowWindow(window, SW_SHOW);
    // Minimising and then restoring are both reflected in IsWindowMinimised.
    Platform::Test::InjectMinimised(true);
    Pump();
    EXPECT_TRUE(IsWindowMinimised(window));
    Platform::Test::InjectMinimised(false);
    Pump();
    EXPECT_FALSE(IsWindowMinimised(window));
    // Only the restore arrives as a WM_SYSCOMMAND.
    const auto commands = Only(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, SC_RESTORE);
}

} // namespace
