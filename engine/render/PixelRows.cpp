#include "engine/render/PixelRows.h"

#include <bit>
#include <cstring>

namespace VantoranEngine::PixelRows {

namespace {

constexpr bool littleEndian = std::endian::native == std::endian::little;

// Four 32-bit lanes: the compiler keeps them in one vector register where the machine has them.
using Words = uint32_t __attribute__((vector_size(16)));

// Four 3-byte pixels are three little-endian words: P0 P0 P0 P1 | P1 P1 P2 P2 | P2 P3 P3 P3.
struct ThreeWords {
    uint32_t w0, w1, w2;
};

ThreeWords LoadThree(const uint8_t* in)
{
    ThreeWords t;
    std::memcpy(&t.w0, in, 4);
    std::memcpy(&t.w1, in + 4, 4);
    std::memcpy(&t.w2, in + 8, 4);
    return t;
}

} // namespace

void SwapRedBlue32(uint8_t* out, const uint8_t* in, size_t count)
{
    size_t i = 0;
    if constexpr (littleEndian) {
        // A pixel is the word A B G R from its highest byte: only red and blue change places.
        for (; i + 4 <= count; i += 4) {
            Words v;
            std::memcpy(&v, in + i * 4, sizeof(v));
            v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
            std::memcpy(out + i * 4, &v, sizeof(v));
        }
    }
    for (; i < count; ++i) {
        const uint8_t first = in[i * 4];
        out[i * 4] = in[i * 4 + 2];
        out[i * 4 + 1] = in[i * 4 + 1];
        out[i * 4 + 2] = first;
        out[i * 4 + 3] = in[i * 4 + 3];
    }
}

void SwapRedBlue24(uint8_t* out, const uint8_t* in, size_t count)
{
    size_t i = 0;
    if constexpr (littleEndian) {
        // R0 G0 B0 R1 | G1 B1 R2 G2 | B2 R3 G3 B3 becomes B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
        for (; i + 4 <= count; i += 4) {
            const ThreeWords t = LoadThree(in + i * 3);
            const uint32_t words[3] = {
                (t.w0 >> 16 & 0xFFu) | (t.w0 & 0xFF00u) | (t.w0 & 0xFFu) << 16 | (t.w1 >> 8 & 0xFFu) << 24,
                (t.w1 & 0xFFu) | (t.w0 >> 24) << 8 | (t.w2 & 0xFFu) << 16 | (t.w1 & 0xFF000000u),
                (t.w1 >> 16 & 0xFFu) | (t.w2 >> 24) << 8 | (t.w2 & 0xFF0000u) | (t.w2 >> 8 & 0xFFu) << 24};
            std::memcpy(out + i * 3, words, sizeof(words));
        }
    }
    for (; i < count; ++i) {
        const uint8_t first = in[i * 3];
        out[i * 3] = in[i * 3 + 2];
        out[i * 3 + 1] = in[i * 3 + 1];
        out[i * 3 + 2] = first;
    }
}

void RgbToBgra(uint8_t* out, const uint8_t* rgb, size_t count, uint8_t alpha)
{
    size_t i = 0;
    if constexpr (littleEndian) {
        const uint32_t a = uint32_t{alpha} << 24;
        for (; i + 4 <= count; i += 4) {
            const ThreeWords t = LoadThree(rgb + i * 3);
            const uint32_t words[4] = {
                (t.w0 & 0xFFu) << 16 | (t.w0 & 0xFF00u) | (t.w0 >> 16 & 0xFFu) | a,
                (t.w0 >> 8 & 0xFF0000u) | (t.w1 & 0xFFu) << 8 | (t.w1 >> 8 & 0xFFu) | a,
                (t.w1 & 0xFF0000u) | (t.w1 >> 16 & 0xFF00u) | (t.w2 & 0xFFu) | a,
                (t.w2 & 0xFF00u) << 8 | (t.w2 >> 8 & 0xFF00u) | (t.w2 >> 24) | a};
            std::memcpy(out + i * 4, words, sizeof(words));
        }
    }
    for (; i < count; ++i) {
        out[i * 4] = rgb[i * 3 + 2];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3];
        out[i * 4 + 3] = alpha;
    }
}

void MergeOpacity(uint8_t* out, const uint8_t* rgb, const uint8_t* opacity, size_t opacityStep, size_t count)
{
    size_t i = 0;
    if constexpr (littleEndian) {
        if (opacityStep == 1) {
            // Two pixels from each 8-byte read of colour (the last two bytes belong to the next pixel, so
            // the loop stops a pixel early) and four opacities from one word.
            for (; i + 5 <= count; i += 4) {
                uint64_t first, second;
                std::memcpy(&first, rgb + i * 3, 8);
                std::memcpy(&second, rgb + i * 3 + 6, 8);
                uint32_t a;
                std::memcpy(&a, opacity + i, 4);
                const uint64_t pixels[2] = {
                    (first & 0xFFFFFFu) | (first & 0xFFFFFF000000u) << 8 | uint64_t{a & 0xFFu} << 24 |
                        uint64_t{a & 0xFF00u} << 48,
                    (second & 0xFFFFFFu) | (second & 0xFFFFFF000000u) << 8 | uint64_t{a & 0xFF0000u} << 8 |
                        uint64_t{a & 0xFF000000u} << 32};
                std::memcpy(out + i * 4, pixels, sizeof(pixels));
            }
        }
    }
    for (; i < count; ++i) {
        out[i * 4] = rgb[i * 3];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3 + 2];
        out[i * 4 + 3] = opacity[i * opacityStep];
    }
}

} // namespace VantoranEngine::PixelRows
