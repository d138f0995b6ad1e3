/*
 * Draws a full-screen 800×600 message overlay that waits for the player to press something. Show
 * reveals it, clears `done` and restarts the clock. Update works only while the overlay is
 * visible. It sets `done` on any key press once `clickDelay` has passed, fades the message in and
 * types out a centred hint after `hintDelay`. Hide conceals the overlay and clears `done`, and the
 * destructor deletes the window.
 */
#include "game/screens/GUIGameLogicTextWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIWindowShown.h"

#include <algorithm>

namespace Petalwork {

using VantoranEngine::GUIWindow;

namespace {
} // namespace

GUIGameLogicTextWindow::GUIGameLogicTextWindow(VantoranEngine::Engine* engine, const GameData& gameData,
                                               const std::string& messageKey)
    : timerManager(engine->timerManager.get()), controls(engine->controls.get()), gui(engine->guiManager.get()),
      textManager(gui->GetTextManager()), fontManager(gui->GetFontManager())
{
    // Covers 800×600 from the origin under the panel layer window, and stays hidden until Show.
    overlay = gui->CreateUntexturedWindow(0, {0.0f, 0.0f}, {800.0f, 600.0f}, gameData.panelLayerWindow);
    SetShown(overlay, false);
    // The message is looked up once here; the hint is looked up again on every Update.
    message = textManager->GetText(messageKey);
}

GUIGameLogicTextWindow::~GUIGameLogicTextWindow()
{
    gui->DeleteWindow(overlay);
}

void GUIGameLogicTextWindow::Show()
{
    controls->inputHold = true;
    SetShown(overlay, true);
    // Resetting both means a press from an earlier showing cannot end this one, and `clickDelay`
    // counts from zero.
    done = false;
    timeShown = 0.0f;
}

void GUIGameLogicTextWindow::Hide()
{
    SetShown(overlay, false);
    done = false;
}

// Counts the hint characters typed by `time`. With, say, `hintDelay` 1 and `hintSpeed` 20, time
// 1.5 gives 0.5 × 20 = 10 characters. The count is capped at `length`, and it is zero until the
// delay has passed.
size_t GUIGameLogicTextWindow::HintCharacters(float time, size_t length)
{
    const float typing = time - hintDelay;
    if (typing <= 0.0f)
        return 0;
    const float count = typing * hintSpeed;
    return count >= static_cast<float>(length) ? length : static_cast<size_t>(count);
}

void GUIGameLogicTextWindow::Update()
{
    if (!overlay->visible)
        return;
    // The press is tested before the clock advances, so it is compared with the previous frame's
    // total; presses within the first `clickDelay` seconds are ignored.
    if (controls->IsAnyKeyPressed() && timeShown > clickDelay)
        done = true;
    timeShown += timerManager->frameTime;

    // Alpha equals the seconds shown, capped at 1, so the message fades in linearly over the first
    // second (0.25 at 0.25 s).
    overlay->AddText({0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, std::min(timeShown, 1.0f)}, VantoranEngine::textCentredBothWays,
                     messageFont, message, VantoranEngine::fontOwnSize);

    const std::u16string hint = textManager->GetText(hintKey);
    const size_t shownCharacters = HintCharacters(timeShown, hint.size());
    // Nothing is typed before `hintDelay`, so the font lookup is skipped.
    if (shownCharacters == 0)
        return;
    const VantoranEngine::GUIFont* font = fontManager->GetFont(hintFont);
    // The width is taken from the whole hint, not the typed part, so its left edge stays fixed
    // while it types out. A missing font gives width 0, so the hint starts at x 400.
    const float width = font != nullptr ? font->GetTextWidth(hint, VantoranEngine::fontOwnSize) : 0.0f;
    overlay->AddText({(800.0f - width) / 2.0f, hintY}, {1.0f, 1.0f, 1.0f, 1.0f}, VantoranEngine::textAtPosition,
                     hintFont, hint.substr(0, shownCharacters), VantoranEngine::fontOwnSize);
}

} // namespace Petalwork
