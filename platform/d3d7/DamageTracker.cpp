/*
 * Records each frame's clears and draws as items and, at the end of the frame, works out which
 * parts of the target must be drawn again. RecordClear and RecordDraw copy the device state and
 * the vertex and index data into reused item slots, and each item gets a hash and its screen
 * bounds. EndFrame matches the items against the last frame's list: first the common prefix, then
 * the common suffix, then a hash-based common subsequence of the middle in which every pair is
 * checked with Equal. The bounds of every unmatched item, old or new, go into a DamageRegion, and
 * the leading run of long-matched items decides the cached image. FinishFrame then releases the
 * frame's references and swaps the lists. The calls must come in this order: the Record calls for
 * a frame, then EndFrame, then FinishFrame; MarkFlushed and Invalidate may come in between.
 */
#include "platform/d3d7/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::D3D7Detail {

namespace {

// Middle parts of two lists longer than this (product of lengths) are not aligned item by item: all of them
// count as changed.
constexpr size_t kMaxAlignment = 1u << 18;

// A plain 4x4 array, so matrices can be multiplied by index instead of through the named D3DMATRIX
// fields.
struct Matrix {
    float m[4][4];
};

// D3DMATRIX holds _11 to _44 as sixteen floats in row order, so one copy from _11 fills
// m[row][column].
Matrix Of(const D3DMATRIX& d) {
    Matrix r;
    std::memcpy(r.m, &d._11, sizeof r.m);
    return r;
}

// Computes the row-by-column product a·b. Vectors are rows multiplied on the left, so
// Multiply(world, view) applies world first, then view.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Right and bottom are exclusive. For example, a viewport at (10, 20) of size 100x50 gives {10,
// 20, 110, 70}.
DamageRect ViewportRect(const D3DVIEWPORT7& v) {
    return {static_cast<int>(v.dwX), static_cast<int>(v.dwY), static_cast<int>(v.dwX + v.dwWidth),
            static_cast<int>(v.dwY + v.dwHeight)};
}

// XORs the word in, multiplies, and folds the high bits down. Each step depends on the running
// value, so the same words fed in another order give another hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h ^= word;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31);
}

// Consumes whole 8-byte words, then copies the last 0–7 bytes into a zeroed word and XORs the size
// into it. For example, 13 bytes are hashed as bytes 0–7 plus a tail of 5. The size term keeps a
// short buffer apart from the same bytes followed by zeros.
std::uint64_t HashBytes(std::uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = Mix(h, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    return Mix(h, tail ^ size);
}

bool Lit(const DrawState& s) { return s.renderStates[D3DRENDERSTATE_LIGHTING] != 0; }

// Walks both containers side by side in iteration order. Each pair must agree on the index, the
// enabled flag, and every byte of the light.
bool SameLights(const DrawState& a, const DrawState& b) {
    if (a.lights.size() != b.lights.size()) return false;
    for (auto i = a.lights.begin(), j = b.lights.begin(); i != a.lights.end(); ++i, ++j)
        if (i->first != j->first || i->second.enabled != j->second.enabled ||
            std::memcmp(&i->second.light, &j->second.light, sizeof(D3DLIGHT7)) != 0)
            return false;
    return true;
}

} // namespace

// Any items still waiting hold references on their surfaces, and Reset gives them back.
DamageTracker::~DamageTracker() { Reset(); }

// Combines world·view·projection, transforms each vertex position as (x, y, z, 1), divides by w,
// and takes the min/max box in normalized coordinates. It then maps that box to viewport pixels
// with y flipped. For example, x from -0.5 to 0.5 in a 640-wide viewport at x 0 gives 160 to 480,
// which is stored as 159 to 481 after flooring, ceiling and growing by one pixel.
DamageRect DamageTracker::Bounds(const DrawState& state, DWORD vertexFormat, const void* vertices, DWORD vertexCount) {
    const DamageRect viewport = ViewportRect(state.viewport);
    const Matrix m = Multiply(Multiply(Of(state.transforms[D3DTRANSFORMSTATE_WORLD]),
                                       Of(state.transforms[D3DTRANSFORMSTATE_VIEW])),
                              Of(state.transforms[D3DTRANSFORMSTATE_PROJECTION]));
    // Only the two formats DrawIndexedPrimitive accepts can arrive here: position, normal and one
    // texture coordinate take 32 bytes, and a diffuse colour adds 4. The position is always the
    // first 12 bytes.
    const size_t stride = (vertexFormat & D3DFVF_DIFFUSE) ? 36 : 32;
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (DWORD i = 0; i < vertexCount; ++i) {
        float p[3];
        std::memcpy(p, bytes + i * stride, sizeof p);
        float c[4];
        for (int j = 0; j < 4; ++j) c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
        // A w at or below zero cannot be projected onto the screen, and a NaN fails the comparison
        // too. In both cases the whole viewport counts as touched.
        if (!(c[3] > 1e-6f)) return viewport; // behind the eye (or not a number): anywhere
        const float x = c[0] / c[3], y = c[1] / c[3];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // With zero vertices the minimums stay at +infinity, so the test fails and the draw has no
    // bounds.
    if (!(minX <= maxX && minY <= maxY)) return {};
    const double vx = state.viewport.dwX, vy = state.viewport.dwY;
    const double vw = state.viewport.dwWidth, vh = state.viewport.dwHeight;
    const double left = vx + (minX + 1.0) * 0.5 * vw, right = vx + (maxX + 1.0) * 0.5 * vw;
    // Normalized y = +1 is the top of the viewport, so the top edge comes from maxY and the bottom
    // edge from minY.
    const double top = vy + (1.0 - maxY) * 0.5 * vh, bottom = vy + (1.0 - minY) * 0.5 * vh;
    auto clampTo = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    // Clamping to the viewport can collapse a box that lies wholly outside it to zero width or
    // height; the line below turns that case into the empty rect.
    DamageRect r{clampTo(std::floor(left) - 1, viewport.left, viewport.right),
                 clampTo(std::floor(top) - 1, viewport.top, viewport.bottom),
                 clampTo(std::ceil(right) + 1, viewport.left, viewport.right),
                 clampTo(std::ceil(bottom) + 1, viewport.top, viewport.bottom)};
    return r.Empty() ? DamageRect{} : r;
}

// Reuses slots left past `used` by earlier frames, so their vectors keep their capacity. The state
// is copied field by field. The serials and the top level's contentsVersion let Equal notice a
// texture that was swapped or rewritten behind the same pointer.
DamageTracker::Item& DamageTracker::NewItem(const DrawState& state, bool clear) {
    if (used == items.size()) items.emplace_back();
    Item& item = items[used++];
    item.clear = clear;
    DrawState& s = item.state;
    s.target = state.target;
    s.viewport = state.viewport;
    s.renderStates = state.renderStates;
    s.stageStates = state.stageStates;
    s.textures = state.textures;
    s.transforms = state.transforms;
    s.material = state.material;
    s.textureUnits = state.textureUnits;
    if (Lit(state))
        s.lights = state.lights; // read only while lighting is on
    else
        s.lights.clear();
    item.targetSerial = state.target ? state.target->serial : 0;
    for (DWORD stage = 0; stage < kMaxStages; ++stage) {
        const Surface* t = state.textures[stage];
        item.textureSerial[stage] = t ? t->serial : 0;
        item.textureVersion[stage] = t ? t->top->contentsVersion : 0;
    }
    // Items recorded after the frame was flushed take no references, and Release skips them.
    item.holds = !flushed;
    if (item.holds) {
        if (s.target) s.target->AddRef();
        for (Surface* t : s.textures)
            if (t) t->AddRef();
    }
    // EndFrame sets this once the item has been matched against the last frame.
    item.stable = 0;
    return item;
}

bool DamageTracker::RecordClear(const DrawState& state, DWORD flags, D3DCOLOR color, float z) {
    Item& item = NewItem(state, true);
    item.flags = flags;
    item.color = color;
    item.z = z;
    item.bounds = ViewportRect(state.viewport);
    std::uint64_t h = Mix(0x51u, flags);
    h = Mix(h, color);
    std::uint32_t zBits;
    // The z value is hashed and later compared by its bits, so for example 0.0 and -0.0 count as
    // different clears.
    std::memcpy(&zBits, &z, 4);
    item.hash = Mix(h, zBits);
    // A reused slot may still hold an earlier draw's data; clearing it keeps Equal's vector
    // comparison meaningful for clears.
    item.vertices.clear();
    item.indices.clear();
    return flushed;
}

// Copies the caller's vertex and index buffers, so later changes to them cannot affect the
// comparison with the next frame. The hash covers type and format, vertices, indices and the world
// matrix; the rest of the state is checked only in Equal.
bool DamageTracker::RecordDraw(const DrawState& state, D3DPRIMITIVETYPE type, DWORD vertexFormat,
                               const void* vertices, DWORD vertexCount, const WORD* indices, DWORD indexCount) {
    Item& item = NewItem(state, false);
    item.type = type;
    item.vertexFormat = vertexFormat;
    item.vertexCount = vertexCount;
    const size_t bytes = static_cast<size_t>(vertexCount) * ((vertexFormat & D3DFVF_DIFFUSE) ? 36 : 32);
    const auto* from = static_cast<const std::uint8_t*>(vertices);
    item.vertices.assign(from, from + bytes);
    item.indices.assign(indices, indices + indexCount);
    item.bounds = Bounds(state, vertexFormat, vertices, vertexCount);
    std::uint64_t h = Mix(0xD7u, (static_cast<std::uint64_t>(type) << 32) | vertexFormat);
    h = HashBytes(h, item.vertices.data(), item.vertices.size());
    h = HashBytes(h, item.indices.data(), item.indices.size() * sizeof(WORD));
    item.hash = HashBytes(h, &state.transforms[D3DTRANSFORMSTATE_WORLD], sizeof(D3DMATRIX));
    return flushed;
}

bool DamageTracker::Uses(const Surface* texture) const {
    // A flushed frame has nothing waiting. Comparing `top` makes any level of the same texture
    // count.
    if (!Pending()) return false;
    for (size_t i = 0; i < used; ++i)
        for (const Surface* t : items[i].state.textures)
            if (t && t->top == texture->top) return true;
    return false;
}

void DamageTracker::Release(Item& item) {
    if (!item.holds) return;
    // Cleared before any Release, so a re-entrant call on this item returns at once instead of
    // releasing twice.
    item.holds = false;
    // Releasing may delete a surface, which may call back into the executor: nothing here is in use then.
    Surface* target = item.state.target;
    std::array<Surface*, kMaxStages> textures = item.state.textures;
    if (target) target->Release();
    for (Surface* t : textures)
        if (t) t->Release();
}

void DamageTracker::MarkFlushed() {
    flushed = true;
    // The cached image is forgotten, so the next plan that uses a cache builds it anew.
    cacheCount = 0;
}

void DamageTracker::Invalidate() {
    previousValid = false;
    cacheCount = 0;
}

// The cheap fields are checked first. A hash mismatch rules a pair out, but equal hashes still go
// on to compare every field and byte, so a collision cannot match two different items.
bool DamageTracker::Equal(const Item& a, const Item& b) const {
    if (a.hash != b.hash || a.clear != b.clear || a.targetSerial != b.targetSerial) return false;
    const DrawState& x = a.state;
    const DrawState& y = b.state;
    if (std::memcmp(&x.viewport, &y.viewport, sizeof x.viewport) != 0 || x.renderStates != y.renderStates ||
        x.textureUnits != y.textureUnits)
        return false;
    // A clear ignores textures, transforms, material and lights, so only its own parameters
    // decide.
    if (a.clear) return a.flags == b.flags && a.color == b.color && std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
    if (a.textureSerial != b.textureSerial || a.textureVersion != b.textureVersion || x.stageStates != y.stageStates ||
        std::memcmp(x.transforms.data(), y.transforms.data(), sizeof(D3DMATRIX) * x.transforms.size()) != 0)
        return false;
    // Material and lights are compared only when lighting is on, the only case in which NewItem
    // keeps the lights.
    if (Lit(x) && (std::memcmp(&x.material, &y.material, sizeof x.material) != 0 || !SameLights(x, y))) return false;
    return a.type == b.type && a.vertexFormat == b.vertexFormat && a.vertexCount == b.vertexCount &&
           a.vertices == b.vertices && a.indices == b.indices;
}

// Requires the first item to be a clear of the colour buffer (and of depth when there is depth)
// over a viewport at (0, 0) covering the whole target, and every item to go to that same target.
// An empty list or a null target fails.
bool DamageTracker::SelfContained(const Surface* target, bool hasDepth) const {
    if (used == 0 || !target) return false;
    const Item& first = items[0];
    const D3DVIEWPORT7& v = first.state.viewport;
    if (!first.clear || !(first.flags & D3DCLEAR_TARGET) || (hasDepth && !(first.flags & D3DCLEAR_ZBUFFER)) ||
        v.dwX != 0 || v.dwY != 0 || v.dwWidth != target->width || v.dwHeight != target->height)
        return false;
    for (size_t i = 0; i < used; ++i)
        if (items[i].targetSerial != target->serial) return false;
    return true;
}

DamageTracker::Plan DamageTracker::EndFrame(const Surface* target, bool hasDepth) {
    Plan plan;
    if (used == 0) return plan; // nothing drawn: the target keeps its picture and the last list stays
    const bool self = SelfContained(target, hasDepth);
    // A flushed frame is never compared. Because previousValid still takes `self`, the next frame
    // can still compare against it.
    const bool comparable = self && previousValid && !flushed && previousTarget == target->serial &&
                            previousWidth == target->width && previousHeight == target->height;
    // These are updated before any return below, so the next frame always compares against this
    // one.
    previousValid = self;
    previousTarget = target ? target->serial : 0;
    previousWidth = target ? target->width : 0;
    previousHeight = target ? target->height : 0;
    if (!comparable) {
        for (size_t i = 0; i < used; ++i) items[i].stable = 0;
        cacheCount = 0;
        // A flushed frame's items were already drawn as they came, so only presenting remains.
        plan.drawAll = !flushed;
        plan.presentAll = true;
        return plan;
    }

    // Align the two lists: common prefix and suffix, then the middle item by item where it is small.
    std::vector<long> match(used, -1);
    std::vector<bool> oldMatched(previousUsed, false);
    size_t head = 0;
    while (head < used && head < previousUsed && Equal(items[head], previous[head])) {
        match[head] = static_cast<long>(head);
        oldMatched[head] = true;
        ++head;
    }
    size_t tail = 0;
    // Both bounds exclude the matched prefix, so prefix and suffix never claim the same item. For
    // example, with used 5, previousUsed 4 and head 4, the bound is 0.
    while (tail < used - head && tail < previousUsed - head &&
           Equal(items[used - 1 - tail], previous[previousUsed - 1 - tail])) {
        match[used - 1 - tail] = static_cast<long>(previousUsed - 1 - tail);
        oldMatched[previousUsed - 1 - tail] = true;
        ++tail;
    }
    const size_t n = used - head - tail, m = previousUsed - head - tail;
    // Past the product limit the middle is left unmatched, so the bounds of all its old and new
    // items become damage.
    if (n > 0 && m > 0 && n * m <= kMaxAlignment) {
        // Longest common subsequence by hash, then each pair checked exactly (dropping a pair keeps the order).
        std::vector<std::uint32_t> table((n + 1) * (m + 1), 0);
        auto at = [&](size_t i, size_t j) -> std::uint32_t& { return table[i * (m + 1) + j]; };
        // The table is filled from the end: at(i, j) is the length of the longest common
        // subsequence by hash of the new middle from i and the old middle from j.
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                at(i, j) = items[head + i].hash == previous[head + j].hash ? at(i + 1, j + 1) + 1
                                                                            : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < n && j < m;) {
            // A hash pair is taken only when it lies on an optimal path. If Equal then rejects it,
            // the pair is dropped, but both sides still advance, so the matched pairs stay in
            // order.
            if (items[head + i].hash == previous[head + j].hash && at(i, j) == at(i + 1, j + 1) + 1) {
                if (Equal(items[head + i], previous[head + j])) {
                    match[head + i] = static_cast<long>(head + j);
                    oldMatched[head + j] = true;
                }
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }

    DamageRegion region(static_cast<int>(target->width), static_cast<int>(target->height));
    for (size_t i = 0; i < used; ++i) {
        if (match[i] >= 0) {
            // The count is capped at 2^20 so a long unchanged run cannot overflow the int.
            items[i].stable = std::min(previous[static_cast<size_t>(match[i])].stable + 1, 1 << 20);
        } else {
            items[i].stable = 0;
            region.Add(items[i].bounds);
        }
    }
    // An old item with no match has left its pixels behind, so its old bounds must be drawn again
    // as well.
    for (size_t j = 0; j < previousUsed; ++j)
        if (!oldMatched[j]) region.Add(previous[j].bounds);

    // The cached image stays valid only while each cached item matched the item at the same index
    // last frame. A shorter frame (i >= used) also drops it.
    for (size_t i = 0; i < cacheCount; ++i)
        if (i >= used || match[i] != static_cast<long>(i)) {
            cacheCount = 0;
            break;
        }
    size_t stablePrefix = 0;
    while (stablePrefix < used && items[stablePrefix].stable >= stableFrames) ++stablePrefix;
    // A build is planned only for at least two stable leading items, and only when the run has
    // grown past what is already cached.
    if (stablePrefix >= 2 && stablePrefix > cacheCount) {
        plan.cacheBuild = stablePrefix;
        cacheCount = stablePrefix;
    }
    plan.cacheUse = cacheCount;
    // No rects with no drawAll means the frame changed nothing on screen.
    if (!region.Empty()) plan.rects = region.Rects(maxRects);
    return plan;
}

void DamageTracker::FinishFrame() {
    // As in EndFrame's early return, an empty frame keeps the last list as it is.
    if (used == 0) {
        flushed = false;
        return;
    }
    for (size_t i = 0; i < used; ++i) Release(items[i]);
    // The last frame's vector becomes this frame's storage, so NewItem reuses its slots.
    items.swap(previous);
    previousUsed = used;
    used = 0;
    flushed = false;
}

void DamageTracker::Reset() {
    // The items are moved out before releasing, so a surface deletion that calls back into the
    // tracker finds it already empty. The last frame's items were released in FinishFrame, so
    // `previous` can simply be cleared.
    std::vector<Item> dropped;
    dropped.swap(items);
    const size_t count = used;
    used = previousUsed = 0;
    previous.clear();
    flushed = previousValid = false;
    cacheCount = 0;
    for (size_t i = 0; i < count; ++i) Release(dropped[i]);
}

} // namespace Platform::D3D7Detail
