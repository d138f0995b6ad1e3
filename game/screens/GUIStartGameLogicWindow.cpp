/*
 * Runs the stage screen: a calendar of cloned day models with one cross and one circle mark per
 * day, start and back buttons laid over their own models, and a dialog model whose text pages are
 * typed out line by line. Show chooses between passing straight to the level, the one-time intro
 * comic, the stage outro with the calendar hidden, and the calendar opened on the current day with
 * its intro or new-game text. While a comics viewer exists, Update runs it alone. Otherwise it
 * places and fades the models, steps the game comics, the pending stage change, the marks, the day
 * choice and the dialog, then reads the buttons. Stage-change and game-complete state live in the
 * shared PlayerProgress, and the current and best stage live in the current profile; Release frees
 * everything for both the destructor and a failed constructor.
 */
#include "game/screens/GUIStartGameLogicWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/PlayerProgress.h"
#include "framework/Profile.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundPlayer.h"
#include "game/bundle/ModelPlayer.h"
#include "game/bundle/GameData.h"
#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIComics.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIGameComics.h"
#include "game/screens/GUIWindowShown.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

using GameFramework::LevelPosition;
using GameFramework::TextPage;
using VantoranEngine::AnimationControl;
using VantoranEngine::Model;
namespace ModelFlag = VantoranEngine::ModelFlag;

namespace {

// Animation ids of every clone.
constexpr int firstAnimation = 0;  // appear, open, drawn
constexpr int secondAnimation = 1; // disappear, close, at rest

// Depths below the frame's.
constexpr float buttonModelDepth = 0.00001f;
// Each depth is subtracted from the frame's depth in Clone: button models sit closest to the
// frame, then the dialog, calendar, month, days, circles and crosses, in that order.
constexpr float calendarDepth = 0.01f;
constexpr float monthDepth = 0.02f;
constexpr float dayDepth = 0.03f;
constexpr float circleDepth = 0.04f;
constexpr float crossDepth = 0.05f;
constexpr float dialogDepth = 0.0001f;

constexpr float dimmedDay = 0.5f; // alpha share of days after the best stage
constexpr float lineX = -168.0f;  // from the dialog's centre
// Up to maxTextPageLines lines are placed 20 units apart, starting 17 above the dialog's centre.
constexpr float lineYs[GameFramework::maxTextPageLines] = {17.0f, -3.0f, -23.0f};
const VantoranEngine::Vector2 screenCentre{400.0f, 300.0f};

// Models without an animation control read as on their first animation and never playing, so
// Update's closing check never hides them.
int CurrentAnimation(const Model* model)
{
    return model->animationControl ? model->animationControl->currentId : firstAnimation;
}

bool IsPlaying(const Model* model)
{
    return model->animationControl && model->animationControl->play != 0;
}

void Tint(Model* model, float alpha)
{
    ModelPlayer::Tint(model, {1.0f, 1.0f, 1.0f, alpha});
}

// Refreshes the bounding box before reading its centre, so positions follow the model's latest
// world matrix.
VantoranEngine::Vector3 BoxCentre(Model* model)
{
    model->boundingBox.Update(true);
    return model->boundingBox.centre;
}

} // namespace

GUIStartGameLogicWindow::GUIStartGameLogicWindow(VantoranEngine::Engine* engine, GameData& data,
                                                 const std::string& languageCode_,
                                                 GameFramework::SoundPlayer* soundPlayer_,
                                                 const GameFramework::LevelManagerBase* levels_,
                                                 GUIBackgroundWindow* titleLogo_, VantoranEngine::GUIWindow* parent,
                                                 GameFramework::ProfileManagerBase* profiles_,
                                                 GameFramework::PlayerProgress& progress_,
                                                 GUIFlowerHouse* flowerHouse_)
    : GUIStartGameLogicWindowBase(engine), GUIMenuWindow(engine, data, parent, FrameType::Anchor), gameData(&data),
      modelManager(engine->modelManager.get()), profiles(profiles_), progress(progress_), titleLogo(titleLogo_), levels(levels_),
      languageCode(languageCode_), soundPlayer(soundPlayer_), flowerHouse(flowerHouse_)
{
    // On any throw, Release frees whatever was already made and the exception is rethrown; the
    // destructor does not run for a constructor that throws.
    try {
        // Clone's four numbers are the frame ranges of the first and second animation: 0 to 5 and
        // 5 to 10 for most models, and the reverse for the dialog.
        startModel = Clone(data.buttonRightModel, 0, 5, 5, 10, buttonModelDepth);
        backModel = Clone(data.buttonLeftModel, 0, 5, 5, 10, buttonModelDepth);
        dialogModel = Clone(data.stageDialogModel, 5, 10, 0, 5, dialogDepth);
        startButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
        backButton = CreateButton({0.0f, 0.0f}, ButtonType::Glow);
        calendarModel = Clone(data.calendarModel, 0, 5, 5, 10, calendarDepth);
        monthModel = Clone(data.juneModel, 0, 5, 5, 10, monthDepth);
        for (const Model* prototype : data.dayNumberModels) {
            Model* day = Clone(prototype, 0, 5, 5, 10, dayDepth);
            dayModels.push_back(day);
            VantoranEngine::Matrix4 onDay;
            VantoranEngine::MakeTranslationMatrix(onDay, BoxCentre(day));
            // Each day gets exactly one cross and one circle, so dayModels, crossModels and
            // circleModels share indices. Each mark is placed at its day's box centre times its
            // own base matrix. Crosses play frames 0 to 10 and rest on 10; circles play 0 to 30
            // and rest on 30.
            for (auto [list, mark] : {std::pair{&crossModels, Clone(data.crossModel, 0, 10, 10, 10, crossDepth)},
                                      std::pair{&circleModels, Clone(data.circleModel, 0, 30, 30, 30, circleDepth)}}) {
                list->push_back(mark);
                VantoranEngine::Matrix4 placed;
                VantoranEngine::MultiplyMatrices(placed, onDay, mark->baseMatrix);
                mark->SetWorldMatrix(placed);
            }
        }
        // Text pages come from a folder per language code, for example
        // data\gui\stage_screen\text\en\new.ini for the code en.
        const std::string folder = "data\\gui\\stage_screen\\text\\" + languageCode + "\\";
        newGamePages = ReadPages(*engine, folder + "new.ini");
        gameCompletePages = ReadPages(*engine, folder + "game_complete.ini");
        gameComics = std::make_unique<GUIGameComics>(languageCode, engine, data.panelLayerWindow);
    } catch (...) {
        Release();
        throw;
    }
}

GUIStartGameLogicWindow::~GUIStartGameLogicWindow()
{
    Release();
}

void GUIStartGameLogicWindow::Release()
{
    // The comics viewers go first. Buttons are nulled after DeleteControls, and the model pointers
    // and lists are cleared after the manager's deleter has taken every model that GetModels
    // lists.
    comicsViewer.reset();
    gameComics.reset();
    DeleteControls();
    startButton = backButton = nullptr;
    const VantoranEngine::ModelDeleter deleter = modelManager->Deleter();
    for (Model* model : GetModels())
        deleter(model);
    startModel = backModel = dialogModel = calendarModel = monthModel = nullptr;
    dayModels.clear();
    crossModels.clear();
    circleModels.clear();
}

Model* GUIStartGameLogicWindow::Clone(const Model* prototype, int first0, int last0, int first1, int last1,
                                      float depthBelowFrame)
{
    // The clone is made in the GUI camera; the two animation ids are added only if it has an
    // animation control.
    Model* model = modelManager->CloneModel(prototype, gui->GetCamera(), 0);
    if (AnimationControl* animation = model->animationControl.get()) {
        animation->AddAnimation(firstAnimation, static_cast<uint32_t>(first0), static_cast<uint32_t>(last0));
        animation->AddAnimation(secondAnimation, static_cast<uint32_t>(first1), static_cast<uint32_t>(last1));
    }
    // The clone starts on the second animation without playing, so it rests there, not drawn,
    // until shown. Its world matrix at that point becomes baseMatrix, which placement multiplies
    // on top of.
    ModelPlayer::Restart(model, secondAnimation, false);
    model->baseMatrix = model->worldMatrix;
    model->depth = frame->depth - depthBelowFrame;
    ModelPlayer::SetDrawn(model, false);
    return model;
}

std::vector<TextPage> GUIStartGameLogicWindow::ReadPages(VantoranEngine::Engine& engine, const std::string& path)
{
    std::vector<TextPage> pages;
    try {
        std::unique_ptr<VantoranEngine::FileTextual> file = engine.fileManager->OpenTextual(path, false);
        // The file holds a page count, then for each page a line count and that many text tokens;
        // reading stops early at end of file or at a token that cannot be read.
        const int32_t pageCount = file->ReadInt();
        for (int32_t p = 0; p < pageCount && !file->endOfFile; ++p) {
            const int32_t lineCount = file->ReadInt();
            TextPage lines;
            std::u16string line;
            for (int32_t k = 0; k < lineCount && file->ReadTextToken(line); ++k)
                lines.push_back(line);
            // A nonzero count from FitTextPage is logged as a warning, with pages numbered from 1.
            if (const size_t dropped = GameFramework::FitTextPage(lines))
                engine.messageManager->LogWarning(
                    "\"" + path + "\" file: page " + std::to_string(p + 1) + " " +
                    GameFramework::ShortenedPageNote(dropped));
            pages.push_back(std::move(lines));
        }
    } catch (const VantoranEngine::FileError& error) {
        // A file error is logged as fatal, and the pages read up to that point are returned.
        engine.messageManager->LogFatalError(error.message);
    }
    return pages;
}

GameFramework::ProfileBase* GUIStartGameLogicWindow::CurrentProfile() const
{
    return profiles->GetCurrentProfile();
}

uint32_t GUIStartGameLogicWindow::BestStage() const
{
    const GameFramework::ProfileBase* profile = CurrentProfile();
    // Without a profile the best stage is 0, so only day 0 is drawn bright.
    return profile != nullptr ? profile->bestPosition.stage : 0;
}

size_t GUIStartGameLogicWindow::LastDay() const
{
    // The game ends on the catalogue's last stage: with fewer stages than calendar days the marks of a
    // finished game go on the day played last, not on a day the player never reached.
    const size_t stages = std::max<size_t>(levels->GetStageCount(), 1);
    // For example, 4 stages and 30 days give day 3, and no stages count as one and give day 0.
    // With no day models the subtraction wraps, so callers check dayModels first.
    return std::min(stages, dayModels.size()) - 1;
}

// These are the models that open and close together; the marks and the button and dialog models
// are handled separately.
std::vector<Model*> GUIStartGameLogicWindow::CalendarModels() const
{
    std::vector<Model*> models{calendarModel, monthModel};
    models.insert(models.end(), dayModels.begin(), dayModels.end());
    return models;
}

// Every clone, used by Release to delete them all.
std::vector<Model*> GUIStartGameLogicWindow::GetModels() const
{
    std::vector<Model*> models = CalendarModels();
    models.insert(models.end(), {startModel, backModel, dialogModel});
    models.insert(models.end(), crossModels.begin(), crossModels.end());
    models.insert(models.end(), circleModels.begin(), circleModels.end());
    return models;
}

// --- calendar -------------------------------------------------------------------------------------------

void GUIStartGameLogicWindow::SetDay(int32_t day, bool newCross, bool newCircle)
{
    currentDay = day;
    const uint32_t best = BestStage();
    // Resets every mark first: days before the given day get their cross and circle drawn at rest,
    // and later days have them hidden. Days up to the best stage are fully tinted; later ones get
    // half alpha.
    for (size_t i = 0; i < dayModels.size(); ++i) {
        const bool before = static_cast<int32_t>(i) < day;
        ModelPlayer::SetDrawn(crossModels[i], before);
        ModelPlayer::SetDrawn(circleModels[i], before);
        ModelPlayer::Restart(crossModels[i], secondAnimation, false);
        ModelPlayer::Restart(circleModels[i], secondAnimation, false);
        Tint(dayModels[i], i <= best ? 1.0f : dimmedDay);
    }
    const bool inside = day >= 0 && static_cast<size_t>(day) < dayModels.size();
    if (!GameComplete()) {
        // newCross puts the previous day's cross on its first animation without playing it, so
        // UpdateMarks can start it once the calendar has opened.
        if (newCross && day > 0 && static_cast<size_t>(day) <= crossModels.size())
            ModelPlayer::Restart(crossModels[static_cast<size_t>(day) - 1], firstAnimation, false);
        if (!inside)
            return;
        Model* circle = circleModels[static_cast<size_t>(day)];
        // Without a new cross, the day's circle appears at rest; newCircle instead plays it in
        // with the circle sound. For example, day 3 with newCross leaves crosses and circles 0 to
        // 2 drawn, cross 2 waiting and circle 3 hidden.
        if (!newCross) {
            ModelPlayer::SetDrawn(circle, true);
            ModelPlayer::Restart(circle, secondAnimation, false);
        }
        if (newCircle) {
            ModelPlayer::SetDrawn(circle, true);
            ModelPlayer::Restart(circle, firstAnimation, true);
            soundPlayer->PlaySound(GameFramework::SoundId::Circle);
        }
    } else if (!dayModels.empty()) {
        ModelPlayer::SetDrawn(circleModels[LastDay()], true);
        ModelPlayer::Restart(circleModels[LastDay()], secondAnimation, false);
        ModelPlayer::Restart(crossModels[LastDay()], firstAnimation, false);
    }
}

void GUIStartGameLogicWindow::ShowCalendar()
{
    for (Model* model : CalendarModels()) {
        ModelPlayer::SetDrawn(model, true);
        ModelPlayer::Restart(model, firstAnimation, true);
    }
    // In a completed game the start and back models are drawn but keep their current animation
    // instead of opening again.
    for (Model* model : {startModel, backModel}) {
        ModelPlayer::SetDrawn(model, true);
        if (!GameComplete())
            ModelPlayer::Restart(model, firstAnimation, true);
    }
    SetShown(startButton, true);
    SetShown(backButton, true);
    PlaceButtons();
}

void GUIStartGameLogicWindow::CloseCalendar()
{
    for (Model* model : CalendarModels())
        ModelPlayer::Restart(model, secondAnimation, true);
    // The button models close only when they were opened, which ShowCalendar skips for a completed
    // game.
    if (!GameComplete())
        for (Model* model : {startModel, backModel})
            ModelPlayer::Restart(model, secondAnimation, true);
    PlaceButtons();
}

void GUIStartGameLogicWindow::SetCalendarVisible(bool on)
{
    for (Model* model : CalendarModels())
        ModelPlayer::SetDrawn(model, on);
    ModelPlayer::SetDrawn(startModel, on);
    ModelPlayer::SetDrawn(backModel, on);
    SetShown(startButton, on);
    SetShown(backButton, on);
    // Hiding also hides every mark; showing leaves the marks to SetDay.
    if (!on) {
        for (Model* model : crossModels)
            ModelPlayer::SetDrawn(model, false);
        for (Model* model : circleModels)
            ModelPlayer::SetDrawn(model, false);
    }
}

void GUIStartGameLogicWindow::PlaceButtons()
{
    const VantoranEngine::Vector2 origin = frame->GetAbsolutePosition();
    // Each button is centred on its model's box centre, minus the frame's absolute position. The
    // marks are placed again on every call, so they follow the days while the calendar animates.
    for (auto [button, model] : {std::pair{startButton, startModel}, std::pair{backButton, backModel}}) {
        const VantoranEngine::Vector3 c = BoxCentre(model);
        button->position = {c.x - origin.x - button->size.x / 2.0f, c.y - origin.y - button->size.y / 2.0f};
    }
    for (size_t i = 0; i < dayModels.size(); ++i) {
        VantoranEngine::Matrix4 onDay;
        VantoranEngine::MakeTranslationMatrix(onDay, BoxCentre(dayModels[i]));
        for (Model* mark : {crossModels[i], circleModels[i]}) {
            VantoranEngine::Matrix4 placed;
            VantoranEngine::MultiplyMatrices(placed, onDay, mark->baseMatrix);
            mark->SetWorldMatrix(placed);
        }
    }
}

void GUIStartGameLogicWindow::ApplyFade()
{
    const float a = GetAlpha();
    for (Model* model : {startModel, backModel, calendarModel, monthModel, dialogModel})
        Tint(model, a);
    startButton->SetColor(FadeColour());
    backButton->SetColor(FadeColour());
    for (Model* model : crossModels)
        Tint(model, a);
    for (Model* model : circleModels)
        Tint(model, a);
    const uint32_t best = BestStage();
    // Days past the best stage get half the fade alpha: at a fade of 0.8 they are drawn at 0.4.
    for (size_t i = 0; i < dayModels.size(); ++i)
        Tint(dayModels[i], i <= best ? a : a * dimmedDay);
}

void GUIStartGameLogicWindow::OpenDialog()
{
    ModelPlayer::Restart(dialogModel, firstAnimation, true);
}

// --- show and hide --------------------------------------------------------------------------------------

void GUIStartGameLogicWindow::Show(Mode shownMode)
{
    GUIStartGameLogicWindowBase::Show(shownMode);
    gameCompleteShown = false;
    // Pass-through (the next level, or a continued game) draws nothing. startPending makes the
    // next Update report Start once, and everShown stays as it was so Hide knows whether anything
    // needs closing.
    passThrough = shownMode == Mode::NextLevel || continueMode == ContinueMode::Continued;
    startPending = passThrough;
    if (passThrough)
        return; // the next update asks to start the level, once
    everShown = true;

    auto* profile = dynamic_cast<Profile*>(CurrentProfile());
    // The intro comic flag is cleared and saved before the viewer is made, so the comic plays
    // once. Update runs the viewer alone and, when it finishes, calls Show with ComicsEnded to
    // open the screen.
    if (profile != nullptr && profile->introComicPending) {
        profile->introComicPending = false;
        profile->Save();
        comicsViewer = std::make_unique<GUIComics>(languageCode, gameData->panelLayerWindow,
                                                   GUIStartGameLogicWindowBase::engine);
        return;
    }

    GUIMenuWindow::Show(true);
    // ComicsEnded continues as NewGame, but opens with the stage intro text instead of the
    // new-game text.
    const bool comicsEnded = mode == Mode::ComicsEnded;
    if (comicsEnded)
        mode = Mode::NewGame;
    // The title logo is removed after a stage, or left and made fully opaque for a new or
    // continued game; other modes do not touch it.
    if (mode == Mode::StageComplete) {
        titleLogo->Remove();
    } else if (mode == Mode::NewGame || mode == Mode::Continue) {
        titleLogo->Leave();
        titleLogo->alpha = 1.0f;
    }
    typingTime = 0.0f;
    circlePending = false;
    crossPending = false;
    currentDay = -1;
    linesShown = 0;
    page = 0;
    // With no stage change pending, the calendar opens on the profile's current stage (0 without a
    // profile); otherwise the outro plays with the calendar hidden until UpdateStageChange opens
    // it.
    if (!AdvancePending()) {
        ShowCalendar();
        ModelPlayer::SetDrawn(dialogModel, true);
        OpenDialog();
        SetDay(profile != nullptr ? static_cast<int32_t>(profile->currentPosition.stage) : 0, false, false);
        const bool newGameText = continueMode == ContinueMode::Discarded || (mode == Mode::NewGame && !comicsEnded);
        dialogMode = newGameText ? DialogMode::NewGame : DialogMode::StageIntro;
    } else {
        dialogMode = DialogMode::StageOutro;
        SetCalendarVisible(false);
        ModelPlayer::SetDrawn(dialogModel, true);
        OpenDialog();
    }
}

void GUIStartGameLogicWindow::Hide()
{
    GUIStartGameLogicWindowBase::Hide();
    // DropStageChange(false) runs on every Hide; only a screen that was shown and not passed
    // through is closed, and only then gets DropStageChange(true).
    progress.DropStageChange(false);
    continueMode = ContinueMode::None;
    startPending = false;
    if (passThrough || !everShown)
        return;
    GUIMenuWindow::Show(false);
    CloseCalendar();
    ModelPlayer::Restart(dialogModel, secondAnimation, true);
    progress.DropStageChange(true);
}

// --- update ---------------------------------------------------------------------------------------------

void GUIStartGameLogicWindow::Update()
{
    GUIStartGameLogicWindowBase::Update();
    GUIMenuWindow::Update();
    // While the intro comic runs, it is the only thing updated.
    if (comicsViewer) {
        comicsViewer->Update();
        if (comicsViewer->IsFinished()) {
            comicsViewer.reset();
            Show(Mode::ComicsEnded);
        }
        return;
    }
    // Start is reported once, by the first Update after a pass-through Show.
    if (startPending) {
        startPending = false;
        result = Start;
    }
    // Checked before the visibility test, so a calendar whose closing animation has stopped is
    // hidden even after the frame fades out.
    if (CurrentAnimation(calendarModel) == secondAnimation && !IsPlaying(calendarModel) && ModelPlayer::IsDrawn(calendarModel))
        SetCalendarVisible(false);
    if (!IsFrameVisible())
        return;

    // Placement and fade come first so the marks and texts use this frame's positions and alpha.
    PlaceButtons();
    ApplyFade();
    UpdateGameComics();
    UpdateStageChange();
    UpdateMarks();
    UpdateDayChoice();
    UpdateDialog();

    if (AcceptsInput()) {
        // Back also resets the title logo; start is checked last and wins when both report a
        // click.
        if (backButton->clicked) {
            titleLogo->Reset();
            result = Back;
        }
        if (startButton->clicked)
            result = Start;
    }
    QueueCaptions();
}

void GUIStartGameLogicWindow::UpdateGameComics()
{
    if (!gameComics->IsActive())
        return;
    gameComics->Update();
    if (!gameComics->IsFinished())
        return;
    gameComics->End();
    // Once the game comics finish, progress moves on to the next position, which UpdateStageChange
    // then reads.
    progress.MoveToNext();
}

void GUIStartGameLogicWindow::UpdateStageChange()
{
    // Waits until a stage change is pending, the flower house has finished and no game comics are
    // running.
    if (!AdvancePending() || !flowerHouse->IsFinished() || gameComics->IsActive())
        return;
    GameFramework::ProfileBase* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    const LevelPosition current = profile->currentPosition;
    // For example, if gameComicsStage were 2 with 5 levels, a position at stage 2, level 4 plays
    // the comics first, and the next pass, with gameComicsPlayed set, finishes the change.
    const bool afterComicsStage = current.stage == gameComicsStage &&
                                  current.level + 1 == levels->GetLevelCount(current.stage);
    if (afterComicsStage && !gameComicsPlayed) {
        // Once per stage change: with the comics stage as the game's last, the position does not move on.
        gameComicsPlayed = true;
        gameComics->Start();
        return;
    }
    gameComicsPlayed = false;
    // Only the game's final level completes the game: after the game comics the profile already stands
    // on the next position, which must not read as the final one.
    progress.FinishStageChange();
    flowerHouse->Reset();
    ShowCalendar();
    // The calendar opens on the new stage with a cross for the day just finished; the mark that
    // follows is chosen below.
    SetDay(static_cast<int32_t>(profile->currentPosition.stage), true, false);
    typingTime = 0.0f;
    linesShown = 0;
    page = 0;
    dialogMode = GameComplete() ? DialogMode::GameComplete : DialogMode::StageIntro;
    // Day 0 has no earlier day to cross, so its circle is pending at once.
    if (currentDay > 0)
        crossPending = true;
    else
        circlePending = true;
}

void GUIStartGameLogicWindow::UpdateMarks()
{
    // In a completed game, the last day's cross is drawn and played once the calendar is shown and
    // has stopped animating; being drawn keeps it from starting again.
    if (GameComplete() && ModelPlayer::IsDrawn(calendarModel) && !IsPlaying(calendarModel) && !crossModels.empty() &&
        !ModelPlayer::IsDrawn(crossModels[LastDay()])) {
        ModelPlayer::SetDrawn(crossModels[LastDay()], true);
        ModelPlayer::Restart(crossModels[LastDay()], firstAnimation, true);
    }
    const bool dayInside = currentDay >= 0 && static_cast<size_t>(currentDay) < dayModels.size();
    if (crossPending && currentDay >= 1 && static_cast<size_t>(currentDay) <= crossModels.size()) {
        Model* cross = crossModels[static_cast<size_t>(currentDay) - 1];
        // The cross waits until it is not playing and the calendar has finished opening; starting
        // it makes the circle pending.
        if (!IsPlaying(cross) && CurrentAnimation(calendarModel) == firstAnimation && !IsPlaying(calendarModel)) {
            crossPending = false;
            circlePending = true;
            // The cross waits on its first frame since SetDay; one already at rest stays so.
            ModelPlayer::SetDrawn(cross, true);
            if (cross->animationControl)
                cross->animationControl->play = 1;
            soundPlayer->PlaySound(GameFramework::SoundId::Cross);
        }
    }
    if (circlePending && !GameComplete() && dayInside) {
        // Day 0 needs no cross; other days wait until the previous cross rests or has stopped on
        // its first animation. For example, day 3 plays cross 2 over frames 0 to 10, then circle 3
        // over frames 0 to 30.
        bool ready = currentDay == 0;
        if (!ready) {
            const Model* cross = crossModels[static_cast<size_t>(currentDay) - 1];
            ready = CurrentAnimation(cross) == secondAnimation ||
                    (CurrentAnimation(cross) == firstAnimation && !IsPlaying(cross));
        }
        if (ready) {
            circlePending = false;
            Model* circle = circleModels[static_cast<size_t>(currentDay)];
            ModelPlayer::SetDrawn(circle, true);
            ModelPlayer::Restart(circle, firstAnimation, true);
            soundPlayer->PlaySound(GameFramework::SoundId::Circle);
        }
    }
}

void GUIStartGameLogicWindow::UpdateDayChoice()
{
    // Day picking works only while input is accepted, in a new game or a discarded continue, and
    // on a MOUSE1 press.
    if (!AcceptsInput() || (mode != Mode::NewGame && continueMode != ContinueMode::Discarded) ||
        !input->IsKeyPressed("MOUSE1"))
        return;
    GameFramework::ProfileBase* profile = CurrentProfile();
    if (profile == nullptr)
        return;
    const VantoranEngine::Vector2 cursor = gui->GetCursorPosition();
    const size_t days = std::min<size_t>(dayModels.size(), levels->GetStageCount());
    // Only days that have a stage and are not past the best stage can be picked. The cursor is
    // tested against each day's refreshed world box; the first hit wins and moves progress to that
    // stage's level 0.
    for (size_t i = 0; i < days && i <= profile->bestPosition.stage; ++i) {
        Model* day = dayModels[i];
        day->boundingBox.Update(true);
        const VantoranEngine::Vector3& low = day->boundingBox.worldMin;
        const VantoranEngine::Vector3& high = day->boundingBox.worldMax;
        if (cursor.x >= low.x && cursor.x <= high.x && cursor.y >= low.y && cursor.y <= high.y) {
            SetDay(static_cast<int32_t>(i), false, true);
            progress.MoveTo({static_cast<uint32_t>(i), 0});
            return;
        }
    }
}

const std::vector<TextPage>* GUIStartGameLogicWindow::Pages() const
{
    switch (dialogMode) {
    case DialogMode::NewGame:
        return &newGamePages;
    case DialogMode::GameComplete:
        return &gameCompletePages;
    case DialogMode::StageIntro:
    case DialogMode::StageOutro: {
        const GameFramework::ProfileBase* profile = CurrentProfile();
        // An intro or outro for a stage the catalogue does not hold gives no pages.
        if (profile == nullptr || profile->currentPosition.stage >= levels->GetStageCount())
            return nullptr;
        const GameFramework::StageInfo& stage = levels->GetStage(profile->currentPosition.stage);
        return dialogMode == DialogMode::StageIntro ? &stage.introPages : &stage.outroPages;
    }
    }
    return nullptr;
}

void GUIStartGameLogicWindow::UpdateDialog()
{
    // typedText is cleared each frame and refilled only while a line is being typed.
    typedText.clear();
    const std::vector<TextPage>* pages = Pages();
    // Read once and used by every step below.
    const bool keyPressed = AcceptsInput() && input->IsAnyKeyPressed();
    if (pages == nullptr || page >= pages->size()) {
        // Without pages: the outro goes straight on to the flower house, the game-complete text to its
        // final message.
        if (dialogMode == DialogMode::StageOutro && !flowerHouse->IsOffering() && !flowerHouse->IsFinished())
            flowerHouse->Offer();
        if (dialogMode == DialogMode::GameComplete) {
            // The final message needs one key to appear; after that, ShowFinalMessage runs each
            // frame and leaves on a later key.
            if (gameCompleteShown)
                ShowFinalMessage();
            else if (keyPressed)
                gameCompleteShown = true;
        }
        return;
    }
    const TextPage& lines = (*pages)[page];
    const size_t lineCount = std::min(lines.size(), GameFramework::maxTextPageLines);
    const VantoranEngine::Vector3 c = BoxCentre(dialogModel);
    const VantoranEngine::Vector2 origin = frame->GetAbsolutePosition();
    const VantoranEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto place = [&](size_t k) {
        return VantoranEngine::Vector2{c.x + lineX - origin.x, c.y + lineYs[k] - origin.y};
    };
    // Lines already typed are drawn whole; at most maxTextPageLines lines of a page are shown.
    for (size_t k = 0; k < std::min(linesShown, lineCount); ++k)
        frame->AddText(place(k), white, VantoranEngine::textAtPosition, lineFont, lines[k],
                       VantoranEngine::fontOwnSize);

    // Drawn before the key handling below sets gameCompleteShown, so the key that raises the
    // message does not also leave.
    if (dialogMode == DialogMode::GameComplete && gameCompleteShown)
        ShowFinalMessage();

    if (linesShown < lineCount) {
        typingTime += timerManager->frameTime;
        const std::u16string& line = lines[linesShown];
        if (typingTime > 0.0f) {
            // The characters typed so far are floor(typingTime × typingSpeed), capped at the line
            // length: 0.25 s at 40 per second gives 10.
            const size_t typed = std::min(line.size(), static_cast<size_t>(std::floor(typingTime * typingSpeed)));
            typedText = line.substr(0, typed);
            frame->AddText(place(linesShown), white, VantoranEngine::textAtPosition, lineFont, typedText,
                           VantoranEngine::fontOwnSize);
        }
        // A key shows the whole page at once; otherwise a fully typed line moves on to the next
        // one.
        if (keyPressed) {
            linesShown = lineCount;
            typingTime = 0.0f;
            typedText.clear();
        } else if (typedText.size() == line.size()) {
            ++linesShown;
            typingTime = 0.0f;
        }
        // A page completed in this frame goes on at once: the key that showed it whole also turns it.
        if (linesShown < lineCount)
            return;
    }

    // The whole page is shown.
    const bool lastPage = page + 1 >= pages->size();
    // The outro's last page offers the flower house as soon as it is fully shown, without waiting
    // for a key.
    if (dialogMode == DialogMode::StageOutro && lastPage && !flowerHouse->IsOffering() && !flowerHouse->IsFinished())
        flowerHouse->Offer();
    if (!keyPressed)
        return;
    if (dialogMode == DialogMode::GameComplete && lastPage) {
        // The last page turns no further: the key raises the final message, and only a later key leaves.
        gameCompleteShown = true;
        return;
    }
    // On the last page of any other text, a key does nothing more.
    if (!lastPage) {
        ++page;
        typingTime = 0.0f;
        linesShown = 0;
    }
}

void GUIStartGameLogicWindow::ShowFinalMessage()
{
    const std::u16string text = textManager->GetText("GAME_COMPLETE");
    const VantoranEngine::GUIFont* font = fontManager->GetFont(messageFont);
    const float width = font != nullptr ? font->GetTextWidth(text, VantoranEngine::fontOwnSize) : 0.0f;
    const float height = font != nullptr ? font->size : 0.0f;
    const VantoranEngine::Vector2 origin = frame->GetAbsolutePosition();
    // Centred on the screen centre and converted to frame coordinates; without the font, the
    // text's top-left corner sits on the centre.
    AddFrameText({screenCentre.x - width / 2.0f - origin.x, screenCentre.y - height / 2.0f - origin.y}, 0,
                 messageFont, text);
    if (const GameFramework::ProfileBase* profile = CurrentProfile()) {
        // The profile is moved to the default-constructed position once; the check keeps later
        // frames from moving it again.
        if (!GameFramework::IsSamePosition(profile->currentPosition, LevelPosition{}))
            progress.MoveTo(LevelPosition{});
    }
    if (AcceptsInput() && input->IsAnyKeyPressed())
        result = Back;
}

bool GUIStartGameLogicWindow::AdvancePending() const
{
    // Both read the progress on each call, so they change as soon as it does.
    return progress.GetStageChange().pending;
}

bool GUIStartGameLogicWindow::GameComplete() const
{
    return progress.GetStageChange().gameComplete;
}

void GUIStartGameLogicWindow::QueueCaptions()
{
    const VantoranEngine::Color colour = FadeColour();
    startButton->AddTextByKey({0.0f, 0.0f}, colour, VantoranEngine::textCentredBothWays, buttonFont,
                              "START_GAME_LOGIC_START", -1, VantoranEngine::fontOwnSize);
    backButton->AddTextByKey({0.0f, 0.0f}, colour, VantoranEngine::textCentredBothWays, buttonFont,
                             "START_GAME_LOGIC_BACK", -1, VantoranEngine::fontOwnSize);
}

} // namespace Petalwork
