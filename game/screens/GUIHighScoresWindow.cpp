/*
 * Builds and draws the high-score window inside the shared menu frame. The constructor adds a text
 * window, a highlight bar and a horizontally centred close button. Show and Hide pass the mode and
 * entry to the framework base and show or hide the menu frame. Update redraws every line each
 * frame while the frame is visible. A click on the close button sets Close only while the frame
 * accepts input, and the button's caption depends on whether the table was opened from the main
 * menu.
 */
#include "game/screens/GUIHighScoresWindow.h"

#include "engine/core/StringUtils.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "framework/HighScoresTable.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

using VantoranEngine::GUIWindow;
using VantoranEngine::Vector2;

namespace {
// The highlight bar keeps this size; Update only moves it under the marked line.
const Vector2 barSize{512.0f, 32.0f};
constexpr float firstLineY = 298.0f;
// Lines run downward: each entry's y is lineStep less than the one before, so the third entry sits
// at 298 - 2 * 24 = 250.
constexpr float lineStep = 24.0f;
constexpr float placeX = 53.0f;
constexpr float nameX = 93.0f;
constexpr float scoreX = 373.0f;
constexpr int32_t entryFont = 1;
constexpr int32_t markedFont = 2;
} // namespace

GUIHighScoresWindow::GUIHighScoresWindow(VantoranEngine::Engine* engine, GameData& data, GUIWindow* parent,
                                         GameFramework::HighScoresTable* highScores)
    : GUIHighScoresWindowBase(engine, highScores), GUIMenuWindow(engine, data, parent, FrameType::Large)
{
    // A zero-size window at the frame's origin that only holds the queued line texts.
    textWindow = gui->CreateUntexturedWindow(GUIWindow::Shown, {0.0f, 0.0f}, {0.0f, 0.0f}, frame);
    controls.push_back(textWindow);
    highlightBar = gui->CreateWindow(GUIWindow::Colored, {0.0f, 0.0f}, barSize, *data.highScoresFrameMaterial, frame,
                                     {1.0f, 1.0f});
    controls.push_back(highlightBar);
    closeButton = CreateButton({0.0f, 37.0f}, ButtonType::Long);
    // Centred across the frame; the y of 37 given to CreateButton is kept.
    closeButton->position.x = (frame->size.x - closeButton->size.x) / 2.0f;
}

GUIHighScoresWindow::~GUIHighScoresWindow()
{
    DeleteControls();
    gui->DeleteWindow(highlightBar);
    gui->DeleteWindow(textWindow);
}

void GUIHighScoresWindow::Show(Mode shownMode, const GameFramework::HighScoreEntry* entry)
{
    GUIHighScoresWindowBase::Show(shownMode, entry);
    GUIMenuWindow::Show(true);
}

void GUIHighScoresWindow::Hide()
{
    GUIHighScoresWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIHighScoresWindow::Update()
{
    GUIHighScoresWindowBase::Update();
    GUIMenuWindow::Update();
    // The base updates above still run while the frame is hidden, but nothing is drawn or clicked.
    if (!IsFrameVisible())
        return;
    if (AcceptsInput() && closeButton->clicked)
        result = Close;

    AddTitle("HIGH_SCORES_TITLE", 321.0f);
    const auto& entries = highScores->GetEntries();
    // With an empty table only the notice is drawn; the loop adds nothing, so the bar is hidden
    // below.
    if (entries.empty())
        AddLine("HIGH_SCORES_NO_RECORDS", -1, firstLineY);
    bool marked = false;
    float y = firstLineY;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The entry passed to Show is matched by pointer, not by name or score, so an equal but
        // different entry is not marked.
        const bool isMarked = entries[i].get() == markedEntry;
        if (isMarked) {
            marked = true;
            highlightBar->position = {0.0f, y + 1.0f};
        }
        const int32_t font = isMarked ? markedFont : entryFont;
        const VantoranEngine::Color colour = FadeColour();
        textWindow->AddText({placeX, y}, colour, VantoranEngine::textAtPosition, font,
                            VantoranEngine::UIntToWideString(static_cast<unsigned>(i) + 1) + u".",
                            VantoranEngine::fontOwnSize);
        textWindow->AddText({nameX, y}, colour, VantoranEngine::textAtPosition, font, entries[i]->name,
                            VantoranEngine::fontOwnSize);
        textWindow->AddText({scoreX, y}, colour, VantoranEngine::textAtPosition, font,
                            VantoranEngine::UIntToWideString(entries[i]->score), VantoranEngine::fontOwnSize);
        y -= lineStep;
    }
    // Hidden when no line matched, so a bar placed by an earlier frame does not stay on screen.
    SetShown(highlightBar, marked);
    AddCaption(closeButton, mode == Mode::MainMenu ? "BACK" : "OK");
}

} // namespace Petalwork
