#include "engine/render/PixelRows.h"
#include "engine/render/PixelRowsTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace VantoranEngine;

namespace {

std::vector<uint8_t> Bytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Pixel counts around the word loops' blocks of four and several blocks in a row, and a row's worth.
constexpr size_t counts[] = {0, 1, 3, 4, 5, 7, 8, 9, 13, 15, 16, 17, 33, 512};
// Where a run starts in its buffer, bytes: the loops may not rely on aligned pointers.
constexpr size_t offsets[] = {0, 1, 2, 3};

// Calls check at every count and every pair of source and destination offsets, first on the path the
// machine takes by itself, then with the whole-word loops forced: on a machine with the byte shuffles
// those loops would otherwise only ever see the last few pixels of a run.
void OnBothPaths(const std::function<void(size_t count, size_t inOffset, size_t outOffset)>& check)
{
    for (const bool words : {false, true}) {
        PixelRowsTest::ForceWordLoops(words);
        SCOPED_TRACE(words ? "whole-word loops" : "the machine's own path");
        if (words) {
            EXPECT_FALSE(PixelRowsTest::UsesByteShuffles());
        }
        for (size_t count : counts)
            for (size_t inOffset : offsets)
                for (size_t outOffset : offsets) {
                    SCOPED_TRACE(std::to_string(count) + " pixels, source at +" + std::to_string(inOffset) +
                                 ", destination at +" + std::to_string(outOffset));
                    check(count, inOffset, outOffset);
                }
    }
    PixelRowsTest::ForceWordLoops(false);
}

} // namespace

TEST(PixelRows, EveryConversionGivesTheBytesOfThePlainLoopAtEveryCount)
{
    struct Case {
        const char* name;
        size_t inBytes, outBytes; // per pixel
        std::function<void(uint8_t*, const uint8_t*, size_t)> run;
        std::function<void(uint8_t*, const uint8_t*, size_t)> expected;
    };
    const Case cases[] = {
        {"SwapRedBlue32", 4, 4, PixelRows::SwapRedBlue32,
         [](uint8_t* out, const uint8_t* in, size_t n) {
             for (size_t i = 0; i < n; ++i)
                 for (size_t b : {0, 1, 2, 3})
                     out[i * 4 + b] = in[i * 4 + (b == 0 ? 2 : b == 2 ? 0 : b)];
         }},
        {"SwapRedBlue24", 3, 3, PixelRows::SwapRedBlue24,
         [](uint8_t* out, const uint8_t* in, size_t n) {
             for (size_t i = 0; i < n; ++i)
                 for (size_t b : {0, 1, 2})
                     out[i * 3 + b] = in[i * 3 + 2 - b];
         }},
        {"RgbToBgra", 3, 4, [](uint8_t* out, const uint8_t* in, size_t n) { PixelRows::RgbToBgra(out, in, n, 200); },
         [](uint8_t* out, const uint8_t* in, size_t n) {
             for (size_t i = 0; i < n; ++i) {
                 for (size_t b : {0, 1, 2})
                     out[i * 4 + b] = in[i * 3 + 2 - b];
                 out[i * 4 + 3] = 200;
             }
         }},
    };
    OnBothPaths([&](size_t count, size_t inOffset, size_t outOffset) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The bytes before a run are compared too: nothing may be written there.
            const std::vector<uint8_t> in = Bytes(inOffset + count * c.inBytes, static_cast<uint32_t>(count));
            std::vector<uint8_t> out(outOffset + count * c.outBytes, 0), expected = out;
            c.run(out.data() + outOffset, in.data() + inOffset, count);
            c.expected(expected.data() + outOffset, in.data() + inOffset, count);
            EXPECT_EQ(out, expected);
            if (c.inBytes == c.outBytes && inOffset == outOffset) { // the swaps also work in place
                std::vector<uint8_t> inPlace = in, swapped = in;
                c.run(inPlace.data() + inOffset, inPlace.data() + inOffset, count);
                c.expected(swapped.data() + inOffset, in.data() + inOffset, count);
                EXPECT_EQ(inPlace, swapped);
            }
        }
    });
}

TEST(PixelRows, MergeOpacityTakesEveryStepthOpacityByte)
{
    OnBothPaths([](size_t count, size_t inOffset, size_t outOffset) {
        const size_t opacityOffset = 3 - inOffset; // the opacities need not share the colours' alignment
        for (size_t step : {1u, 3u, 4u}) {
            SCOPED_TRACE(std::to_string(step) + "-byte opacity");
            const std::vector<uint8_t> rgb = Bytes(inOffset + count * 3, static_cast<uint32_t>(count));
            const std::vector<uint8_t> opacity =
                Bytes(opacityOffset + count * step, static_cast<uint32_t>(count + 100));
            std::vector<uint8_t> out(outOffset + count * 4, 0), expected = out;
            PixelRows::MergeOpacity(out.data() + outOffset, rgb.data() + inOffset, opacity.data() + opacityOffset,
                                    step, count);
            for (size_t i = 0; i < count; ++i) {
                for (size_t b : {0, 1, 2})
                    expected[outOffset + i * 4 + b] = rgb[inOffset + i * 3 + b];
                expected[outOffset + i * 4 + 3] = opacity[opacityOffset + i * step];
            }
            EXPECT_EQ(out, expected);
        }
    });
}
