/*
 * Shows two pages of credit lines read from a per-language file, cross-faded by a small page state
 * machine. The constructor loads the pages once. The game object calls Start and Finish to show
 * and hide the frame. Update advances the state on OK and with the frame time, then queues the
 * current page, the title and the caption.
 */
#include "game/screens/GUICreditsWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "game/bundle/GameData.h"

#include <algorithm>

namespace Petalwork {

GUICreditsWindow::GUICreditsWindow(VantoranEngine::Engine* engine, GameData& data, const std::string& languageCode)
    : GUIMenuWindow(engine, data, data.panelLayerWindow, FrameType::Tip)
{
    okButton = CreateButton({0.0f, 40.0f}, ButtonType::Long);
    // Centres the OK button horizontally in the frame.
    okButton->position.x = (frame->size.x - okButton->size.x) / 2.0f;
    Load(languageCode);
}

void GUICreditsWindow::Load(const std::string& languageCode)
{
    // Both pages exist even when the file fails or is short, so QueueLines can index them.
    pages.assign(pageCount, {});
    try {
        std::unique_ptr<VantoranEngine::FileTextual> file =
            engine->fileManager->OpenTextual("data\\gui\\credits\\" + languageCode + "\\credits.ini", false);
        int32_t counts[pageCount];
        // All counts come before the lines, and a negative count is read as 0.
        for (int32_t& count : counts)
            count = std::max(file->ReadInt(), 0);
        for (size_t page = 0; page < pageCount; ++page) {
            // Reading stops at the end of the file, leaving the current page and any later one
            // short.
            for (int32_t i = 0; i < counts[page] && !file->endOfFile; ++i) {
                Line line;
                line.fontId = file->ReadInt();
                file->ReadTextToken(line.text);
                pages[page].push_back(std::move(line));
            }
        }
    } catch (const VantoranEngine::FileError& error) {
        engine->messageManager->LogFatalError(error.message);
    }
}

void GUICreditsWindow::Start()
{
    Show(true);
    pageIndex = 0;
    pageState = PageState::FadingIn;
}

void GUICreditsWindow::Finish()
{
    Show(false);
    pageState = PageState::Shown;
}

void GUICreditsWindow::Update()
{
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    if (AcceptsInput() && okButton->clicked && pageState == PageState::Shown)
        pageState = pageIndex == 0 ? PageState::FadingOut : PageState::Ended;
    const float step = timerManager->frameTime * fadeSpeed;
    if (pageState == PageState::FadingOut) {
        pageAlpha -= step;
        if (pageAlpha < 0.0f) {
            pageAlpha = 0.0f;
            // Once the old page has faded to 0, the next page replaces it and fades in from 0.
            ++pageIndex;
            pageState = PageState::FadingIn;
        }
    } else if (pageState == PageState::FadingIn) {
        pageAlpha += step;
        if (pageAlpha > 1.0f) {
            pageAlpha = 1.0f;
            pageState = PageState::Shown;
        }
    }

    QueueLines();
    AddTitle("CREDITS_TITLE", 318.0f);
    AddCaption(okButton, "TIP_OK");
}

void GUICreditsWindow::QueueLines()
{
    if (pageIndex >= pages.size())
        return;
    // While the frame is hiding, the lines follow the frame's alpha instead of the page's, so they
    // fade out with it.
    const VantoranEngine::Color colour{1.0f, 1.0f, 1.0f, hiding ? alpha : pageAlpha};
    float y = topY;
    for (const Line& line : pages[pageIndex]) {
        const VantoranEngine::GUIFont* font = fontManager->GetFont(line.fontId);
        // Each line moves down by its font's size before it is drawn, so an empty line still adds
        // space. A first line in a size-20 font lands at 292.
        y -= font != nullptr ? font->size : 0.0f;
        if (line.text.empty())
            continue;
        const float width = font != nullptr ? font->GetTextWidth(line.text, VantoranEngine::fontOwnSize) : 0.0f;
        // Lines are centred on centreX, so a width of 100 starts at 206.
        frame->AddText({centreX - width / 2.0f, y}, colour, VantoranEngine::textAtPosition, line.fontId, line.text,
                       VantoranEngine::fontOwnSize);
    }
}

} // namespace Petalwork
