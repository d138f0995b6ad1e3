// The GUI manager over the engine's own services (headless window, recording render device, the
// DirectInput back end fed by injected events): the GUI camera, the cursor mapped into GUI space, the
// per-frame walk over every widget list, and the lifetime of listed widgets, also through control handles.

#include "engine/core/devices/Controls_DI7.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/WidgetDeleter.h"
#include "platform/d3d7/D3D7Test.h"
#include "platform/input/DirectInputTest.h"
#include "platform/window/WindowTest.h"
#include "tests/engine/core/devices/DeviceFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VantoranEngine;

namespace {

// Builds the render system, cameras, controls and GUI manager on top of the device fixture's log,
// memory, config, files and timers, and releases them in reverse.
class GUIManagerTest : public DeviceTesting::DeviceFixture {
protected:
    void SetUp() override
    {
        // These platform switches and the recording back end are set before DeviceFixture::SetUp
        // and OpenWindow, so the window and device created there are headless, focused and
        // recorded.
        Platform::Test::SetHeadlessWindows(true);
        Platform::Test::SetForceFocus(true);
        Platform::D3D7Test::Reset();
        Platform::D3D7Test::SetBackend(Platform::D3D7Test::Backend::Recording);
        DeviceFixture::SetUp();
        OpenWindow(false);
        // Each object is built from those created before it: render needs the window, cameras need
        // render, and the GUI needs cameras and controls.
        render = std::make_unique<RenderSystem_D3D7>(log.get(), memory.get(), config.get(), window.get());
        cameras = std::make_unique<CameraManager>(log.get(), memory.get(), window.get(), render.get());
        controls = std::make_unique<Controls_DI7>(*log, *window, *config, *timers);
        // Three services are passed as null; the tests in this file use only the camera, the
        // cursor, the controls and the widget lists.
        gui = std::make_unique<GUIManager>(log.get(), memory.get(), files.get(), window.get(), timers.get(),
                                           cameras.get(), nullptr, nullptr, controls.get(), nullptr, config.get());
        // The orthographic extent equals the 800 × 600 client, so one GUI unit is one client pixel
        // and the cursor's x carries over unchanged.
        gui->GetCamera()->orthoWidth = 800.0f;
        gui->GetCamera()->orthoHeight = 600.0f;
    }

    void TearDown() override
    {
        // Released in the reverse of SetUp's order, the GUI first, since it was built from the
        // controls and cameras released after it.
        gui.reset();
        controls.reset();
        cameras.reset();
        render.reset();
        // Clears the DirectInput back end's fault settings so none can reach the next test.
        Platform::Test::ClearDirectInputFaults();
        DeviceFixture::TearDown();
    }

    // One frame of the engine's input half and the GUI's drawing preparation.
    void Frame()
    {
        // Pumped first so that events injected since the last frame are seen by controls->Update
        // in this same frame.
        DeviceTesting::PumpMessages();
        controls->Update();
        // The GUI reads cursor and buttons after the controls have updated, and EndFrame comes
        // only after the GUI has read this frame's input.
        gui->Update();
        gui->Render();
        controls->EndFrame();
    }

    // Pixels of the 800 × 600 client, y down.
    static void MoveTo(int x, int y) { Platform::Test::InjectMouseMotion(x, y, 0, 0); }

    std::unique_ptr<RenderSystem_D3D7> render;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<Controls_DI7> controls;
    std::unique_ptr<GUIManager> gui;
};

TEST_F(GUIManagerTest, BuildsAnOrthographicCameraAndAHiddenSystemCursor)
{
    const Camera* camera = gui->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->projectionType, 0);
    // Near 500 and far -500 bracket the GUI depths used in these tests, from -9 for fonts to -30.1
    // for a textured cursor.
    EXPECT_FLOAT_EQ(camera->nearClip, 500.0f);
    EXPECT_FLOAT_EQ(camera->farClip, -500.0f);
    EXPECT_EQ(camera->viewportWidth, 800u);
    EXPECT_EQ(camera->viewportHeight, 600u);
    ASSERT_NE(gui->GetDefaultCursor(), nullptr);
    // The default cursor is a hidden system cursor with no model, and it is the only entry in the
    // cursor list.
    EXPECT_FALSE(gui->GetDefaultCursor()->shown);
    EXPECT_EQ(gui->GetDefaultCursor()->model, nullptr);
    EXPECT_EQ(gui->cursors.count, 1);
    EXPECT_NE(gui->GetTextManager(), nullptr);
    EXPECT_NE(gui->GetFontManager(), nullptr);
    EXPECT_NE(gui->GetSoundManager(), nullptr);
    EXPECT_EQ(gui->GetRadioGroupManager()->GetGroupCount(), 0u);
}

TEST_F(GUIManagerTest, TheCursorIsMappedIntoGuiSpaceWithYUp)
{
    // A frame before any motion settles the initial state, so each case below sees only its own
    // move.
    Frame();
    // Worked mapping: x passes through and guiY = 599 − y, so client (400, 299) becomes (400,
    // 300), the bottom row 599 becomes 0, and the top row becomes 599.
    const struct {
        int x, y;
        float guiX, guiY;
    } cases[] = {{400, 299, 400.0f, 300.0f}, {0, 599, 0.0f, 0.0f}, {799, 0, 799.0f, 599.0f}};
    for (const auto& c : cases) {
        MoveTo(c.x, c.y);
        Frame();
        EXPECT_FLOAT_EQ(gui->GetCursorPosition().x, c.guiX);
        EXPECT_FLOAT_EQ(gui->GetCursorPosition().y, c.guiY);
    }
}

TEST_F(GUIManagerTest, EveryWidgetUnderTheCursorIsToldAndAClickLastsOneFrame)
{
    // The panel covers GUI x 300..500, y 200..400; the button at (50, 50) inside it covers
    // 350..450 × 250..350; other covers 300..310 × 300..310.
    GUIWindow* panel = gui->CreateUntexturedWindow(GUIWindow::Shown, {300, 200}, {200, 200}, nullptr);
    GUIButton* button = gui->CreateUntexturedButton({50, 50}, {100, 100}, panel);
    GUIButton* other = gui->CreateUntexturedButton({300, 300}, {10, 10}, nullptr);
    EXPECT_EQ(gui->windows.count, 1);
    EXPECT_EQ(gui->buttons.count, 2);
    EXPECT_EQ(gui->radioButtons.count, 0);

    MoveTo(400, 299); // GUI (400, 300): inside the panel and the button
    Frame();
    // Both the panel and the button it contains report hover, so every widget under the cursor is
    // marked, not only the topmost.
    EXPECT_TRUE(panel->hovered);
    EXPECT_TRUE(button->hovered);
    EXPECT_FALSE(other->hovered);
    EXPECT_EQ(button->state, GUIButton::Hover);

    // Pressing gives Pressed but no click; the click appears on the frame of the release and is
    // gone on the next frame.
    Platform::Test::InjectMouseButton(0, true);
    Frame();
    EXPECT_EQ(button->state, GUIButton::Pressed);
    EXPECT_FALSE(button->clicked);
    Platform::Test::InjectMouseButton(0, false);
    Frame();
    EXPECT_TRUE(button->clicked);
    Frame();
    EXPECT_FALSE(button->clicked);
}

TEST_F(GUIManagerTest, DeletedWindowsLeaveTheListAndListedWidgetsDieWithTheManager)
{
    GUIWindow* panel = gui->CreateUntexturedWindow(GUIWindow::Shown, {0, 0}, {100, 100}, nullptr);
    GUIWindow* inner = gui->CreateUntexturedWindow(GUIWindow::Shown, {0, 0}, {10, 10}, panel);
    gui->CreateUntexturedButton({0, 0}, {10, 10}, inner);
    gui->CreateUntexturedEditBox({0, 0}, {50, 10}, 1, {1, 1, 1, 1}, {0, 0}, 40.0f, panel);
    gui->CreateSystemCursor();

    gui->DeleteWindow(inner);
    EXPECT_EQ(gui->windows.count, 1);
    // stray is a child of panel but lives on the stack and is on no manager list.
    GUIWindow stray(gui->GetServices(), GUIWindow::Shown, {0, 0}, {1, 1}, panel);
    gui->DeleteWindow(&stray); // not listed: left alone
    gui->DeleteWindow(nullptr);
    // inner has left panel's children; the two left are the edit box and stray.
    EXPECT_EQ(panel->GetChildren().size(), 2u);
    // Detached now because stray lives until the end of the test, after gui.reset() has deleted
    // panel.
    stray.SetParent(nullptr);
    Frame();
    gui.reset(); // the sanitizers check that every listed widget is deleted once
}

TEST_F(GUIManagerTest, AControlHandleTakesItsControlOffTheListOfItsKind)
{
    const ShaderDescriptor none;
    // The deleter routes each deletion through the manager, which takes the widget off the list of
    // its kind.
    const WidgetDeleter deleter(gui.get());
    // Counts in a fixed order: buttons, check boxes, edit boxes, sliders, scrolls.
    const auto counts = [this] {
        return std::vector<int>{gui->buttons.count, gui->checkBoxes.count, gui->editBoxes.count, gui->sliders.count,
                                gui->scrolls.count};
    };
    {
        OwnedWidget<GUIButton> button(gui->CreateUntexturedButton({0, 0}, {10, 10}, nullptr), deleter);
        OwnedWidget<GUICheckBox> box(gui->CreateCheckBox({0, 0}, {10, 10}, none, nullptr, {1, 1}), deleter);
        OwnedWidget<GUIEditBox> edit(
            gui->CreateUntexturedEditBox({0, 0}, {50, 10}, 1, {1, 1, 1, 1}, {0, 0}, 40.0f, nullptr), deleter);
        OwnedWidget<GUISlider> slider(gui->CreateSlider({0, 0}, {50, 10}, none, {0, 0}, {40, 0}, nullptr, {1, 1}),
                                      deleter);
        OwnedWidget<GUIScroll> scroll(gui->CreateScroll({0, 0}, {10, 50}, none, {0, 0}, {0, 40}, nullptr, {1, 1}),
                                      deleter);
        EXPECT_EQ(counts(), std::vector<int>({1, 1, 1, 1, 1}));
        box.reset(); // a check box is also a button: it is looked for on its own list
        EXPECT_EQ(counts(), std::vector<int>({1, 0, 1, 1, 1}));
        scroll.reset();
        EXPECT_EQ(counts(), std::vector<int>({1, 0, 1, 1, 0}));
    }
    // Leaving the scope deletes the three remaining controls through their handles, emptying every
    // list.
    EXPECT_EQ(counts(), std::vector<int>({0, 0, 0, 0, 0}));

    GUIButton* view = gui->CreateUntexturedButton({0, 0}, {10, 10}, nullptr);
    // Delete takes the pointer by reference: it deletes the listed button and sets view to null.
    deleter.Delete(view);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(gui->buttons.count, 0);
    GUIButton stray(gui->GetServices(), GUIWindow::Shown, {0, 0}, {1, 1}, nullptr);
    deleter(&stray); // not listed: left alone (the sanitizers would see a stack object deleted)
    // A null pointer is accepted and ignored.
    deleter(static_cast<GUIButton*>(nullptr));
}

} // namespace
