/*
 * Tests JpegCodec::Decode directly, without files. DecodeBytes feeds a byte vector through a
 * ByteSource lambda and collects the picture through a PixelSink lambda, which sizes a buffer from
 * the width, height and component count the decoder reports. The results are checked against
 * pictures from Formats::EncodeJpeg in both row orders, and against empty, foreign, cut and
 * bit-flipped data.
 */
#include "engine/render/JpegCodec.h"

#include "tools/formats/ImageWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace VantoranEngine;

namespace {

struct Decoded {
    bool ok = false;
    std::string failure;
    uint32_t width = 0, height = 0, components = 0;
    std::vector<uint8_t> pixels;
};

Decoded DecodeBytes(const std::vector<uint8_t>& bytes, JpegCodec::RowOrder order = JpegCodec::RowOrder::topFirst,
                    uint64_t dataBytes = 0)
{
    Decoded result;
    size_t position = 0;
    // Hands out up to count bytes from the current position and returns how many; once the vector
    // is used up it returns 0.
    JpegCodec::ByteSource source = [&](uint8_t* buffer, uint32_t count) {
        const size_t n = std::min<size_t>(count, bytes.size() - position);
        if (n != 0)
            std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return static_cast<uint32_t>(n);
    };
    // Called with the picture's sides and components; returns a zeroed buffer of w x h x c bytes,
    // held in result, with the product taken in size_t.
    JpegCodec::PixelSink sink = [&](uint32_t w, uint32_t h, uint32_t c) {
        result.width = w;
        result.height = h;
        result.components = c;
        result.pixels.assign(size_t{w} * h * c, 0);
        return result.pixels.data();
    };
    result.ok = JpegCodec::Decode(source, sink, result.failure, dataBytes, 0, 0, nullptr, order);
    return result;
}

// Channel 0 ramps from 0 to 255 across x, channel 1 down y, and channel 2 stays 128; w and h must
// be at least 2, since the ramps divide by w - 1 and h - 1.
Formats::Picture Gradient(uint32_t w, uint32_t h, uint32_t channels)
{
    Formats::Picture picture{w, h, channels, {}};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t c = 0; c < channels; ++c)
                picture.pixels.push_back(static_cast<uint8_t>(c == 0 ? x * 255 / (w - 1) : c == 1 ? y * 255 / (h - 1) : 128));
    return picture;
}

} // namespace

TEST(JpegCodec, DecodesWhatTheWriterEncodedTopRowFirst)
{
    for (uint32_t channels : {1u, 3u}) {
        const Formats::Picture picture = Gradient(32, 16, channels);
        const Decoded decoded = DecodeBytes(Formats::EncodeJpeg(picture, 95));
        ASSERT_TRUE(decoded.ok) << decoded.failure;
        ASSERT_EQ(decoded.width, 32u);
        ASSERT_EQ(decoded.height, 16u);
        ASSERT_EQ(decoded.components, channels);
        int worst = 0;
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                for (uint32_t c = 0; c < channels; ++c) {
                    // the decoder delivers the top row first; the picture stores the bottom row first
                    const int got = decoded.pixels[((15 - y) * 32 + x) * channels + c];
                    worst = std::max(worst, std::abs(got - picture.At(x, y)[c]));
                }
        EXPECT_LE(worst, 12) << channels << " channels";
    }
}

TEST(JpegCodec, BottomFirstGivesTheSameRowsInTheOtherOrder)
{
    // An odd height, so the library's pairs of rows (halved chroma) end in a single one.
    for (uint32_t channels : {1u, 3u}) {
        const std::vector<uint8_t> bytes = Formats::EncodeJpeg(Gradient(40, 37, channels), 90);
        const Decoded top = DecodeBytes(bytes);
        ASSERT_TRUE(top.ok) << top.failure;
        const size_t stride = size_t{40} * channels;
        // Decodes both with data size 0 and with the file's true size; both must give the
        // top-first rows reversed.
        for (uint64_t dataBytes : {uint64_t{0}, uint64_t{bytes.size()}}) {
            const Decoded bottom = DecodeBytes(bytes, JpegCodec::RowOrder::bottomFirst, dataBytes);
            ASSERT_TRUE(bottom.ok) << bottom.failure;
            ASSERT_EQ(bottom.pixels.size(), top.pixels.size());
            // Row r of the bottom-first output must equal row 36 - r of the top-first output, over
            // all 37 rows.
            for (size_t row = 0; row < 37; ++row)
                EXPECT_TRUE(std::equal(bottom.pixels.begin() + row * stride, bottom.pixels.begin() + (row + 1) * stride,
                                       top.pixels.begin() + (36 - row) * stride))
                    << channels << " channels, row " << row << ", data size " << dataBytes;
        }
    }
}

TEST(JpegCodec, RefusesDataThatIsNotJpegWithTheLibrarysMessage)
{
    // An empty input, 100 bytes of 0x41, and a start marker followed by a lone 0xFF: each must
    // fail with a non-empty message.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(100, 0x41),
                                              std::vector<uint8_t>{0xFF, 0xD8, 0xFF}}) {
        const Decoded decoded = DecodeBytes(bytes);
        EXPECT_FALSE(decoded.ok);
        EXPECT_FALSE(decoded.failure.empty());
    }
}

TEST(JpegCodec, TruncatedDataStillGivesTheWholePicture)
{
    std::vector<uint8_t> bytes = Formats::EncodeJpeg(Gradient(64, 64, 3));
    // Keeping two thirds of the bytes still decodes at the full 64 x 64 size.
    bytes.resize(bytes.size() * 2 / 3);
    const Decoded decoded = DecodeBytes(bytes);
    EXPECT_TRUE(decoded.ok) << decoded.failure;
    EXPECT_EQ(decoded.width, 64u);
    EXPECT_EQ(decoded.height, 64u);
}

TEST(JpegCodec, DamagedDataNeverEndsTheProcess)
{
    const std::vector<uint8_t> original = Formats::EncodeJpeg(Gradient(48, 40, 3));
    std::srand(7);
    int refused = 0;
    // Flips one random bit in every third byte, each in a fresh copy; seed 7 makes the run
    // repeatable.
    for (size_t i = 0; i < original.size(); i += 3) {
        std::vector<uint8_t> bytes = original;
        bytes[i] ^= static_cast<uint8_t>(1u << (std::rand() % 8));
        const Decoded decoded = DecodeBytes(bytes);
        if (!decoded.ok) {
            ++refused;
            EXPECT_FALSE(decoded.failure.empty());
        } else {
            // A decode that succeeds must give exactly the buffer size its sink computed.
            EXPECT_EQ(decoded.pixels.size(), size_t{decoded.width} * decoded.height * decoded.components);
        }
    }
    // At least one flip must be refused, so the damage reaches the decoder's checks.
    EXPECT_GT(refused, 0);
}
