/*
 * Builds the shared dialog frame and the controls that fade with it. The constructor picks a
 * layout and material by frame type, makes the hidden frame and lists it first for tinting. Each
 * factory parents its control to the frame, hands it to a per-kind owner list through Keep and,
 * except text buttons, adds it to the tint list. Show starts a fade and Update, called once per
 * frame, steps alpha and retints the list, hiding the frame when a fade-out reaches zero. The
 * destructor deletes the owned controls kind by kind and then the frame they hang under.
 */
#include "game/screens/GUIMenuWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/StringUtils.h"
#include "engine/core/devices/Controls.h"
#include "engine/core/TimerManager.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIWindowShown.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

using VantoranEngine::Color;
using VantoranEngine::GUIWindow;
using VantoranEngine::ShaderDescriptor;
using VantoranEngine::Vector2;

namespace {

// With y up, the prompt at 146 sits above the box at 103, both measured from the frame's
// lower-left corner.
constexpr float nameBoxY = 103.0f;    // the name-entry dialogs' name box
constexpr float namePromptY = 146.0f; // and the prompt over it

// Position and size are in GUI units; uvExtent is the fraction of the material's texture the frame
// samples in x and y.
struct FrameLayout {
    Vector2 position;
    Vector2 size;
    Vector2 uvExtent;
};

// Frame type 4 is an invisible anchor of zero size that only carries the stage screen's texts.
FrameLayout LayoutOf(GUIMenuWindow::FrameType type)
{
    // Every frame with a size is centred on the 800-unit screen: 272 + 256/2, 215 + 370/2 and 144
    // + 512/2 all give 400. Tip differs from Large only in sitting at y 103.5 instead of 40.
    switch (type) {
    case GUIMenuWindow::FrameType::MainMenu:
        return {{272.0f, 160.0f}, {256.0f, 256.0f}, {1.0f, 1.0f}};
    case GUIMenuWindow::FrameType::Small:
        return {{215.0f, 160.0f}, {370.0f, 256.0f}, {370.0f / 512.0f, 1.0f}};
    case GUIMenuWindow::FrameType::Large:
        return {{144.0f, 40.0f}, {512.0f, 393.0f}, {1.0f, 0.767578125f}};
    case GUIMenuWindow::FrameType::Anchor:
        return {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    case GUIMenuWindow::FrameType::Tip:
        return {{144.0f, 103.5f}, {512.0f, 393.0f}, {1.0f, 0.767578125f}};
    }
    // Reached only for a value outside the enum, such as a cast 2, which then gets the zero-sized
    // anchor layout.
    return {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
}

// Large, Anchor and Tip share the large material; the Anchor frame has zero size.
const ShaderDescriptor& FrameMaterial(const GUIMenuWindow::Materials& materials, GUIMenuWindow::FrameType type)
{
    switch (type) {
    case GUIMenuWindow::FrameType::MainMenu:
        return *materials.windowMainMenu;
    case GUIMenuWindow::FrameType::Small:
        return *materials.windowSmall;
    default:
        return *materials.windowLarge;
    }
}

// Sizes in GUI units; the edit box samples 304/512 by 41/64 of its texture.
const Vector2 checkBoxSize{32.0f, 32.0f};
const Vector2 editBoxSize{304.0f, 41.0f};
const Vector2 editBoxUvExtent{0.59375f, 0.640625f};
const Vector2 editBoxTextInset{15.0f, 7.0f};
constexpr float editBoxTextWidth = 285.0f;
const Vector2 sliderSize{256.0f, 32.0f};
// The slider thumb runs along x from -2 to 225, the scroll thumb along y from -1 to 98.
const Vector2 sliderTrackStart{-2.0f, 0.0f};
const Vector2 sliderTrackEnd{225.0f, 0.0f};
const Vector2 thumbSize{32.0f, 32.0f};
const Vector2 scrollSize{32.0f, 128.0f};
const Vector2 scrollTrackStart{0.0f, -1.0f};
const Vector2 scrollTrackEnd{0.0f, 98.0f};
const Vector2 scrollArrowSize{32.0f, 32.0f};
// The 128-high scroll puts its top arrow 4 units above it (128 + 4) and its bottom arrow 4 units
// below (-32 - 4).
const Vector2 scrollTopArrowPosition{0.0f, 132.0f};
const Vector2 scrollBottomArrowPosition{0.0f, -36.0f};
const Vector2 wholePicture{1.0f, 1.0f};
constexpr int32_t textButtonFont = 1;

// First made, first deleted.
template <typename T>
void DeleteInOrder(std::vector<VantoranEngine::OwnedWidget<T>>& owned)
{
    // Resetting each in turn fixes the first-made, first-deleted order; the clear then drops the
    // emptied holders.
    for (VantoranEngine::OwnedWidget<T>& control : owned)
        control.reset();
    owned.clear();
}

} // namespace

// Copies the bundle's pointers as they are; nothing is loaded, checked or owned.
GUIMenuWindow::Materials GUIMenuWindow::MaterialsOf(const GameData& gameData)
{
    Materials materials;
    materials.windowMainMenu = gameData.windowMainMenuMaterial;
    materials.windowSmall = gameData.windowSmallMaterial;
    materials.windowLarge = gameData.windowLargeMaterial;
    materials.buttonShort = gameData.buttonShortMaterial;
    materials.buttonLong = gameData.buttonLongMaterial;
    materials.buttonGlow = gameData.buttonGlowMaterial;
    materials.checkBox = gameData.checkBoxMaterial;
    materials.editBox = gameData.editBoxMaterial;
    materials.slider = gameData.sliderMaterial;
    materials.sliderThumb = gameData.sliderThumbMaterial;
    materials.scroll = gameData.scrollMaterial;
    materials.scrollThumb = gameData.scrollThumbMaterial;
    materials.scrollArrowTop = gameData.scrollArrowTopMaterial;
    materials.scrollArrowBottom = gameData.scrollArrowBottomMaterial;
    return materials;
}

GUIMenuWindow::GUIMenuWindow(VantoranEngine::Engine* engine, const GameData& gameData, GUIWindow* parent,
                             FrameType frameType)
    : GUIMenuWindow(engine, MaterialsOf(gameData), parent, frameType)
{
}

// The frame is pushed first so it is entry 0 of the tint list, and its colour starts at alpha 0 to
// match the alpha field, so the first Show fades in from invisible.
GUIMenuWindow::GUIMenuWindow(VantoranEngine::Engine* engine, const Materials& materials, GUIWindow* parent,
                             FrameType frameType)
    : engine(engine), timerManager(engine->timerManager.get()), input(engine->controls.get()),
      gui(engine->guiManager.get()), fontManager(gui->GetFontManager()), textManager(gui->GetTextManager()),
      materials(materials)
{
    const FrameLayout layout = LayoutOf(frameType);
    frame = gui->CreateWindow(GUIWindow::Colored, layout.position, layout.size, FrameMaterial(materials, frameType),
                              parent, layout.uvExtent);
    SetShown(frame, false);
    controls.push_back(frame);
    frame->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

// The deleter is bound to this window's GUI manager; the raw pointer goes back to the caller,
// which must not delete it.
template <typename T>
T* GUIMenuWindow::Keep(Owned<T>& owned, T* control)
{
    owned.emplace_back(control, VantoranEngine::WidgetDeleter(gui));
    return control;
}

// Controls are children of the frame, so they go before it.
GUIMenuWindow::~GUIMenuWindow()
{
    DeleteControls();
    gui->DeleteWindow(frame);
}

void GUIMenuWindow::DeleteControls()
{
    DeleteInOrder(ownedButtons);
    DeleteInOrder(ownedCheckBoxes);
    DeleteInOrder(ownedEditBoxes);
    DeleteInOrder(ownedSliders);
    DeleteInOrder(ownedScrolls);
}

bool GUIMenuWindow::IsFrameVisible() const
{
    return frame->visible;
}

// Showing tints everything to 0 at once, so a fade-in begun mid fade-out starts from invisible.
// Hiding restarts from 1 and leaves shown set; IsShown turns false through hiding, and the next
// Update retints near full alpha before fading down.
void GUIMenuWindow::Show(bool show)
{
    if (show) {
        hiding = false;
        shown = true;
        SetShown(frame, true);
        fadeTime = 0.0f;
        alpha = 0.0f;
        TintControls(0.0f);
    } else {
        hiding = true;
        fadeTime = 0.0f;
        alpha = 1.0f;
    }
}

void GUIMenuWindow::Update()
{
    if (!frame->visible) {
        // A fade-out that starts under a hidden parent has nothing to show: it ends at once.
        if (hiding) {
            HideFrame();
            // The controls are left at full alpha while hidden; the next Show retints them to 0.
            TintControls(1.0f);
        }
        return;
    }
    const float previous = alpha;
    fadeTime += timerManager->frameTime;
    const float progress = std::min(fadeTime * fadeSpeed, 1.0f);
    alpha = hiding ? 1.0f - progress : progress;
    // Once a fade has finished alpha stops changing, so no colours are set on later frames.
    if (std::fabs(previous - alpha) > alphaEpsilon)
        TintControls(alpha);
    if (hiding && std::fabs(alpha) < alphaEpsilon)
        HideFrame();
}

void GUIMenuWindow::HideFrame()
{
    shown = false;
    hiding = false;
    SetShown(frame, false);
}

void GUIMenuWindow::TintControls(float controlAlpha)
{
    for (GUIWindow* control : controls)
        control->SetColor({1.0f, 1.0f, 1.0f, controlAlpha});
}

// Anything but Long or Glow gets the short button. Extents match sizes over the texture: 138/256
// by 46/64, 419/512, and 196/256 by the full height.
VantoranEngine::GUIButton* GUIMenuWindow::CreateButton(const Vector2& position, ButtonType type)
{
    Vector2 size{138.0f, 46.0f};
    Vector2 extent{0.5390625f, 0.71875f};
    const ShaderDescriptor* material = materials.buttonShort;
    if (type == ButtonType::Long) {
        size = {419.0f, 46.0f};
        extent = {0.818359375f, 0.71875f};
        material = materials.buttonLong;
    } else if (type == ButtonType::Glow) {
        size = {196.0f, 32.0f};
        extent = {0.765625f, 1.0f};
        material = materials.buttonGlow;
    }
    VantoranEngine::GUIButton* button = Keep(ownedButtons, gui->CreateButton(position, size, *material, frame, extent));
    controls.push_back(button);
    return button;
}

// A 100-wide text in a 20-high font gives a 104 x 22 button; without font 1 it is 4 x 2. It is
// kept but never tinted.
VantoranEngine::GUIButton* GUIMenuWindow::CreateTextButton(const std::string& key, const Vector2& position)
{
    // Without font 1 the button keeps only its margins.
    const VantoranEngine::GUIFont* font = fontManager->GetFont(textButtonFont);
    const float width =
        font != nullptr ? font->GetTextWidth(textManager->GetText(key), VantoranEngine::fontOwnSize) : 0.0f;
    const float height = font != nullptr ? font->size : 0.0f;
    return Keep(ownedButtons, gui->CreateUntexturedButton(position, {width + 4.0f, height + 2.0f}, frame));
}

// Unlike a text button, this one is listed and fades.
VantoranEngine::GUIButton* GUIMenuWindow::CreateUntexturedButton(const Vector2& position, const Vector2& size)
{
    VantoranEngine::GUIButton* button = Keep(ownedButtons, gui->CreateUntexturedButton(position, size, frame));
    controls.push_back(button);
    return button;
}

VantoranEngine::GUICheckBox* GUIMenuWindow::CreateCheckBox(const Vector2& position)
{
    VantoranEngine::GUICheckBox* box =
        Keep(ownedCheckBoxes, gui->CreateCheckBox(position, checkBoxSize, *materials.checkBox, frame, wholePicture));
    controls.push_back(box);
    return box;
}

VantoranEngine::GUIEditBox* GUIMenuWindow::CreateEditBox(const Vector2& position)
{
    VantoranEngine::GUIEditBox* box =
        Keep(ownedEditBoxes, gui->CreateEditBox(position, editBoxSize, *materials.editBox, {1.0f, 1.0f, 1.0f, 1.0f},
                                                editBoxTextInset, editBoxTextWidth, frame, editBoxUvExtent));
    controls.push_back(box);
    return box;
}

VantoranEngine::GUISlider* GUIMenuWindow::CreateSlider(const Vector2& position)
{
    VantoranEngine::GUISlider* slider = Keep(ownedSliders, gui->CreateSlider(position, sliderSize, *materials.slider,
                                                                             sliderTrackStart, sliderTrackEnd, frame,
                                                                             wholePicture));
    slider->SetThumbTexture(thumbSize, *materials.sliderThumb, wholePicture);
    controls.push_back(slider);
    return slider;
}

VantoranEngine::GUIScroll* GUIMenuWindow::CreateScroll(const Vector2& position)
{
    VantoranEngine::GUIScroll* scroll = Keep(ownedScrolls, gui->CreateScroll(position, scrollSize, *materials.scroll,
                                                                             scrollTrackStart, scrollTrackEnd, frame,
                                                                             wholePicture));
    scroll->SetThumbTexture(thumbSize, *materials.scrollThumb, wholePicture);
    scroll->SetIncreaseButton(scrollTopArrowPosition, scrollArrowSize, *materials.scrollArrowTop, wholePicture);
    scroll->SetDecreaseButton(scrollBottomArrowPosition, scrollArrowSize, *materials.scrollArrowBottom, wholePicture);
    controls.push_back(scroll);
    return scroll;
}

void GUIMenuWindow::LayOutTwoButtons(GUIWindow* a, GUIWindow* b, float gap, float y) const
{
    const float w = a->size.x;
    a->position = {frame->size.x / 2.0f - w - gap / 2.0f, y};
    b->position = {a->position.x + w + gap, y};
}

void GUIMenuWindow::LayOutThreeButtons(GUIWindow* a, GUIWindow* b, GUIWindow* c, float gap, float y) const
{
    const float w = a->size.x;
    a->position = {frame->size.x / 2.0f - 1.5f * w - gap, y};
    b->position = {a->position.x + w + gap, y};
    c->position = {b->position.x + w + gap, y};
}

void GUIMenuWindow::AddFrameText(const Vector2& position, uint32_t alignment, int32_t fontId,
                                 const std::u16string& text)
{
    // The colour carries the current alpha, so texts are queued again each visible frame to follow
    // the fade.
    frame->AddText(position, FadeColour(), alignment, fontId, text, VantoranEngine::fontOwnSize);
}

void GUIMenuWindow::AddTitle(const std::string& key, float y)
{
    // Index -1 asks for the key alone.
    AddKeyText(frame, {0.0f, y}, VantoranEngine::textCentredHorizontally, titleFont, key, -1, FadeColour());
}

void GUIMenuWindow::AddLine(const std::string& key, int32_t index, float y)
{
    AddKeyText(frame, {0.0f, y}, VantoranEngine::textCentredHorizontally, lineFont, key, index, FadeColour());
}

void GUIMenuWindow::AddCaption(GUIWindow* button, const std::string& key) const
{
    AddKeyText(button, {0.0f, 0.0f}, VantoranEngine::textCentredBothWays, captionFont, key, -1, FadeColour());
}

void GUIMenuWindow::AddKeyText(GUIWindow* window, const Vector2& position, uint32_t alignment, int32_t fontId,
                               const std::string& key, int32_t index, const Color& colour)
{
    window->AddTextByKey(position, colour, alignment, fontId, key, index, VantoranEngine::fontOwnSize);
}

VantoranEngine::GUIEditBox* GUIMenuWindow::CreateNameBox()
{
    // On a 512-wide frame the 304-wide box lands at x 104.
    VantoranEngine::GUIEditBox* box = CreateEditBox({0.0f, nameBoxY});
    box->position.x = (frame->size.x - box->size.x) / 2.0f;
    return box;
}

std::optional<std::u16string> GUIMenuWindow::TakeName(const VantoranEngine::GUIEditBox* box,
                                                      VantoranEngine::GUIButton* ok)
{
    // Spaces are trimmed, so "  Ann " becomes "Ann" and a name of spaces alone counts as empty.
    std::u16string name = VantoranEngine::TrimCopyWide(box->text);
    // OK is enabled or disabled on every call, even while input is not accepted.
    ok->SetEnabled(!name.empty());
    // Enter counts only while input is accepted, and an empty name is never returned even if OK or
    // Enter fires.
    const bool taken = AcceptsInput() && (ok->clicked || input->IsKeyPressed("ENTER"));
    if (!taken || name.empty())
        return std::nullopt;
    return name;
}

void GUIMenuWindow::AddNamePrompt()
{
    // The -1 index queues the key's text alone in font 1, centred across the frame.
    AddLine("ENTER_YOUR_NAME", -1, namePromptY);
}

} // namespace Petalwork
