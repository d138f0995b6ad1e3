/*
 * Draws the in-level panel: score, goal text and progress bar, a stage caption, life icons, level
 * marks, basket counts, the time bonus, messages, popups and a menu button. The constructor clones
 * the panel models from GameData onto the GUI camera, hidden, and records each one's rest matrix.
 * Show binds a level and its LevelView, resets per-level state and calls SetActive(true), which
 * starts the slide in. Update steps the slide and re-adds all text each frame. It rebuilds the
 * icons when lives or won levels change and turns key presses into `result`. `slideOffset` runs
 * from 0 (in place) to `hiddenOffset`. Every element is moved from its rest position by it, and
 * the lower models and the level marks move in opposite directions.
 */
#include "game/screens/GUIGameLogicWindow.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "engine/render/gui/WidgetDeleter.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/board/BasketProgress.h"
#include "game/bundle/ModelPlayer.h"
#include "game/bundle/GameData.h"
#include "game/level/LevelView.h"
#include "game/board/ParticleBurst.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/LevelProgress.h"
#include "game/screens/GUIWindowShown.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Petalwork {

using VantoranEngine::Color;
using VantoranEngine::GUIWindow;
using VantoranEngine::Matrix4;
using VantoranEngine::Model;
using VantoranEngine::ParticleSystem;
using VantoranEngine::Vector2;
using VantoranEngine::Vector3;

namespace {

// Every panel window is created with the same tier flag.
constexpr uint32_t panelWindowFlags = GUIWindow::Tier20;
const Color white{1.0f, 1.0f, 1.0f, 1.0f};
const Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr int32_t statisticsFont = 0;
constexpr int32_t menuCaptionFont = 6;
constexpr int32_t popupFont = 8;
constexpr int32_t messageFont = 9;
constexpr int32_t scoreFont = 10;
constexpr int32_t basketCountFont = 11;
constexpr int32_t bonusFont = 12;
constexpr int32_t goalFont = 13;
constexpr int barAnimation = 0; // frames 0-1: the bar's blend between empty and full

// Returns the translation multiplied by `rest`, shifting a stored rest matrix by (dx, dy).
Matrix4 Translated(const Matrix4& rest, float dx, float dy)
{
    Matrix4 translation;
    MakeTranslationMatrix(translation, {dx, dy, 0.0f});
    Matrix4 result;
    MultiplyMatrices(result, translation, rest);
    return result;
}

// Effects start at this point, the centre of the model's bounding box.
Vector3 WorldCentre(const Model* model)
{
    return model->boundingBox.centre;
}

} // namespace

GUIGameLogicWindow::GUIGameLogicWindow(GameFramework::ProfileManagerBase* profiles, VantoranEngine::Engine* engine,
                                       GameData* gameData)
    : GUIGameLogicWindowBase(engine, profiles), config(engine->config.get()), gui(engine->guiManager.get()),
      fontManager(gui->GetFontManager()), textManager(gui->GetTextManager()), controls(engine->controls.get()),
      models(engine->modelManager.get()), timers(engine->timerManager.get()),
      particles(engine->particleSystemManager.get()), gameData(gameData), settings(gameData->settings.get())
{
    // The root is a 1×1 window; the other panel windows hang from it at their anchors, so hiding
    // the root can be tested through `root->visible`.
    root = gui->CreateUntexturedWindow(panelWindowFlags, {0.0f, 0.0f}, {1.0f, 1.0f}, gameData->panelLayerWindow);
    scoreWindow = gui->CreateUntexturedWindow(panelWindowFlags, scoreAnchor, {0.0f, 0.0f}, root);
    goalWindow = gui->CreateUntexturedWindow(panelWindowFlags, goalAnchor, {0.0f, 0.0f}, root);
    captionWindow = gui->CreateUntexturedWindow(panelWindowFlags, captionAnchor, {1.0f, 1.0f}, root);
    basketTextWindow = gui->CreateUntexturedWindow(panelWindowFlags, {0.0f, 0.0f}, {1.0f, 1.0f}, root);

    const float d = root->depth;
    body = ClonePanelModel(gameData->gamePanelModel, d);
    bar = ClonePanelModel(gameData->progressBarModel, d - 0.005f);
    line = ClonePanelModel(gameData->progressBarLineModel, d - 0.01f);
    goalIcon = ClonePanelModel(gameData->iconModel, d - 0.005f);
    flowerIcon = ClonePanelModel(gameData->iconFlowersModel, d - 0.005f);
    // The bar and line animations span frames 0–1 and never play on their own. QueueScoreAndGoal
    // writes `time` directly to the goal fraction, so `time` acts as a scrub position.
    for (Model* model : {bar, line}) {
        if (model != nullptr && model->animationControl != nullptr) {
            model->animationControl->AddAnimation(barAnimation, 0, 1);
            model->animationControl->currentId = barAnimation;
            model->animationControl->play = 0;
            model->animationControl->loop = 0;
        }
    }
    // The rest matrices must stay in the same order LowerModels returns, because StepSlide pairs
    // the two by index.
    const std::array<Model*, 5> lower{body, bar, line, goalIcon, flowerIcon};
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] != nullptr)
            lowerRest[i] = lower[i]->worldMatrix;

    goalEffect = CloneEffect(gameData->progressParticles);
    lifeGainedEffect = CloneEffect(gameData->lifeGettingParticles);
    lifeLostEffect = CloneEffect(gameData->lifeLosingParticles);
    markEffect = CloneEffect(gameData->littleBasketParticles);
    // The goal effect emits across the whole bar.
    if (goalEffect != nullptr && bar != nullptr)
        goalEffect->emitterBox = bar->boundingBox;

    // `hiddenOffset` is twice the body's height. For example, a box from y −10 to 30 gives 80, and
    // the slide starts at 30, its top. Without a body, both keep their initial values.
    if (body != nullptr) {
        VantoranEngine::BoundingBox box;
        body->ComputeBoundingBox(box, true);
        hiddenOffset = 2.0f * (box.max.y - box.min.y);
        slideOffset = box.max.y;
    }

    // A rest matrix is pushed even for a missing mark, so `levelMarks` and `markRest` stay the
    // same length and line up by index.
    for (float x : markX) {
        Model* mark = ClonePanelModel(gameData->levelIconModel, d - 0.005f);
        Matrix4 rest;
        if (mark != nullptr) {
            mark->MultiplyWorldMatrix(Translated(Matrix4{}, x, 0.0f));
            rest = mark->worldMatrix;
        }
        levelMarks.push_back(mark);
        markRest.push_back(rest);
    }

    // The button exists only when its material is loaded; without settings it is placed at a
    // default-constructed point.
    if (gameData->menuButtonMaterial != nullptr) {
        const SettingsPoint at = settings != nullptr ? settings->menuButtonPosition : SettingsPoint{};
        menuButton = gui->CreateButton({at.x, at.y}, {64.0f, 32.0f}, *gameData->menuButtonMaterial, root, {1.0f, 1.0f});
    }
}

GUIGameLogicWindow::~GUIGameLogicWindow()
{
    // Effects go first, then the cloned models, the button, and last the windows, with the
    // children before the root.
    for (ParticleSystem** effect : {&goalEffect, &lifeGainedEffect, &lifeLostEffect, &markEffect})
        DeleteEffect(*effect);
    const VantoranEngine::ModelDeleter deleter = models->Deleter();
    for (Model*& icon : lifeIcons)
        deleter.Delete(icon);
    for (Model*& mark : levelMarks)
        deleter.Delete(mark);
    for (Model** model : {&body, &bar, &line, &goalIcon, &flowerIcon})
        deleter.Delete(*model);
    VantoranEngine::WidgetDeleter(gui).Delete(menuButton);
    for (GUIWindow* window : {basketTextWindow, captionWindow, goalWindow, scoreWindow, root})
        gui->DeleteWindow(window);
}

// Returns null for a missing prototype, so every caller must handle null models. Clones start
// undrawn until SetActive draws them.
Model* GUIGameLogicWindow::ClonePanelModel(const Model* prototype, float depth)
{
    if (prototype == nullptr)
        return nullptr;
    Model* model = models->CloneModel(prototype, gui->GetCamera(), 0);
    ModelPlayer::PutInGuiClass(model);
    ModelPlayer::SetDrawn(model, false);
    model->depth = depth;
    return model;
}


// Clones start with their sprites hidden, so nothing shows until StartEffectAt.
ParticleSystem* GUIGameLogicWindow::CloneEffect(const ParticleSystem* prototype)
{
    if (prototype == nullptr)
        return nullptr;
    ParticleSystem* effect = particles->CloneParticleSystem(*prototype);
    if (effect->spriteGroup != nullptr)
        effect->spriteGroup->SetShown(false);
    return effect;
}

// Takes the pointer by reference and nulls it, so calling it again on the same member does
// nothing.
void GUIGameLogicWindow::DeleteEffect(ParticleSystem*& effect)
{
    if (effect != nullptr)
        particles->DeleteParticleSystem(effect);
    effect = nullptr;
}

// Resets the emission clock, accumulator and last key as well as the flag, so the next start
// begins from scratch. The sprites stay shown.
void GUIGameLogicWindow::StopEffect(ParticleSystem* effect)
{
    if (effect == nullptr)
        return;
    effect->emitting = 0;
    effect->emissionTime = 0.0f;
    effect->emissionAccumulator = 0.0f;
    effect->lastKey = -1;
}

// The sprites are drawn 0.001 deeper than the target model and emission starts from its centre.
void GUIGameLogicWindow::StartEffectAt(ParticleSystem* effect, const Model* at)
{
    if (effect == nullptr || at == nullptr)
        return;
    if (effect->spriteGroup != nullptr) {
        effect->spriteGroup->SetShown(true);
        if (effect->spriteGroup->model != nullptr)
            effect->spriteGroup->model->depth = at->depth + 0.001f;
    }
    effect->position = WorldCentre(at);
    effect->emitting = 1;
}

// For Points levels the result is a truncated percentage: 45 of 60 gives "75%", 90 of 60 gives
// "150%", and a zero goal gives "100%". Other kinds give count and goal split by a backslash, such
// as "3\10".
std::u16string GUIGameLogicWindow::GoalText(GameFramework::LevelKind goalKind, uint32_t count, uint32_t goal)
{
    if (goalKind == GameFramework::LevelKind::Points) {
        const double percent = goal == 0 ? 100.0 : static_cast<double>(count) * 100.0 / static_cast<double>(goal);
        return VantoranEngine::UIntToWideString(static_cast<unsigned>(percent)) + u"%";
    }
    return VantoranEngine::UIntToWideString(count) + u"\\" + VantoranEngine::UIntToWideString(goal);
}

// A zero goal shows a full bar. Otherwise the result is a plain ratio with no cap, so 90 of 60
// gives 1.5.
float GUIGameLogicWindow::GoalFraction(uint32_t count, uint32_t goal)
{
    if (goal == 0)
        return 1.0f;
    return static_cast<float>(count) / static_cast<float>(goal);
}

// Up to three lives are spaced 33.3 apart (0, 33.3, 66.6). More are spread over 100 units, so five
// lives sit at 0, 25, 50, 75 and 100.
float GUIGameLogicWindow::LifeOffset(size_t i, size_t count)
{
    if (count > 3)
        return static_cast<float>(i) * 100.0f / static_cast<float>(count - 1);
    return static_cast<float>(i) * 33.3f;
}

size_t GUIGameLogicWindow::VisibleMarks() const
{
    if (parts.level == nullptr)
        return 0;
    // Only five marks exist: more levels in a stage show five rather than index past them.
    const int32_t levels = parts.level->GetStageInfo().levelCount;
    // A negative level count shows no marks; three levels show three.
    return static_cast<size_t>(std::clamp<int32_t>(levels, 0, static_cast<int32_t>(markCount)));
}

// For a level that is not a LevelView, the view is null, so Scores, Baskets and Progress return
// null and their sections are skipped.
void GUIGameLogicWindow::Show(GameFramework::GameLogicBase* shownLevel)
{
    // The game's level shows itself through its view; a bare framework level has none.
    Attach({shownLevel, dynamic_cast<const LevelView*>(shownLevel)});
}

const ScoreManager* GUIGameLogicWindow::Scores() const
{
    return parts.view != nullptr ? parts.view->Scores() : nullptr;
}

const BasketProgress* GUIGameLogicWindow::Baskets() const
{
    return parts.view != nullptr ? parts.view->Baskets() : nullptr;
}

const LevelProgress* GUIGameLogicWindow::Progress() const
{
    return parts.view != nullptr ? parts.view->Progress() : nullptr;
}

// The order matters here. The base is shown and the parts are stored before RebuildLivesAndMarks
// and SetActive read them. `levelsWon` starts at the level's index, so the earlier levels of the
// stage count as won. `markTaken` is cleared so the closing tally can add one mark.
void GUIGameLogicWindow::Attach(const LevelParts& levelParts)
{
    GUIGameLogicWindowBase::Show(levelParts.level);
    parts = levelParts;
    goalEffectPending = false;
    levelsWon = parts.level != nullptr ? parts.level->GetLevelInfo().levelIndex : 0;
    markTaken = false;
    RebuildLivesAndMarks();
    timeBonusPosition = timeBonusStart;
    timeBonusTimer = timeBonusTime;
    // A negative level kind is clamped to 0, and a kind with no material keeps the icon's current
    // shader.
    if (parts.level != nullptr && goalIcon != nullptr) {
        const size_t kind =
            static_cast<size_t>(std::max(GameFramework::ToInt(parts.level->GetLevelInfo().levelKind), 0));
        if (kind < gameData->goalIconMaterials.size() && gameData->goalIconMaterials[kind] != nullptr)
            goalIcon->SetShaderDescriptor(*gameData->goalIconMaterials[kind]);
    }
    // The bar and line restart empty for the new level.
    for (Model* model : {bar, line})
        if (model != nullptr && model->animationControl != nullptr)
            model->animationControl->time = 0.0f;
    // The flower icon's shader receives the stage's flower kind for the target, and an
    // out-of-range target leaves it unchanged.
    if (parts.level != nullptr && Progress() != nullptr && flowerIcon != nullptr &&
        flowerIcon->shaderUser != nullptr) {
        const std::vector<int32_t>& kinds = parts.level->GetStageInfo().flowerKinds;
        const size_t target = static_cast<size_t>(std::max(Progress()->targetKind, 0));
        if (target < kinds.size())
            flowerIcon->shaderUser->stageTime[0] = static_cast<float>(kinds[target]);
    }
    if (goalEffect != nullptr && goalEffect->spriteGroup != nullptr)
        goalEffect->spriteGroup->SetShown(false);
    // Called last, once every per-level value is set, to draw the panel and start the slide in.
    SetActive(true);
}

// Unlike SetActive(false), this jumps straight to the hidden offset and hides everything at once,
// with no slide.
void GUIGameLogicWindow::Hide()
{
    GUIGameLogicWindowBase::Hide();
    parts = {};
    for (ParticleSystem* effect : {goalEffect, lifeGainedEffect, lifeLostEffect}) {
        StopEffect(effect);
        if (effect != nullptr && effect->spriteGroup != nullptr)
            effect->spriteGroup->SetShown(false);
    }
    slideOffset = hiddenOffset;
    slideMode = SlideMode::Idle;
    HideEverything();
}

void GUIGameLogicWindow::HideEverything()
{
    for (Model* model : {body, bar, line, goalIcon, flowerIcon})
        ModelPlayer::SetDrawn(model, false);
    for (GUIWindow* window : {root, scoreWindow, goalWindow, captionWindow, basketTextWindow})
        SetShown(window, false);
    if (menuButton != nullptr)
        SetShown(menuButton, false);
    for (Model* icon : lifeIcons)
        ModelPlayer::SetDrawn(icon, false);
    for (Model* mark : levelMarks)
        ModelPlayer::SetDrawn(mark, false);
}

// Deactivating stops three effects and starts the slide out; the models stay drawn until StepSlide
// reaches `hiddenOffset`. Activating slides in from wherever the offset is now. The flower icon is
// drawn for TargetFlowers goals, the goal icon for any other known goal, and neither when there is
// no progress.
void GUIGameLogicWindow::SetActive(bool flag)
{
    GUIGameLogicWindowBase::SetActive(flag);
    if (!flag) {
        for (ParticleSystem* effect : {goalEffect, lifeGainedEffect, lifeLostEffect})
            StopEffect(effect);
        slideMode = SlideMode::SlidingOut;
        return;
    }
    slideMode = SlideMode::SlidingIn;
    ModelPlayer::SetDrawn(body, true);
    ModelPlayer::SetDrawn(bar, true);
    const bool known = Progress() != nullptr;
    const bool targetGoal = known && Progress()->goalKind == GameFramework::LevelKind::TargetFlowers;
    ModelPlayer::SetDrawn(goalIcon, known && !targetGoal);
    ModelPlayer::SetDrawn(flowerIcon, targetGoal);
    for (GUIWindow* window : {root, scoreWindow, goalWindow, captionWindow, basketTextWindow})
        SetShown(window, true);
    if (menuButton != nullptr)
        SetShown(menuButton, true);
    // Marks are drawn only with a bound level, and only as many as VisibleMarks allows.
    if (parts.level != nullptr) {
        const size_t visible = VisibleMarks();
        for (size_t i = 0; i < levelMarks.size(); ++i)
            ModelPlayer::SetDrawn(levelMarks[i], i < visible);
    }
    for (Model* icon : lifeIcons)
        ModelPlayer::SetDrawn(icon, true);
}

// The order must match `lowerRest` as filled in the constructor.
std::vector<Model*> GUIGameLogicWindow::LowerModels() const
{
    return {body, bar, line, goalIcon, flowerIcon};
}

void GUIGameLogicWindow::StepSlide(float dt)
{
    if (slideMode == SlideMode::Idle)
        return;
    if (slideMode == SlideMode::SlidingIn) {
        slideOffset -= slideSpeed * dt;
        if (slideOffset < 0.0f) {
            slideOffset = 0.0f;
            slideMode = SlideMode::Idle;
        }
    } else {
        slideOffset += slideSpeed * dt;
        if (slideOffset > hiddenOffset) {
            slideOffset = hiddenOffset;
            slideMode = SlideMode::Idle;
            HideEverything();
        }
    }
    const std::vector<Model*> lower = LowerModels();
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] != nullptr)
            lower[i]->SetWorldMatrix(Translated(lowerRest[i], 0.0f, -slideOffset));
    // No null check is needed, because icons are cloned only when `lifeModel` is non-null.
    for (size_t i = 0; i < lifeIcons.size(); ++i)
        lifeIcons[i]->SetWorldMatrix(Translated(lifeRest[i], 0.0f, -slideOffset));
    for (size_t i = 0; i < levelMarks.size(); ++i)
        if (levelMarks[i] != nullptr)
            levelMarks[i]->SetWorldMatrix(Translated(markRest[i], 0.0f, slideOffset));
    if (menuButton != nullptr && settings != nullptr)
        menuButton->position = {settings->menuButtonPosition.x, settings->menuButtonPosition.y + slideOffset};
}

// The flag is set by QueueScoreAndGoal, which runs after this in Update, so the burst starts one
// frame after the goal is seen as done. It is placed just in front of the bar.
void GUIGameLogicWindow::StartPendingGoalEffect()
{
    if (!goalEffectPending)
        return;
    goalEffectPending = false;
    if (goalEffect == nullptr || bar == nullptr)
        return;
    if (goalEffect->spriteGroup != nullptr && goalEffect->spriteGroup->model != nullptr)
        goalEffect->spriteGroup->model->depth = bar->depth - 0.001f;
    ParticleBurst::Over(goalEffect, bar->boundingBox);
}

// The step order is: slide, then pending burst, then text. Score and caption need a visible root,
// while basket counts and the menu caption are added either way. Everything after that needs the
// panel both visible and active.
void GUIGameLogicWindow::Update()
{
    GUIGameLogicWindowBase::Update();
    if (parts.level == nullptr)
        return;
    const float dt = timers->frameTime;
    StepSlide(dt);
    StartPendingGoalEffect();
    if (root->visible) {
        QueueScoreAndGoal();
        QueueCaption();
    }
    QueueBasketCounts();
    QueueMenuCaption();
    if (!root->visible || !active)
        return;
    QueueTimeBonus(dt);
    QueueStatistics();
    QueueMessages(dt);
    QueuePopups();
    // `markTaken` lets the tally add only one won level per attach.
    if (parts.view != nullptr && parts.view->TallyClosing() && !markTaken) {
        ++levelsWon;
        markTaken = true;
        RebuildLivesAndMarks();
    }
    // RebuildLivesAndMarks records `livesShown`, so this check does not rebuild a second time
    // after the tally rebuild above.
    if (parts.level->lives != livesShown)
        RebuildLivesAndMarks();
    ReadInput();
}

// The score shown is the profile total plus this level's score, clamped at 0 before the unsigned
// cast: 1200 + 350 shows 1550.
void GUIGameLogicWindow::QueueScoreAndGoal()
{
    const int64_t total = static_cast<int64_t>(profile != nullptr ? profile->totalScore : 0) +
                          parts.level->GetScoreKeeper().total;
    scoreWindow->position = {scoreAnchor.x, scoreAnchor.y - slideOffset};
    scoreWindow->AddText({0.0f, 0.0f}, white, VantoranEngine::textCentredBothWays, scoreFont,
                         VantoranEngine::UIntToWideString(static_cast<unsigned>(std::max<int64_t>(total, 0))),
                         VantoranEngine::fontOwnSize);
    goalWindow->position = {goalAnchor.x, goalAnchor.y - slideOffset};
    const LevelProgress* progress = Progress();
    if (progress == nullptr)
        return;
    goalWindow->AddText({0.0f, 0.0f}, white, VantoranEngine::textCentredBothWays, goalFont,
                        GoalText(progress->goalKind, progress->count, progress->goal), VantoranEngine::fontOwnSize);
    const float fraction = GoalFraction(progress->count, progress->goal);
    for (Model* model : {bar, line})
        if (model != nullptr && model->animationControl != nullptr)
            model->animationControl->time = fraction;
    // The line is drawn only while the bar is partly filled: hidden at 0 and once the count
    // reaches the goal.
    ModelPlayer::SetDrawn(line, progress->count > 0 && progress->count < progress->goal);
    const bool effectShown = goalEffect != nullptr && goalEffect->spriteGroup != nullptr &&
                             goalEffect->spriteGroup->IsShown();
    // While the goal is done and the effect's sprites are not shown, a burst is requested again
    // for the next frame.
    if (progress->done && goalEffect != nullptr && !effectShown)
        goalEffectPending = true;
}

void GUIGameLogicWindow::QueueCaption()
{
    captionWindow->position = {captionAnchor.x, captionAnchor.y + slideOffset};
    const std::u16string caption =
        textManager->GetText("JUNE") + u" " + VantoranEngine::UIntToWideString(parts.level->GetLevelInfo().stageIndex + 1);
    captionWindow->AddText({0.0f, 0.0f}, white, VantoranEngine::textCentredBothWays, scoreFont, caption,
                           VantoranEngine::fontOwnSize);
}

// For each open order whose sheet is drawn, the count is centred horizontally over the sheet's
// bounding box at its bottom edge. The box coordinates are used directly as positions in the text
// window.
void GUIGameLogicWindow::QueueBasketCounts()
{
    if (Baskets() == nullptr)
        return;
    const VantoranEngine::GUIFont* font = fontManager->GetFont(basketCountFont);
    for (const BasketProgress::Entry& entry : Baskets()->GetBaskets()) {
        const Basket* basket = entry.basket.get();
        if (basket == nullptr)
            continue;
        const std::vector<VantoranEngine::OwnedModel>& sheets = basket->GetSheets();
        for (size_t i = 0; i < basket->order.size() && i < sheets.size(); ++i) {
            const BasketOrderEntry& order = basket->order[i];
            const Model* sheet = sheets[i].get();
            if (!order.open || !ModelPlayer::IsDrawn(sheet))
                continue;
            VantoranEngine::BoundingBox box;
            sheet->ComputeBoundingBox(box, true);
            const std::u16string text = BasketCountText(order.shownCount);
            const float width = font != nullptr ? font->GetTextWidth(text, VantoranEngine::fontOwnSize) : 0.0f;
            const float centreX = (box.min.x + box.max.x) / 2.0f;
            basketTextWindow->AddText({centreX - width / 2.0f, box.min.y}, white, VantoranEngine::textAtPosition,
                                      basketCountFont, text, VantoranEngine::fontOwnSize);
        }
    }
}

// Re-added every Update, even while the panel is hidden or inactive.
void GUIGameLogicWindow::QueueMenuCaption()
{
    if (menuButton != nullptr)
        menuButton->AddTextByKey({0.0f, 0.0f}, yellow, VantoranEngine::textCentredBothWays, menuCaptionFont,
                                 "GAME_LOGIC_MENU_BUTTON", -1, VantoranEngine::fontOwnSize);
}

// The lost-life effect starts at the old last icon before the icons are deleted, so it marks the
// icon that disappears. Negative lives give no icons. Each icon is drawn 0.001 nearer than the one
// before. Its rest matrix is recorded before the current slide offset is applied.
void GUIGameLogicWindow::RebuildLivesAndMarks()
{
    const int32_t lives = parts.level != nullptr ? std::max(parts.level->lives, 0) : 0;
    livesShown = parts.level != nullptr ? parts.level->lives : 0;
    if (parts.view != nullptr && parts.view->LifeLostThisFrame() && !lifeIcons.empty())
        StartEffectAt(lifeLostEffect, lifeIcons.back());

    for (Model*& icon : lifeIcons)
        models->Deleter().Delete(icon);
    lifeIcons.clear();
    lifeRest.clear();
    const float bodyDepth = body != nullptr ? body->depth : root->depth;
    for (int32_t i = 0; i < lives && gameData->lifeModel != nullptr; ++i) {
        Model* icon = ClonePanelModel(gameData->lifeModel, bodyDepth - static_cast<float>(i + 1) * 0.001f);
        lifeIcons.push_back(icon);
    }
    for (size_t i = 0; i < lifeIcons.size(); ++i) {
        lifeIcons[i]->MultiplyWorldMatrix(Translated(Matrix4{}, LifeOffset(i, lifeIcons.size()), 0.0f));
        lifeRest.push_back(lifeIcons[i]->worldMatrix);
        // In play the icons stand where the lower group stands now.
        lifeIcons[i]->SetWorldMatrix(Translated(lifeRest[i], 0.0f, -slideOffset));
        ModelPlayer::SetDrawn(lifeIcons[i], root->visible);
    }

    const size_t visible = VisibleMarks();
    for (size_t i = 0; i < levelMarks.size(); ++i) {
        Model* mark = levelMarks[i];
        if (mark == nullptr)
            continue;
        // Marks below `levelsWon` get material 1 and the rest material 0: with two won, marks 0
        // and 1 show as won.
        const bool won = i < levelsWon;
        const std::vector<VantoranEngine::ShaderUser*>& materials = gameData->levelIconMaterials;
        const size_t which = won ? 1 : 0;
        if (which < materials.size() && materials[which] != nullptr)
            mark->SetShaderDescriptor(*materials[which]);
        ModelPlayer::SetDrawn(mark, i < visible && root->visible);
    }
    // The mark effect starts on the newest won mark, capped at the last mark that exists.
    if (markTaken && levelsWon > 0) {
        const size_t index = std::min<size_t>(levelsWon - 1, levelMarks.size() - 1);
        StartEffectAt(markEffect, levelMarks[index]);
    }
    // The gained-life effect uses the new last icon, after the rebuild.
    if (parts.view != nullptr && parts.view->LifeGainedThisFrame() && !lifeIcons.empty())
        StartEffectAt(lifeGainedEffect, lifeIcons.back());
}

// Centres text on `centre` using its measured width and height. A negative size falls back to the
// font's own size for the height, and `alpha` replaces the colour's alpha.
void GUIGameLogicWindow::QueueCentred(const std::u16string& text, int32_t fontId, float size, Vector2 centre,
                                      float alpha, const Color& colour)
{
    const VantoranEngine::GUIFont* font = fontManager->GetFont(fontId);
    const float height = size >= 0.0f ? size : (font != nullptr ? font->size : 0.0f);
    const float width = font != nullptr ? font->GetTextWidth(text, size) : 0.0f;
    root->AddText({centre.x - width / 2.0f, centre.y - height / 2.0f}, {colour.r, colour.g, colour.b, alpha},
                  VantoranEngine::textAtPosition, fontId, text, size);
}

std::u16string GUIGameLogicWindow::BasketCountText(int shownCount)
{
    // Zero shows "c"; any other count, negative included, shows as a number.
    return shownCount == 0 ? u"c" : VantoranEngine::IntToWideString(shownCount);
}

// Returns false when the bonus is not running or the timer has run out, which also covers NaN.
// While running but not yet done, the text is shown without moving or counting down. Once done, it
// rises `rise × dt` per frame: 40 × 0.5 = 20 units.
bool GUIGameLogicWindow::StepTimeBonus(Vector2& position, float& timer, bool running, bool done, float dt,
                                       float rise)
{
    if (!running || !(timer > 0.0f))
        return false;
    if (done) {
        timer -= dt;
        position.y += rise * dt;
    }
    return true;
}

void GUIGameLogicWindow::QueueTimeBonus(float dt)
{
    const BasketProgress* baskets = Baskets();
    if (baskets == nullptr)
        return;
    // The position is captured before the step, so each frame draws where the text stood at the
    // start of that frame.
    const Vector2 at = timeBonusPosition;
    if (StepTimeBonus(timeBonusPosition, timeBonusTimer, baskets->AfterBonusRunning(), baskets->AfterBonusDone(), dt,
                      settings != nullptr ? settings->floatingTextRiseSpeed : 0.0f))
        QueueCentred(u"+" + VantoranEngine::UIntToWideString(baskets->AfterBonusShown()), bonusFont,
                     VantoranEngine::fontOwnSize, at, 1.0f, yellow);
}

void GUIGameLogicWindow::QueueStatistics()
{
    // The config text is parsed with atoi, so "0", an empty value or non-numeric text all hide the
    // statistics.
    if (std::atoi(config->GetValueText("d_show_statistics").c_str()) == 0)
        return;
    struct Line {
        const char* key;
        uint32_t value;
        float y;
    };
    const Line lines[] = {{"FPS", timers->measuredFps, 579.0f},
                          {"MODELS_COUNT", models->drawnModelCount, 564.0f},
                          {"TRIANGLES_COUNT", models->drawnTriangleTotal, 548.0f}};
    for (const Line& entry : lines)
        root->AddText({8.0f, entry.y}, white, VantoranEngine::textAtPosition, statisticsFont,
                      textManager->GetText(entry.key) + u": " + VantoranEngine::UIntToWideString(entry.value),
                      VantoranEngine::fontOwnSize);
}

void GUIGameLogicWindow::QueueMessages(float dt)
{
    // An event this frame restarts its message's full timer, even if it was already showing.
    if (parts.view != nullptr && parts.view->LifeLostThisFrame())
        timeOverTimer = messageTime;
    if (parts.view != nullptr && parts.view->NoMoreMovesThisFrame())
        noMovesTimer = messageTime;
    struct Message {
        float& timer;
        const char* key;
    };
    // Message holds the timer by reference, so the countdown writes back to the member. Both
    // messages can show at once, at the same centre.
    for (Message message : {Message{timeOverTimer, "TIME_IS_OVER"}, Message{noMovesTimer, "NO_MORE_MOVES"}}) {
        if (!(message.timer > 0.0f))
            continue;
        message.timer -= dt;
        QueueCentred(textManager->GetText(message.key), messageFont, VantoranEngine::fontOwnSize, {400.0f, 300.0f},
                     1.0f, white);
    }
}

void GUIGameLogicWindow::QueuePopups()
{
    const ScoreManager* popups = Scores();
    if (popups == nullptr)
        return;
    const VantoranEngine::GUIFont* pointFont = fontManager->GetFont(popupFont);
    const float pointHeight = pointFont != nullptr ? pointFont->size : 0.0f;
    for (const std::unique_ptr<ScoreManager::Group>& group : popups->groups) {
        if (!group->active)
            continue;
        // Point popups grow to full size over their first 0.2 s; at age 0.1 they are half height.
        const float grow = 5.0f * group->age;
        const float size = grow < 1.0f ? pointHeight * grow : pointHeight;
        for (size_t i = 0; i < group->points.size() && i < group->positions.size(); ++i)
            QueueCentred(u"+" + VantoranEngine::IntToWideString(group->points[i]), popupFont, size,
                         {group->positions[i].x, group->positions[i].y}, std::min(group->alpha, 1.0f), white);
    }
    const VantoranEngine::GUIFont* comboFont = fontManager->GetFont(messageFont);
    const float comboHeight = comboFont != nullptr ? comboFont->size : 0.0f;
    // Without settings the growth is 0, so combo captions are sized 0.
    const float growth = settings != nullptr ? settings->comboCaptionGrowthRate : 0.0f;
    for (const ScoreManager::Text& caption : popups->comboCaptions) {
        const float grow = growth * caption.age;
        const float size = grow < 1.0f ? comboHeight * grow : comboHeight;
        QueueCentred(caption.text, messageFont, size, {caption.position.x, caption.position.y},
                     std::min(caption.alpha, 1.0f), white);
    }
    for (const std::vector<ScoreManager::Text>* list : {&popups->floatingTexts, &popups->powerupCaptions})
        for (const ScoreManager::Text& text : *list)
            QueueCentred(text.text, bonusFont, VantoranEngine::fontOwnSize, {text.position.x, text.position.y},
                         std::min(text.alpha, 1.0f), white);
}

void GUIGameLogicWindow::ReadInput()
{
    // Menu is assigned after Pause, so it wins when both happen in one frame.
    if (controls->IsKeyPressed("SPACE") || controls->IsKeyPressed("P"))
        result = Pause;
    if (menuButton != nullptr && menuButton->clicked)
        result = Menu;
    if (controls->IsKeyPressed("ESCAPE"))
        result = Menu;
}

} // namespace Petalwork
