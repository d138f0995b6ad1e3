#include "engine/render/PixelRows.h"
#include "engine/render/PixelRowsTest.h"

#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BRINDLE_PIXEL_SHUFFLES 1
#endif

namespace VantoranEngine::PixelRows {

namespace {

constexpr bool littleEndian = std::endian::native == std::endian::little;

// Set through the test interface only: the whole-word loops run even where the byte shuffles would.
std::atomic<bool> wordLoopsForced{false};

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

#ifdef BRINDLE_PIXEL_SHUFFLES
// Byte shuffles (SSSE3) move 3-byte pixels into 4-byte ones four at a time; the machine is asked once.
bool UseByteShuffles()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has && !wordLoopsForced.load(std::memory_order_relaxed);
}

// Spreads four 3-byte pixels, in the given byte order, into the low three bytes of four words; the last
// four bytes of the 16 read belong to the next pixels. Index -1 gives 0.
__attribute__((target("ssse3"))) __m128i SpreadFour(const uint8_t* in, __m128i order)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), order);
}

// The pixels done: the loop stops while a 16-byte read would pass the last pixel.
__attribute__((target("ssse3"))) size_t RgbToBgraShuffled(uint8_t* out, const uint8_t* rgb, size_t count,
                                                          uint8_t alpha)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(uint32_t{alpha} << 24));
    size_t i = 0;
    for (; i + 6 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_or_si128(SpreadFour(rgb + i * 3, order), alphas));
    return i;
}

__attribute__((target("ssse3"))) size_t MergeOpacityShuffled(uint8_t* out, const uint8_t* rgb, const uint8_t* opacity,
                                                             size_t count)
{
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i toAlpha = _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3);
    size_t i = 0;
    for (; i + 6 <= count; i += 4) {
        int32_t a;
        std::memcpy(&a, opacity + i, 4);
        const __m128i alphas = _mm_shuffle_epi8(_mm_cvtsi32_si128(a), toAlpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_or_si128(SpreadFour(rgb + i * 3, order), alphas));
    }
    return i;
}
#endif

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
#ifdef BRINDLE_PIXEL_SHUFFLES
    if (UseByteShuffles())
        i = RgbToBgraShuffled(out, rgb, count, alpha);
#endif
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
#ifdef BRINDLE_PIXEL_SHUFFLES
    if (opacityStep == 1 && UseByteShuffles())
        i = MergeOpacityShuffled(out, rgb, opacity, count);
#endif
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

namespace VantoranEngine::PixelRowsTest {

void ForceWordLoops(bool force)
{
    PixelRows::wordLoopsForced.store(force, std::memory_order_relaxed);
}

bool UsesByteShuffles()
{
#ifdef BRINDLE_PIXEL_SHUFFLES
    return PixelRows::UseByteShuffles();
#else
    return false;
#endif
}

} // namespace VantoranEngine::PixelRowsTest
