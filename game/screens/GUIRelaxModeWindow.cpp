/*
 * Asks whether to turn relax mode on, showing a tip-style page (picture and texts) loaded for the
 * language, with yes and no buttons. Update queues the page's texts at the frame's alpha. On a
 * click it hides the window and records the answer for the owner to poll; only yes writes the
 * config variable.
 */
#include "game/screens/GUIRelaxModeWindow.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/LevelManager.h"
#include "game/bundle/GameData.h"
#include "game/screens/TipPageFile.h"

#include <vector>

namespace Petalwork {

// Takes only the language code from the catalogue and hands over to the other constructor.
GUIRelaxModeWindow::GUIRelaxModeWindow(const GameData& gameData, VantoranEngine::Engine* engine,
                                       const LevelManager& catalogue)
    : GUIRelaxModeWindow(gameData, engine, catalogue.GetLanguageCode())
{
}

GUIRelaxModeWindow::GUIRelaxModeWindow(const GameData& gameData, VantoranEngine::Engine* engine,
                                       const std::string& languageCode_)
    : GUIMenuWindow(engine, gameData, gameData.panelLayerWindow, FrameType::Tip), config(engine->config.get()),
      shaderManager(engine->shaderManager.get()), languageCode(languageCode_)
{
    LoadPage();
    yesButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    noButton = CreateButton({0.0f, 0.0f}, ButtonType::Short);
    LayOutTwoButtons(yesButton, noButton, buttonGap, buttonY);
}

GUIRelaxModeWindow::~GUIRelaxModeWindow()
{
    DeleteControls();
    gui->DeleteWindow(picture);
    // The page's material is released through the shader manager only when loading produced one.
    if (page.material != nullptr)
        shaderManager->ReleaseShader(page.material);
}

void GUIRelaxModeWindow::LoadPage()
{
    std::vector<VantoranEngine::ShaderUser*> materials;
    std::vector<GameFramework::TipPage> pages = TipPageFile::Load(*engine, languageCode, fileName, 1, materials);
    if (pages.empty())
        return; // no question to illustrate: the buttons still answer it
    page = std::move(pages.front());
    picture = TipPageFile::CreatePicture(*gui, frame, page);
    if (picture != nullptr)
        controls.push_back(picture);
}

void GUIRelaxModeWindow::Update()
{
    GUIMenuWindow::Update();
    if (!IsFrameVisible())
        return;

    TipPageFile::QueueTexts(frame, *fontManager, page, alpha, alpha);
    if (AcceptsInput()) {
        // This is an else-if, so yes wins when both buttons report a click, and no leaves the
        // config as it is.
        if (yesButton->clicked) {
            config->SetValueText(relaxModeVariable, "1");
            Answered(Answer::Yes);
        } else if (noButton->clicked) {
            Answered(Answer::No);
        }
    }
    AddCaption(yesButton, "RELAX_MODE_YES");
    AddCaption(noButton, "RELAX_MODE_NO");
}

void GUIRelaxModeWindow::Answered(Answer given)
{
    // Show(false) comes first; answer and answered are then set together for the caller to read.
    Show(false);
    answer = given;
    answered = true;
}

} // namespace Petalwork
