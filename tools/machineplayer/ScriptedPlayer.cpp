/*
 * Plays the real game by injecting input and running frames. It starts the game with a new
 * profile, an existing one, or a new game through the welcome name and intro comics. It goes
 * through stage screens, stage changes, the flower house and level dialogs, and plays each level
 * to a win. Every wait is WaitFor, which runs frames until a condition holds or a frame budget
 * runs out, and every failing step records its reason through Fail and returns false. Each
 * possible swap is forecast with BoardForecast and scored against the level's goal with GoalValue.
 * A scissors cut is made when its score beats the best swap's.
 */
#include "tools/machineplayer/ScriptedPlayer.h"

#include "tools/machineplayer/PumpAndTick.h"

#include "game/app/Game.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/StringUtils.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/Random.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/PlayerProgress.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/Profile.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/StageInfo.h"
#include "game/board/BasketProgress.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/level/GameLogic.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/Scissors.h"
#include "game/board/model/ConnectionManager.h"
#include "game/board/model/LevelProgress.h"
#include "game/screens/GUIComics.h"
#include "game/screens/GUIContinueGameLogicWindow.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIGameComics.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIOrderWindow.h"
#include "game/screens/GUIRelaxModeWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUITipWindow.h"
#include "game/screens/GUIWelcomeWindow.h"
#include "game/screens/LevelWindowSet.h"
#include "platform/input/DirectInput.h"
#include "platform/os/Clock.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Petalwork;
using GameFramework::LevelState;
using VantoranEngine::Vector2;

namespace {

// Any pair of pages shown at once is paged: the OK button of the first that takes input.
bool PressPage(ScriptedPlayer& player, GUITipPagesWindow* pages)
{
    // Returns whether a click was made, so the call can serve as a WaitFor condition that also
    // acts. A finished, hidden or inactive page, or one without an OK button, is left alone.
    if (pages == nullptr || pages->IsFinished() || pages->GetState() != GUITipPagesWindow::PageState::Shown ||
        !pages->AcceptsInput() || pages->GetOkButton() == nullptr)
        return false;
    player.Click(pages->GetOkButton());
    return true;
}

// The flowers the baskets still want, by kind: the open entries' chips still to send.
std::array<int, stoneKind + 1> Wanted(const GameLogic& level)
{
    // The toSend values of open entries in baskets that are not leaving are added up by kind.
    // Stones and kinds out of range are left out. Example: two baskets that each want 3 of kind 2
    // give wanted[2] = 6.
    std::array<int, stoneKind + 1> wanted{};
    for (const BasketProgress::Entry& entry : level.GetBasketProgress().GetBaskets()) {
        if (entry.basket == nullptr || entry.basket->leaving)
            continue;
        for (const BasketOrderEntry& e : entry.basket->order)
            if (e.open && e.toSend > 0 && e.flowerKind >= 0 && e.flowerKind < static_cast<int>(stoneKind))
                wanted[static_cast<size_t>(e.flowerKind)] += e.toSend;
    }
    return wanted;
}

// How much a swap's forecast resolution serves the level's goal: what the goal counts comes first, then
// the powerups picked up that help it, the bonus chips made, and the chips taken.
int GoalValue(const BoardForecast::Outcome& o, const LevelProgress& goal, const std::array<int, stoneKind + 1>& wanted)
{
    const auto pickedUp = [&](PowerupKind kind) { return o.powerups[static_cast<size_t>(kind)]; };
    const bool baskets = HasBaskets(goal.goalKind);
    // The base value. Example: 6 chips, one bonus chip made, no effects and one pass give 6 + 40 +
    // 0 + 0 = 46. Goal terms of 1000 per unit outweigh this.
    int value = o.chips + 40 * o.bonusMade + 10 * o.effects + 5 * (o.passes - 1);
    // The tornado takes every chip on the board, thawing and taking stones too; the others help baskets
    // (the horn, the pause) or double what is taken.
    value += 300 * pickedUp(PowerupKind::Tornado) + 150 * pickedUp(PowerupKind::DoubleChip);
    if (baskets)
        value += 300 * pickedUp(PowerupKind::Horn) + 200 * pickedUp(PowerupKind::Pause);
    switch (goal.goalKind) {
    case LevelKind::Points: value += 10 * o.chips + 50 * o.effects + (o.passes >= 3 ? 200 : 0); break;
    case LevelKind::Stones: value += 1000 * o.stones + 60 * o.stoneFall; break;
    case LevelKind::BonusEffects: value += 1000 * o.effects + 300 * o.bonusMade; break;
    case LevelKind::Frozen: value += 1000 * o.frozen; break;
    case LevelKind::Chains:
        value += (o.passes >= 3 ? 2000 : 0) + 300 * o.passes + 60 * o.bonusMade + 100 * o.effects;
        break;
    case LevelKind::Layers: value += 1000 * o.layers; break;
    case LevelKind::TargetFlowers:
        // The target kind is clamped so the index stays inside `kinds`.
        value += 1000 * o.kinds[static_cast<size_t>(std::clamp(goal.targetKind, 0, static_cast<int>(stoneKind)))];
        break;
    // For basket goals, each kind counts only up to what the baskets still want. Example: kinds[2]
    // = 5 with wanted[2] = 3 adds 300.
    default:
        if (baskets)
            for (size_t k = 0; k < stoneKind; ++k)
                value += 100 * std::min(o.kinds[k], wanted[k]);
        break;
    }
    return value;
}

// What keeps the board from taking a swap, empty when it takes one (chips flying off the board do not
// hold it up); a failure says why.
std::string Unrest(const GameLogic& level)
{
    // Each busy condition appends its name. An empty string means the board takes a swap, and a
    // non-empty one serves as the reason in a failure message.
    const CellManager& cells = level.GetCellManager();
    std::string what;
    auto add = [&](bool busy, const char* name) {
        if (busy)
            what += (what.empty() ? "" : ", ") + std::string(name);
    };
    add(cells.boardPhase != CellManagerLogic::Phase::Shown, "board not shown");
    add(!cells.allChipsIdle, "a chip on a cell moves");
    add(!cells.boardFullAndIdle, "a cell is empty");
    add(!cells.swapPairs.empty(), "a swap is pending");
    add(!cells.changedLines.empty(), "a move line is refilling");
    add(cells.moveEndDelay >= 0.0f, "the move is ending");
    add(level.GetChipManager().whirlActive, "the board whirls");
    add(cells.selected != nullptr, "a cell is selected");
    return what;
}

} // namespace

// The pointer's lambdas read `game`, so the pointer must not be moved before MakeGame has made
// one.
ScriptedPlayer::ScriptedPlayer(bool testClock_)
    : testClock(testClock_), pointer([this] { Tick(); }, [this] { return game->guiManager->GetCursorPosition(); })
{
    // A start far from 0, so every timer made later reads forward from it.
    if (testClock)
        Platform::UseManualClock(1'000'000'000'000ull);
}

// The game is destroyed before the real clock comes back.
ScriptedPlayer::~ScriptedPlayer()
{
    Stop();
    if (testClock)
        Platform::UseRealClock();
}

// Returns false so that `return Fail(...)` ends a step with its reason recorded.
bool ScriptedPlayer::Fail(const std::string& reason)
{
    failure = reason;
    return false;
}

void ScriptedPlayer::MakeGame()
{
    // Replacing the pointer destroys any game made before.
    game = std::make_unique<Game>("Brindlemoor", "Quorvane");
    // The game seeds its random source from the clock while it is made; a seed given replaces that.
    if (seed)
        VantoranEngine::RandomSeed = *seed;
    // The test clock does not follow real time: waiting for the display's refresh would only slow the run.
    if (testClock)
        game->engine->config->SetValueText("v_vsync", "0");
}

bool ScriptedPlayer::StartWithNewProfile(const std::u16string& name)
{
    MakeGame();
    // The first run ends on the welcome dialog; the player's profile is made behind it.
    if (!WaitFor([&] { return game->welcomeWindow != nullptr && game->welcomeWindow->shown; }))
        return Fail("the welcome dialog did not come up");
    // The profile is made and saved directly, behind the welcome dialog, which is then hidden
    // without any name being typed.
    GameFramework::ProfileBase* profile = game->profiles->CreateProfile(name);
    if (profile == nullptr)
        return Fail("the profile was not made");
    game->profiles->SetCurrentProfile(profile);
    game->profiles->Save();
    game->welcomeWindow->Hide();
    return true;
}

bool ScriptedPlayer::StartExisting()
{
    MakeGame();
    if (!WaitFor([&] { return game->mainMenuWindow != nullptr && game->mainMenuWindow->shown; }))
        return Fail("the main menu did not come up");
    return true;
}

bool ScriptedPlayer::StartNewGame(const std::u16string& name)
{
    MakeGame();
    if (!EnterWelcomeName(name))
        return false;
    auto* menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    // The Start button is clicked again, up to ClickUntil's attempts, until the menu leaves.
    if (!ClickUntil(menu->GetStartButton(), [&] { return !menu->IsShown(); }))
        return Fail("Start on the main menu was not taken");
    return PassIntroComics();
}

bool ScriptedPlayer::EnterWelcomeName(const std::u16string& name)
{
    GUIWelcomeWindow* welcome = nullptr;
    if (!WaitFor([&] {
            welcome = dynamic_cast<GUIWelcomeWindow*>(game->welcomeWindow.get());
            return welcome != nullptr && welcome->AcceptsInput() && welcome->GetAlpha() >= 1.0f;
        }))
        return Fail("the welcome dialog did not come up");
    // Each byte of the name's multi-byte form is injected as text, with one frame each. Return
    // then submits it.
    for (const char letter : VantoranEngine::WideToMultiByte(name)) {
        Platform::Test::InjectText(std::string(1, letter));
        Tick();
    }
    PressKey(Platform::DIK_RETURN);
    return WaitForMainMenu();
}

bool ScriptedPlayer::MainMenuReady() const
{
    const auto* menu = dynamic_cast<const GUIMainMenuWindow*>(game->mainMenuWindow.get());
    // Ready only when fully faded in and the menu anchor's animation has stopped (play == 0), so
    // the buttons stand where a click will find them.
    return menu != nullptr && menu->AcceptsInput() && menu->GetAlpha() >= 1.0f && menu->GetMenuAnchor() != nullptr &&
           menu->GetMenuAnchor()->animationControl && menu->GetMenuAnchor()->animationControl->play == 0;
}

bool ScriptedPlayer::WaitForMainMenu()
{
    if (!WaitFor([&] { return MainMenuReady(); }))
        return Fail("the main menu did not come up");
    return true;
}

bool ScriptedPlayer::ContinueSavedGame()
{
    if (!WaitForMainMenu())
        return false;
    auto* menu = dynamic_cast<GUIMainMenuWindow*>(game->mainMenuWindow.get());
    auto* question = dynamic_cast<GUIContinueGameLogicWindow*>(game->continueGameLogicWindow.get());
    if (question == nullptr)
        return Fail("the game has no saved-game question");
    if (!ClickUntil(menu->GetStartButton(), [&] { return question->AcceptsInput() && question->GetAlpha() >= 1.0f; }))
        return Fail("Start on the main menu did not ask about the saved game");
    if (!ClickUntil(question->GetContinueButton(), [&] { return Level() != nullptr; }))
        return Fail("Continue did not start the saved level");
    // Kept so the run can report the lives lost.
    livesAtStart = Level()->lives;
    return true;
}

bool ScriptedPlayer::PassIntroComics()
{
    GUIStartGameLogicWindow* stage = StageScreen();
    // The comics get up to 300 frames to start.
    if (stage == nullptr || !WaitFor([&] { return stage->GetComicsViewer() != nullptr; }, 300))
        return Fail("the intro comics did not start");
    // Each press shows the page whole, so the next frame moves on.
    for (int i = 0; i < 600 && stage->GetComicsViewer() != nullptr; ++i) {
        // The button is pressed on even frames and released on odd ones, for at most 600 frames,
        // until the viewer is gone.
        Platform::Test::InjectMouseButton(0, i % 2 == 0);
        Tick();
    }
    // The button is released at the end so that no press carries over into the stage screen.
    Platform::Test::InjectMouseButton(0, false);
    Tick();
    if (stage->GetComicsViewer() != nullptr)
        return Fail("the intro comics did not end");
    if (!WaitFor([&] { return StageScreenReady(); }))
        return Fail("the stage screen did not follow the intro comics");
    return true;
}

bool ScriptedPlayer::StageScreenReady() const
{
    const GUIStartGameLogicWindow* stage = StageScreen();
    // The calendar's animation must also have stopped before the screen counts as at rest.
    return stage != nullptr && stage->IsShown() && stage->AcceptsInput() && stage->GetAlpha() >= 1.0f &&
           stage->GetCalendarModel()->animationControl && stage->GetCalendarModel()->animationControl->play == 0;
}

void ScriptedPlayer::Stop()
{
    game.reset();
}

void ScriptedPlayer::Tick()
{
    // Each frame moves the manual clock by a fixed step, so game time does not depend on how fast
    // the machine runs.
    if (testClock)
        Platform::AdvanceManualClock(testFrameNanoseconds);
    PumpAndTick(*game);
    ++ticks;
    // `quit` ends every WaitFor early.
    if (game->engine->IsExitRequested())
        quit = true;
}

// Places the current profile at `at` as a saved game, without the intro comic. The per-stage value
// is raised once for each earlier stage the vector holds. If the save fails, `||` turns it into a
// Fail.
bool ScriptedPlayer::StandAt(const GameFramework::LevelPosition& at, int32_t totalScore)
{
    auto* profile = dynamic_cast<Profile*>(game->profiles->GetCurrentProfile());
    if (profile == nullptr)
        return Fail("the game has no profile of its own type");
    profile->currentPosition = at;
    profile->bestPosition = at;
    profile->gameCompleted = false;
    for (uint32_t stage = 0; stage < at.stage && stage < profile->perStageValues.size(); ++stage)
        ++profile->perStageValues[stage];
    profile->totalScore = totalScore;
    profile->savedGame = true;
    profile->introComicPending = false;
    return profile->Save() || Fail("the profile was not saved");
}

// The condition is checked before each frame and once more after the budget is spent, so even a
// budget of zero checks it once. A quit stops the frames but keeps that last check.
bool ScriptedPlayer::WaitFor(const std::function<bool()>& done, int budget)
{
    for (int i = 0; i < budget && !quit; ++i) {
        if (done())
            return true;
        Tick();
    }
    return done();
}

void ScriptedPlayer::MoveTo(float x, float y)
{
    pointer.MoveTo(x, y);
}

void ScriptedPlayer::Click(const VantoranEngine::GUIWindow* window)
{
    // The window's centre in GUI units, taken afresh each time it is read.
    auto centre = [window] {
        const Vector2 corner = window->GetAbsolutePosition();
        return BoardPoint{corner.x + window->size.x / 2.0f, corner.y + window->size.y / 2.0f};
    };
    // A window can still move in the frame after it looks at rest (a menu frame follows its sliding
    // anchor once more after the slide has stopped), and a slower machine takes bigger steps: the
    // pointer follows the window until it stands still under it, as a hand would, before pressing.
    BoardPoint at = centre();
    // At most 10 frames of following. The press comes after them even if the window never settled.
    for (int step = 0; step < 10; ++step) {
        MoveTo(at.x, at.y);
        Tick();
        const BoardPoint now = centre();
        // Settled means the centre did not change over a frame and the window reports the pointer
        // over it.
        if (now.x == at.x && now.y == at.y && window->hovered)
            break;
        at = now;
    }
    Press();
}

void ScriptedPlayer::Click(BoardPoint at)
{
    MoveTo(at.x, at.y);
    Tick();
    Press();
}

// Unlike Press, the release is not followed by a frame of its own, which saves a frame per click.
void ScriptedPlayer::QuickClick(BoardPoint at)
{
    MoveTo(at.x, at.y);
    Tick();
    Platform::Test::InjectMouseButton(0, true);
    Tick();
    // The release goes with the next frame, whatever it brings.
    Platform::Test::InjectMouseButton(0, false);
}

void ScriptedPlayer::Press()
{
    Platform::Test::InjectMouseButton(0, true);
    Tick();
    Platform::Test::InjectMouseButton(0, false);
    Tick();
}

// Each attempt clicks once and then waits up to 600 frames for `done`.
bool ScriptedPlayer::ClickUntil(const VantoranEngine::GUIWindow* window, const std::function<bool()>& done,
                                int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Click(window);
        if (WaitFor(done, 600))
            return true;
    }
    return false;
}

void ScriptedPlayer::PressKey(uint8_t directInputKey)
{
    Platform::Test::InjectKey(directInputKey, true);
    Tick();
    Platform::Test::InjectKey(directInputKey, false);
    Tick();
}

GUIStartGameLogicWindow* ScriptedPlayer::StageScreen() const
{
    // Null when there is no game, or when the window is not the game's own type.
    return game ? dynamic_cast<GUIStartGameLogicWindow*>(game->startGameLogicWindow.get()) : nullptr;
}

GameLogic* ScriptedPlayer::Level() const
{
    return game ? dynamic_cast<GameLogic*>(game->level.get()) : nullptr;
}

LevelWindowSet* ScriptedPlayer::Windows() const
{
    return game ? game->WindowsOf(game->level.get()) : nullptr;
}

bool ScriptedPlayer::ReadyToSwap() const
{
    const GameLogic* level = Level();
    return level != nullptr && Unrest(*level).empty();
}

// `skip` wraps round the ranked moves, so each miss moves to the next-best move. Example: with 3
// moves, skip 4 picks moves[1].
std::optional<std::pair<CellLogic*, CellLogic*>> ScriptedPlayer::FindMove(size_t skip) const
{
    const std::vector<Move> moves = RankMoves();
    if (moves.empty())
        return std::nullopt;
    const Move& move = moves[skip % moves.size()];
    return std::make_pair(move.a, move.b);
}

BoardForecast ScriptedPlayer::Forecast() const
{
    const GameLogic& level = *Level();
    const GameFramework::StageInfo& stage = level.GetStageInfo();
    return BoardForecast(level.GetCellManager().cells, level.GetConnectionManager(), level.GetMoveLineManager(),
                         stage.volumeBombsAllowed, stage.lineBombsAllowed, stage.randomDestructionAllowed);
}

std::vector<ScriptedPlayer::Move> ScriptedPlayer::RankMoves() const
{
    const GameLogic& level = *Level();
    const BoardForecast forecast = Forecast();
    const auto wanted = Wanted(level);
    std::vector<Move> moves;
    for (const auto& link : level.GetConnectionManager().connections) {
        CellLogic* a = link.from;
        CellLogic* b = link.to;
        // Only plain links whose cells are swappable, with both chips idle, are considered.
        if (a == b || link.kind != BoardLink::plainKind || !ConnectionManager::Swappable(*a, *b) || a->chip->state != ChipState::Idle ||
            b->chip->state != ChipState::Idle)
            continue;
        const BoardForecast::Outcome outcome = forecast.Swap(forecast.IndexOf(a), forecast.IndexOf(b));
        // A forecast with at least one pass means the swap makes a group.
        if (outcome.passes > 0)
            moves.push_back({a, b, GoalValue(outcome, level.GetLevelProgress(), wanted)});
    }
    // The stable sort keeps link order among equal values, so ties always resolve the same way.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& x, const Move& y) { return x.value > y.value; });
    return moves;
}

CellLogic* ScriptedPlayer::FindCut() const
{
    const GameLogic& level = *Level();
    const Scissors& scissors = level.GetScissors();
    // No cut while the scissors hold no pairs, or fewer than their threshold.
    if (scissors.pairs == 0 || scissors.pairs < scissors.ThresholdCount())
        return nullptr;
    const CellManager& cellManager = level.GetCellManager();
    const BoardForecast forecast = Forecast();
    const auto wanted = Wanted(level);
    // The armed mode is the pair count, capped at maxPairs, cast to ArmedMode.
    const auto mode = static_cast<ScissorsLogic::ArmedMode>(std::min(scissors.pairs, ScissorsLogic::maxPairs));
    const float radius = CellManagerLogic::CutRadius(scissors.pairs);
    const std::vector<Move> moves = RankMoves();
    // The best swap's value is the bar to beat, so a cut is chosen only when it scores strictly
    // more. A tie goes to the swap.
    int best = moves.empty() ? 0 : moves.front().value;
    CellLogic* cut = nullptr;
    for (CellLogic* cell : cellManager.cells) {
        if (!cell->HasTile() || cell->chip == nullptr || cell->chip->state != ChipState::Idle)
            continue;
        std::vector<size_t> area;
        // Each chip in the cut area is mapped to its cell index by a scan over all cells.
        for (const ChipLogic* chip : cellManager.CutArea(*cell, mode, radius))
            for (size_t i = 0; i < cellManager.cells.size(); ++i)
                if (cellManager.cells[i]->chip == chip)
                    area.push_back(i);
        if (area.empty())
            continue;
        // From three pairs up, the cut takes the chips it thaws as well.
        const bool twice = mode >= ScissorsLogic::ArmedMode::ThreePairs; // frozen chips are cut again
        const int value = GoalValue(forecast.Cut(area, twice), level.GetLevelProgress(), wanted);
        if (value > best) {
            best = value;
            cut = cell;
        }
    }
    return cut;
}

bool ScriptedPlayer::Cut(CellLogic& cell)
{
    Scissors& scissors = Level()->GetScissors();
    const unsigned pairs = scissors.pairs;
    // The model of the top pair, with the pair count capped at maxPairs, is the one clicked to arm
    // the scissors.
    const VantoranEngine::Model* top = scissors.pairModels[std::min(pairs, ScissorsLogic::maxPairs) - 1];
    const VantoranEngine::BoundingBox box = ModelPlayer::Box(top);
    // The click goes to the middle of the model's world box, in x and y.
    QuickClick({(box.worldMin.x + box.worldMax.x) / 2.0f, (box.worldMin.y + box.worldMax.y) / 2.0f});
    Tick();
    if (scissors.armedMode == ScissorsLogic::ArmedMode::None)
        return Fail("the click on the scissors did not arm them");
    QuickClick(cell.centre);
    Tick();
    // The pair count falls to 0 only when the cut is taken.
    if (scissors.pairs != 0) {
        // Not taken (the chip moved on): put the scissors down again for a later cut.
        Platform::Test::InjectMouseButton(1, true);
        Tick();
        Platform::Test::InjectMouseButton(1, false);
        Tick();
        // A cut that was not taken still fails, so PlayToWin counts it as a miss.
        return Fail("the cut was not made");
    }
    return true;
}

bool ScriptedPlayer::StartLevel()
{
    if (game->level != nullptr)
        return Fail("a level is still running");
    // The loading window being shown counts as the level having started.
    auto loading = [&] { return Level() != nullptr || game->gameLogicLoadingWindow->shown; };
    GUIStartGameLogicWindow* stageScreen = StageScreen();
    if (stageScreen != nullptr && game->startGameLogicWindow->shown) {
        // After a level that was not its stage's last the stage screen starts the next one by itself;
        // after a stage's first win it first goes through the stage change; then the player presses Start.
        if (!WaitFor([&] { return loading() || game->progress->GetStageChange().pending || StageScreenReady(); }))
            return Fail("the stage screen did not come to rest");
        if (!loading() && game->progress->GetStageChange().pending && !PassStageChange())
            return false;
        if (!loading() && !WaitFor([&] { return loading() || StageScreenReady(); }))
            return Fail("the stage screen did not come to rest after the stage change");
        if (!loading() && !ClickUntil(stageScreen->GetStartButton(), loading))
            return Fail("Start on the stage screen was not taken");
    } else if (!loading()) {
        // No stage screen up (a returning player's level started by a test): started as the stage screen
        // starts one.
        game->PrepareLevelData();
        // The level data is prepared and the loading window shown directly.
        game->gameLogicLoadingWindow->Show(game->levelData.get());
    }
    if (!WaitFor([&] { return Level() != nullptr; }))
        return Fail("the level did not load");
    // The lives at the start are kept for the lost-lives count.
    livesAtStart = Level()->lives;
    return true;
}

bool ScriptedPlayer::PassStageChange()
{
    GUIStartGameLogicWindow* stageScreen = StageScreen();
    GUIFlowerHouse* house = game->flowerHouse.get();
    bool planted = false;
    bool failed = false;
    int frame = 0;
    // A single wait whose condition acts on each frame, for up to 4000 frames. It pages the
    // comics, plants one offered flower, and presses Space every tenth frame while the house
    // offers nothing.
    const bool changed = WaitFor([&] {
        if (!game->progress->GetStageChange().pending || failed)
            return true;
        if (stageScreen->GetGameComics().IsActive()) {
            // A press shows the comics' page whole; the next frame moves on.
            Platform::Test::InjectMouseButton(0, ++frame % 2 == 1);
            return false;
        }
        // At most one flower is planted. A failed planting ends the wait and the step.
        if (!planted && house->IsOffering() && !house->IsFinished() && !house->GetWaitingFlowers().empty()) {
            failed = !PlantFlower();
            planted = true;
            return failed || !game->progress->GetStageChange().pending;
        }
        // The outro is typed out; a key shows its page whole and turns to the next.
        if (++frame % 10 == 0 && stageScreen->AcceptsInput() && !house->IsOffering())
            PressKey(Platform::DIK_SPACE);
        return !game->progress->GetStageChange().pending;
    }, 4000);
    // The button may still be down from the comics' paging, so it is released.
    Platform::Test::InjectMouseButton(0, false);
    Tick();
    if (failed)
        return false;
    if (!changed || game->progress->GetStageChange().pending)
        return Fail("the stage change did not come about");
    return true;
}

// Tries a 17 by 17 grid of points over the flower's world box (289 points, both edges included).
// It keeps the points the house's own hit test accepts, sorted nearest the box's centre first.
std::vector<BoardPoint> ScriptedPlayer::FlowerPoints(const VantoranEngine::Model* flower) const
{
    // The flower's box bounds the points worth trying; the house's own pick says which hit the flower.
    auto* model = const_cast<VantoranEngine::Model*>(flower);
    // The world box is refreshed before it is read. This writes to the model, hence the
    // const_cast.
    model->boundingBox.Update(true);
    const VantoranEngine::Vector3 low = model->boundingBox.worldMin;
    const VantoranEngine::Vector3 high = model->boundingBox.worldMax;
    const BoardPoint centre{(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    constexpr int steps = 16;
    std::vector<BoardPoint> hits;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const BoardPoint at{low.x + (high.x - low.x) * static_cast<float>(i) / steps,
                                low.y + (high.y - low.y) * static_cast<float>(j) / steps};
            if (game->flowerHouse->IsHitAt(flower, {at.x, at.y}))
                hits.push_back(at);
        }
    }
    std::sort(hits.begin(), hits.end(), [&](const BoardPoint& a, const BoardPoint& b) {
        return std::hypot(a.x - centre.x, a.y - centre.y) < std::hypot(b.x - centre.x, b.y - centre.y);
    });
    return hits;
}

bool ScriptedPlayer::PlantFlower()
{
    GUIFlowerHouse* house = game->flowerHouse.get();
    GUIStartGameLogicWindow* stageScreen = StageScreen();
    if (!WaitFor([&] { return house->IsOffering() && !house->GetWaitingFlowers().empty(); }, 600))
        return Fail("the flower house offered no flower");
    const VantoranEngine::Model* flower = house->GetWaitingFlowers().front();
    const std::vector<BoardPoint> points = FlowerPoints(flower);
    if (points.empty())
        return Fail("no point of the offered flower is hit by the pointer's ray");
    const size_t waiting = house->GetWaitingFlowers().size();
    // Planting shows as the offer ending or the number of waiting flowers changing.
    auto planted = [&] { return !house->IsOffering() || house->GetWaitingFlowers().size() != waiting; };
    // The pointer stands on whole pixels: where it lands off the flower the next point is tried, and a
    // press that fell into a frame that took no input is made again.
    for (size_t tried = 0; tried < points.size() && tried < 8 && !planted(); ++tried) {
        MoveTo(points[tried].x, points[tried].y);
        Tick();
        if (!house->IsHitAt(flower, game->guiManager->GetCursorPosition()))
            continue;
        for (int press = 0; press < 3 && !planted(); ++press)
            Press();
    }
    if (!planted())
        return Fail("the click on the offered flower did not plant it");
    // Waits until the house finishes, the stage change ends, or the comics begin.
    if (!WaitFor([&] { return house->IsFinished() || !game->progress->GetStageChange().pending ||
                              stageScreen->GetGameComics().IsActive(); }))
        return Fail("the flower house did not finish after the planting");
    return true;
}

bool ScriptedPlayer::PassLevelDialogs()
{
    // Each wait either sees the tips finished or presses one page. The loop repeats until no page
    // is left.
    GUITipWindow& tips = *Windows()->GetTipWindow();
    while (!tips.IsFinished()) {
        if (!WaitFor([&] { return tips.IsFinished() || PressPage(*this, &tips); }))
            return Fail("the level's tips did not take the OK button");
    }
    return true;
}

bool ScriptedPlayer::AnswerDialogs()
{
    LevelWindowSet* windows = Windows();
    if (windows == nullptr)
        return false;
    // Acts on at most one dialog per call. The relax-mode question is answered No. The return says
    // whether a click was made, so the call can serve as a WaitFor condition.
    if (GUIRelaxModeWindow* relax = windows->GetRelaxModeWindow();
        relax != nullptr && relax->AcceptsInput() && !relax->IsAnswered() && relax->GetNoButton() != nullptr) {
        Click(relax->GetNoButton());
        return true;
    }
    // The order window's page comes before the tip window's.
    return PressPage(*this, windows->GetOrderWindow()) || PressPage(*this, windows->GetTipWindow());
}

bool ScriptedPlayer::DropSelection()
{
    const GameLogic* level = Level();
    const CellLogic* selected = level != nullptr ? level->GetCellManager().selected : nullptr;
    if (selected == nullptr)
        return false;
    // Clicks the selected cell once more and reports that a click was made.
    QuickClick(selected->centre);
    Tick();
    return true;
}

bool ScriptedPlayer::PlayToWin(LevelRun& run)
{
    GameLogic* level = Level();
    // A miss also stops the next move from being a cut, and it picks the next-ranked swap.
    size_t misses = 0; // swaps in a row that scored nothing
    while (!level->GetLevelProgress().done) {
        // The level fails after moveLimit swaps.
        if (run.moves >= moveLimit)
            return Fail("no win after " + std::to_string(run.moves) + " moves");
        if (level->GetState() != LevelState::Playing && level->GetState() != LevelState::Paused)
            return Fail("the level ended unwon after " + std::to_string(run.moves) + " moves");
        // Each frame may answer a dialog or click a selected cell before the board is tested for
        // rest.
        if (!WaitFor([&] { return AnswerDialogs() || DropSelection() || ReadyToSwap() ||
                                  level->GetLevelProgress().done || level->GetState() == LevelState::Lost; }))
            return Fail("the board did not come to rest after " + std::to_string(run.moves) + " moves (" +
                        Unrest(*level) + ")");
        // The loop starts over when the wait ended on an action rather than on rest.
        if (level->GetLevelProgress().done || !ReadyToSwap())
            continue;
        // A cut is tried only straight after a swap that scored. A failed cut counts as a miss, so
        // the next round plays a swap.
        if (CellLogic* cut = FindCut(); cut != nullptr && misses == 0) {
            if (Cut(*cut))
                ++run.cuts;
            else
                ++misses;
            continue;
        }
        const auto move = FindMove(misses);
        if (!move) {
            // The board is shuffled when it has no move left; give it the frames to do so.
            if (!WaitFor([&] { return FindMove().has_value() || level->GetLevelProgress().done; }, 300))
                return Fail("no move on the board after " + std::to_string(run.moves) + " moves");
            continue;
        }
        // A swap counts as taken when the score changes, the goal is reached, or a life is lost
        // within 600 frames.
        const int32_t before = level->GetScoreKeeper().total;
        const int livesBefore = level->lives;
        QuickClick(move->first->centre);
        QuickClick(move->second->centre);
        ++run.moves;
        if (!WaitFor([&] { return level->GetScoreKeeper().total != before || level->GetLevelProgress().done ||
                                  level->lives < livesBefore; }, 600)) {
            // After more than missLimit misses in a row the level fails.
            if (++misses > missLimit)
                return Fail("the swap of move " + std::to_string(run.moves) + " scored nothing");
        } else if (level->GetScoreKeeper().total == before && !level->GetLevelProgress().done) {
            // The clock ran out during the clicks: the life spent dropped the selection and shuffled the
            // board, so the swap was never made (the second click selected its cell alone, which the next
            // wait drops). It is found again on the new board.
            --run.moves;
        } else {
            misses = 0;
        }
    }
    // The end sequence and the tally, the order tips where the level shows them.
    if (!WaitFor([&] {
            AnswerDialogs();
            return level->GetState() == LevelState::Won;
        }))
        return Fail("the goal was reached but the level was not won");
    run.score = level->GetScoreKeeper().total;
    run.gameSeconds = level->levelTime;
    // Clamped at zero, so lives gained during the level never show as a negative loss.
    run.livesLost = std::max(0, livesAtStart - level->lives);
    run.stage = level->GetPosition().stage;
    run.level = level->GetPosition().level;
    return true;
}

bool ScriptedPlayer::CloseWonLevel()
{
    // Each overlay takes a press once it has been shown for a moment; pressing now and then reaches both.
    int frame = 0;
    if (!WaitFor([&] {
            if (game->level == nullptr)
                return true;
            // Every eighth frame, while a completion overlay is shown, the point (400, 300) is
            // clicked.
            if (++frame % 8 == 0) {
                const bool overlay = (game->levelCompleteWindow && game->levelCompleteWindow->shown) ||
                                     (game->stageCompleteWindow && game->stageCompleteWindow->shown);
                if (overlay)
                    Click(BoardPoint{400.0f, 300.0f});
            }
            return game->level == nullptr;
        }))
        return Fail("the won level was not closed");
    return true;
}

bool ScriptedPlayer::PlayLevel(LevelRun& run)
{
    // Each step runs only if the one before it succeeded. A level already running skips
    // StartLevel.
    return (Level() != nullptr || StartLevel()) && PassLevelDialogs() && PlayToWin(run) && CloseWonLevel();
}
