#pragma once
// The damage tracker of the Direct3D 7 stand-in: keeps each frame's clears and draws, finds what changed
// against the last frame's list and plans the next present: which rectangles to draw again and show, and
// which of the unchanged draws at the bottom of the list to keep as one image (the executor draws, this
// class only keeps the books).
//
// Rules:
// - A pixel outside the damage is drawn by the same items in the same order as in the last frame, so it
//   keeps its value: items are matched in order (a common subsequence of the two lists, compared exactly),
//   and every unmatched item, old or new, damages its screen bounds. Bounds are the projected vertices'
//   box grown by a pixel and clipped to the viewport, the whole viewport when a vertex lies behind the eye.
// - Only a frame that starts with a clear of the whole target (colour, and depth where there is depth) is
//   compared: it leaves nothing of the frames before it. Any other frame, the first one, one drawn to
//   another target or of another size, or one after Invalidate is drawn whole.
// - A frame flushed on the way (MarkFlushed: a texture it reads was written, the target read back) has been
//   drawn whole as it came; it is kept for the next frame to compare against when it starts with a clear.
// - While items wait to be drawn they hold a reference on their target and textures.
// - The cached bottom: the leading items that have matched for stableFrames frames in a row (at least two:
//   a clear alone is not worth an image) are drawn once into an image, which then stands for them inside
//   the damage as long as they stay matched in their places.

#include "platform/d3d7/DamageRegion.h"
#include "platform/d3d7/D3D7Internal.h"

#include <cstdint>
#include <vector>

namespace Platform::D3D7Detail {

class DamageTracker {
public:
    static constexpr int stableFrames = 3;
    static constexpr size_t maxRects = 12;

    struct Item {
        bool clear = false;
        DrawState state;
        std::uint64_t targetSerial = 0;
        std::array<std::uint64_t, kMaxStages> textureSerial{}, textureVersion{};
        bool holds = false; // state.target and state.textures are referenced
        // A clear
        DWORD flags = 0;
        D3DCOLOR color = 0;
        float z = 1.0f;
        // A draw
        D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
        DWORD vertexFormat = 0, vertexCount = 0;
        std::vector<std::uint8_t> vertices;
        std::vector<WORD> indices;
        DamageRect bounds;
        std::uint64_t hash = 0;
        int stable = 0; // frames in a row this item matched the one before
    };

    struct Plan {
        bool drawAll = false;            // draw every item over the whole target
        bool presentAll = false;         // show the whole target
        std::vector<DamageRect> rects;   // else: draw and show these (none: the frame changed nothing)
        size_t cacheBuild = 0;           // draw items [0, cacheBuild) into the cached image first
        size_t cacheUse = 0;             // restore items [0, cacheUse) from the cached image in each rect
    };

    DamageTracker() = default;
    ~DamageTracker();
    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

    // Both return true when the item is to be drawn at once (the frame was flushed).
    bool RecordClear(const DrawState& state, DWORD flags, D3DCOLOR color, float z);
    bool RecordDraw(const DrawState& state, D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices,
                    DWORD vertexCount, const WORD* indices, DWORD indexCount);

    bool Pending() const { return !flushed && used > 0; }
    bool Uses(const Surface* texture) const; // a waiting item reads this texture (any level of it)
    size_t Count() const { return used; }
    const Item& At(size_t i) const { return items[i]; }
    // The waiting items have been drawn as they are; the rest of the frame is drawn as it comes.
    void MarkFlushed();
    // The target's pixels no longer follow from the last list: the next frame is drawn whole.
    void Invalidate();
    void DropCache() { cacheCount = 0; }

    // Compares the frame with the last one and plans its present to `target`.
    Plan EndFrame(const Surface* target, bool hasDepth);
    // After the plan was carried out: the frame becomes the last one and lets go of its references.
    void FinishFrame();
    // Forgets both frames and every reference (the context goes).
    void Reset();

    static DamageRect Bounds(const DrawState& state, DWORD vertexFormat, const void* vertices, DWORD vertexCount);

private:
    Item& NewItem(const DrawState& state, bool clear);
    bool Equal(const Item& a, const Item& b) const;
    bool SelfContained(const Surface* target, bool hasDepth) const;
    void Release(Item& item);

    std::vector<Item> items, previous; // this frame's first `used`, the last frame's first `previousUsed`
    size_t used = 0, previousUsed = 0;
    bool flushed = false;
    bool previousValid = false;
    std::uint64_t previousTarget = 0;
    DWORD previousWidth = 0, previousHeight = 0;
    size_t cacheCount = 0;
};

} // namespace Platform::D3D7Detail
