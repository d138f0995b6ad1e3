/*
 * Tracks the changed parts of a frame on a grid of square tiles. Add and AddAll mark tiles, and
 * Rects turns the marked tiles into at most a given number of pixel rectangles that cover them.
 * Rects joins runs of marked tiles row by row into rectangles, merges pairs until the count fits,
 * then scales the result back to pixels clipped to the frame.
 */
#include "platform/d3d7/DamageRegion.h"

#include <algorithm>

namespace Platform::D3D7Detail {

// Partial tiles at the right and bottom edges count as whole tiles: width 100 with tile 32 gives 4
// columns. Negative sizes become 0 and a tile below 1 becomes 1, so the grid can be empty.
DamageRegion::DamageRegion(int width, int height, int tile)
    : width(std::max(width, 0)), height(std::max(height, 0)), tile(std::max(tile, 1)),
      columns((this->width + this->tile - 1) / this->tile), rows((this->height + this->tile - 1) / this->tile),
      tiles(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0) {}

void DamageRegion::Add(const DamageRect& rect) {
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width), bottom = std::min(rect.bottom, height);
    // The rectangle is clipped to the frame first, so one that lies wholly outside or has no area
    // marks nothing.
    if (right <= left || bottom <= top) return;
    // Right and bottom are exclusive, hence the minus one: left 10 and right 40 with tile 32 mark
    // columns 0 and 1 only.
    for (int row = top / tile; row <= (bottom - 1) / tile; ++row)
        for (int column = left / tile; column <= (right - 1) / tile; ++column) {
            std::uint8_t& t = tiles[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
            // marked counts each tile once, however often it is covered.
            marked += t == 0;
            t = 1;
        }
}

void DamageRegion::AddAll() {
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{1});
    marked = tiles.size();
}

std::vector<DamageRect> DamageRegion::Rects(size_t maxRects) const {
    std::vector<DamageRect> out; // in tiles until the end
    std::vector<size_t> open, next; // rectangles that end on the row above, by index into out
    for (int row = 0; row < rows; ++row) {
        next.clear();
        for (int column = 0; column < columns;) {
            if (!tiles[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && tiles[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)])
                ++column;
            // A run extends a rectangle from the row above only when it spans exactly the same
            // columns. Otherwise it starts a new one, so an L shape yields two rectangles.
            const auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
                return out[i].left == start && out[i].right == column;
            });
            if (same != open.end()) {
                out[*same].bottom = row + 1;
                next.push_back(*same);
            } else {
                out.push_back({start, row, column, row + 1});
                next.push_back(out.size() - 1);
            }
        }
        open.swap(next);
    }
    // A limit of 0 is taken as 1.
    maxRects = std::max<size_t>(maxRects, 1);
    // Each round merges the pair whose bounding box adds the least area, keeping the first such
    // pair on a tie. bestB is always above bestA, so erasing it leaves the merged rectangle in
    // place.
    while (out.size() > maxRects) {
        size_t bestA = 0, bestB = 1;
        long long bestGrowth = -1;
        for (size_t a = 0; a < out.size(); ++a)
            for (size_t b = a + 1; b < out.size(); ++b) {
                const DamageRect u{std::min(out[a].left, out[b].left), std::min(out[a].top, out[b].top),
                                   std::max(out[a].right, out[b].right), std::max(out[a].bottom, out[b].bottom)};
                const long long growth = u.Area() - out[a].Area() - out[b].Area();
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        DamageRect& a = out[bestA];
        const DamageRect b = out[bestB];
        a = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    // Tile units become pixels, and the last row and column are clipped back to the frame: with
    // width 100, 4 columns of 32 end at 100, not 128.
    for (DamageRect& r : out)
        r = {r.left * tile, r.top * tile, std::min(r.right * tile, width), std::min(r.bottom * tile, height)};
    return out;
}

} // namespace Platform::D3D7Detail
