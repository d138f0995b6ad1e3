/*
 * Loads a board file into cells, links and move lines. Load opens the versioned file by board name
 * and hands it to Read. Read takes three counted sections in order (cells, links, lines), checking
 * each count against the rest of the file and each index against the cell count before using it.
 * Link curves are built from cell centres plus offsets read with the link. Only after every line
 * is checked does a second pass let the lines change cells and links, so a throw returns no
 * half-changed board.
 */
#include "game/board/model/BoardLayout.h"

#include "engine/core/Error.h"
#include "framework/VersionedFile.h"

#include <algorithm>

namespace Petalwork {

using GameFramework::VersionedFile;

namespace {

// Record sizes in bytes, used only to check counts: a cell is four 32-bit values, a link seven, an
// index one.
constexpr uint32_t cellRecordSize = 16;
constexpr uint32_t linkRecordSize = 28;
constexpr uint32_t indexSize = 4;

// A count whose records cannot fit in the rest of the file is refused before anything is allocated.
uint32_t ReadCount(VersionedFile& file, uint32_t recordSize)
{
    const uint32_t count = file.ReadU32();
    file.CheckCount(count, recordSize);
    return count;
}

BoardPoint Plus(BoardPoint a, BoardPoint b) { return {a.x + b.x, a.y + b.y}; }

} // namespace

std::string BoardLayout::PathOf(const std::string& boardName)
{
    // For example, the board name "garden" gives data\levels\meshes\garden.blf.
    return "data\\levels\\meshes\\" + boardName + ".blf";
}

BoardLayout BoardLayout::Load(VantoranEngine::FileManager* files, const std::string& boardName)
{
    VersionedFile file(files, magic, version);
    file.Open(PathOf(boardName), VersionedFile::Mode::Read);
    BoardLayout board = Read(file);
    // A throw from Read skips this Close.
    file.Close();
    return board;
}

BoardLayout BoardLayout::Read(VersionedFile& file)
{
    BoardLayout board;

    const uint32_t cellCount = ReadCount(file, cellRecordSize);
    board.cells.resize(cellCount);
    for (BoardCell& cell : board.cells) {
        cell.centre.x = file.ReadF32();
        cell.centre.y = file.ReadF32();
        // Unknown type values are read as Single.
        cell.fileType = TileTypeFromFile(file.ReadU32());
        cell.reserved = file.ReadU32();
    }

    const uint32_t linkCount = ReadCount(file, linkRecordSize);
    board.links.resize(linkCount);
    for (BoardLink& link : board.links) {
        link.from = file.ReadU32();
        link.to = file.ReadU32();
        // The indices are checked before the cell centres are looked up below.
        if (link.from >= cellCount || link.to >= cellCount)
            file.ThrowFormatError();
        // Braced initialisers are evaluated left to right, so x is read before y.
        const BoardPoint first{file.ReadF32(), file.ReadF32()};
        const BoardPoint second{file.ReadF32(), file.ReadF32()};
        link.kind = file.ReadU32();
        const BoardPoint from = board.cells[link.from].centre;
        const BoardPoint to = board.cells[link.to].centre;
        // The control points are offsets: first is taken from the from cell, second from the to
        // cell. From (100, 100), first (10, 0), to (200, 100) and second (-10, 0) give (100, 100),
        // (110, 100), (190, 100), (200, 100); backward is the same list reversed.
        link.forward = {from, Plus(from, first), Plus(to, second), to};
        link.backward = {to, Plus(to, second), Plus(from, first), from};
    }

    const uint32_t lineCount = ReadCount(file, indexSize);
    board.lines.resize(lineCount);
    for (BoardLine& line : board.lines) {
        // Each line brings its own count of 4-byte indices.
        const uint32_t n = ReadCount(file, indexSize);
        if (n < 2)
            file.ThrowFormatError();
        line.cells.resize(n);
        for (uint32_t& index : line.cells) {
            index = file.ReadU32();
            if (index >= cellCount)
                file.ThrowFormatError();
        }
        // Each pair of consecutive cells must be linked; direction does not matter because
        // FindLink tries both.
        for (size_t i = 0; i + 1 < n; ++i)
            if (!board.FindLink(line.cells[i], line.cells[i + 1]))
                file.ThrowFormatError();
    }

    // The lines change the board only once the whole file is known to be sound.
    for (const BoardLine& line : board.lines) {
        board.cells[line.cells.front()].fileType = TileType::NoTile;
        // This link was found for this same pair by the check above; if two lines share a pair,
        // both mark the same first link.
        board.links[*board.FindLink(line.cells[0], line.cells[1])].kind = BoardLink::headKind;
        board.cells[line.cells.back()].lineEnd = true;
    }
    return board;
}

std::optional<size_t> BoardLayout::FindLink(uint32_t a, uint32_t b) const
{
    // This is a linear scan that returns the first match in file order.
    for (size_t i = 0; i < links.size(); ++i)
        if ((links[i].from == a && links[i].to == b) || (links[i].from == b && links[i].to == a))
            return i;
    return std::nullopt;
}

unsigned BoardLayout::LayerCount() const
{
    unsigned count = 0;
    // Single and NoTile cells add nothing.
    for (const BoardCell& cell : cells)
        count += static_cast<unsigned>(LayersOf(cell.fileType));
    return count;
}

BoardPoint BoardLayout::CentringOffset(BoardPoint boardCentre) const
{
    // The box is seeded with (400, 300), so with no tile cells the offset is boardCentre minus
    // that point. Tiles spanning x 100..500 and y 200..300 give centre (300, 250), and with
    // boardCentre (400, 300) the offset is (100, 50).
    BoardPoint low{400.0f, 300.0f};
    BoardPoint high = low;
    for (const BoardCell& cell : cells) {
        // Line heads, already NoTile, do not shape the box.
        if (cell.fileType == TileType::NoTile)
            continue;
        low.x = std::min(low.x, cell.centre.x);
        low.y = std::min(low.y, cell.centre.y);
        high.x = std::max(high.x, cell.centre.x);
        high.y = std::max(high.y, cell.centre.y);
    }
    return {boardCentre.x - (low.x + high.x) * 0.5f, boardCentre.y - (low.y + high.y) * 0.5f};
}

} // namespace Petalwork
