/*
 * Runs the main menu: four stacked buttons in the menu frame, plus a profile plate with a greeting
 * and a change-profile link. The frame and the plate are positioned by two cloned helper models
 * whose slide-in and slide-out animations play on Show and Hide, and Update keeps each window
 * centred on its model's bounding box while it moves. A click sets the result code of its button.
 * Hovering the four buttons in order from top to bottom for hoverRounds rounds raises Credits. The
 * captions and the greeting are queued again on every visible frame in the frame's fade colour.
 */
#include "game/screens/GUIMainMenuWindow.h"

#include "engine/core/Engine.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIWindowShown.h"

#include <iterator>
#include <utility>

namespace Petalwork {

using VantoranEngine::GUIButton;
using VantoranEngine::GUIWindow;
using VantoranEngine::Model;
using VantoranEngine::Vector2;

namespace {

const Vector2 plateSize{340.0f, 64.0f};
// The plate uses the left 340 of the texture's 512 pixels, giving a UV extent of 340 / 512 across
// and the full height.
const Vector2 plateUvExtent{340.0f / 512.0f, 1.0f};
constexpr uint32_t plateFlags = GUIWindow::Shown | GUIWindow::Colored;
constexpr float changeProfileY = 2.0f;
constexpr float greetingY = 25.0f;
// The rows are 43 apart and follow the button order used in Update and HoveredButton.
constexpr float buttonRows[] = {179.0f, 136.0f, 93.0f, 50.0f}; // start, high scores, options, exit
constexpr int32_t greetingFont = 1;
constexpr int32_t nameFont = 2;
constexpr int32_t linkFont = 3;
constexpr int32_t linkHoverFont = 4;
constexpr int32_t menuCaptionFont = 7;
// Frame ranges of the two anchor animations: slide-out plays frames 0 to 5 and slide-in frames 5
// to 10, so they share frame 5.
constexpr uint32_t slideInFirst = 5, slideInLast = 10;
constexpr uint32_t slideOutFirst = 0, slideOutLast = 5;

// Clones a helper model into an owned copy and registers both slides on it when it has animation
// control. A missing prototype gives null, and every user of the anchors below checks for null.
VantoranEngine::OwnedModel CloneAnchor(VantoranEngine::ModelManager* models, const Model* prototype,
                                       VantoranEngine::Camera* camera)
{
    if (prototype == nullptr)
        return nullptr;
    VantoranEngine::OwnedModel anchor = models->Own(models->CloneModel(prototype, camera, 0));
    if (anchor->animationControl) {
        anchor->animationControl->AddAnimation(GUIMainMenuWindow::slideIn, slideInFirst, slideInLast);
        anchor->animationControl->AddAnimation(GUIMainMenuWindow::slideOut, slideOutFirst, slideOutLast);
    }
    return anchor;
}

// Restarts the given animation from time 0 and sets it playing; a null anchor, or one without
// animation control, is left alone.
void SetAnimation(Model* anchor, int animation)
{
    if (anchor == nullptr || !anchor->animationControl)
        return;
    anchor->animationControl->currentId = animation;
    anchor->animationControl->time = 0.0f;
    anchor->animationControl->play = 1;
}

} // namespace

GUIMainMenuWindow::GUIMainMenuWindow(VantoranEngine::Engine* engine, GameData& data, GUIWindow* parent,
                                     GameFramework::ProfileManagerBase* profiles)
    : GUIMainMenuWindowBase(engine), GUIMenuWindow(engine, data, parent, FrameType::MainMenu),
      modelManager(engine->modelManager.get()), profiles(profiles)
{
    // The plate is created under the window's parent rather than inside the frame, so it follows
    // its own anchor.
    plate = gui->CreateWindow(plateFlags, {0.0f, 0.0f}, plateSize, *data.profileWindowMaterial, parent,
                              plateUvExtent);
    changeProfileButton = CreateTextButton("MAIN_MENU_CHANGE_PROFILE", {0.0f, 0.0f});
    // Reparented to the plate so its position is relative to the plate, then centred across it at
    // a fixed y.
    changeProfileButton->SetParent(plate);
    changeProfileButton->position = {(plate->size.x - changeProfileButton->size.x) / 2.0f, changeProfileY};
    startButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
    highScoresButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
    optionsButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
    exitButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
    controls.push_back(plate);

    menuAnchor = CloneAnchor(modelManager, data.helperMainModel, gui->GetCamera());
    plateAnchor = CloneAnchor(modelManager, data.helperProfileModel, gui->GetCamera());
    CentreOnAnchor(frame, menuAnchor.get());
    // The plate anchor is set to slide in and updated once before the plate is centred on it; the
    // menu anchor gets no such update, so the frame is first centred on the cloned box.
    SetAnimation(plateAnchor.get(), slideIn);
    if (plateAnchor != nullptr)
        plateAnchor->Update();
    CentreOnAnchor(plate, plateAnchor.get());
}

GUIMainMenuWindow::~GUIMainMenuWindow()
{
    DeleteControls();
    gui->DeleteWindow(plate);
    menuAnchor.reset();
    plateAnchor.reset();
}

void GUIMainMenuWindow::Show()
{
    GUIMainMenuWindowBase::Show();
    GUIMenuWindow::Show(true);
    PlayAnchors(slideIn);
}

void GUIMainMenuWindow::Hide()
{
    GUIMainMenuWindowBase::Hide();
    GUIMenuWindow::Show(false);
    PlayAnchors(slideOut);
}

void GUIMainMenuWindow::PlayAnchors(int animation)
{
    SetAnimation(menuAnchor.get(), animation);
    SetAnimation(plateAnchor.get(), animation);
}

// Playing means an anchor with animation control whose play flag is non-zero; a null anchor never
// counts as playing.
bool GUIMainMenuWindow::IsPlaying(const Model* anchor)
{
    return anchor != nullptr && anchor->animationControl && anchor->animationControl->play != 0;
}

void GUIMainMenuWindow::CentreOnAnchor(GUIWindow* window, const Model* anchor)
{
    if (anchor == nullptr)
        return;
    const VantoranEngine::Vector3& centre = anchor->boundingBox.centre;
    // For example, a centre of (400, 300) and a 340 x 64 plate give a position of (230, 268).
    window->position = {centre.x - window->size.x / 2.0f, centre.y - window->size.y / 2.0f};
}

void GUIMainMenuWindow::Update()
{
    GUIMainMenuWindowBase::Update();
    GUIMenuWindow::Update();

    // Followed while the slides play, and once more when they stop, so each rests where its anchor ends.
    if (IsPlaying(menuAnchor.get()) || menuFollowing)
        CentreOnAnchor(frame, menuAnchor.get());
    menuFollowing = IsPlaying(menuAnchor.get());
    GameFramework::ProfileBase* current = profiles->GetCurrentProfile();
    // With no current profile, the plate is hidden and the greeting and link captions below are
    // skipped.
    SetShown(plate, current != nullptr);
    if (IsPlaying(plateAnchor.get()) || plateFollowing)
        CentreOnAnchor(plate, plateAnchor.get());
    plateFollowing = IsPlaying(plateAnchor.get());

    if (!IsFrameVisible())
        return;
    GUIButton* menuButtons[] = {startButton, highScoresButton, optionsButton, exitButton};
    // Each button is centred across the frame at its fixed row on every visible frame.
    for (size_t i = 0; i < std::size(menuButtons); ++i)
        menuButtons[i]->position = {(frame->size.x - menuButtons[i]->size.x) / 2.0f, buttonRows[i]};

    if (AcceptsInput()) {
        const std::pair<GUIButton*, int32_t> clicks[] = {{changeProfileButton, ChangeProfile},
                                                         {startButton, Start},
                                                         {highScoresButton, HighScores},
                                                         {optionsButton, Options},
                                                         {exitButton, Exit}};
        // All five buttons are checked, so if several report a click in the same frame, the last
        // in this list sets the result; any click restarts the hover sequence.
        for (const auto& [button, code] : clicks) {
            if (button->clicked) {
                result = code;
                ResetHoverSequence();
            }
        }
        UpdateHoverSequence();
    }

    if (current != nullptr) {
        QueueGreeting();
        QueueButtonCaption(changeProfileButton, "MAIN_MENU_CHANGE_PROFILE",
                           changeProfileButton->hovered ? linkHoverFont : linkFont);
    }
    QueueButtonCaption(startButton, "MAIN_MENU_START", menuCaptionFont);
    QueueButtonCaption(highScoresButton, "MAIN_MENU_HIGH_SCORES", menuCaptionFont);
    QueueButtonCaption(optionsButton, "MAIN_MENU_OPTIONS", menuCaptionFont);
    QueueButtonCaption(exitButton, "MAIN_MENU_EXIT", menuCaptionFont);
}

int32_t GUIMainMenuWindow::HoveredButton() const
{
    // Returns 1 to 4 for the first of start, high scores, options and exit whose box, edges
    // included, holds the cursor, or 0 when none does.
    const Vector2 cursor = gui->GetCursorPosition();
    const GUIButton* buttons[] = {startButton, highScoresButton, optionsButton, exitButton};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Vector2 corner = buttons[i]->GetAbsolutePosition();
        if (cursor.x >= corner.x && cursor.x <= corner.x + buttons[i]->size.x && cursor.y >= corner.y &&
            cursor.y <= corner.y + buttons[i]->size.y)
            return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

void GUIMainMenuWindow::UpdateHoverSequence()
{
    const int32_t hovered = HoveredButton();
    // Hovering nothing, or staying on the same button, leaves the sequence unchanged, so crossing
    // the gaps between buttons does not break it.
    if (hovered == 0 || hovered == lastHovered)
        return;
    lastHovered = hovered;
    // For example, after start (1), moving to high scores (2) advances, and moving from exit (4)
    // back to start (1) begins the next round. Any other move resets; because the reset also
    // clears lastHovered, a cursor still resting on start begins a new sequence on the next frame.
    const bool next = hovered == sequenceStep + 1 || (hovered == 1 && sequenceStep == 4);
    if (!next) {
        ResetHoverSequence();
        return;
    }
    sequenceStep = hovered;
    // A round is counted on reaching exit, and the hoverRounds-th arrival raises Credits and
    // clears the count.
    if (hovered == 4 && ++hoverCount == hoverRounds) {
        result = Credits;
        ResetHoverSequence();
    }
}

void GUIMainMenuWindow::ResetHoverSequence()
{
    hoverCount = 0;
    sequenceStep = 0;
    lastHovered = 0;
}

void GUIMainMenuWindow::QueueGreeting()
{
    // Called only from Update after its null check, so current is not checked again here.
    const GameFramework::ProfileBase* current = profiles->GetCurrentProfile();
    const std::u16string greeting =
        textManager->GetText(current->newProfile ? "MAIN_MENU_WELCOME" : "MAIN_MENU_WELCOME_BACK") + u", ";
    const std::u16string& name = current->name;
    const std::u16string ending = u"!";
    // Each part is measured in the font it is drawn in, so the line stays centred and the "!" follows the
    // name even where the name's font is wider than the greeting's (measured in the greeting's font, a
    // wider name would run into the "!").
    auto width = [this](int32_t fontId, const std::u16string& text) {
        const VantoranEngine::GUIFont* font = fontManager->GetFont(fontId);
        return font != nullptr ? font->GetTextWidth(text, VantoranEngine::fontOwnSize) : 0.0f;
    };
    const float greetingWidth = width(greetingFont, greeting);
    const float nameWidth = width(nameFont, name);
    // For example, on the 340-wide plate with parts 120, 80 and 10 wide, x0 = (340 - 210) / 2 =
    // 65, the name starts at 185 and the "!" at 265. A missing font counts as width 0.
    const float x0 = (plate->size.x - (greetingWidth + nameWidth + width(greetingFont, ending))) / 2.0f;
    const VantoranEngine::Color colour = FadeColour();
    plate->AddText({x0, greetingY}, colour, VantoranEngine::textAtPosition, greetingFont, greeting,
                   VantoranEngine::fontOwnSize);
    plate->AddText({x0 + greetingWidth, greetingY}, colour, VantoranEngine::textAtPosition, nameFont, name,
                   VantoranEngine::fontOwnSize);
    plate->AddText({x0 + greetingWidth + nameWidth, greetingY}, colour, VantoranEngine::textAtPosition, greetingFont,
                   ending, VantoranEngine::fontOwnSize);
}

void GUIMainMenuWindow::QueueButtonCaption(GUIButton* button, const char* key, int32_t fontId) const
{
    // Queued again every frame in the current fade colour, centred both ways inside the button.
    button->AddTextByKey({0.0f, 0.0f}, FadeColour(), VantoranEngine::textCentredBothWays, fontId, key, -1,
                         VantoranEngine::fontOwnSize);
}

} // namespace Petalwork
