#pragma once
// The part of a frame to draw again, kept on a grid of square tiles so that scattered small changes stay
// apart (one bounding box over two far corners would cover the screen) and neighbouring ones merge.
//
// Rules:
// - Rectangles are in pixels of the frame, y downwards, right and bottom exclusive; whatever is added is
//   clipped to the frame, and the rectangles handed out cover every pixel added (whole tiles of it).
// - Rects() lists runs of marked tiles per row, joins runs of equal span in consecutive rows, then joins the
//   pair whose bounding box adds the least area until no more than maxRects remain.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::D3D7Detail {

struct DamageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool Intersects(const DamageRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
    bool operator==(const DamageRect&) const = default;
};

class DamageRegion {
public:
    static constexpr int defaultTile = 16;

    DamageRegion(int width, int height, int tile = defaultTile);

    void Add(const DamageRect& rect);
    void AddAll();
    bool Empty() const { return marked == 0; }
    bool Whole() const { return marked == tiles.size(); }
    std::vector<DamageRect> Rects(std::size_t maxRects) const;

private:
    int width, height, tile, columns, rows;
    std::vector<std::uint8_t> tiles;
    std::size_t marked = 0;
};

} // namespace Platform::D3D7Detail
