// The running level's board as the level builds it (chip and cell managers from the level's parts over
// the global bundle): a shipped board dealt, waved in and drawn; a swap made with the mouse that is
// resolved and refilled; the markers leaving with the board; the tornado and the horn models playing
// their animations. Runs under the offscreen driver.

#include "game/board/BasketResources.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/bundle/GameData.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/Scissors.h"
#include "framework/LevelInfo.h"
#include "game/board/BoardSettings.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/BoardLayout.h"
#include "game/board/model/ConnectionManager.h"
#include "game/board/model/MoveLineManager.h"

#include "framework/ScoreKeeper.h"
#include "framework/StageInfo.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gui/GUIManager.h"
#include "platform/d3d7/D3D7.h"
#include "platform/d3d7/D3D7Test.h"
#include "platform/window/WindowTest.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "tests/game/board/BoardEngineFixture.h"
#include "QuietStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

using namespace Petalwork;
using BoardTests::NoGroups;
using BoardTests::SilentLooping;
using P = ModelPlayer;

namespace {

struct RecordedCursor : CursorControl {
    void SetProgramCursor(int32_t resource) override { last = resource; }
    int32_t last = 0;
};

class CellManagerDisplayTest : public BoardEngineFixture {
protected:
    static constexpr float dt = 1.0f / 30.0f;

    void SetUp() override
    {
        BoardEngineFixture::SetUp();
        VantoranEngine::RandomSeed = 11;

        std::vector<std::filesystem::path> boards;
        for (const auto& entry : std::filesystem::directory_iterator(game + "/data/levels/meshes"))
            if (entry.path().extension() == ".blf")
                boards.push_back(entry.path());
        ASSERT_FALSE(boards.empty());
        std::sort(boards.begin(), boards.end());
        layout = BoardLayout::Load(engine->fileManager.get(), boards.front().stem().string());

        stage.flowerKindCount = 5;
        stage.flowerKinds = {0, 1, 2, 3, 4};
        stage.volumeBombsAllowed = stage.lineBombsAllowed = stage.randomDestructionAllowed = true;
        for (uint32_t id = 0; id < 6; ++id)
            score.SetPoints(id, 10);
        const GameSettings& settings = *bundle->settings;
        popups = std::make_unique<ScoreManager>(*engine->guiManager->GetTextManager(), MakePopupSettings(settings));
        powerups = std::make_unique<PowerupManager>(sounds, settings.pausePowerupDuration,
                                                    settings.doubleChipPowerupDuration);
        Build(nullptr);
    }

    // The level's board over `baskets` (may be null), dealt and repaired.
    void Build(BasketProgress* baskets)
    {
        lines.reset();
        connections.reset();
        cells.reset();
        chips.reset();
        chips = std::make_unique<ChipManager>(ChipManagerParts{*engine->modelManager, *engine->particleSystemManager,
                                                               *bundle, gui, stage, score, progress, *powerups, groups,
                                                               sounds, random, nullptr, baskets});
        cells = std::make_unique<CellManager>(CellManagerParts{*engine->modelManager, *engine->particleSystemManager,
                                                               *bundle, gui, layout, stage, false, *chips, progress,
                                                               *powerups, *popups, groups, sounds, score, random,
                                                               baskets});
        connections = std::make_unique<ConnectionManager>(*cells, *chips, groups, progress, layout, 5u, true, true,
                                                          true, random);
        cells->AttachConnections(*connections);
        lines = std::make_unique<MoveLineManager>(layout, cells->cells, *connections, *chips, stage, random);
        cells->SetUpBoard(*lines);
        connections->FixBoard(true);
    }

    // A conveyor level whose goal is one filled basket, its board waved in and its first basket open.
    bool StartBasketLevel()
    {
        progress = LevelProgress{1u, GameFramework::LevelKind::Conveyor, 0};
        stage.basketPlaces = 3;
        stage.spawnInterval = 30.0f;
        stage.orderSizeLimit = 2;
        stage.startSpeed = stage.endSpeed = 2.0f;
        GameFramework::LevelInfo level;
        level.levelKind = GameFramework::LevelKind::Conveyor;
        level.goalCount = 1;
        level.orderEntryMin = 1;
        level.orderEntryMax = 3;
        basketPrototypes = MakeBasketPrototypes(*bundle, gui);
        conveyorPrototypes = MakeConveyorPrototypes(*bundle);
        basketContext = std::make_unique<BasketProgressContext>(BasketProgressContext{
            *engine->modelManager, *engine->particleSystemManager, basketPrototypes, conveyorPrototypes,
            *bundle->settings, sounds, score, *popups, *powerups, progress, random, *engine->guiManager->GetTextManager()});
        baskets = std::make_unique<BasketProgress>(*basketContext, stage, level);
        baskets->slide.state = PanelState::Shown;
        baskets->slide.offset = 0.0f;
        baskets->firstBasketDelay = 0.0f;
        Build(baskets.get());

        // The board waves in while the first basket comes and opens its entries.
        auto open = [this] {
            if (baskets->GetBaskets().empty())
                return false;
            for (const auto& entry : baskets->GetBaskets()[0].basket->order)
                if (!entry.open)
                    return false;
            return true;
        };
        for (int frames = 0; frames < 600 && (!open() || cells->boardPhase != CellManagerLogic::Phase::Shown);
             ++frames)
            Step();
        return open();
    }

    void TearDown() override
    {
        lines.reset();
        connections.reset();
        cells.reset();
        chips.reset();
        baskets.reset();
        basketContext.reset();
        panelScissors.reset();
        popups.reset();
        BoardEngineFixture::TearDown();
    }

    // One frame of the board as the level runs it, drawn.
    void Step(const BoardInput& input = {})
    {
        if (baskets)
            baskets->Update(dt, false);
        chips->Update(dt);
        cells->Update(dt, false, input);
        chips->UpdateHints(dt);
        chips->FollowModels();
        engine->Update();
        engine->EndFrame();
    }

    void Draw()
    {
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(Platform::ReadPresentedFrame(width, height, frame));
        ASSERT_EQ(width, 800u);
        ASSERT_EQ(height, 600u);
    }

    int Brightness(BoardPoint p) const
    {
        const size_t i = (static_cast<size_t>(p.y) * 800 + static_cast<size_t>(p.x)) * 4;
        return frame[i] + frame[i + 1] + frame[i + 2];
    }

    bool Settled() const
    {
        return chips->allIdle && cells->changedLines.empty() && cells->swapPairs.empty() &&
               cells->moveEndDelay < 0.0f && cells->boardFullAndIdle;
    }

    // The chip's main model is drawn at the chip's place.
    void ExpectDrawnAt(const ChipLogic& chip, BoardPoint at)
    {
        const ChipModels* models = chips->ModelsOf(chip);
        ASSERT_NE(models, nullptr);
        ASSERT_NE(models->main, nullptr);
        EXPECT_TRUE(P::IsDrawn(models->main.get()));
        EXPECT_NEAR(models->main->worldMatrix[3], at.x, 0.5f);
        EXPECT_NEAR(models->main->worldMatrix[7], at.y, 0.5f);
    }

    // Until the board has waved in and the chips play.
    void WaitUntilShown()
    {
        for (int i = 0; i < 300 && (cells->boardPhase != CellManagerLogic::Phase::Shown ||
                                    chips->phase != ChipManagerLogic::Phase::Play);
             ++i)
            Step();
        ASSERT_EQ(cells->boardPhase, CellManagerLogic::Phase::Shown);
        ASSERT_EQ(chips->phase, ChipManagerLogic::Phase::Play);
    }

    // The first tile cell (file order) whose chip is a flower that is not frozen: one a click takes.
    CellLogic* FirstFlowerCell() const
    {
        for (CellLogic* cell : cells->cells)
            if (cell->HasTile() && cell->chip && !cell->chip->IsStone() && !cell->chip->frozen)
                return cell;
        return nullptr;
    }

    // The picture of the chip's kind (the stage maps flower kind k to picture k).
    static int PictureOfKind(const ChipLogic& chip)
    {
        return chip.IsStone() ? Chip::stonePicture : static_cast<int>(chip.flowerKind);
    }

    static BoardInput ClickAt(BoardPoint at)
    {
        BoardInput input;
        input.cursor = at;
        input.mouse1Pressed = true;
        input.mouse1Down = true;
        return input;
    }

    // Scissors with the thresholds 30, 40 and 50 on the board, which has waved in and is in play.
    Scissors& StartWithScissors()
    {
        scissorsPrototypes = MakeScissorsPrototypes(*bundle, gui);
        scissorsContext = std::make_unique<ScissorsContext>(ScissorsContext{
            *engine->modelManager, *engine->particleSystemManager, scissorsPrototypes, *bundle->settings, sounds,
            score, cursor});
        panelScissors = std::make_unique<Scissors>(*scissorsContext, std::vector<int32_t>{30, 40, 50});
        cells->SetScissors(panelScissors.get());
        chips->SetScissors(panelScissors.get());
        for (int i = 0; i < 300 && (cells->boardPhase != CellManagerLogic::Phase::Shown ||
                                    chips->phase != ChipManagerLogic::Phase::Play);
             ++i)
            Step();
        return *panelScissors;
    }

    BoardLayout layout;
    GameFramework::StageInfo stage;
    GameFramework::ScoreKeeper score;
    LevelProgress progress{1000000u, GameFramework::LevelKind::Points, 0};
    SilentLooping sounds;
    NoGroups groups;
    EngineRandom random;
    std::unique_ptr<ScoreManager> popups;
    std::unique_ptr<PowerupManager> powerups;
    BasketPrototypes basketPrototypes;
    ConveyorPrototypes conveyorPrototypes;
    std::unique_ptr<BasketProgressContext> basketContext;
    std::unique_ptr<BasketProgress> baskets; // outlives the chips flying to it
    std::unique_ptr<ChipManager> chips;
    std::unique_ptr<CellManager> cells;
    std::unique_ptr<ConnectionManager> connections;
    std::unique_ptr<MoveLineManager> lines;
    ScissorsPrototypes scissorsPrototypes;
    RecordedCursor cursor;
    std::unique_ptr<ScissorsContext> scissorsContext;
    std::unique_ptr<Scissors> panelScissors;
};

} // namespace

TEST_F(CellManagerDisplayTest, AShippedBoardIsDealtDrawnAndResolvesASwapMadeWithTheMouse)
{
    for (int i = 0; i < 300 && (cells->boardPhase != CellManagerLogic::Phase::Shown ||
                                chips->phase != ChipManagerLogic::Phase::Play);
         ++i)
        Step();
    ASSERT_EQ(cells->boardPhase, CellManagerLogic::Phase::Shown);
    ASSERT_EQ(chips->phase, ChipManagerLogic::Phase::Play);
    Step();
    Draw();

    // Every tile cell holds a drawn chip at its centre; a chip darkens or lightens its tile.
    CellLogic* sample = nullptr;
    for (CellLogic* cell : cells->cells) {
        if (!cell->HasTile())
            continue;
        ASSERT_NE(cell->chip, nullptr);
        ExpectDrawnAt(*cell->chip, cell->centre);
        sample = sample ? sample : cell;
    }
    ASSERT_NE(sample, nullptr);
    const int withChip = Brightness(sample->centre);
    chips->SetVisible(*sample->chip, false);
    Step();
    Draw();
    EXPECT_GT(std::abs(Brightness(sample->centre) - withChip), 20);
    chips->SetVisible(*sample->chip, true);

    // A move the board offers, made with two clicks: the selection marker shows on the first cell.
    ASSERT_FALSE(connections->HasNoMoves());
    ASSERT_TRUE(connections->hintLink);
    const auto& link = connections->connections[*connections->hintLink];
    Step(ClickAt(link.from->centre));
    ASSERT_EQ(cells->selected, link.from);
    const VantoranEngine::Model* marker = cells->GetMarkers().selection;
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(P::IsDrawn(marker));
    EXPECT_NEAR(marker->worldMatrix[3], link.from->centre.x, 0.5f);
    EXPECT_NEAR(marker->worldMatrix[7], link.from->centre.y, 0.5f);
    Step(ClickAt(link.to->centre));
    EXPECT_EQ(cells->selected, nullptr);
    EXPECT_FALSE(P::IsDrawn(marker));
    EXPECT_EQ(cells->swapPairs.size(), 1u);

    int frames = 0;
    while (frames < 900 && (chips->collected == 0 || !Settled())) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 900) << "the swap never settled";
    EXPECT_GE(chips->collected, 3u);
    EXPECT_GT(score.total, 0);
    // Refilled: every tile cell holds a chip again, drawn where it rests.
    for (CellLogic* cell : cells->cells) {
        if (!cell->HasTile())
            continue;
        ASSERT_NE(cell->chip, nullptr);
        EXPECT_EQ(cell->chip->state, ChipState::Idle);
        ExpectDrawnAt(*cell->chip, cell->centre);
    }
}

TEST_F(CellManagerDisplayTest, TheDisappearWaveHidesTheHoverMarkerWithTheSelection)
{
    WaitUntilShown();
    CellLogic* target = FirstFlowerCell();
    ASSERT_NE(target, nullptr);
    BoardInput hover;
    hover.cursor = target->centre;
    Step(ClickAt(target->centre));
    Step(hover);
    const VantoranEngine::Model* marker = cells->GetMarkers().hover;
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(P::IsDrawn(marker));
    ASSERT_TRUE(P::IsDrawn(cells->GetMarkers().selection));

    // The board goes away (a pause) with the mouse still over the cell: neither marker stays.
    cells->StartDisappear({400.0f, 300.0f});
    for (int i = 0; i < 300 && cells->boardPhase != CellManagerLogic::Phase::Gone; ++i)
        Step(hover);
    ASSERT_EQ(cells->boardPhase, CellManagerLogic::Phase::Gone);
    EXPECT_FALSE(P::IsDrawn(marker));
    EXPECT_FALSE(P::IsDrawn(cells->GetMarkers().selection));
}

TEST_F(CellManagerDisplayTest, TheTornadoTakesTheIdleChipsBetweenItsTwoAnimationsAndTheHornPlaysOut)
{
    for (int i = 0; i < 300 && (cells->boardPhase != CellManagerLogic::Phase::Shown ||
                                chips->phase != ChipManagerLogic::Phase::Play);
         ++i)
        Step();
    const VantoranEngine::Model* tornado = cells->GetTornado();
    ASSERT_NE(tornado, nullptr);
    EXPECT_FALSE(P::IsDrawn(tornado));
    powerups->tornadoPending = true;
    Step();
    EXPECT_TRUE(P::IsDrawn(tornado));
    EXPECT_TRUE(P::IsPlaying(tornado, 0));
    EXPECT_EQ(chips->collected, 0u);
    int frames = 0;
    while (frames < 600 && chips->collected == 0) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the tornado never turned";
    EXPECT_TRUE(P::IsCurrent(tornado, 1));
    EXPECT_GT(chips->collected, 10u);
    while (frames < 1200 && P::IsDrawn(tornado)) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(P::IsDrawn(tornado));

    // The horn with no basket to fill: its entry plays out, the blowing loop finds no target and stops,
    // the exit plays and the horn goes.
    chips->ShowHorn(true);
    chips->StartHornAnimation(0, false);
    Step();
    EXPECT_TRUE(chips->HornShown());
    EXPECT_FALSE(chips->HornAnimationEnded(0));
    int hornFrames = 1;
    while (hornFrames < 300 && chips->HornShown()) {
        Step();
        ++hornFrames;
    }
    EXPECT_FALSE(chips->HornShown());
    EXPECT_GT(hornFrames, 2);
}

TEST_F(CellManagerDisplayTest, ArmedScissorsHighlightTheChipUnderTheMouseAndCutItOnAClick)
{
    Scissors& scissors = StartWithScissors();
    CellLogic* target = FirstFlowerCell();
    ASSERT_NE(target, nullptr);
    const ChipLogic* chip = target->chip;
    scissors.Award(1);
    scissors.armedMode = ScissorsLogic::ArmedMode::OnePair;

    // Hovering: the ring over the chip, no hover marker, nothing cut.
    BoardInput hover;
    hover.cursor = target->centre;
    Step(hover);
    const VantoranEngine::Model* ring = cells->GetCutHighlights()[0];
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(P::IsDrawn(ring));
    EXPECT_NEAR(ring->worldMatrix[3], target->centre.x, 0.5f);
    EXPECT_NEAR(ring->worldMatrix[7], target->centre.y, 0.5f);
    EXPECT_FALSE(P::IsDrawn(cells->GetCutHighlights()[1]));
    EXPECT_FALSE(P::IsDrawn(cells->GetMarkers().hover));
    EXPECT_EQ(chips->collected, 0u);

    // The click cuts the chip: the use effect plays, the cursor is the game's again, the pair is spent
    // and the count starts again.
    Step(ClickAt(target->centre));
    EXPECT_EQ(chips->collected, 1u);
    EXPECT_NE(target->chip, chip);
    EXPECT_EQ(scissors.pairs, 0u);
    EXPECT_EQ(scissors.armedMode, ScissorsLogic::ArmedMode::None);
    EXPECT_EQ(scissors.chipCount, 0u);
    EXPECT_EQ(cursor.last, CursorControl::gameCursor);
    ASSERT_NE(scissors.useEffects[0], nullptr);
    EXPECT_TRUE(scissors.useEffects[0]->emitting);
    EXPECT_FALSE(P::IsDrawn(ring));
}

// A cut with all three pairs leaves the panel as every other cut does: its empty place shown, ready for
// the next pair, not hidden until a pair is earned again.
TEST_F(CellManagerDisplayTest, AThreePairCutLeavesTheScissorsPanelShowingItsEmptyPlace)
{
    Scissors& scissors = StartWithScissors();
    CellLogic* target = FirstFlowerCell();
    ASSERT_NE(target, nullptr);
    scissors.Award(3);
    scissors.armedMode = ScissorsLogic::ArmedMode::ThreePairs;

    Step(ClickAt(target->centre));
    Step();
    EXPECT_EQ(scissors.pairs, 0u);
    EXPECT_GT(chips->collected, 1u);
    EXPECT_TRUE(P::IsDrawn(scissors.grey));
    EXPECT_TRUE(P::IsDrawn(scissors.pairModels[0]));
}

TEST_F(CellManagerDisplayTest, TornadoFlowersFillTheLevelsBasketUntilTheGoalIsReached)
{
    ASSERT_TRUE(StartBasketLevel()) << "the basket never opened";
    int frames = 0;

    // Tornadoes take every idle chip until the basket has what it wants: the flowers fly into it, it is
    // scored and counts towards the goal. The baskets are marked untouched while the chips are removed and
    // the marks go when the move ends.
    bool marked = false;
    for (int tornado = 0; tornado < 6 && !progress.done; ++tornado) {
        powerups->tornadoPending = true;
        const unsigned before = chips->collected;
        while (frames < 6000 && !progress.done &&
               (chips->collected == before || cells->tornadoShown || !Settled())) {
            Step();
            ++frames;
            for (const auto& entry : baskets->GetBaskets())
                marked = marked || entry.basket->untouchedMark;
        }
    }
    EXPECT_TRUE(progress.done);
    EXPECT_EQ(progress.count, 1u);
    EXPECT_TRUE(marked);
    for (int i = 0; i < 300 && !Settled(); ++i)
        Step();
    for (const auto& entry : baskets->GetBaskets())
        EXPECT_FALSE(entry.basket->untouchedMark);
}

TEST_F(CellManagerDisplayTest, TheHornBlowsAFlowerForTheBasketInFrontOfTheHorn)
{
    ASSERT_TRUE(StartBasketLevel()) << "the basket never opened";

    // The horn blows a flower of a wanted kind out of its mouth, drawn in front of the horn.
    powerups->hornPending = true;
    const ChipLogic* hornChip = nullptr;
    for (int i = 0; i < 300 && !hornChip; ++i) {
        Step();
        for (const auto& chip : chips->chips)
            if (chip->hornChip)
                hornChip = chip.get();
    }
    ASSERT_NE(hornChip, nullptr);
    EXPECT_TRUE(chips->HornShown());
    EXPECT_EQ(hornChip->state, ChipState::Flight);
    EXPECT_FLOAT_EQ(ChipManager::Of(*hornChip).look.depth,
                    bundle->hornAnimationModel->depth - ChipManager::overHorn);
}

TEST_F(CellManagerDisplayTest, ARepairShowsEachNewKindOnlyOnceTheWhirlHasDarkenedTheChip)
{
    WaitUntilShown();
    std::map<const ChipLogic*, int> before; // the picture each chip showed before the repair
    for (const auto& chip : chips->chips)
        before[chip.get()] = ChipManager::Of(*chip).look.picture;

    cells->RepairBoard(false);
    ASSERT_TRUE(chips->whirlActive);
    int changed = 0;
    for (const auto& chip : chips->chips)
        if (before.count(chip.get()) && chip->state != ChipState::Flight && PictureOfKind(*chip) != before[chip.get()])
            ++changed;
    EXPECT_GT(changed, 0) << "the shuffle changed no kind";

    // While the whirl runs no chip is made, so a chip found in the list is the one listed before.
    int frames = 0;
    for (; frames < 900 && chips->whirlActive; ++frames) {
        for (const auto& chip : chips->chips) {
            const int picture = ChipManager::Of(*chip).look.picture;
            if (chip->state == ChipState::Flight) { // sent off by the repair's own resolution
                EXPECT_EQ(picture, PictureOfKind(*chip));
                continue;
            }
            const auto old = before.find(chip.get());
            if (old == before.end())
                continue; // a refill's chip, made with its own picture
            const bool darkest =
                chip->whirled && !(chip->state == ChipState::Whirl && ChipManager::Of(*chip).whirlFadeOut > 0.0f);
            EXPECT_EQ(picture, darkest ? PictureOfKind(*chip) : old->second) << "frame " << frames;
        }
        Step();
    }
    ASSERT_FALSE(chips->whirlActive) << "the whirl never ended";
    for (const auto& chip : chips->chips)
        EXPECT_EQ(ChipManager::Of(*chip).look.picture, PictureOfKind(*chip));
}

TEST_F(CellManagerDisplayTest, EveryPowerupAMatchClearsCountsOnceForTheLevel)
{
    WaitUntilShown();
    std::vector<CellLogic*> targets;
    for (CellLogic* cell : cells->cells)
        if (targets.size() < 2 && cell->HasTile() && cell->chip && !cell->chip->IsStone() && !cell->chip->frozen)
            targets.push_back(cell);
    ASSERT_EQ(targets.size(), 2u);
    CellManager::Of(*targets[0]).SetPowerup(PowerupKind::Pause);
    CellManager::Of(*targets[1]).SetPowerup(PowerupKind::DoubleChip);
    for (CellLogic* cell : targets)
        cell->chip->marked = true;
    cells->ResolveCut(true);
    EXPECT_EQ(cells->powerupsPickedUp, 2); // the count the level's end reads
    EXPECT_TRUE(powerups->pauseOn);
    EXPECT_TRUE(powerups->doubleChipOn);
    for (const CellLogic* cell : targets)
        EXPECT_EQ(cell->powerup, PowerupKind::None);
    cells->ResolveCut(true); // nothing left on those cells
    EXPECT_EQ(cells->powerupsPickedUp, 2);
}
