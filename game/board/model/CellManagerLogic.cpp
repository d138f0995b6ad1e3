/*
 * Runs the board's rules each frame for the cells it owns. Update steps every tile cell and sums
 * up the board's state, and it stops there until every tile is shown and the chips are in play.
 * Then it runs the shines, the tornado, the powerup placement, the input, the swap and landing
 * resolutions, the hint, the move end and the no-move check, in that order. Every resolution that
 * finds something ends in Tail, which scores the combo and refills the changed move lines. The
 * virtual hooks do nothing here or work on the bare cell; the presentation overrides them with its
 * models.
 */
#include "game/board/model/CellManagerLogic.h"

#include "game/board/model/ConnectionManager.h"
#include "game/board/model/MoveLineManager.h"

#include "framework/ScoreKeeper.h"
#include "framework/StageInfo.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

namespace {

float Distance(BoardPoint a, BoardPoint b)
{
    // Straight-line distance between two board points, used for the wave delays and the cut
    // radius.
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

CellManagerLogic::CellManagerLogic(std::vector<std::unique_ptr<CellLogic>> cells_, const BoardLayout& layout,
                                   const GameSettings& settings_, const GameFramework::StageInfo& stage_, bool relax,
                                   ChipManagerLogic& chips_, LevelProgress& progress_, PowerupManager& powerups_,
                                   ScoreGroups& groups_, SoundSink& sounds_, RandomSource& random_)
    : hintTimer(settings_.hintDelay), settings(settings_), stage(stage_), chips(chips_), progress(progress_),
      powerups(powerups_), groups(groups_), sounds(sounds_), random(random_), ownedCells(std::move(cells_))
{
    // The raw pointers in `cells` stay valid only as long as `ownedCells` keeps the cells.
    for (const auto& cell : ownedCells)
        cells.push_back(cell.get());
    centringOffset = layout.CentringOffset({settings.boardCentre.x, settings.boardCentre.y});
    if (progress.goalKind == LevelKind::Layers)
        progress.goal = layout.LayerCount();
    // The conveyor kinds and one column keep every listed powerup, the other kinds only pause and double
    // chip; of those others only two columns places powerups at all (`PlacePowerups`).
    for (const PowerupKind kind : stage.powerupKinds) {
        // In kinds that do not place every powerup, only pause and double chip pass this filter.
        if (!PlacesEveryPowerup(progress.goalKind) && kind != PowerupKind::Pause && kind != PowerupKind::DoubleChip)
            continue;
        if (relax && kind == PowerupKind::Pause)
            continue;
        // Kinds outside the framework's powerup range are dropped, so a bad stage entry never
        // reaches placement.
        if (kind >= GameFramework::firstPowerupKind && kind <= GameFramework::lastPowerupKind)
            allowedPowerups.push_back(kind);
    }
    // The first powerup waits one random interval, like every later one.
    powerupTimer = random.Range(stage.powerupIntervalMin, stage.powerupIntervalMax);
}

CellManagerLogic::~CellManagerLogic() = default;

void CellManagerLogic::ReleaseCells()
{
    // The selection is cleared first, so no pointer into the deleted cells is left behind.
    selected = nullptr;
    cells.clear();
    ownedCells.clear();
}

int CellManagerLogic::ComboPoints(unsigned d)
{
    // The first two tails of a move (d 0, 1 and 2) score nothing. For d = 3: (0 x 1 + 4) x 250 =
    // 1000; d = 4: (1 x 2 + 4) x 250 = 1500; d = 5: 2500.
    if (d < 3)
        return 0;
    const int k = static_cast<int>(d);
    return ((k - 3) * (k - 2) + 4) * 250;
}

void CellManagerLogic::AttachConnections(ConnectionManager& connections_)
{
    connections = &connections_;
    for (const auto& link : connections->connections) {
        // A link with a tileless end gives neither cell a neighbour. Each kept link adds both
        // directions, so the neighbour lists stay symmetric.
        if (!link.from->HasTile() || !link.to->HasTile())
            continue;
        link.from->neighbours.push_back(link.to);
        link.to->neighbours.push_back(link.from);
    }
}

void CellManagerLogic::SetUpBoard(MoveLineManager& lines_)
{
    lines = &lines_;
    // Cells move to their centred place before the lines are prepared and before any chip is
    // created at a cell centre.
    for (CellLogic* cell : cells)
        MoveCell(*cell, centringOffset);
    lines->PrepareAll();
    // At least one kind, so the modulo below never divides by zero.
    const unsigned n = stage.flowerKindCount > 0 ? static_cast<unsigned>(stage.flowerKindCount) : 1u;
    std::vector<CellLogic*> dealt;
    for (CellLogic* cell : cells) {
        if (!cell->HasTile())
            continue;
        ChipLogic& chip = chips.CreateChip(cell->centre, random.Next() % n, false);
        cell->chip = &chip;
        chips.SetVisible(chip, true);
        dealt.push_back(cell);
    }
    // Each stone pick leaves the candidate list, so no chip becomes a stone twice. The ice picks
    // below draw only from the cells left, so a stone is never frozen.
    for (int32_t i = 0; i < stage.stonesAtStart && !dealt.empty(); ++i) {
        const size_t pick = random.Next() % dealt.size();
        chips.ChangeKind(*dealt[pick]->chip, stoneKind, true);
        dealt.erase(dealt.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // The list is not reduced here: a chip may be picked twice.
    for (int32_t i = 0; i < stage.frozenAtStart && !dealt.empty(); ++i)
        chips.SetFrozen(*dealt[random.Next() % dealt.size()]->chip, true);
    // The chips' wave starts from the same point as the tiles', so both sweep together.
    const BoardPoint point = RandomPoint();
    StartAppear(point);
    chips.StartAppear(point);
}

BoardPoint CellManagerLogic::RandomPoint()
{
    const uint32_t r1 = random.Next();
    const uint32_t r2 = random.Next();
    // x lies in 0..799 and y in 0..599.
    return {static_cast<float>(r2 % 800), static_cast<float>(r1 % 600)};
}

float CellManagerLogic::RadiusFrom(BoardPoint point) const
{
    // The largest cell distance plus 1 is always above 0, so the delay divisions never divide by
    // zero. The farthest cell gets a delay just below the full spread: at distance 99 the radius
    // is 100, so its delay is 0.99 x spread.
    float largest = 0.0f;
    for (const CellLogic* cell : cells)
        largest = std::max(largest, Distance(cell->centre, point));
    return largest + 1.0f;
}

void CellManagerLogic::StartAppear(BoardPoint point)
{
    boardPhase = Phase::Appearing;
    waveCentre = point;
    waveRadius = RadiusFrom(point);
    // A divisor of 0 or less falls back to 1.
    const float divisor = settings.waveDivisor > 0.0f ? settings.waveDivisor : 1.0f;
    for (CellLogic* cell : cells)
        if (cell->HasTile())
            StartCellAppear(*cell, Distance(cell->centre, point) * settings.waveSpread / (divisor * waveRadius));
}

void CellManagerLogic::StartDisappear(BoardPoint point)
{
    DropSelection();
    // The hover step runs only while every tile is shown, so it would leave the hover marker where it
    // was, over the screens shown while the board is away (pause, leaving the level).
    HideHover();
    boardPhase = Phase::Disappearing;
    waveCentre = point;
    waveRadius = RadiusFrom(point);
    for (CellLogic* cell : cells)
        if (cell->HasTile())
            StartCellDisappear(*cell, Distance(cell->centre, point) * settings.waveSpread / waveRadius);
}

void CellManagerLogic::Update(float dt, bool locked, const BoardInput& input)
{
    // These flags are rebuilt every frame from the tile cells. A tile cell without a chip makes
    // the board not full; a chip in any state but Idle makes it busy.
    allChipsIdle = true;
    boardFullAndIdle = true;
    noMoreMoves = false;
    bool allShown = true;
    bool allGone = true;
    for (CellLogic* cell : cells) {
        if (!cell->HasTile())
            continue;
        StepCell(*cell, dt, cell == selected);
        allShown = allShown && cell->appearPhase == AppearPhase::Shown;
        allGone = allGone && cell->appearPhase == AppearPhase::Gone;
        if (!cell->chip) {
            boardFullAndIdle = false;
        } else if (cell->chip->state != ChipState::Idle) {
            allChipsIdle = false;
            boardFullAndIdle = false;
        }
    }
    // With no tile cells, allShown stays true and an appearing board counts as shown at once.
    if (boardPhase == Phase::Appearing && allShown)
        boardPhase = Phase::Shown;
    else if (boardPhase == Phase::Disappearing && allGone)
        boardPhase = Phase::Gone;
    // Highlights are cleared every frame; HandleScissors draws them again while the cursor rests
    // on a chip.
    HideCutHighlights();
    // Nothing below runs during waves, outside the chips' play phase or during a whirl.
    if (!allShown || chips.phase != ChipManagerLogic::Phase::Play || chips.whirlActive)
        return;
    RunLayerShine();
    RunTornado();
    PlacePowerups(dt);
    UpdateHover(locked, input);
    HandleInput(locked, input);
    if (!locked)
        RunIdleShine(dt, input);
    ResolveSwaps();
    ResolveLanding();
    UpdateHint(dt);
    // A move can end only on a frame where every chip rests.
    if (allChipsIdle)
        FinishMove(dt);
    CheckMoves();
}

void CellManagerLogic::RunLayerShine()
{
    // Only Layers levels shine their layers, and only after more than 10 seconds idle. Resetting
    // idleTime spaces the shines apart.
    if (progress.goalKind != LevelKind::Layers || progress.idleTime <= layerShineIdleTime)
        return;
    progress.idleTime = 0.0f;
    for (CellLogic* cell : cells)
        RestartLayerAnimations(*cell);
}

void CellManagerLogic::PlacePowerups(float dt)
{
    if (!PlacesPowerups(progress.goalKind) || allowedPowerups.empty() || cells.empty())
        return;
    // The timer runs only while the board is in play, because Update returns before this call
    // otherwise.
    if (powerupTimer > 0.0f) {
        powerupTimer -= dt;
        return;
    }
    powerupTimer = random.Range(stage.powerupIntervalMin, stage.powerupIntervalMax);
    // Each try draws a random cell, and a tileless cell or one that already holds a powerup is
    // skipped. If all 1000 tries fail, this interval passes with no powerup.
    for (int i = 0; i < powerupTries; ++i) {
        CellLogic* cell = cells[random.Next() % cells.size()];
        if (cell->HasTile() && cell->powerup == PowerupKind::None) {
            SetPowerup(*cell, allowedPowerups[random.Next() % allowedPowerups.size()]);
            return;
        }
    }
}

void CellManagerLogic::RunIdleShine(float dt, const BoardInput& input)
{
    // Any key or button held restarts the idle count, so the shine comes only after idleShineDelay
    // without input.
    if (input.anyKey) {
        idleTimer = 0.0f;
        return;
    }
    idleTimer += dt;
    if (idleTimer <= settings.idleShineDelay)
        return;
    idleTimer = 0.0f;
    const BoardPoint point = RandomPoint();
    const float radius = RadiusFrom(point);
    const float divisor = settings.waveDivisor > 0.0f ? settings.waveDivisor : 1.0f;
    for (CellLogic* cell : cells)
        if (cell->HasTile())
            StartCellShine(*cell, Distance(cell->centre, point) * settings.shineWaveSpread / (divisor * radius));
    sounds.PlaySound(SoundId::Shining);
}

void CellManagerLogic::HandleInput(bool locked, const BoardInput& input)
{
    // A locked board keeps no selection.
    if (locked) {
        DropSelection();
        return;
    }
    // Armed scissors take the click before selection or swapping.
    if (HandleScissors(input))
        return;
    if (input.mouse2Pressed)
        DropSelection();
    if (input.mouse1Pressed)
        HandleClick(input.cursor, false);
    else if (input.mouse1Down && selected)
        HandleClick(input.cursor, true);
}

void CellManagerLogic::DropSelection()
{
    if (!selected)
        return;
    DeselectCell(*selected);
    selected = nullptr;
}

void CellManagerLogic::Select(CellLogic& cell)
{
    selected = &cell;
    SelectCell(cell);
    sounds.PlaySound(SoundId::Select);
}

bool CellManagerLogic::IsNeighbour(const CellLogic& a, const CellLogic& b) const
{
    return std::find(a.neighbours.begin(), a.neighbours.end(), &b) != a.neighbours.end();
}

void CellManagerLogic::HandleClick(BoardPoint point, bool drag)
{
    for (CellLogic* cell : cells) {
        // The tile square decides the hit. A cell whose chip is not idle can be clicked only if it
        // is the selected cell, whose chip is in Selected.
        if (!cell->HasTile() || !TileHolds(*cell, point))
            continue;
        const bool idleChip = cell->chip && cell->chip->state == ChipState::Idle;
        if (!idleChip && cell != selected)
            continue;
        // Frozen chips and stones can be neither selected nor swapped.
        if (cell->chip && (cell->chip->frozen || cell->chip->IsStone()))
            continue;
        if (!selected) {
            Select(*cell);
            return;
        }
        if (cell == selected) {
            // Dragging over the selected cell itself does nothing, and the scan goes on.
            if (drag)
                continue;
            DropSelection();
            sounds.PlaySound(SoundId::Select);
            return;
        }
        // If the selected chip left the Selected state (a refill took it), the selection is
        // dropped without a swap.
        if (!selected->chip || selected->chip->state != ChipState::Selected) {
            DropSelection();
            return;
        }
        CellLogic& from = *selected;
        // A click on a cell that is not a neighbour moves the selection there.
        if (!IsNeighbour(from, *cell)) {
            DropSelection();
            Select(*cell);
            return;
        }
        DropSelection();
        if (!from.chip || !cell->chip)
            return;
        // The pointers are swapped first so CountMatch sees the board as it would be after the
        // swap.
        std::swap(from.chip, cell->chip);
        const unsigned n = connections->CountMatch(*cell, false) + connections->CountMatch(from, false);
        ChipLogic& movedToFrom = *from.chip;
        ChipLogic& movedToCell = *cell->chip;
        if (n > 0) {
            // More than 6 matched chips, for example 7, earn the flower combo bonus straight into
            // the score.
            if (n > flowerComboSize) {
                groups.ShowBonus(from.centre, flowerComboKey, settings.flowerComboBonus, true);
                chips.Score().total += settings.flowerComboBonus;
            }
            swapPairs.push_back({&from, cell, &movedToFrom, &movedToCell});
            from.swapPending = true;
            cell->swapPending = true;
            // The first chip's position is read before either animation starts, so each chip heads
            // for the other's old place.
            const BoardPoint a = movedToFrom.position;
            chips.StartSwap(movedToFrom, movedToCell.position);
            chips.StartSwap(movedToCell, a);
        } else {
            // Without a match the pointers go back. The pair is still queued, so ResolveSwaps
            // checks the board once both chips rest.
            std::swap(from.chip, cell->chip);
            swapPairs.push_back({&from, cell, from.chip, cell->chip});
            const BoardPoint a = from.chip->position;
            chips.StartUnswap(*from.chip, cell->chip->position);
            chips.StartUnswap(*cell->chip, a);
            sounds.PlaySound(SoundId::Unswap);
        }
        return;
    }
}

void CellManagerLogic::ResolveSwaps()
{
    for (size_t i = 0; i < swapPairs.size();) {
        SwapPair& pair = swapPairs[i];
        // A chip a refill pulled away no longer stands where the player put it: its cell makes no bonus.
        if (pair.chipA && pair.a->chip != pair.chipA) {
            pair.a->swapPending = false;
            pair.chipA = nullptr;
        }
        if (pair.chipB && pair.b->chip != pair.chipB) {
            pair.b->swapPending = false;
            pair.chipB = nullptr;
        }
        if (!pair.a->chip || !pair.b->chip || pair.a->chip->state != ChipState::Idle ||
            pair.b->chip->state != ChipState::Idle) {
            ++i;
            continue;
        }
        CellLogic* a = pair.a;
        CellLogic* b = pair.b;
        // The pair is erased without advancing i, so the next pair moves into slot i.
        swapPairs.erase(swapPairs.begin() + static_cast<std::ptrdiff_t>(i));
        const bool marked = connections->MarkAll(true);
        hintTimer = settings.hintDelay;
        if (!marked) {
            nothingToResolve = true;
            a->swapPending = false;
            b->swapPending = false;
            continue;
        }
        // Each swap starts the move's bonus effects from 0.
        chips.bonusEffectsThisMove = 0;
        Tail();
    }
}

void CellManagerLogic::ResolveLanding()
{
    bool any = false;
    for (size_t i = 0; i < changedLines.size();) {
        // Settled lines are dropped, and all lines that settled this frame share one MarkAll.
        if (changedLines[i]->IsSettled()) {
            changedLines.erase(changedLines.begin() + static_cast<std::ptrdiff_t>(i));
            any = true;
        } else {
            ++i;
        }
    }
    if (!any)
        return;
    const bool marked = connections->MarkAll(true);
    hintTimer = settings.hintDelay;
    if (!marked) {
        nothingToResolve = true;
        return;
    }
    Tail();
}

void CellManagerLogic::ResolveCut(bool force)
{
    const bool marked = connections->MarkAll(true);
    hintTimer = settings.hintDelay;
    // With force set, the tail runs even when MarkAll finds no new match, so chips the scissors
    // marked are still removed.
    if (!marked && !force) {
        nothingToResolve = true;
        return;
    }
    chips.bonusEffectsThisMove = 0;
    Tail();
}

void CellManagerLogic::RunTornado()
{
    // The stages are checked in reverse order, so a stage begun this frame moves on at the
    // earliest next frame. Pending shows animation 0; its end plays animation 1 and collects the
    // chips; the end of animation 1 hides the model.
    if (tornadoShown && tornadoAnimation == 1 && TornadoAnimationEnded(1)) {
        tornadoShown = false;
        ShowTornado(false, 1);
    }
    if (tornadoShown && tornadoAnimation == 0 && TornadoAnimationEnded(0)) {
        tornadoAnimation = 1;
        ShowTornado(true, 1);
        // The baskets are marked before the tornado's chips are given to them, as for every resolution.
        MarkUntouchedBaskets();
        chips.CollectIdleChips();
        chips.bonusEffectsThisMove = 0;
        Tail();
    }
    if (powerups.tornadoPending && !tornadoShown) {
        powerups.tornadoPending = false;
        tornadoShown = true;
        tornadoAnimation = 0;
        ShowTornado(true, 0);
    }
}

void CellManagerLogic::Tail()
{
    MarkUntouchedBaskets();
    // The first tail of a move runs with combo 0 and passes false; every later tail passes true.
    layersBroken += connections->RemoveMatched(combo > 0);
    for (const SoundId sound : connections->soundQueue)
        sounds.PlaySound(sound);
    if (combo >= 1) {
        chips.Score().total += ComboPoints(combo);
        // Combo 1 plays ScoreCombo1 + 1; any higher combo is capped at ScoreCombo8.
        const int sound = std::min(GameFramework::ToInt(SoundId::ScoreCombo1) + static_cast<int>(combo),
                                   GameFramework::ToInt(SoundId::ScoreCombo8));
        sounds.PlaySound(static_cast<SoundId>(sound));
    }
    moveEndDelay = settings.moveEndDelay;
    // Every resolution of the level counts; a chain of eight or more starts again from 6, so the flowers
    // bonus (above 5) is earned either way.
    if (combo >= 8)
        matchCounter = 6;
    ++matchCounter;
    ++combo;
    // The flags are cleared after removal, so only the first tail of a swap sees them and a
    // cascade makes no bonus chip.
    for (CellLogic* cell : cells)
        cell->swapPending = false;
    if (lines)
        lines->StepAll(changedLines);
}

void CellManagerLogic::FinishMove(float dt)
{
    if (moveEndDelay < 0.0f)
        return;
    moveEndDelay -= dt;
    // The end runs once each time the delay was set, also with nothing matched: a move whose board was
    // repaired counted its combo from 0 again, yet still owes its many-flowers bonus and the clean-up of
    // its basket marks. Once below 0 the delay rests until the next resolution or repair sets it.
    if (moveEndDelay >= 0.0f)
        return;
    if (combo > 1)
        groups.ShowCombo(static_cast<int>(combo) - 1);
    if (combo > 2) {
        sounds.PlaySound(SoundId::ChainReaction);
        if (progress.goalKind == LevelKind::Chains && !progress.done)
            progress.Add(1);
    }
    combo = 0;
    // More than 12 layers broken in one move, for example 13, sets the flag for good.
    if (layersBroken > manyLayersThreshold)
        manyLayers = true;
    layersBroken = 0;
    ClearUntouchedMarks();
    chips.AwardManyChipsBonus();
}

void CellManagerLogic::UpdateHint(float dt)
{
    // Every resolution also resets this timer, so a hint comes only after hintDelay without a
    // resolution.
    hintTimer -= dt;
    if (hintTimer > 0.0f)
        return;
    hintTimer = settings.hintDelay;
    if (!connections->hintLink)
        return;
    const auto& link = connections->connections[*connections->hintLink];
    // Both ends need a chip; otherwise this period shows no hint.
    if (link.from->chip && link.to->chip)
        chips.ShowHint(*link.from->chip, *link.to->chip);
}

void CellManagerLogic::CheckMoves()
{
    // The check waits for a resolution that found nothing and for the chips to settle. If a tile
    // cell is still busy, nothingToResolve stays set and the check runs again next frame.
    if (!nothingToResolve || !chips.settled)
        return;
    for (const CellLogic* cell : cells)
        if (cell->HasTile() && (!cell->chip || cell->chip->state != ChipState::Idle))
            return;
    if (connections->HasNoMoves()) {
        // A delay of 0 makes the next idle frame end the move, so its bonus and basket marks are
        // handled even though the combo was reset here.
        moveEndDelay = 0.0f;
        combo = 0;
        if (layersBroken > manyLayersThreshold)
            manyLayers = true;
        layersBroken = 0;
        noMoreMoves = true;
        sounds.PlaySound(SoundId::NoMoreMoves);
        RepairBoard(false);
    }
    nothingToResolve = false;
}

void CellManagerLogic::RepairBoard(bool restoreLayers)
{
    const BoardPoint point = RandomPoint();
    connections->ShuffleBoard();
    // The whirl is given this manager as its resolver, so ResolveAfterWhirl runs when it ends.
    chips.StartRepairWhirl(point, *this);
    // A shuffle can itself make matches; those run through the tail at once.
    if (!connections->MarkAll(true)) {
        nothingToResolve = true;
    } else {
        Tail();
        // Chips this resolution sends off leave before the whirl can turn them: they show their kind now.
        for (const auto& chip : chips.chips)
            if (chip->state == ChipState::Flight)
                chips.RefreshPicture(*chip);
    }
    hintTimer = settings.hintDelay;
    if (!restoreLayers)
        return;
    waveCentre = point;
    waveRadius = RadiusFrom(point);
    for (CellLogic* cell : cells)
        if (cell->HasTile())
            StartCellCrossFade(*cell, Distance(cell->centre, point) * settings.layerRestoreWaveSpread / waveRadius);
}

void CellManagerLogic::ResolveAfterWhirl()
{
    if (!connections->MarkAll(true)) {
        // Setting the delay lets FinishMove end the move and clear its marks.
        moveEndDelay = settings.moveEndDelay;
        // The whirl may end on a board that still has no move: the next check repairs it again.
        nothingToResolve = true;
        return;
    }
    chips.bonusEffectsThisMove = 0;
    Tail();
    // The marks are cleared here as well as at the end of the move.
    ClearUntouchedMarks();
}

void CellManagerLogic::StepCell(CellLogic& cell, float dt, bool isSelected)
{
    cell.Step(dt, isSelected);
}

void CellManagerLogic::MoveCell(CellLogic& cell, BoardPoint offset)
{
    cell.centre = {cell.centre.x + offset.x, cell.centre.y + offset.y};
}

bool CellManagerLogic::TileHolds(const CellLogic& cell, BoardPoint point) const
{
    // The tile model is one board step wide.
    constexpr float half = 25.0f;
    // Both edges count: a point exactly 25 units off on each axis still hits the tile.
    return std::fabs(point.x - cell.centre.x) <= half && std::fabs(point.y - cell.centre.y) <= half;
}

void CellManagerLogic::SelectCell(CellLogic& cell)
{
    cell.selected = true;
    if (cell.chip)
        cell.chip->state = ChipState::Selected;
}

void CellManagerLogic::DeselectCell(CellLogic& cell)
{
    cell.selected = false;
    // A chip that already left Selected, for example to swap or fly, keeps its state.
    if (cell.chip && cell.chip->state == ChipState::Selected)
        cell.chip->state = ChipState::Idle;
}

void CellManagerLogic::SetPowerup(CellLogic& cell, PowerupKind kind)
{
    // Every powerup placed gets the stage's lifetime.
    cell.SetPowerup(kind, stage.powerupLifetime);
}

void CellManagerLogic::StartCellAppear(CellLogic& cell, float delay)
{
    cell.StartAppear(delay);
}

void CellManagerLogic::StartCellDisappear(CellLogic& cell, float delay)
{
    cell.StartDisappear(delay);
}

void CellManagerLogic::StartCellCrossFade(CellLogic& cell, float delay)
{
    cell.StartCrossFade(delay);
}

void CellManagerLogic::StartCellShine(CellLogic& cell, float delay)
{
    cell.StartShine(delay);
}

// The base cell has no layer model to restart.
void CellManagerLogic::RestartLayerAnimations(CellLogic&) {}

// The base has no hover marker.
void CellManagerLogic::UpdateHover(bool, const BoardInput&) {}

void CellManagerLogic::HideHover() {}

float CellManagerLogic::CutRadius(unsigned pairs)
{
    switch (pairs) {
    case 2: return 51.0f;
    case 3: return 72.0f;
    // Any count of pairs other than 2 or 3 gives the small radius of 10.
    default: return 10.0f;
    }
}

std::vector<ChipLogic*> CellManagerLogic::CutArea(const CellLogic& cell, ScissorsLogic::ArmedMode mode,
                                                float radius) const
{
    std::vector<ChipLogic*> area;
    ChipLogic* clicked = cell.chip;
    // A cell without a chip cuts nothing.
    if (!clicked)
        return area;
    // Relies on the mode order: ThreePairs and any later mode take stones too.
    const bool stonesToo = mode >= ScissorsLogic::ArmedMode::ThreePairs;
    if (mode == ScissorsLogic::ArmedMode::OnePair) {
        // One pair cuts only the clicked chip, and only if it is a flower that is not frozen.
        if (!clicked->IsStone() && !clicked->frozen)
            area.push_back(clicked);
        return area;
    }
    if (stonesToo || !clicked->IsStone())
        area.push_back(clicked);
    for (const CellLogic* other : cells) {
        ChipLogic* chip = other->chip;
        if (!other->HasTile() || !chip || chip == clicked || chip->state != ChipState::Idle)
            continue;
        // The distance runs from each chip's position to the clicked cell's centre, strictly
        // inside the radius.
        if ((stonesToo || !chip->IsStone()) && Distance(chip->position, cell.centre) < radius)
            area.push_back(chip);
    }
    return area;
}

bool CellManagerLogic::HandleScissors(const BoardInput& input)
{
    // Only unarmed or absent scissors let the click through.
    if (!scissors || scissors->armedMode == ScissorsLogic::ArmedMode::None)
        return false;
    const ScissorsLogic::ArmedMode mode = scissors->armedMode;
    for (CellLogic* cell : cells) {
        if (!cell->HasTile() || !cell->chip || cell->chip->state != ChipState::Idle ||
            !ChipUnderCursor(*cell, input.cursor))
            continue;
        const std::vector<ChipLogic*> area = CutArea(*cell, mode, CutRadius(scissors->pairs));
        // Hovering without a click only shows what the cut would take.
        if (!input.mouse1Pressed) {
            HighlightCut(area);
            return true;
        }
        const BoardPoint at = cell->centre;
        std::vector<ChipLogic*> frozen;
        for (ChipLogic* chip : area) {
            chip->marked = true;
            // Frozen chips are noted only from three pairs up; smaller cuts mark them once.
            if (mode >= ScissorsLogic::ArmedMode::ThreePairs && chip->frozen)
                frozen.push_back(chip);
        }
        ResolveCut(true);
        // The first cut only thawed the frozen chips: they are cut again, except one already in flight
        // (a bonus of the first cut took it once its ice broke), which is not collected a second time.
        if (!frozen.empty()) {
            for (ChipLogic* chip : frozen)
                if (chip->state != ChipState::Flight)
                    chip->marked = true;
            ResolveCut(true);
        }
        // The cut's chips were counted while the pairs were held, so a pair they completed was earned;
        // the cut spends it with the others. A three-pair cut ends as the others do, without hiding the
        // whole panel: no pair is ever left after the spend, so the hide would always run, and the empty
        // first place, which only a spend draws again, would stay hidden until another cut (the first
        // pair's scissors and glow until that pair is earned again).
        scissors->Use(at);
        scissors->ResetCursor();
        scissors->Disarm();
        return true;
    }
    // With scissors armed, a click that hits no idle chip is still consumed, so it neither selects
    // nor swaps.
    return true;
}

bool CellManagerLogic::ChipUnderCursor(const CellLogic& cell, BoardPoint point) const
{
    // The base treats the whole tile square as the chip.
    return TileHolds(cell, point);
}

void CellManagerLogic::HideCutHighlights() {}

void CellManagerLogic::HighlightCut(const std::vector<ChipLogic*>&) {}

void CellManagerLogic::MarkUntouchedBaskets() {}

void CellManagerLogic::ClearUntouchedMarks() {}

bool CellManagerLogic::TornadoAnimationEnded(int) const
{
    // The base has no animation to wait for, so each tornado stage moves on one frame after the
    // last.
    return true;
}

void CellManagerLogic::ShowTornado(bool, int) {}

bool CellManagerLogic::BreakLayer(CellLogic& cell)
{
    return cell.BreakLayer();
}

void CellManagerLogic::PickUpPowerup(CellLogic& cell)
{
    if (cell.powerup == PowerupKind::None)
        return;
    const PowerupKind kind = cell.powerup;
    // The powerup is cleared before Activate, so the cell is free again whatever the activation
    // does.
    cell.SetPowerup(PowerupKind::None, 0.0f);
    powerups.Activate(kind);
    ++powerupsPickedUp;
}

void CellManagerLogic::SwapKinds(CellLogic& a, CellLogic& b)
{
    ChipLogic* x = a.chip;
    ChipLogic* y = b.chip;
    // Both cells need a chip, or nothing changes.
    if (!x || !y)
        return;
    std::swap(x->flowerKind, y->flowerKind);
    // The first chip's bonus and ice are kept before they are overwritten, so the two can trade
    // values.
    const BonusKind bonus = x->bonus;
    const bool frozen = x->frozen;
    chips.SetBonus(*x, y->bonus);
    chips.SetBonus(*y, bonus);
    chips.SetFrozen(*x, y->frozen);
    chips.SetFrozen(*y, frozen);
    // The pictures stay: the repair whirl turns each chip to its new kind when it is darkest.
    if (a.lineEnd && x->IsStone())
        x->marked = true;
    if (b.lineEnd && y->IsStone())
        y->marked = true;
}

} // namespace Petalwork
