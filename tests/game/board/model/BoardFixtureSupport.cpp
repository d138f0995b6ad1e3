/*
 * Implements the headless board used by the rules' tests. SeededRandom routes draws through the
 * engine's global generator. RecordingGroups and StubChips log what the rules ask for; StubChips
 * also replaces each chip animation with a countdown of framesPerMove frames. The text constructor
 * parses tokens into a layout of cells, links and per-column move lines, then calls Build and
 * places chips directly. The layout constructors instead let the cell and connection managers set
 * up the board. Settle and Click both run through Frame, which updates chips before cells.
 */
#include "BoardFixtureSupport.h"

#include "engine/render/Random.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace BoardFixtures {

SeededRandom::SeededRandom(uint32_t seed)
{
    // The seed goes into the engine's global state, so every SeededRandom and every other caller
    // of Random() draw from one sequence. Building a new Board therefore restarts it.
    VantoranEngine::RandomSeed = seed;
}

uint32_t SeededRandom::Next()
{
    return VantoranEngine::Random();
}

// Opening a group drops any chips of a group that was never closed.
void RecordingGroups::BeginGroup()
{
    open.clear();
    isOpen = true;
}

void RecordingGroups::AddChip(const ChipLogic& chip)
{
    // Chips reported outside an open group are ignored.
    if (isOpen)
        open.push_back(&chip);
}

void RecordingGroups::EndGroup()
{
    // The open list is stored even when empty, so an EndGroup without a BeginGroup records an
    // empty group.
    closed.push_back(open);
    open.clear();
    isOpen = false;
}

void RecordingGroups::ShowBonus(BoardPoint position, const char* key, int, bool)
{
    // Only the key and position are kept; points and placement are ignored.
    bonusKeys.emplace_back(key);
    bonusPositions.push_back(position);
}

StubChips::StubChips(const GameSettings& settings_, const GameFramework::StageInfo& stage_,
                     GameFramework::ScoreKeeper& score_, LevelProgress& progress_, PowerupManager& powerups_,
                     ScoreGroups& groups_, SoundSink& sounds_, RandomSource& random_)
    : ChipManagerLogic(settings_, stage_, score_, progress_, powerups_, groups_, sounds_, random_)
{
}

std::unique_ptr<ChipLogic> StubChips::MakeChip(BoardPoint position, unsigned flowerKind, unsigned, bool horn)
{
    // Every chip from this factory is a StubChip, which is what the static casts in Of rely on.
    // The count argument is unused.
    auto chip = std::make_unique<StubChip>();
    chip->position = position;
    chip->flowerKind = flowerKind;
    chip->hornChip = horn;
    return chip;
}

void StubChips::StartSwap(ChipLogic& chip, BoardPoint target)
{
    StubChip& c = Of(chip);
    c.start = c.position;
    c.target = target;
    // With framesPerMove at 3, UpdateChip lands the chip on its target on the third playing frame.
    c.framesLeft = framesPerMove;
    c.state = ChipState::Swap;
}

void StubChips::StartUnswap(ChipLogic& chip, BoardPoint target)
{
    // The chip runs the swap timer outward, then UpdateChip swaps start and target for a second
    // leg. Its position never leaves the start, so after 3 + 3 frames it rests back where it
    // began.
    StartSwap(chip, target);
    Of(chip).outward = true;
    chip.state = ChipState::SwapBack;
}

void StubChips::StartFall(ChipLogic& chip, BoardPoint target, BoardPoint firstMarker, BoardPoint secondMarker,
                          bool leaving)
{
    StubChip& c = Of(chip);
    c.start = c.position;
    c.target = target;
    c.framesLeft = framesPerMove;
    c.state = ChipState::Fall;
    // Markers at the origin lie on no path: passed at once.
    const bool markers = firstMarker.x != 0.0f || firstMarker.y != 0.0f || secondMarker.x != 0.0f ||
                         secondMarker.y != 0.0f;
    // Without markers, SecondMarkerPassed is true at once; otherwise UpdateChip sets it halfway
    // through the fall.
    c.secondPassed = !markers;
    // Only a stone that is leaving counts as an exit fall.
    c.exitFall = leaving && c.IsStone();
    ++falls;
}

void StubChips::UpdateChip(ChipLogic& chip, bool playing, float)
{
    StubChip& c = Of(chip);
    // When not playing, only appear phases advance, each finishing in a single call.
    if (!playing) {
        if (c.appearPhase == AppearPhase::Appearing)
            c.appearPhase = AppearPhase::Shown;
        else if (c.appearPhase == AppearPhase::Disappearing)
            c.appearPhase = AppearPhase::Gone;
        return;
    }
    switch (c.state) {
    case ChipState::Selected: c.state = ChipState::Idle; break;
    case ChipState::Swap:
    case ChipState::Fall:
        // framesPerMove / 2 is integer division: with 3, the halfway flags flip when framesLeft
        // drops to 1, one frame before arrival. The position jumps to the target without
        // in-between steps.
        if (--c.framesLeft <= framesPerMove / 2) {
            c.secondPassed = true;
            c.visible = true;
        }
        if (c.framesLeft <= 0) {
            c.position = c.target;
            c.state = ChipState::Idle;
        }
        break;
    case ChipState::SwapBack:
        if (--c.framesLeft > 0)
            break;
        // At the end of the outward leg the timer restarts with start and target exchanged; at the
        // end of the return leg the chip settles on the swapped target.
        if (c.outward) {
            c.outward = false;
            std::swap(c.start, c.target);
            c.framesLeft = framesPerMove;
        } else {
            c.position = c.target;
            c.state = ChipState::Idle;
        }
        break;
    case ChipState::Flight:
        // A finished flight only marks the chip for removal; removing it is left to the manager.
        if (--c.framesLeft <= 0)
            c.remove = true;
        break;
    case ChipState::Whirl:
        if (--c.framesLeft <= 0)
            c.state = ChipState::Idle;
        break;
    default: break;
    }
}

void StubChips::StartChipAppear(ChipLogic& chip, float delay)
{
    // The delay is recorded for the tests but not waited on; the next non-playing update finishes
    // the appearance.
    appearDelays.push_back(delay);
    chip.appearPhase = AppearPhase::Appearing;
    Of(chip).visible = true;
}

void StubChips::StartChipDisappear(ChipLogic& chip, float delay)
{
    disappearDelays.push_back(delay);
    chip.appearPhase = AppearPhase::Disappearing;
}

void StubChips::StartWhirl(ChipLogic& chip)
{
    whirled.push_back(&chip);
    // Only the timer is set here; UpdateChip returns a whirling chip to Idle when the timer runs
    // out.
    Of(chip).framesLeft = framesPerMove;
}

void StubChips::StartFlight(ChipLogic& chip, TrailKind trail)
{
    StubChip& c = Of(chip);
    c.framesLeft = framesPerMove;
    c.trail = trail;
    ++c.flights;
    flown.push_back(&chip);
}

void StubChips::ThawIce(ChipLogic& chip)
{
    ChipManagerLogic::ThawIce(chip);
    // The base class does the thawing; the flag only lets tests see that it happened.
    Of(chip).thawed = true;
}

void StubChips::PlayEffect(BoardEffect kind, BoardPoint at, const BoardPoint* target)
{
    effects.push_back({kind, at});
    // Targets are appended only when given, so effectTargets can be shorter than effects and their
    // indices need not match.
    if (target)
        effectTargets.push_back(*target);
}

GameSettings DefaultSettings()
{
    // Short fades and delays keep Settle's frame counts small.
    GameSettings s;
    s.waveSpread = 0.5f;
    s.layerRestoreWaveSpread = 0.5f;
    s.waveDivisor = 1.0f;
    s.fadeDuration = 0.05f;
    s.crossFadeHalfDuration = 0.05f;
    s.hintDelay = 5.0f;
    s.moveEndDelay = 0.2f;
    s.boardCentre = {400.0f, 300.0f};
    s.idleShineDelay = 30.0f;
    s.shineHalfDuration = 0.1f;
    s.flowerComboBonus = 300;
    s.manyFlowersBonus = 700;
    return s;
}

namespace {

CellTimings Timings()
{
    CellTimings t;
    t.fade = 0.05f;
    t.crossFade = 0.05f;
    t.shine = 0.1f;
    t.blinkPeriod = 0.1f;
    t.blinkCount = 3;
    return t;
}

const CellTimings& SharedTimings()
{
    // A function-local static builds the timings once, so the same object outlives every board
    // that hands it to its cells.
    static const CellTimings timings = Timings();
    return timings;
}

struct Token {
    bool present = false;
    unsigned kind = 0;
    bool frozen = false;
    TileType tile = TileType::Single;
    int bonus = 0;
};

Token Parse(const std::string& text)
{
    Token t;
    if (text == ".")
        return t;
    t.present = true;
    // The first character picks the kind: "S" gives the stone kind, otherwise the letter's offset
    // from 'A'.
    t.kind = text[0] == 'S' ? stoneKind : static_cast<unsigned>(text[0] - 'A');
    // Later suffixes override earlier ones of the same sort. For example, "B*2" is kind 1, frozen,
    // bonus 2, and "Adt" ends up a triple tile.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '*')
            t.frozen = true;
        else if (text[i] == '!')
            t.tile = TileType::NoTile;
        else if (text[i] == 'd')
            t.tile = TileType::Double;
        else if (text[i] == 't')
            t.tile = TileType::Triple;
        else if (text[i] >= '0' && text[i] <= '9')
            t.bonus = text[i] - '0';
    }
    return t;
}

} // namespace

Board::Board(const std::vector<std::string>& rows, unsigned kinds, LevelKind levelKind) : settings(DefaultSettings())
{
    stage.flowerKindCount = static_cast<int32_t>(kinds);
    stage.volumeBombsAllowed = stage.lineBombsAllowed = stage.randomDestructionAllowed = true;
    // A fixed seed makes every text board draw the same sequence.
    random = std::make_unique<SeededRandom>(1);
    std::vector<std::vector<Token>> grid;
    size_t columns = 0;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::vector<Token> tokens;
        std::string word;
        while (in >> word)
            tokens.push_back(Parse(word));
        // The widest row sets the column count; shorter rows simply have no cells at their right
        // end.
        columns = std::max(columns, tokens.size());
        grid.push_back(tokens);
    }
    // The grid is centred on (400, 300). For 3 columns and 2 rows, left is 350 and top is 325,
    // giving x 350, 400, 450 and y 325, 275, with rows going down the screen as y falls.
    const float left = 400.0f - 25.0f * static_cast<float>(columns - 1);
    const float top = 300.0f + 25.0f * static_cast<float>(grid.size() - 1);
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            if (grid[r][c].present) {
                // Only present tokens get a layout cell, so "." leaves a hole in the index.
                index[{static_cast<int>(r), static_cast<int>(c)}] = layout.cells.size();
                BoardCell cell;
                cell.centre = {left + 50.0f * static_cast<float>(c), top - 50.0f * static_cast<float>(r)};
                cell.fileType = grid[r][c].tile;
                layout.cells.push_back(cell);
            }
    auto find = [this](int r, int c) -> const size_t* {
        const auto it = index.find({r, c});
        return it == index.end() ? nullptr : &it->second;
    };
    // Row links join horizontal neighbours only when both cells exist; a "." breaks the link.
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c + 1 < columns; ++c)
            if (const size_t* a = find(static_cast<int>(r), static_cast<int>(c)))
                if (const size_t* b = find(static_cast<int>(r), static_cast<int>(c + 1)))
                    layout.links.push_back({static_cast<uint32_t>(*a), static_cast<uint32_t>(*b), {}, {}, 0});
    for (size_t r = 0; r + 1 < grid.size(); ++r)
        for (size_t c = 0; c < columns; ++c)
            if (const size_t* a = find(static_cast<int>(r), static_cast<int>(c)))
                if (const size_t* b = find(static_cast<int>(r + 1), static_cast<int>(c)))
                    layout.links.push_back({static_cast<uint32_t>(*a), static_cast<uint32_t>(*b), {}, {}, 0});
    // Each column gets a tileless head cell 50 units above the top row. Its move line runs from
    // the head down through the column's present cells, skipping holes.
    for (size_t c = 0; c < columns; ++c) {
        BoardLine line;
        BoardCell head;
        head.centre = {left + 50.0f * static_cast<float>(c), top + 50.0f};
        head.fileType = TileType::NoTile;
        const uint32_t headIndex = static_cast<uint32_t>(layout.cells.size());
        layout.cells.push_back(head);
        line.cells.push_back(headIndex);
        for (size_t r = 0; r < grid.size(); ++r)
            if (const size_t* a = find(static_cast<int>(r), static_cast<int>(c)))
                line.cells.push_back(static_cast<uint32_t>(*a));
        // A column with no cells would leave the head alone; the head was the last cell pushed, so
        // pop_back removes just that cell.
        if (line.cells.size() < 2) {
            layout.cells.pop_back();
            continue;
        }
        layout.links.push_back({headIndex, line.cells[1], {}, {}, BoardLink::headKind});
        // The bottom cell of the column closes the line.
        layout.cells[line.cells.back()].lineEnd = true;
        layout.lines.push_back(line);
    }
    // Build creates the cell and line managers, so preparing lines and placing chips must come
    // after it.
    Build(levelKind);
    lines->PrepareAll();
    cells->SetMoveLines(*lines);
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const Token& t = grid[r][c];
            if (!t.present)
                continue;
            CellLogic& cell = At(static_cast<int>(r), static_cast<int>(c));
            // Chips go straight into their cells, bypassing the managers' board setup. That is why
            // the stone count and the visible Shown state are set here by hand.
            ChipLogic& chip = chips->CreateChip(cell.centre, t.kind, false);
            if (chip.IsStone())
                ++chips->stonesOnBoard;
            chips->SetVisible(chip, true);
            chip.appearPhase = AppearPhase::Shown;
            if (t.frozen)
                chips->SetFrozen(chip, true);
            chip.bonus = static_cast<BonusKind>(t.bonus);
            cell.chip = &chip;
        }
    cells->boardPhase = CellManagerLogic::Phase::Shown;
    // As an appear wave over the board would have left it.
    chips->waveRadius = 400.0f;
}

Board::Board(const BoardLayout& layout_, const GameFramework::StageInfo& stage_, LevelKind levelKind, uint32_t seed)
    : Board(layout_, stage_, levelKind, seed, DefaultSettings())
{
}

Board::Board(const BoardLayout& layout_, const GameFramework::StageInfo& stage_, LevelKind levelKind, uint32_t seed,
             const GameSettings& settings_)
    : settings(settings_), stage(stage_), layout(layout_)
{
    random = std::make_unique<SeededRandom>(seed);
    Build(levelKind);
    // Layout boards let the cell manager fill the board, then have the connection manager repair
    // it.
    cells->SetUpBoard(*lines);
    connections->FixBoard(true);
}

void Board::Build(LevelKind levelKind)
{
    constexpr int32_t eventPoints[6] = {10, 200, 300, 500, 300, 400};
    // Progress and powerups are rebuilt on every Build and passed by reference to the managers
    // created below.
    progress = std::make_unique<LevelProgress>(1000000u, levelKind, 0);
    powerups = std::make_unique<PowerupManager>(sounds, 10.0f, 10.0f);
    // Score events 0 to 5 get the points from eventPoints.
    for (uint32_t id = 0; id < 6; ++id)
        score.SetPoints(id, eventPoints[id]);
    // The construction order follows the dependencies: chips before cells, cells before
    // connections, and lines last because they take the cells and connections. AttachConnections
    // links the cells back to the connections once both exist.
    chips = std::make_unique<StubChips>(settings, stage, score, *progress, *powerups, groups, sounds, *random);
    std::vector<std::unique_ptr<CellLogic>> built;
    for (const BoardCell& c : layout.cells) {
        auto cell = std::make_unique<CellLogic>(c.centre, c.fileType, c.reserved, SharedTimings());
        cell->lineEnd = c.lineEnd;
        built.push_back(std::move(cell));
    }
    cells = std::make_unique<RecordingCells>(std::move(built), layout, settings, stage, false, *chips, *progress,
                                             *powerups, groups, sounds, *random);
    connections = std::make_unique<ConnectionManager>(*cells, *chips, groups, *progress, layout,
                                                      static_cast<unsigned>(stage.flowerKindCount),
                                                      stage.volumeBombsAllowed, stage.lineBombsAllowed,
                                                      stage.randomDestructionAllowed, *random);
    cells->AttachConnections(*connections);
    lines = std::make_unique<MoveLineManager>(layout, cells->cells, *connections, *chips, stage, *random);
}

CellLogic& Board::At(int row, int column)
{
    const auto it = index.find({row, column});
    // The index is filled only by the text constructor, so on a layout board every call throws, as
    // does any call on a "." position.
    if (it == index.end())
        throw std::out_of_range("no cell there");
    return *cells->cells[it->second];
}

void Board::Frame(const BoardInput& input)
{
    // Both updates use the board's dt, which a test may change before settling.
    chips->Update(dt);
    cells->Update(dt, false, input);
}

int Board::Settle(int frames)
{
    // Returns the 1-based frame on which every chip is idle, no line or swap is pending, the
    // move-end delay has run out, no whirl is active and the board is full. It returns -1 if that
    // never happens within `frames`; setting BOARD_DEBUG then prints the flags that were still
    // blocking.
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (chips->allIdle && cells->changedLines.empty() && cells->swapPairs.empty() && cells->moveEndDelay < 0.0f &&
            !chips->whirlActive && cells->boardFullAndIdle)
            return i + 1;
    }
    if (std::getenv("BOARD_DEBUG"))
        std::fprintf(stderr, "idle %d lines %zu pairs %zu delay %f whirl %d full %d phase %d nothing %d\n",
                     chips->allIdle, cells->changedLines.size(), cells->swapPairs.size(), cells->moveEndDelay,
                     chips->whirlActive, cells->boardFullAndIdle, static_cast<int>(cells->boardPhase),
                     cells->nothingToResolve);
    return -1;
}

void Board::Click(CellLogic& cell)
{
    // One frame with the left button pressed at the cell's centre; clicking two neighbouring cells
    // one after the other makes a swap.
    BoardInput input;
    input.cursor = cell.centre;
    input.mouse1Pressed = true;
    Frame(input);
}

} // namespace BoardFixtures
