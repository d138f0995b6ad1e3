/*
 * Forecasts what a swap or a scissors cut would do, on copies of the board and never on the board
 * itself. The constructor reads the cells, links and move lines once into `places` (what stays
 * with a cell) and `start` (what a chip or cell holds). Swap and Cut each copy `start` and hand
 * the copy to Resolve. Resolve runs pass after pass: Group finds each set of three or more linked
 * flowers of one kind, Collect removes the taken chips and sets off their bonuses, layers under
 * broken cells lose one, and Fall moves chips down their lines. Outcome adds up the counts over
 * all passes.
 */
#include "tools/machineplayer/BoardForecast.h"

#include "game/board/model/CellLogic.h"
#include "game/board/model/ConnectionManager.h"
#include "game/board/model/MoveLine.h"
#include "game/board/model/MoveLineManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Petalwork;

namespace {

// Kept apart from `unknown` (-1). Fall compacts over `empty` cells but not over `unknown` ones,
// and Collect skips both.
constexpr int empty = -2; // a cell whose chip has left; the fall fills it

// Negative kinds (`unknown`, `empty`) and stones never form groups, so only non-negative kinds
// other than the stone kind count here.
bool IsFlower(int kind)
{
    return kind >= 0 && kind != static_cast<int>(stoneKind);
}

} // namespace

// `cells` is kept as a reference, so the caller's vector must outlive the forecast. Index i in
// `places` and `start` is the cell at index i of that vector.
BoardForecast::BoardForecast(const std::vector<CellLogic*>& cells_, const ConnectionManager& links,
                             const MoveLineManager& moveLines, bool volumeBombs_, bool lineBombs_, bool randomDestruction_)
    : cells(cells_), volumeBombs(volumeBombs_), lineBombs(lineBombs_), randomDestruction(randomDestruction_)
{
    places.resize(cells.size());
    start.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellLogic& cell = *cells[i];
        Place& place = places[i];
        place.tile = cell.HasTile();
        place.lineEnd = cell.lineEnd;
        place.centre = cell.centre;
        Slot& slot = start[i];
        slot.layers = cell.Layers();
        slot.powerup = cell.powerup;
        // Only an idle chip on a tile gives its kind. Any other cell keeps kind `unknown` and
        // never matches, while its layers and powerup are still copied.
        if (place.tile && cell.chip != nullptr && cell.chip->state == ChipState::Idle) {
            slot.kind = static_cast<int>(cell.chip->flowerKind);
            slot.frozen = cell.chip->frozen;
            slot.bonus = cell.chip->bonus;
        }
    }
    // Each link is stored in both directions. A self-link, or a link to a cell missing from
    // `cells` (IndexOf gives cells.size()), is dropped.
    for (const auto& link : links.connections) {
        const size_t a = IndexOf(link.from);
        const size_t b = IndexOf(link.to);
        if (a == b || a >= cells.size() || b >= cells.size())
            continue;
        places[a].linked.push_back(b);
        places[b].linked.push_back(a);
    }
    // The board's own move lines, their tile cells from the head to the end.
    for (const auto& line : moveLines.lines) {
        // Cells without a tile are left out of the run, so Fall moves chips straight across them.
        // A line with no tile cell is not kept.
        std::vector<size_t> run;
        for (const CellLogic* cell : line->cells)
            if (cell->HasTile())
                run.push_back(IndexOf(cell));
        if (!run.empty())
            lines.push_back(std::move(run));
    }
}

// A linear search. It returns cells.size() for a cell that is not in the list, and callers test
// that value as out of range.
size_t BoardForecast::IndexOf(const CellLogic* cell) const
{
    return static_cast<size_t>(std::find(cells.begin(), cells.end(), cell) - cells.begin());
}

// A breadth-first flood over the links: `group` is both the result and the queue, with `next` as
// its read position. It adds linked tile cells of the same kind not yet in the group. Example: A
// linked to B and B to C, all of one kind, gives {A, B, C}. The duplicate test is a linear find,
// so cost grows with the square of the group's size.
std::vector<size_t> BoardForecast::Group(const std::vector<Slot>& board, size_t from) const
{
    std::vector<size_t> group{from};
    const int kind = board[from].kind;
    for (size_t next = 0; next < group.size(); ++next) {
        for (const size_t o : places[group[next]].linked) {
            if (places[o].tile && board[o].kind == kind &&
                std::find(group.begin(), group.end(), o) == group.end())
                group.push_back(o);
        }
    }
    return group;
}

// Hands the group's cell centres, and the stage's allowed bomb kinds, to the board's own choice of
// bonus.
BonusKind BoardForecast::ChooseBonus(const std::vector<size_t>& group) const
{
    std::vector<BoardPoint> centres;
    for (const size_t i : group)
        centres.push_back(places[i].centre);
    return ConnectionManager::ChooseBonus(centres, volumeBombs, lineBombs, randomDestruction);
}

// Removes one cell's chip and sets off its bonus. `done` stops a cell from being collected twice
// within a pass. `taken` holds the cells this pass has already claimed, so a blast never picks
// them as victims again. `broken` records each cell whose layer should break.
void BoardForecast::Collect(std::vector<Slot>& board, size_t at, BonusKind create, std::vector<bool>& done,
                            std::vector<bool>& taken, std::vector<bool>& broken, Outcome& out) const
{
    Slot& slot = board[at];
    if (done[at] || slot.kind == unknown || slot.kind == empty)
        return;
    done[at] = true;
    // A powerup is picked up whenever its cell is collected, counted by the enum's index, whether
    // or not the chip leaves.
    if (slot.powerup != PowerupKind::None) {
        ++out.powerups[static_cast<size_t>(slot.powerup)];
        slot.powerup = PowerupKind::None;
    }
    const BonusKind bonus = slot.bonus;
    // Every tile cell with a known chip is tested against the blast shape around this cell's
    // centre.
    if (bonus != BonusKind::None) {
        ++out.effects;
        const BoardPoint c = places[at].centre;
        std::vector<size_t> victims;
        for (size_t i = 0; i < board.size(); ++i) {
            if (i == at || taken[i] || !places[i].tile || board[i].kind == unknown || board[i].kind == empty)
                continue;
            const BoardPoint p = places[i].centre;
            // A cell is in the row (or column) when its centre lies within lineHalfWidth of this
            // centre vertically (or horizontally). Cross and star both take the row and the column
            // here.
            const bool row = std::fabs(p.y - c.y) < ChipManagerLogic::lineHalfWidth;
            const bool column = std::fabs(p.x - c.x) < ChipManagerLogic::lineHalfWidth;
            bool hit = false;
            switch (bonus) {
            case BonusKind::BombVolume: hit = std::hypot(p.x - c.x, p.y - c.y) < ChipManagerLogic::volumeRadius; break;
            case BonusKind::BombHorizontal: hit = row; break;
            case BonusKind::BombVertical: hit = column; break;
            case BonusKind::BombCross:
            case BonusKind::BombStar: hit = row || column; break;
            // Random destruction takes every chip on the board of the bonus chip's own kind.
            case BonusKind::RandomChipDestruction: hit = board[i].kind == slot.kind; break;
            default: break;
            }
            if (hit) {
                taken[i] = true;
                victims.push_back(i);
            }
        }
        // The victims are gathered first and collected afterwards, so the scan sees the board as
        // it was. Each victim's own bonus goes off through the recursion.
        for (const size_t v : victims)
            Collect(board, v, BonusKind::None, done, taken, broken, out);
    }
    // Only a bonus going off marks the cell here. A chip that merely thaws breaks no layer.
    broken[at] = broken[at] || bonus != BonusKind::None;
    // The return keeps the chip's kind on the board, so a newly made bonus chip neither thaws nor
    // is counted as leaving.
    if (create != BonusKind::None) {
        // The chip whose swap made the group stays as the new bonus chip, after its own bonus went off.
        slot.bonus = create;
        ++out.bonusMade;
        broken[at] = true;
        return;
    }
    // An iced chip loses its ice and stays. It is counted as thawed, not as leaving.
    if (slot.frozen) {
        ++out.frozen;
        slot.frozen = false;
        return;
    }
    if (slot.kind == static_cast<int>(stoneKind))
        ++out.stones;
    else
        ++out.chips;
    // `kinds` has stoneKind + 1 entries, so stones are counted in it as well. The bound check
    // skips any kind beyond the array.
    if (static_cast<size_t>(slot.kind) < out.kinds.size())
        ++out.kinds[static_cast<size_t>(slot.kind)];
    // The cell now waits for Fall to fill it.
    slot.kind = empty;
    slot.bonus = BonusKind::None;
    broken[at] = true;
}

// On each line, a chip moves to the lowest free cell. `free` counts down from the line's end, and
// a chip moves only when cells below it were empty. Example: a line [X, empty, Y], head first. Y
// stays at 2, X moves from 0 to 1 (stoneFall +1 if X is a stone), and cell 0 becomes unknown.
void BoardForecast::Fall(std::vector<Slot>& board, Outcome& out) const
{
    for (const std::vector<size_t>& line : lines) {
        // From the end up, every chip moves to the lowest free cell below it.
        size_t free = line.size();
        for (size_t d = line.size(); d-- > 0;) {
            Slot& from = board[line[d]];
            if (from.kind == empty)
                continue;
            --free;
            if (free == d)
                continue;
            Slot& to = board[line[free]];
            if (from.kind == static_cast<int>(stoneKind))
                out.stoneFall += static_cast<int>(free - d);
            to.kind = from.kind;
            to.frozen = from.frozen;
            to.bonus = from.bonus;
            // Only the chip moves. Layers and powerups stay with their cells.
            from.kind = empty;
            from.frozen = false;
            from.bonus = BonusKind::None;
        }
        // The cells left free at the head get chips that are not known yet. Only the kind is set;
        // Collect already cleared their ice and bonus.
        for (size_t d = 0; d < free; ++d)
            board[line[d]].kind = unknown;
    }
}

// Only the chip fields are exchanged; layers and powerups stay put. `a` and `b` go to Resolve so
// the swap can be required to make a group and can receive the bonus chip made.
BoardForecast::Outcome BoardForecast::Swap(size_t a, size_t b) const
{
    std::vector<Slot> board = start;
    std::swap(board[a].kind, board[b].kind);
    std::swap(board[a].frozen, board[b].frozen);
    std::swap(board[a].bonus, board[b].bonus);
    return Resolve(board, {}, false, a, b);
}

// Passing board.size() as both swap cells puts them out of range, so Resolve treats the move as a
// cut: no group is required and no bonus is made.
BoardForecast::Outcome BoardForecast::Cut(const std::vector<size_t>& area, bool twice) const
{
    std::vector<Slot> board = start;
    return Resolve(board, area, twice, board.size(), board.size());
}

BoardForecast::Outcome BoardForecast::Resolve(std::vector<Slot>& board, const std::vector<size_t>& cut, bool twice,
                                              size_t a, size_t b) const
{
    Outcome out;
    const size_t n = board.size();
    // At most 20 passes, which also bounds an endless cascade.
    for (int pass = 0; pass < 20; ++pass) {
        std::vector<bool> taken(n, false), seen(n, false);
        std::vector<BonusKind> create(n, BonusKind::None);
        // On the first pass a cut takes its cells even when nothing matches.
        bool any = pass == 0 && !cut.empty();
        if (pass == 0)
            for (const size_t c : cut)
                taken[c] = true;
        for (size_t i = 0; i < n; ++i) {
            // A stone at a line end leaves on every pass. This runs before the `seen` test, so
            // every cell is checked for it.
            if (places[i].lineEnd && board[i].kind == static_cast<int>(stoneKind)) {
                taken[i] = true;
                any = true;
            }
            if (seen[i] || !places[i].tile || !IsFlower(board[i].kind))
                continue;
            const std::vector<size_t> group = Group(board, i);
            for (const size_t g : group)
                seen[g] = true;
            // Groups of one or two are marked as seen, so their members are not searched again,
            // but they are not taken.
            if (group.size() < 3)
                continue;
            any = true;
            for (const size_t g : group)
                taken[g] = true;
            // Only the first pass can make a bonus chip, and only on whichever of the swapped
            // cells lies in the group.
            if (pass == 0) {
                const BonusKind bonus = ChooseBonus(group);
                for (const size_t g : group)
                    if (g == a || g == b)
                        create[g] = bonus;
            }
        }
        const bool swapped = a < n && b < n;
        // A swap that puts neither of its cells into a taken group is refused, as the board
        // refuses it. The Outcome then stays empty with `passes` at 0, which RankMoves reads as
        // "no move".
        if (!any || (pass == 0 && swapped && !taken[a] && !taken[b]))
            break;
        ++out.passes;
        std::vector<bool> done(n, false), broken(n, false);
        // Cells are collected in index order. A bonus can reach cells further on first, and `done`
        // then skips them.
        for (size_t i = 0; i < n; ++i)
            if (taken[i] && !done[i])
                Collect(board, i, create[i], done, taken, broken, out);
        // The largest cut collects its cells a second time: `done` is reset, so a chip thawed by
        // the first collect now leaves. A cell already emptied returns at once.
        if (pass == 0 && twice) {
            // The largest cut takes the chips its first cut only thawed.
            for (const size_t c : cut) {
                done[c] = false;
                Collect(board, c, BonusKind::None, done, taken, broken, out);
            }
        }
        // Each broken cell loses at most one layer per pass.
        for (size_t i = 0; i < n; ++i) {
            if (broken[i] && board[i].layers > 0) {
                --board[i].layers;
                ++out.layers;
            }
        }
        // Chips fall after each pass, and the next pass searches for groups on the board as it
        // then stands.
        Fall(board, out);
    }
    return out;
}
