/*
 * Runs a paged tip frame. Update drives a page state machine from the OK button and the frame
 * time: Shown waits for OK, then FadingOut, then FadingIn on the next page, and Finished after OK
 * on the last page. ShowPicture swaps the picture window whenever pageIndex moves. Each frame the
 * current page's lines and picture are drawn at pageAlpha, or at the frame's alpha while the frame
 * hides. The title always uses the frame's alpha.
 */
#include "game/screens/GUITipPagesWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIManager.h"
#include "game/bundle/GameData.h"
#include "game/screens/TipPageFile.h"

namespace Petalwork {

GUITipPagesWindow::GUITipPagesWindow(VantoranEngine::Engine* engine, const GameData& gameData)
    : GUIMenuWindow(engine, gameData, gameData.panelLayerWindow, FrameType::Tip)
{
}

GUITipPagesWindow::~GUITipPagesWindow()
{
    gui->DeleteWindow(picture);
}

void GUITipPagesWindow::CreateOkButton()
{
    okButton = CreateButton({0.0f, okButtonY}, ButtonType::Long);
    // Centres the button horizontally. For example, a frame 400 wide and a button 160 wide put the
    // button at x 120.
    okButton->position.x = (frame->size.x - okButton->size.x) / 2.0f;
}

void GUITipPagesWindow::ShowPicture()
{
    gui->DeleteWindow(picture);
    // Cleared before the bounds check, so past the last page picture stays null and Update skips
    // its colour.
    picture = nullptr;
    if (pageIndex < pages.size())
        picture = TipPageFile::CreatePicture(*gui, frame, pages[pageIndex]);
}

void GUITipPagesWindow::Update()
{
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    // A shown frame with no pages finishes and hides at once, so a caller waiting for Finished is
    // not left waiting.
    if (pages.empty() && IsShown()) {
        state = PageState::Finished;
        Show(false);
    }
    if (okButton != nullptr && okButton->clicked && AcceptsInput() && state == PageState::Shown) {
        // With 3 pages, OK at index 1 fades to index 2. At index 2, 3 < 3 fails, so the frame
        // hides and finishes.
        if (pageIndex + 1 < pages.size()) {
            state = PageState::FadingOut;
        } else {
            Show(false);
            state = PageState::Finished;
        }
    }

    if (pageIndex < pages.size()) {
        // The fade step scales with the frame time, so a fade lasts the same time at any frame
        // rate.
        const float step = timerManager->frameTime * fadeSpeed;
        if (state == PageState::FadingOut) {
            pageAlpha -= step;
            // FadingOut is only entered when a next page exists, so the increment below stays
            // inside pages. The new picture starts at alpha 0, and FadingIn raises it.
            if (pageAlpha < 0.0f) {
                pageAlpha = 0.0f;
                state = PageState::FadingIn;
                ++pageIndex;
                ShowPicture();
            }
        } else if (state == PageState::FadingIn) {
            pageAlpha += step;
            if (pageAlpha > 1.0f) {
                pageAlpha = 1.0f;
                state = PageState::Shown;
            }
        }
    }
    if (pageIndex < pages.size()) {
        // While hiding, the lines and picture follow the frame's fade-out instead of the page's
        // own alpha.
        const float a = hiding ? alpha : pageAlpha;
        TipPageFile::QueueTexts(frame, *fontManager, pages[pageIndex], a, alpha);
        if (picture != nullptr)
            picture->SetColor({1.0f, 1.0f, 1.0f, a});
    }
    if (okButton != nullptr)
        AddCaption(okButton, "TIP_OK");
}

} // namespace Petalwork
