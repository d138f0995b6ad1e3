/*
 * Builds a per-cell index of the board's links and answers every group question over it. A
 * depth-first fill from a cell collects the linked idle chips of one kind, and the size and shape
 * of that group decide whether it matches and which bonus it earns. MarkAll then RemoveMatched
 * form the clearing step: marking feeds the score groups and the chip flags, and removal collects
 * the marked chips, queues their sounds and breaks tile layers. HasNoMoves tries each plain-link
 * swap in place and keeps the first one that makes a group as hintLink. FixBoard, MakeMove and
 * ShuffleBoard change chip kinds through the shared random source until that search finds a move
 * and no group is ready. The cells' visited flags and the group vector are shared scratch state,
 * so each count that reaches the fill replaces the previous group.
 */
#include "game/board/model/ConnectionManager.h"

#include "game/board/model/CellManagerLogic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Petalwork {

namespace {

// The largest count of the histogram of `values` (group order): each value adds an entry of its own and
// one more to the first earlier entry within 1.0 of it.
unsigned LargestShare(const std::vector<float>& values)
{
    // Example: values {10, 10.5, 10, 30} give the entries (10,3), (10.5,1), (10,1), (30,1), so the
    // result is 3. A count can reach the number of values only if every value lies within 1.0 of
    // the first one.
    std::vector<std::pair<float, unsigned>> entries;
    for (const float v : values) {
        for (auto& entry : entries) {
            if (std::fabs(entry.first - v) <= 1.0f) {
                ++entry.second;
                break;
            }
        }
        // The value always adds its own entry as well, even after it has counted towards an
        // earlier one.
        entries.emplace_back(v, 1u);
    }
    unsigned largest = 0;
    for (const auto& entry : entries)
        largest = std::max(largest, entry.second);
    return largest;
}

bool IdleChip(const CellLogic& cell)
{
    // A chip that is falling, flying or being collected never counts, so groups form only on a
    // settled board.
    return cell.HasTile() && cell.chip && cell.chip->state == ChipState::Idle;
}

} // namespace

ConnectionManager::ConnectionManager(CellManagerLogic& cellManager_, ChipManagerLogic& chips_, ScoreGroups& groups_,
                                     LevelProgress& progress_, const BoardLayout& layout, unsigned flowerKindCount_,
                                     bool volumeBombs_, bool lineBombs_, bool randomDestruction_,
                                     RandomSource& random_)
    : cellManager(cellManager_), chips(chips_), groups(groups_), progress(progress_),
      flowerKindCount(flowerKindCount_), volumeBombs(volumeBombs_), lineBombs(lineBombs_),
      randomDestruction(randomDestruction_), random(random_), cells(cellManager_.cells)
{
    // linksOf gets one slot per cell, in the same order as cells, so an index from IndexOf selects
    // that cell's links.
    linksOf.resize(cells.size());
    for (const BoardLink& link : layout.links) {
        if (link.from >= cells.size() || link.to >= cells.size())
            continue; // the board reader refuses such files; a hand-built layout must not crash
        // The connection's index is taken before the push_back, so it equals the position the
        // connection is about to occupy.
        linksOf[link.from].push_back(connections.size());
        // A link from a cell to itself is listed only once for that cell.
        if (link.to != link.from)
            linksOf[link.to].push_back(connections.size());
        connections.push_back({cells[link.from], cells[link.to], link.kind});
    }
    // This sets the first hintLink. The result is not used here.
    HasNoMoves();
}

size_t ConnectionManager::IndexOf(const CellLogic* cell) const
{
    // This is a linear search that returns cells.size() when the pointer is not one of the board's
    // cells.
    return static_cast<size_t>(std::find(cells.begin(), cells.end(), cell) - cells.begin());
}

std::vector<CellLogic*> ConnectionManager::Linked(const CellLogic& cell) const
{
    std::vector<CellLogic*> result;
    const size_t index = IndexOf(&cell);
    // A cell from outside this board yields an empty list instead of an out-of-range index.
    if (index >= linksOf.size())
        return result;
    for (const size_t l : linksOf[index]) {
        const Connection& c = connections[l];
        result.push_back(c.from == &cell ? c.to : c.from);
    }
    return result;
}

std::optional<size_t> ConnectionManager::FindConnection(const CellLogic* a, const CellLogic* b) const
{
    for (size_t i = 0; i < connections.size(); ++i) {
        const Connection& c = connections[i];
        if ((c.from == a && c.to == b) || (c.from == b && c.to == a))
            return i;
    }
    return std::nullopt;
}

void ConnectionManager::Fill(CellLogic& cell)
{
    const size_t index = IndexOf(&cell);
    for (const size_t l : linksOf[index]) {
        const Connection& c = connections[l];
        CellLogic& other = *(c.from == &cell ? c.to : c.from);
        // The visited flag keeps each cell in the group once and stops the recursion from cycling
        // around loops of links.
        if (other.visited || !other.HasTile() || !other.chip)
            continue;
        // Both ends must be idle. The current cell is checked too because the fill is also entered
        // from cells added earlier.
        if (other.chip->state != ChipState::Idle || cell.chip->state != ChipState::Idle)
            continue;
        if (other.chip->flowerKind != cell.chip->flowerKind || other.chip->IsStone())
            continue;
        other.visited = true;
        group.push_back(&other);
        Fill(other);
    }
}

unsigned ConnectionManager::CountMatch(CellLogic& cell, bool mark)
{
    // This early return leaves group and the visited flags as the previous call left them.
    if (!IdleChip(cell) || cell.chip->IsStone())
        return 0;
    // The flags are cleared on every cell for every count, so each call costs at least one pass
    // over the board.
    for (CellLogic* c : cells)
        c->visited = false;
    group.clear();
    cell.visited = true;
    group.push_back(&cell);
    Fill(cell);
    // A pair that is too small still stays in group; only the return value reports that no group
    // exists.
    if (group.size() < 3)
        return 0;
    if (mark) {
        // The bonus is chosen once, from the whole group's centres, before any chip is marked.
        const BonusKind bonus = ChooseBonus();
        groups.BeginGroup();
        for (CellLogic* c : group) {
            groups.AddChip(*c->chip);
            c->chip->marked = true;
            // Only cells flagged swapPending get the bonus, so a group made by a cascade earns
            // none.
            if (c->swapPending)
                c->chip->bonusToCreate = bonus;
        }
        groups.EndGroup();
    }
    return static_cast<unsigned>(group.size());
}

BonusKind ConnectionManager::ChooseBonus() const
{
    std::vector<BoardPoint> centres;
    for (const CellLogic* c : group)
        centres.push_back(c->centre);
    return ChooseBonus(centres, volumeBombs, lineBombs, randomDestruction);
}

BonusKind ConnectionManager::ChooseBonus(const std::vector<BoardPoint>& centres, bool volumeBombs, bool lineBombs,
                                         bool randomDestruction)
{
    const size_t n = centres.size();
    const BonusKind volume = volumeBombs ? BonusKind::BombVolume : BonusKind::None;
    // Groups of 6 or 7 earn a cross bomb whatever their shape. Groups of 8 or more, like groups of
    // 3, fall through to None.
    if (n == 6 || n == 7)
        return lineBombs ? BonusKind::BombCross : volume;
    if (n != 4 && n != 5)
        return BonusKind::None;
    std::vector<float> xs;
    std::vector<float> ys;
    for (const BoardPoint& centre : centres) {
        xs.push_back(centre.x);
        ys.push_back(centre.y);
    }
    const unsigned column = LargestShare(xs);
    const unsigned row = LargestShare(ys);
    // Example: four chips at x = 100 with different y values give column = 4, so a vertical bomb
    // when line bombs are on, otherwise a volume bomb or None.
    if (n == 4) {
        if (column == 4)
            return lineBombs ? BonusKind::BombVertical : volume;
        if (row == 4)
            return lineBombs ? BonusKind::BombHorizontal : volume;
        return volume;
    }
    if (column == 5 || row == 5)
        return lineBombs ? BonusKind::BombCross : volume;
    // A five-chip group that is not in one line, such as an L or a T, earns random destruction
    // when it is enabled.
    return randomDestruction ? BonusKind::RandomChipDestruction : volume;
}

bool ConnectionManager::MarkAll(bool mark)
{
    bool result = false;
    for (CellLogic* c : cells) {
        c->visited = false;
        // Chips that the chip manager reports as exit falls, and stones on line-end cells, count
        // as ready without forming a group.
        if (c->chip && (chips.IsExitFall(*c->chip) || (c->lineEnd && c->chip->IsStone()))) {
            if (mark)
                c->chip->marked = true;
            result = true;
        }
    }
    // Each cell of a group is counted from itself, so with mark set a group of n chips is handed
    // to the score groups n times.
    for (CellLogic* c : cells)
        if (CountMatch(*c, mark) != 0)
            result = true;
    // The flags are cleared at the end so the next fill does not inherit the last one's marks.
    for (CellLogic* c : cells)
        c->visited = false;
    return result;
}

void ConnectionManager::Queue(SoundId sound)
{
    // A sound is queued once however many chips ask for it, and the queue keeps the order of first
    // request.
    if (std::find(soundQueue.begin(), soundQueue.end(), sound) == soundQueue.end())
        soundQueue.push_back(sound);
}

unsigned ConnectionManager::RemoveMatched(bool comboRunning)
{
    // The queue holds only the sounds of this removal.
    soundQueue.clear();
    std::vector<CellLogic*> broken;
    for (CellLogic* c : cells) {
        ChipLogic* chip = c->chip;
        if (!chip || !chip->marked)
            continue;
        switch (chip->bonus) {
        case BonusKind::None: break;
        case BonusKind::BombVolume: Queue(SoundId::ScoreBonusBomb); break;
        case BonusKind::RandomChipDestruction: Queue(SoundId::ScoreBonusRandomChipDestruction); break;
        default: Queue(SoundId::ScoreBonusLine); break; // line, cross and star bombs
        }
        chips.Collect(*chip, false);
        if (chip->bonus != BonusKind::None)
            Queue(SoundId::ScoreWithBonus);
        // When Collect left a different chip, or none, in the cell, the cell gets no powerup
        // pickup and is not counted as broken here.
        if (c->chip != chip)
            continue;
        cellManager.PickUpPowerup(*c);
        // A chip in flight leaves its cell. A bonus chip that stays still marks its cell as
        // broken, so the tile layer under it can break.
        if (chip->state == ChipState::Flight) {
            broken.push_back(c);
            c->chip = nullptr;
        } else if (chip->bonus != BonusKind::None) {
            broken.push_back(c);
        }
    }
    // The plain score sound plays only outside a combo and only when no chip with a bonus was
    // collected.
    if (!comboRunning && std::find(soundQueue.begin(), soundQueue.end(), SoundId::ScoreWithBonus) == soundQueue.end())
        Queue(SoundId::Score);
    groups.FinalizeGroups();
    // This second sweep empties every cell whose chip is in flight but was not marked, and counts
    // those cells as broken too.
    for (CellLogic* c : cells) {
        if (c->chip && c->chip->state == ChipState::Flight) {
            cellManager.PickUpPowerup(*c);
            c->chip = nullptr;
            broken.push_back(c);
        }
    }
    unsigned layers = 0;
    for (CellLogic* c : broken) {
        // Only double and triple tiles have a layer to lose. BreakLayer reports whether a layer
        // actually went.
        if (c->type != TileType::Double && c->type != TileType::Triple)
            continue;
        if (!cellManager.BreakLayer(*c))
            continue;
        ++layers;
        // Each broken layer adds one to the level goal, but only on a layers level that is not yet
        // complete.
        if (progress.goalKind == LevelKind::Layers && !progress.done)
            progress.Add(1);
    }
    return layers;
}

bool ConnectionManager::HasReadyGroup()
{
    bool found = false;
    // After the first group is found, the remaining cells skip the fill. Exit falls and line-end
    // stones are not checked here.
    for (CellLogic* c : cells)
        if (!found && CountMatch(*c, false) != 0)
            found = true;
    for (CellLogic* c : cells)
        c->visited = false;
    return found;
}

bool ConnectionManager::Swappable(const CellLogic& a, const CellLogic& b)
{
    auto movable = [](const CellLogic& c) {
        return c.HasTile() && c.chip && !c.chip->frozen && !c.chip->IsStone();
    };
    return movable(a) && movable(b);
}

bool ConnectionManager::HasNoMoves()
{
    hintLink.reset();
    for (size_t i = 0; i < connections.size(); ++i) {
        const Connection& c = connections[i];
        // Only plain links between two distinct cells whose chips may both be swapped are tried,
        // just as the player could swap them.
        if (c.kind != BoardLink::plainKind || c.from == c.to || !Swappable(*c.from, *c.to))
            continue;
        // The swap is made on the live cells so that CountMatch sees the board as it would be.
        // Swapping back restores both chip pointers.
        std::swap(c.from->chip, c.to->chip);
        // Either end may complete a group: the chip that arrives at from, or the chip that arrives
        // at to.
        const bool found = CountMatch(*c.from, false) != 0 || CountMatch(*c.to, false) != 0;
        std::swap(c.from->chip, c.to->chip);
        if (found) {
            // The search stops at the first link that works, in file order. That link becomes the
            // hint.
            hintLink = i;
            return false;
        }
    }
    return true;
}

void ConnectionManager::RecolourGroups(bool showKinds)
{
    for (CellLogic* cell : cells) {
        // Cells are recoloured one by one, so a group can stop counting as a group once one of its
        // cells has changed.
        if (CountMatch(*cell, false) == 0)
            continue;
        std::vector<unsigned> candidates;
        for (unsigned k = 0; k < flowerKindCount; ++k)
            candidates.push_back(k);
        for (const CellLogic* other : Linked(*cell)) {
            if (!other->HasTile() || !other->chip)
                continue;
            // Example: with 5 kinds and neighbours holding kinds 0, 2 and 2, the candidates are
            // {1, 3, 4} and Next() % 3 picks one of them.
            candidates.erase(std::remove(candidates.begin(), candidates.end(), other->chip->flowerKind),
                             candidates.end());
        }
        // Neighbours holding every kind: the cell keeps its kind (the loop tries again later).
        if (candidates.empty())
            continue;
        const unsigned kind = candidates[random.Next() % candidates.size()];
        chips.ChangeKind(*cell->chip, kind, showKinds);
    }
}

bool ConnectionManager::MakeMove(bool showKinds)
{
    for (const Connection& pair : connections) {
        if (pair.from == pair.to || !pair.from->HasTile() || !pair.to->HasTile())
            continue;
        const ChipLogic* a = pair.from->chip;
        const ChipLogic* b = pair.to->chip;
        // The search starts from a linked pair of flowers that already share a kind, because a
        // third flower of that kind would complete a group.
        if (!IsFlower(a) || !IsFlower(b) || a->flowerKind != b->flowerKind)
            continue;
        const unsigned kind = a->flowerKind;
        std::vector<const CellLogic*> near;
        // near holds every cell linked to either end of the pair, and that includes the two ends
        // themselves.
        for (const CellLogic* end : {pair.from, pair.to})
            for (const CellLogic* o : Linked(*end))
                near.push_back(o);
        auto inNear = [&near](const CellLogic* c) { return std::find(near.begin(), near.end(), c) != near.end(); };
        for (const Connection& link : connections) {
            const bool fromIn = inNear(link.from);
            const bool toIn = inNear(link.to);
            // Only links that leave near are used. Their outer cell is the target, one step
            // further out from the pair.
            if (fromIn == toIn)
                continue;
            CellLogic* target = fromIn ? link.to : link.from;
            ChipLogic* chip = target->chip;
            if (!target->HasTile() || !IsFlower(chip) || chip->frozen || chip->flowerKind == kind)
                continue;
            const unsigned old = chip->flowerKind;
            // The kind is set directly only to test it. It is restored before ChangeKind, so
            // ChangeKind always starts from the old kind.
            chip->flowerKind = kind;
            // Only a change the player can use counts.
            if (!HasNoMoves()) {
                chip->flowerKind = old;
                chips.ChangeKind(*chip, kind, showKinds);
                return true;
            }
            chip->flowerKind = old;
        }
    }
    return false;
}

bool ConnectionManager::CopyKindForMove(bool showKinds)
{
    for (const Connection& link : connections) {
        if (!link.from->HasTile() || !link.to->HasTile() || link.from == link.to)
            continue;
        ChipLogic* a = link.from->chip;
        ChipLogic* b = link.to->chip;
        // The chip at the link's to end takes the kind of the chip at its from end. Nothing checks
        // that this creates a move; the caller tries MakeMove again afterwards.
        if (!IsFlower(a) || !IsFlower(b) || b->frozen || a->flowerKind == b->flowerKind)
            continue;
        chips.ChangeKind(*b, a->flowerKind, showKinds);
        return true;
    }
    return false;
}

void ConnectionManager::FixBoard(bool showKinds)
{
    for (int pass = 0; pass < repairCap; ++pass) {
        // Stones waiting on a line end count as ready for removal but no recolouring changes them.
        const bool noMoves = HasNoMoves();
        // Repair ends only when a move exists and no group is ready. The hintLink set by the call
        // just above is kept.
        if (!noMoves && !HasReadyGroup())
            return;
        RecolourGroups(showKinds);
        // A ready group is recoloured away first, and only then is a move made if none exists.
        if (HasNoMoves() && !MakeMove(showKinds)) {
            CopyKindForMove(showKinds);
            MakeMove(showKinds);
        }
        // A board the passes keep failing on gets its kinds mixed anew.
        if (pass % 10 == 9) {
            for (CellLogic* cell : cells) {
                CellLogic* other = cells[random.Next() % cells.size()];
                if (cell->HasTile() && cell->chip && other->HasTile() && other->chip && IsFlower(cell->chip) &&
                    IsFlower(other->chip) && !cell->chip->frozen && !other->chip->frozen) {
                    const unsigned kind = cell->chip->flowerKind;
                    chips.ChangeKind(*cell->chip, other->chip->flowerKind, showKinds);
                    chips.ChangeKind(*other->chip, kind, showKinds);
                }
            }
        }
    }
    // When the cap runs out, this refreshes hintLink for the board as it is left.
    HasNoMoves();
}

void ConnectionManager::ShuffleBoard()
{
    // This guard keeps the modulo below from dividing by zero.
    if (cells.empty())
        return;
    for (CellLogic* cell : cells) {
        if (!cell->HasTile() || !cell->chip)
            continue;
        // Only cells with a tile and a chip take a draw. The partner is chosen from all cells, and
        // a partner without a chip leaves the cell as it is.
        CellLogic* other = cells[random.Next() % cells.size()];
        if (other->HasTile() && other->chip)
            cellManager.SwapKinds(*cell, *other);
    }
    // The shuffle can create groups or leave the board without a move, so it is repaired with the
    // kind changes hidden.
    FixBoard(false);
}

} // namespace Petalwork
