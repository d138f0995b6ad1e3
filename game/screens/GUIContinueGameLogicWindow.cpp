/*
 * Asks whether to continue the saved game or start a new one, built on the framework's dialog base
 * and the menu window's frame. Show and Hide forward to both bases, and Show also builds the
 * position text from the current profile. Update runs both bases' updates and turns a click into
 * the result. While the frame is visible, it queues the title, text, question and captions again
 * each frame.
 */
#include "game/screens/GUIContinueGameLogicWindow.h"

#include "engine/core/StringUtils.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/PlayerProgress.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"

namespace Petalwork {

namespace {
constexpr float questionY = 100.0f;
constexpr int32_t questionFont = 1;
constexpr int32_t positionFont = 2;
constexpr const char* questionKey = "CONTINUE_GAME_LOGIC_TEXT_1";
} // namespace

GUIContinueGameLogicWindow::GUIContinueGameLogicWindow(VantoranEngine::Engine* engine, GameData& data,
                                                       VantoranEngine::GUIWindow* parent,
                                                       GameFramework::ProfileManagerBase* profiles,
                                                       GameFramework::PlayerProgress& progress)
    : GUIContinueGameLogicWindowBase(engine), GUIMenuWindow(engine, data, parent, FrameType::Small),
      profiles(profiles), progress(progress)
{
    continueButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    newGameButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    // Both buttons are created at the origin and then placed here as a pair.
    LayOutTwoButtons(newGameButton, continueButton, 14.0f, 43.0f);
}

void GUIContinueGameLogicWindow::Show()
{
    GUIContinueGameLogicWindowBase::Show();
    GUIMenuWindow::Show(true);
    positionText.clear();
    if (const GameFramework::ProfileBase* current = profiles->GetCurrentProfile()) {
        // Stage and level are stored from 0 and shown from 1, so stage 0 and level 4 read "1-5".
        positionText = VantoranEngine::UIntToWideString(current->currentPosition.stage + 1) + u"-" +
                       VantoranEngine::UIntToWideString(current->currentPosition.level + 1);
    }
}

void GUIContinueGameLogicWindow::Hide()
{
    GUIContinueGameLogicWindowBase::Hide();
    GUIMenuWindow::Show(false);
}

void GUIContinueGameLogicWindow::Update()
{
    GUIContinueGameLogicWindowBase::Update();
    GUIMenuWindow::Update();
    // Nothing is handled or queued while the frame is hidden.
    if (!IsFrameVisible())
        return;

    if (AcceptsInput()) {
        // Continue is checked first, so when both were clicked in one frame the New Game reset
        // never runs.
        if (continueButton->clicked) {
            result = Continue;
        } else if (newGameButton->clicked) {
            result = NewGame;
            // The player's progress is reset at the moment of the click, before anything reads the
            // result.
            progress.ChooseNewGame();
        }
    }

    AddTitle("CONTINUE_GAME_LOGIC_TITLE", 180.0f);
    AddLine("CONTINUE_GAME_LOGIC_TEXT_0", -1, 140.0f);
    QueueQuestion();
    AddCaption(continueButton, "CONTINUE_GAME_LOGIC_CONTINUE");
    AddCaption(newGameButton, "CONTINUE_GAME_LOGIC_NEW");
}

void GUIContinueGameLogicWindow::QueueQuestion()
{
    const VantoranEngine::GUIFont* font1 = fontManager->GetFont(questionFont);
    const VantoranEngine::GUIFont* font2 = fontManager->GetFont(positionFont);
    // A missing font gives width 0, so its piece takes no room in the centring.
    auto width = [](const VantoranEngine::GUIFont* font, const std::u16string& text) {
        return font != nullptr ? font->GetTextWidth(text, VantoranEngine::fontOwnSize) : 0.0f;
    };
    const std::u16string question = textManager->GetText(questionKey);
    const float w1 = width(font1, question);
    const float wp = width(font2, positionText);
    const float wq = width(font1, u"?");
    // The three pieces are centred as one line. On a 400-wide frame with widths 200, 30 and 10, x0
    // is 80, the position starts at 280 and the question mark at 290.
    const float x0 = frame->size.x / 2.0f - (w1 + wp + wq) / 2.0f;
    frame->AddTextByKey({x0, questionY}, FadeColour(), VantoranEngine::textAtPosition, questionFont, questionKey, -1,
                        VantoranEngine::fontOwnSize);
    AddFrameText({x0 + w1, questionY}, VantoranEngine::textAtPosition, positionFont, positionText);
    AddFrameText({x0 + w1 + wp, questionY}, VantoranEngine::textAtPosition, questionFont, u"?");
}

} // namespace Petalwork
