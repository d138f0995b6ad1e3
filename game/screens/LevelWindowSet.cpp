/*
 * Owns one level's tip, relax-question and order-tip windows and forwards the LevelWindows queries
 * to them. Open always builds the tip window and builds the other two only when asked; Close
 * destroys all three. The forwarding methods dereference their window without a check. Tip calls
 * therefore need an open set, and relax or order calls need HasRelaxQuestion or HasOrderTips to be
 * true.
 */
#include "game/screens/LevelWindowSet.h"

#include "game/screens/GUIOrderWindow.h"
#include "game/screens/GUIRelaxModeWindow.h"
#include "game/screens/GUITipWindow.h"

namespace Petalwork {

namespace {

// Drawn, or still fading out.
bool OnScreen(const GUIMenuWindow& window)
{
    // IsShown turns false when the fade-out starts, while the frame stays visible until it ends.
    // Or-ing the two covers the whole time the window is drawn.
    return window.IsShown() || window.IsFrameVisible();
}

} // namespace

LevelWindowSet::LevelWindowSet(const GameData& gameData_, VantoranEngine::Engine* engine_,
                               const std::string& languageCode_)
    : gameData(gameData_), engine(engine_), languageCode(languageCode_)
{
}

LevelWindowSet::~LevelWindowSet()
{
    // Releases the windows in the same order as Close.
    Close();
}

void LevelWindowSet::Open(const GameFramework::LevelInfo& level, bool relaxQuestion, bool orderTips)
{
    // Assigning a new tip window destroys any tip window left from an earlier Open.
    tipWindow = std::make_unique<GUITipWindow>(gameData, level, engine);
    if (relaxQuestion)
        relaxWindow = std::make_unique<GUIRelaxModeWindow>(gameData, engine, languageCode);
    if (orderTips)
        orderWindow = std::make_unique<GUIOrderWindow>(gameData, engine, languageCode);
}

void LevelWindowSet::Close()
{
    // After this, IsOpen, HasRelaxQuestion and HasOrderTips all return false.
    tipWindow.reset();
    orderWindow.reset();
    relaxWindow.reset();
}

void LevelWindowSet::Update()
{
    if (tipWindow)
        tipWindow->Update();
    if (relaxWindow)
        relaxWindow->Update();
    if (orderWindow)
        orderWindow->Update();
}

void LevelWindowSet::ShowTips(bool shown)
{
    tipWindow->Show(shown);
}

bool LevelWindowSet::TipsShown() const
{
    return tipWindow->IsShown();
}

bool LevelWindowSet::TipsFinished() const
{
    return tipWindow->IsFinished();
}

void LevelWindowSet::AskRelaxQuestion()
{
    relaxWindow->Show(true);
}

bool LevelWindowSet::RelaxQuestionShown() const
{
    return relaxWindow->IsShown();
}

// Unlike RelaxQuestionShown, this stays true through the fade-out, so a caller can wait until the
// question has left the screen.
bool LevelWindowSet::RelaxQuestionOnScreen() const
{
    return OnScreen(*relaxWindow);
}

bool LevelWindowSet::RelaxQuestionAnswered() const
{
    return relaxWindow->IsAnswered();
}

bool LevelWindowSet::RelaxAnswerIsYes() const
{
    return relaxWindow->GetAnswer() == GUIRelaxModeWindow::Answer::Yes;
}

void LevelWindowSet::BeginOrderTips()
{
    orderWindow->Begin();
}

bool LevelWindowSet::OrderTipsBegun() const
{
    return orderWindow->WasBegun();
}

bool LevelWindowSet::OrderTipsFinished() const
{
    return orderWindow->IsFinished();
}

bool LevelWindowSet::OrderTipsOnScreen() const
{
    return OnScreen(*orderWindow);
}

} // namespace Petalwork
