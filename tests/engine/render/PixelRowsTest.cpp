#include "engine/render/PixelRows.h"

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

// Pixel counts around the word loops' blocks of four, and a row's worth.
constexpr size_t counts[] = {0, 1, 3, 4, 5, 7, 8, 9, 13, 512};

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
    for (const Case& c : cases)
        for (size_t count : counts) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " pixels");
            const std::vector<uint8_t> in = Bytes(count * c.inBytes, static_cast<uint32_t>(count));
            std::vector<uint8_t> out(count * c.outBytes, 0), expected(count * c.outBytes, 0);
            c.run(out.data(), in.data(), count);
            c.expected(expected.data(), in.data(), count);
            EXPECT_EQ(out, expected);
            if (c.inBytes == c.outBytes) { // the swaps also work in place
                std::vector<uint8_t> inPlace = in;
                c.run(inPlace.data(), inPlace.data(), count);
                EXPECT_EQ(inPlace, expected);
            }
        }
}

TEST(PixelRows, MergeOpacityTakesEveryStepthOpacityByte)
{
    for (size_t step : {1u, 3u, 4u})
        for (size_t count : counts) {
            SCOPED_TRACE(std::to_string(step) + "-byte opacity, " + std::to_string(count) + " pixels");
            const std::vector<uint8_t> rgb = Bytes(count * 3, static_cast<uint32_t>(count));
            const std::vector<uint8_t> opacity = Bytes(count * step, static_cast<uint32_t>(count + 100));
            std::vector<uint8_t> out(count * 4, 0), expected(count * 4, 0);
            PixelRows::MergeOpacity(out.data(), rgb.data(), opacity.data(), step, count);
            for (size_t i = 0; i < count; ++i) {
                for (size_t b : {0, 1, 2})
                    expected[i * 4 + b] = rgb[i * 3 + b];
                expected[i * 4 + 3] = opacity[i * step];
            }
            EXPECT_EQ(out, expected);
        }
}
