/*
 * Runs one level of the match board from construction to a win, loss or restart. The constructor
 * reads the board layout, builds every board part in BuildBoard and wires them to each other
 * through the shared Parts block. It then opens the level windows and prepares the board. On each
 * frame, Update runs the parts and then branches on the level state: normal play, the end-of-level
 * sequence (goal delay, after-bonus, extra baskets, scissors bonus, tally, then the closing
 * questions or tips), the failure path with its lives and relax-mode question, or pausing. The
 * destructor hides the background and resets every part before Parts, which holds the contexts the
 * parts were built from.
 */
#include "game/level/GameLogic.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/core/files/FileManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "framework/SoundPlayer.h"
#include "game/board/BasketProgress.h"
#include "game/board/BasketResources.h"
#include "game/board/BoardSettings.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/bundle/GameData.h"
#include "game/level/GameLogicBackground.h"
#include "game/level/GameLogicData.h"
#include "game/level/LevelComplete.h"
#include "game/level/LevelSoundSink.h"
#include "game/level/LevelWindows.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/ParticleManager.h"
#include "game/board/ProgramCursor.h"
#include "game/board/Scissors.h"
#include "game/board/ScoreManager.h"
#include "game/board/ScorePopupGroups.h"
#include "game/board/model/BoardLayout.h"
#include "game/board/model/ConnectionManager.h"
#include "game/board/model/LevelProgress.h"
#include "game/board/model/MoveLineManager.h"
#include "game/board/model/PowerupManager.h"

#include <optional>

namespace Petalwork {

using GameFramework::LevelState;
using P = ModelPlayer;

namespace {

// Score-event ids paired with the points the constructor gives the score keeper for each one.
struct ScoreEventPoints {
    uint32_t id;
    int32_t points;
};

constexpr ScoreEventPoints scoreEvents[] = {
    {0, 10},   {1, 200},  {2, 300},  {3, 500},  {4, 300},  {5, 400},
    {6, 500},  {9, 500},  {15, 450}, {16, 700}, {17, 1000}, {18, 50},
};

constexpr uint32_t inertWindowFlags = 9;
constexpr int32_t basketLineFont = 10;
constexpr int32_t basketCaptionFont = 12;

} // namespace

// What the parts keep references to: settings, prototypes and contexts, alive as long as the parts.
struct GameLogic::Parts {
    // The contexts are optional so that BuildBoard can build them after the prototypes and
    // settings they are made from. Parts is destroyed last, after every part built from it.
    PopupSettings popupSettings;
    BasketPrototypes basketPrototypes;
    ConveyorPrototypes conveyorPrototypes;
    ScissorsPrototypes scissorsPrototypes;
    LevelCompletePrototypes tallyPrototypes;
    BoardLayout layout;
    std::optional<ScissorsContext> scissors;
    std::optional<BasketProgressContext> baskets;
    std::optional<LevelCompleteContext> tally;
};

GameLogic::GameLogic(const GameFramework::LevelInfo& level_, const GameFramework::StageInfo& stage_, int32_t lives_,
                     VantoranEngine::Engine& engine_, GameFramework::SoundPlayer* soundPlayer_, GameData& gameData_,
                     GameLogicData* levelData_, ProfileManager* profiles_,
                     std::unique_ptr<GameLogicBackground>* background_, LevelWindows& windows_,
                     LoopingSoundSink* soundSink)
    : GameLogicBase(engine_, soundPlayer_, &stage_, &level_, lives_), models(engine_.modelManager.get()),
      gui(engine_.guiManager.get()), gameData(gameData_), settings(*gameData_.settings), levelData(levelData_),
      profiles(profiles_), background(background_), windows(windows_)
{
    // The board first: a board that cannot be read is fatal, and nothing is made yet that would be left over.
    parts = std::make_unique<Parts>();
    try {
        // The layout is read before any window or model is created. A file error goes to the fatal
        // log.
        parts->layout = BoardLayout::Load(engine->fileManager.get(), level->boardName);
    } catch (const VantoranEngine::FileError& error) {
        log->LogFatalError(error.message);
    }
    // Relax mode is on only when the config text is exactly "1".
    relaxMode = engine->config->GetValueText("g_relax_mode") == "1";
    GameFramework::ScoreKeeper& score = GetScoreKeeper();
    for (const ScoreEventPoints& event : scoreEvents)
        score.SetPoints(event.id, event.points);

    inertWindow = gui->CreateUntexturedWindow(inertWindowFlags, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr);
    VantoranEngine::Camera* camera = gui->GetCamera();
    if (gameData.flowerScreenModel) {
        // The flower screen clone holds two ranges, close (frames 0..15) and open (frames 15..30).
        // It stays hidden until a relax-mode restart shows it.
        flowerScreen = models->Own(models->CloneModel(gameData.flowerScreenModel, camera, 0));
        P::AddRange(flowerScreen.get(), flowerScreenClose, 0, 15);
        P::AddRange(flowerScreen.get(), flowerScreenOpen, 15, 30);
        flowerScreen->depth = flowerScreenDepth;
        P::SetDrawn(flowerScreen.get(), false);
    }

    ownSounds = std::make_unique<LevelSoundSink>(soundPlayer);
    // A sink passed in by the caller takes priority. The level's own sink is still created and
    // simply goes unused in that case.
    sounds = soundSink ? soundSink : ownSounds.get();
    random = std::make_unique<EngineRandom>();
    cursor = std::make_unique<ProgramCursor>(*engine->window);
    BuildBoard();

    // Without a profile manager or a current profile, no relax offer is made.
    const auto* profile = profiles ? static_cast<const Profile*>(profiles->GetCurrentProfile()) : nullptr;
    relaxOffer = profile && RelaxOffer(profile->bestPosition, profile->gameCompleted, GetPosition(), stage->levelCount,
                                       engine->config->GetValueText("g_relax_mode"));
    // The relax question window is also opened when an earlier level left the question pending in
    // the profile.
    windows.Open(*level, relaxOffer || (profile && profile->relaxQuestionPending),
                 HasOrderTips(GetPosition(), stage->levelCount));

    // Connections must be attached before the board is set up. FixBoard then runs on the finished
    // board.
    cellManager->AttachConnections(*connectionManager);
    cellManager->SetUpBoard(*moveLineManager);
    connectionManager->FixBoard(true);

    if (background && *background)
        (*background)->SetVisible(true);
    endPhase = EndPhase::GoalDelay;
    endCountdown = settings.goalCompleteDelay;
    tipTimer = 0.0f;
    // Taking the current total here means GiveExtraLives counts only points scored from now on.
    scoreSeen = score.total;
}

void GameLogic::BuildBoard()
{
    Parts& p = *parts;
    VantoranEngine::Camera* camera = gui->GetCamera();
    VantoranEngine::ParticleSystemManager& particles = *engine->particleSystemManager;
    GameFramework::ScoreKeeper& score = GetScoreKeeper();

    // The prototypes and popup settings are made first because the contexts below are built from
    // them.
    p.popupSettings = MakePopupSettings(settings);
    p.basketPrototypes = MakeBasketPrototypes(gameData, camera);
    p.conveyorPrototypes = MakeConveyorPrototypes(gameData);
    p.scissorsPrototypes = MakeScissorsPrototypes(gameData, camera);
    p.tallyPrototypes = LevelCompletePrototypes::From(gameData, camera);

    p.scissors.emplace(ScissorsContext{*models, particles, p.scissorsPrototypes, settings, *sounds, score, *cursor});
    scissors = std::make_unique<Scissors>(*p.scissors, stage->scissorsThresholds);
    // The goal's target kind is drawn for every level.
    levelProgress = std::make_unique<LevelProgress>(*level, *stage, random->Next());
    particleManager = std::make_unique<ParticleManager>(particles, gameData.effectParticleSystems,
                                                        settings.lineEffectSpeed);
    const VantoranEngine::GUITextManager& texts = *gui->GetTextManager();
    scoreManager = std::make_unique<ScoreManager>(texts, p.popupSettings);
    VantoranEngine::GUIFontManager* fonts = gui->GetFontManager();
    // If there is no font manager or font, a size of 0 is used and the caption font is null.
    const VantoranEngine::GUIFont* lineFont = fonts ? fonts->GetFont(basketLineFont) : nullptr;
    popups = std::make_unique<ScorePopupGroups>(*scoreManager, texts, lineFont ? lineFont->size : 0.0f);
    powerupManager = std::make_unique<PowerupManager>(*sounds, settings.pausePowerupDuration,
                                                      settings.doubleChipPowerupDuration);
    p.baskets.emplace(BasketProgressContext{*models, particles, p.basketPrototypes, p.conveyorPrototypes, settings,
                                            *sounds, score, *scoreManager, *powerupManager, *levelProgress, *random,
                                            texts, lineFont, fonts ? fonts->GetFont(basketCaptionFont) : nullptr,
                                            relaxMode});
    basketProgress = std::make_unique<BasketProgress>(*p.baskets, *stage, *level);
    // The chip manager must exist before the cell manager, which is given a reference to it.
    // Basket progress and scissors are passed as pointers.
    chipManager = std::make_unique<ChipManager>(ChipManagerParts{*models, particles, gameData, camera, *stage, score,
                                                                 *levelProgress, *powerupManager, *popups, *sounds,
                                                                 *random, particleManager.get(), basketProgress.get(),
                                                                 scissors.get()});
    cellManager = std::make_unique<CellManager>(CellManagerParts{*models, particles, gameData, camera, p.layout, *stage,
                                                                 relaxMode, *chipManager, *levelProgress,
                                                                 *powerupManager, *scoreManager, *popups, *sounds,
                                                                 score, *random, basketProgress.get(), scissors.get()});
    // The connection manager needs both cell and chip managers, and the move-line manager needs
    // the cells that the cell manager has just built.
    connectionManager = std::make_unique<ConnectionManager>(
        *cellManager, *chipManager, *popups, *levelProgress, p.layout, static_cast<unsigned>(stage->flowerKindCount),
        stage->volumeBombsAllowed, stage->lineBombsAllowed, stage->randomDestructionAllowed, *random);
    moveLineManager = std::make_unique<MoveLineManager>(p.layout, cellManager->cells, *connectionManager, *chipManager,
                                                        *stage, *random);
    // The tally hangs its windows under the panel layer window.
    p.tally.emplace(LevelCompleteContext{models, &particles, gui, gameData.panelLayerWindow, settings, *sounds, *random,
                                         *chipManager, chipManager->Counters(), profiles});
    levelComplete = std::make_unique<LevelComplete>(*p.tally, p.tallyPrototypes, *stage, *level);
}

GameLogic::~GameLogic()
{
    // The game object empties the slot before deleting the background; a level never touches one gone.
    if (background && *background)
        (*background)->SetVisible(false);
    // The inert window is created by the GUI in the constructor, so it is deleted through the GUI
    // here.
    if (inertWindow)
        gui->DeleteWindow(inertWindow);
    flowerScreen.reset();
    windows.Close();
    levelProgress.reset();
    scissors.reset();
    particleManager.reset();
    levelComplete.reset();
    basketProgress.reset();
    chipManager.reset();
    cellManager.reset();
    connectionManager.reset();
    moveLineManager.reset();
    popups.reset();
    scoreManager.reset();
    powerupManager.reset();
    // Parts goes last because the parts reset above were built from its contexts and prototypes.
    parts.reset();
}

int32_t GameLogic::ExtraLives(int32_t seen, int32_t total, int32_t pointsPerLife)
{
    // No life is given for a non-positive step, a first score from zero or below, or a total that
    // did not rise.
    if (pointsPerLife <= 0 || seen <= 0 || seen >= total)
        return 0;
    const int64_t step = pointsPerLife;
    // This rounds seen up to a multiple of the step. With a step of 1000, seen 950 and total 1020,
    // firstMultiple is 1000, which is below 1020, so the result is 1. A single call returns at
    // most 1, however many multiples are crossed.
    const int64_t firstMultiple = (static_cast<int64_t>(seen) + step - 1) / step * step;
    return firstMultiple < total ? 1 : 0;
}

std::vector<LevelBonusKind> GameLogic::AwardedBonuses(const EndCounters& c)
{
    std::vector<LevelBonusKind> bonuses;
    // Every test is strict. For example, powerupsPickedUp = 5 earns the dollar bonus but 4 does
    // not. The order pushed here is the order the tally receives them.
    if (c.levelTime < c.parTime)
        bonuses.push_back(LevelBonusKind::Wings);
    if (c.thirdScissorsPair || c.powerupsPickedUp > 4)
        bonuses.push_back(LevelBonusKind::Dollar);
    if (c.bonusEffects >= 5)
        bonuses.push_back(LevelBonusKind::Bomb);
    if (c.matchCounter > 5 || c.chipsCollected > 500 || c.stonesCollected > 10 || c.frozenCollected > 20)
        bonuses.push_back(LevelBonusKind::Flowers);
    if (c.quickGains > 3 || c.quickBaskets > 5)
        bonuses.push_back(LevelBonusKind::Baskets);
    if (c.manyLayers)
        bonuses.push_back(LevelBonusKind::Powerups);
    return bonuses;
}

bool GameLogic::RelaxOffer(const GameFramework::LevelPosition& best, bool gameCompleted,
                           const GameFramework::LevelPosition& position, int32_t levelCount,
                           const std::string& relaxVariable)
{
    // The offer is made only while playing the best level reached, when that is the last level of
    // stage 2, the game is not completed, and the config text is exactly "0".
    return best.stage == position.stage && best.level == position.level && !gameCompleted && position.stage == 2 &&
           static_cast<int32_t>(position.level) + 1 == levelCount && relaxVariable == "0";
}

bool GameLogic::HasOrderTips(const GameFramework::LevelPosition& position, int32_t levelCount)
{
    // Order tips belong to the last level of stage 1.
    return position.stage == 1 && static_cast<int32_t>(position.level) + 1 == levelCount;
}

GameLogic::EndCounters GameLogic::GetEndCounters() const
{
    EndCounters c;
    c.levelTime = levelTime;
    c.parTime = level->parTime;
    c.thirdScissorsPair = scissors->threePairs;
    c.powerupsPickedUp = cellManager->powerupsPickedUp;
    c.bonusEffects = chipManager->bonusEffectsInLevel;
    c.matchCounter = cellManager->matchCounter;
    c.chipsCollected = chipManager->collected;
    c.stonesCollected = chipManager->stonesCollected;
    c.frozenCollected = chipManager->frozenCollected;
    c.quickGains = basketProgress->QuickGains();
    c.quickBaskets = basketProgress->QuickBaskets();
    c.manyLayers = cellManager->manyLayers;
    return c;
}

void GameLogic::PlaySound(SoundId id)
{
    sounds->PlaySound(id);
}

bool GameLogic::TipFinished() const
{
    return windows.TipsFinished();
}

bool GameLogic::TallyClosing() const
{
    return levelComplete->closing;
}

bool GameLogic::NoMoreMovesThisFrame() const
{
    return cellManager->noMoreMoves;
}

void GameLogic::RunParts(float dt)
{
    // Powerup timers run only while the board is fully shown, so they stand still during
    // appearing, disappearing and pauses.
    if (cellManager->boardPhase == CellManagerLogic::Phase::Shown)
        powerupManager->Update(dt);
    BoardInput input;
    // Without a controls device, the default BoardInput is used.
    if (engine->controls)
        input = CellManager::ReadInput(*engine->controls, *gui);
    scissors->Update(dt, ScissorsInput{input.mouse1Pressed, input.mouse2Pressed, input.cursor});
    basketProgress->Update(dt, !TipFinished());
    // The board takes no moves after the goal is met, after a basket failure, or while tips are
    // still open.
    const bool locked = levelProgress->done || basketProgress->HasFailed() || !TipFinished();
    cellManager->Update(dt, locked, input);
    // The chip manager reads the cursor during its Update, so it is set first.
    chipManager->cursor = input.cursor;
    chipManager->Update(dt);
    chipManager->UpdateHints(dt);
    chipManager->FollowModels();
    particleManager->Update(dt);
}

void GameLogic::Update()
{
    const float dt = timers->frameTime;
    RunParts(dt);
    // The flags are cleared after the parts have run and before GiveExtraLives and FailurePath may
    // set them again in this frame.
    lifeGainedThisFrame = false;
    lifeLostThisFrame = false;
    // While the flower screen is up, the frame only waits for its close range to end and then
    // requests the restart. Lives, score and state handling are skipped.
    if (P::IsDrawn(flowerScreen.get())) {
        if (P::HasEnded(flowerScreen.get(), flowerScreenClose))
            SetState(LevelState::Restart);
        return;
    }
    GiveExtraLives();
    switch (GetState()) {
    case LevelState::Playing:
        if (basketProgress->HasFailed())
            FailurePath();
        else if (levelProgress->done)
            EndSequence(dt);
        else
            PlayFrame(dt);
        // Score popups advance only in the playing state, so they freeze during a pause.
        scoreManager->Update(dt);
        break;
    case LevelState::Paused:
        // Once the goal is met or baskets have failed, pausing no longer hides the board.
        if (!levelProgress->done && !basketProgress->HasFailed())
            PauseFrame();
        break;
    default:
        break;
    }
}

void GameLogic::GiveExtraLives()
{
    const int32_t total = GetScoreKeeper().total;
    if (total == scoreSeen)
        return;
    // Level progress is given the points gained since the last frame, not the total.
    levelProgress->FollowScore(total - scoreSeen);
    if (ExtraLives(scoreSeen, total, settings.pointsPerExtraLife) > 0) {
        lives += 1;
        lifeGainedThisFrame = true;
    }
    scoreSeen = total;
}

void GameLogic::BringBoardBack()
{
    // Cells and chips start from the same random point, so they appear together.
    const BoardPoint point = cellManager->RandomPoint();
    cellManager->StartAppear(point);
    chipManager->StartAppear(point);
    basketProgress->slide.state = PanelState::SlidingIn;
    scissors->slide.state = PanelState::SlidingIn;
    tipTimer = 0.0f;
    PlaySound(SoundId::LevelFadeIn);
}

void GameLogic::TakeBoardAway()
{
    const BoardPoint point = cellManager->RandomPoint();
    cellManager->StartDisappear(point);
    chipManager->StartDisappear(point);
    basketProgress->slide.state = PanelState::SlidingOut;
    scissors->slide.state = PanelState::SlidingOut;
}

void GameLogic::PlayFrame(float dt)
{
    const auto phase = cellManager->boardPhase;
    // On the first frame the board is not brought back. On later frames, a board still gone or
    // going away after a pause is brought back here.
    if (firstFrame) {
        firstFrame = false;
        PlaySound(SoundId::LevelBegin);
        tipTimer = 0.0f;
    } else if (phase == CellManagerLogic::Phase::Gone || phase == CellManagerLogic::Phase::Disappearing) {
        BringBoardBack();
    }
    const bool shown = cellManager->boardPhase == CellManagerLogic::Phase::Shown;
    if (shown && !levelProgress->done)
        levelProgress->idleTime += dt;
    if (shown && !TipFinished() && !windows.TipsShown()) {
        // The tips come a second after the board is shown.
        if (tipTimer >= tipDelay) {
            windows.ShowTips(true);
            tipTimer = tipDelay;
        } else {
            tipTimer += dt;
        }
    }
    levelTime += dt;
}

void GameLogic::PauseFrame()
{
    const auto phase = cellManager->boardPhase;
    // Only a shown or appearing board is taken away, so the fade-out sound plays once per pause.
    if (phase == CellManagerLogic::Phase::Shown || phase == CellManagerLogic::Phase::Appearing) {
        TakeBoardAway();
        PlaySound(SoundId::LevelFadeOut);
    }
    if (!TipFinished() && windows.TipsShown())
        windows.ShowTips(false);
}

void GameLogic::EndSequence(float dt)
{
    // The goal sound plays once, on the first frame of the end sequence.
    if (!goalSoundPlayed) {
        goalSoundPlayed = true;
        PlaySound(SoundId::ScoreComplete);
    }
    switch (endPhase) {
    case EndPhase::GoalDelay:
        endCountdown -= dt;
        // Each countdown is clamped to 0 as it passes, before the phase moves on.
        if (endCountdown < 0.0f) {
            endCountdown = 0.0f;
            endPhase = EndPhase::AfterBonus;
        }
        break;
    case EndPhase::AfterBonus:
        // The after-bonus starts once. Its end delay counts down only after it has finished.
        if (!basketProgress->AfterBonusRunning() && !basketProgress->AfterBonusDone()) {
            basketProgress->StartAfterBonus();
            endCountdown = settings.afterBonusEndDelay;
        }
        if (basketProgress->AfterBonusDone()) {
            endCountdown -= dt;
            if (endCountdown < 0.0f) {
                endCountdown = 0.0f;
                endPhase = EndPhase::ExtraBaskets;
            }
        }
        break;
    case EndPhase::ExtraBaskets:
        // While extra baskets are still being awarded, the countdown is reset every frame, so the
        // interval counts from the last award.
        if (!basketProgress->IsExtraBonusDone()) {
            basketProgress->AwardExtraBasketBonus(dt);
            endCountdown = settings.extraBasketInterval;
        } else {
            endCountdown -= dt;
            if (endCountdown < 0.0f) {
                endCountdown = 0.0f;
                endPhase = EndPhase::ScissorsBonus;
            }
        }
        break;
    case EndPhase::ScissorsBonus: {
        const unsigned pairs = scissors->pairs;
        if (!scissorsBonusGiven && pairs > 0) {
            scissorsBonusGiven = true;
            // At most three pairs count. For example, 5 pairs give 3 × scissorsPairBonus.
            const int32_t points = scissorsPairBonus * static_cast<int32_t>(std::min(pairs, 3u));
            const std::string text = "+" + std::to_string(points);
            // The text is placed scissorsTextDrop above the scissors. It is widened one character
            // at a time, which works because it holds only a plus sign and digits.
            scoreManager->ShowText({scissors->position.x, scissors->position.y - scissorsTextDrop},
                                   std::u16string(text.begin(), text.end()));
            GetScoreKeeper().total += points;
            PlaySound(SoundId::AfterBonusBasket);
            endCountdown = settings.extraBasketInterval;
        }
        // Without pairs, the phase still waits out whatever countdown is left before the scissors
        // slide away.
        endCountdown -= dt;
        if (endCountdown < 0.0f) {
            endCountdown = 0.0f;
            scissors->slide.state = PanelState::SlidingOut;
            endPhase = EndPhase::AwaitTally;
        }
        break;
    }
    default:
        break;
    }
    const auto phase = cellManager->boardPhase;
    // Until the tally starts, a board that went away (for example, during a pause) is brought
    // back.
    if (endPhase != EndPhase::Tally &&
        (phase == CellManagerLogic::Phase::Gone || phase == CellManagerLogic::Phase::Disappearing))
        BringBoardBack();
    // The tally waits until every chip and basket is settled, the board is shown, and no score
    // group, caption or floating text is left on screen.
    if (endPhase == EndPhase::AwaitTally && !tallyRunning && cellManager->allChipsIdle && chipManager->allIdle &&
        basketProgress->IsSettled() && cellManager->boardPhase == CellManagerLogic::Phase::Shown &&
        scoreManager->groups.empty() && scoreManager->comboCaptions.empty() && scoreManager->floatingTexts.empty() &&
        scoreManager->powerupCaptions.empty())
        StartTally();
    if (tallyRunning)
        levelComplete->Update(dt);
    // Once the board is gone and the tally is done, the level asks the relax question, or begins
    // the order tips, or else is won at once.
    if (cellManager->boardPhase == CellManagerLogic::Phase::Gone && levelComplete->done) {
        if (relaxOffer && windows.HasRelaxQuestion()) {
            if (!windows.RelaxQuestionOnScreen() && !windows.RelaxQuestionAnswered())
                windows.AskRelaxQuestion();
        } else if (windows.HasOrderTips()) {
            if (!windows.OrderTipsOnScreen() && !windows.OrderTipsBegun())
                windows.BeginOrderTips();
        } else {
            SetState(LevelState::Won);
            PlaySound(SoundId::LevelEnd);
            return;
        }
    }
    // A win is also reached here once the question has been answered and closed, or once the order
    // tips have run and closed.
    const bool relaxDone = relaxOffer && windows.HasRelaxQuestion() && windows.RelaxQuestionAnswered() &&
                           !windows.RelaxQuestionOnScreen();
    const bool orderDone = windows.HasOrderTips() && windows.OrderTipsBegun() && windows.OrderTipsFinished() &&
                           !windows.OrderTipsOnScreen();
    if (relaxDone || orderDone) {
        SetState(LevelState::Won);
        PlaySound(SoundId::LevelEnd);
    }
}

void GameLogic::StartTally()
{
    endPhase = EndPhase::Tally;
    // The counters are read before RetireAll, so the bonuses reflect the level as played.
    for (LevelBonusKind kind : AwardedBonuses(GetEndCounters()))
        levelComplete->AddBonus(kind);
    chipManager->RetireAll();
    tallyRunning = true;
    levelComplete->running = true;
    levelComplete->Begin();
    cellManager->StartDisappear(cellManager->RandomPoint());
    basketProgress->slide.state = PanelState::SlidingOut;
}

void GameLogic::SaveRelaxQuestion()
{
    if (auto* profile = static_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr)) {
        profile->relaxQuestionPending = false;
        profile->Save();
    }
}

bool GameLogic::AskRelaxQuestion()
{
    const auto* profile = static_cast<const Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr);
    // Returns false, letting FailurePath take its usual route, until an answer has been taken. It
    // also returns false when no profile has the question pending or when there is no question
    // window.
    if (!relaxAnswerTaken && (!profile || !profile->relaxQuestionPending || !windows.HasRelaxQuestion()))
        return false;
    if (!relaxAnswerTaken) {
        if (!windows.RelaxQuestionAnswered()) {
            if (!windows.RelaxQuestionShown())
                windows.AskRelaxQuestion();
            return true;
        }
        if (windows.RelaxQuestionOnScreen())
            return true;
        // On a no, the pending flag is cleared and saved. The next frame then returns false from
        // the check above and takes the usual path.
        if (!windows.RelaxAnswerIsYes()) {
            SaveRelaxQuestion();
            return true; // the next frame takes the usual path
        }
        // Yes: a life buys a restart of the level in relax mode, behind the flower screen; without one the
        // level is lost once the board has gone. Both steps run in this frame, so the question is settled
        // before the flower screen ends the frames.
        relaxAnswerTaken = true;
        if (lives > 0) {
            lives -= 1;
            relaxLossPending = false;
            PlaySound(SoundId::FlowerScreenAppear);
            if (flowerScreen) {
                P::SetDrawn(flowerScreen.get(), true);
                // The close range is played at whatever speed the player already has.
                P::Play(flowerScreen.get(), flowerScreenClose,
                        flowerScreen->animationControl ? flowerScreen->animationControl->speed : 0.0f, false);
            } else {
                // Nothing to cover the board with: the restart would otherwise wait for a screen that
                // never comes.
                SetState(LevelState::Restart);
            }
        } else {
            const auto phase = cellManager->boardPhase;
            if (phase == CellManagerLogic::Phase::Shown || phase == CellManagerLogic::Phase::Appearing) {
                PlaySound(SoundId::GameOver);
                TakeBoardAway();
                scissors->slide.state = PanelState::SlidingOut;
            }
            // Whatever the phase: once the answer is taken the usual failure path no longer runs, so a board
            // already going away must still end in the loss here, or the level would wait for ever.
            relaxLossPending = true;
        }
    }
    // A pending loss waits for the board to be fully gone before it saves the profile and loses
    // the level.
    if (relaxLossPending) {
        if (cellManager->boardPhase == CellManagerLogic::Phase::Gone) {
            relaxLossPending = false;
            SaveRelaxQuestion();
            SetState(LevelState::Lost);
        }
    } else if (profile && profile->relaxQuestionPending) {
        SaveRelaxQuestion();
    }
    return true;
}

void GameLogic::FailurePath()
{
    if (AskRelaxQuestion())
        return;
    // A spare life is spent at once: the baskets are reset, the board is repaired, and the level
    // carries on.
    if (lives > 0) {
        PlaySound(SoundId::TimeIsOver);
        lifeLostThisFrame = true;
        basketProgress->Reset();
        cellManager->RepairBoard(true);
        lives -= 1;
        return;
    }
    // With no lives left, a visible board is taken away first. The loss is set only on a later
    // frame, once the board is gone.
    switch (cellManager->boardPhase) {
    case CellManagerLogic::Phase::Shown:
    case CellManagerLogic::Phase::Appearing:
        PlaySound(SoundId::GameOver);
        TakeBoardAway();
        scissors->slide.state = PanelState::SlidingOut;
        break;
    case CellManagerLogic::Phase::Gone:
        SetState(LevelState::Lost);
        break;
    default:
        break;
    }
}

} // namespace Petalwork
