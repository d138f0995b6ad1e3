/*
 * Tests Image loading, saving and pixel operations against files written into the fixture's
 * folder, either by the format writers or byte by byte. Each test writes bytes with Write, loads
 * them through the fixture's file system, then compares pixels through Bytes or checks the log
 * with Logged, printing Entries when a check fails. Pattern makes pixels whose values depend on
 * position and channel, so flipped rows or swapped channels show. Make builds an in-memory image
 * from given bytes for the save, convert, resample, paste and opacity tests.
 */
#include "engine/render/Image.h"

#include "ServicesFixture.h"
#include "tools/formats/ImageWriters.h"

#include <cstdlib>

using namespace VantoranEngine;

namespace {

class ImageTest : public ServicesFixture {
protected:
    // A picture whose every byte depends on its position, so row order and channel order show.
    static Formats::Picture Pattern(uint32_t w, uint32_t h, uint32_t channels)
    {
        Formats::Picture picture{w, h, channels, {}};
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                for (uint32_t c = 0; c < channels; ++c)
                    picture.pixels.push_back(static_cast<uint8_t>(x * 40 + y * 9 + c * 70 + 1));
        return picture;
    }

    // Creates a w x h image at the given bits per pixel and fills it from bytes, whose count is
    // expected to equal ByteSize.
    Image Make(uint32_t w, uint32_t h, uint32_t bits, std::vector<uint8_t> bytes)
    {
        Image image;
        image.Create(&log, &memory, w, h, bits, true);
        EXPECT_EQ(bytes.size(), image.ByteSize());
        std::copy(bytes.begin(), bytes.end(), image.pixels);
        return image;
    }

    static std::vector<uint8_t> Bytes(const Image& image)
    {
        // Copies ByteSize bytes from the start of pixels, so a comparison covers every row and
        // channel.
        return std::vector<uint8_t>(image.pixels, image.pixels + image.ByteSize());
    }
};

} // namespace

TEST_F(ImageTest, ReadsEveryTgaVariantTheWriterMakes)
{
    struct Case {
        uint32_t channels;
        bool topFirst, runLength, sixteenBit;
    };
    // The cases cover 1, 3 and 4 channels, both row orders and run-length on and off, with 16-bit
    // output only for 4 channels.
    const Case cases[] = {
        {1, true, false, false}, {1, false, true, false}, {3, true, false, false}, {3, false, false, false},
        {3, true, true, false},  {4, false, false, false}, {4, true, true, false}, {4, true, false, true},
        {4, false, true, true},
    };
    for (const Case& c : cases) {
        Formats::Picture picture = Pattern(5, 3, c.channels);
        // In each 4-byte pixel the fourth byte becomes 255 from 128 up and 0 below, and the other
        // three drop their low three bits, so the expected pixels match what a 16-bit file keeps.
        if (c.sixteenBit) // only five bits per colour and one alpha bit survive
            for (size_t i = 0; i < picture.pixels.size(); ++i)
                picture.pixels[i] = i % 4 == 3 ? (picture.pixels[i] >= 128 ? 255 : 0) : picture.pixels[i] & 0xF8;
        Write("t.tga", Formats::EncodeTga(picture, {c.topFirst, c.runLength, c.sixteenBit}));
        Image image;
        ASSERT_TRUE(image.Load(&log, &memory, &files, "t.tga")) << Entries();
        EXPECT_EQ(image.width, 5u);
        EXPECT_EQ(image.height, 3u);
        // A 16-bit file still loads as 32 bits per pixel, four bytes a pixel.
        EXPECT_EQ(image.bitsPerPixel, c.channels * 8);
        EXPECT_EQ(Bytes(image), picture.pixels) << c.channels << c.topFirst << c.runLength << c.sixteenBit;
    }
}

TEST_F(ImageTest, SixteenBitPixelSplitsIntoFiveBitColoursAndOneAlphaBit)
{
    // Builds an 18-byte TGA header by hand: type 2 (uncompressed true colour) at offset 2, width 1
    // at offset 12, height 1 at offset 14 and 16 bits per pixel at offset 16.
    std::vector<uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 1;
    tga[16] = 16;
    // The one pixel is 0x801F little-endian: bit 15 set for alpha, the low five bits full for
    // blue, red and green zero; 31 shifted left by 3 gives 248 in the third byte, and the alpha
    // bit gives 255.
    tga.push_back(0x1F);
    tga.push_back(0x80);
    Write("p.tga", tga);
    Image image;
    ASSERT_TRUE(image.Load(&log, &memory, &files, "p.tga"));
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{0, 0, 248, 255}));
}

TEST_F(ImageTest, SavedTgaLoadsBackEqualAtEveryDepth)
{
    for (uint32_t channels : {1u, 3u, 4u}) {
        const Formats::Picture picture = Pattern(4, 6, channels);
        Image image = Make(4, 6, channels * 8, picture.pixels);
        // The backslash path is found afterwards at out/saved.tga in the folder, as the read below
        // shows.
        ASSERT_TRUE(image.Save(&files, "out\\saved.tga")) << Entries();
        Image loaded;
        ASSERT_TRUE(loaded.Load(&log, &memory, &files, "out\\saved.tga")) << Entries();
        EXPECT_EQ(loaded.bitsPerPixel, channels * 8);
        EXPECT_EQ(Bytes(loaded), picture.pixels);
    }
    // the writer's layout: colour-mapped grey palette, rows top first
    const std::string bytes = TempFolder::ReadFile(folder / "out/saved.tga");
    ASSERT_GE(bytes.size(), 18u);
    // Offset 17 is the TGA image descriptor; 0x20 is its top-left-origin bit alone.
    EXPECT_EQ(bytes[17], 0x20);
}

TEST_F(ImageTest, JpegPairAndSavedJpegLoadWithinTolerance)
{
    Formats::Picture picture{16, 8, 3, {}};
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                picture.pixels.push_back(static_cast<uint8_t>(x * 8 + y * 4 + c * 30));
    Write("gui/pic.jpg", Formats::EncodeJpeg(picture, 100));
    Image image;
    // Written as gui/pic.jpg but loaded as gui\PIC.JPG, so the load must match the separator and
    // the case of both name and extension.
    ASSERT_TRUE(image.Load(&log, &memory, &files, "gui\\PIC.JPG")) << Entries();
    ASSERT_EQ(image.bitsPerPixel, 24u);
    int worst = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(image.pixels[i]) - int(picture.pixels[i])));
    // At quality 100 every byte stays within 12 of the source.
    EXPECT_LE(worst, 12);

    // a 32-bit image saved as JPEG loses its alpha
    Image rgba = Make(2, 2, 32, {200, 0, 0, 7, 200, 0, 0, 7, 200, 0, 0, 7, 200, 0, 0, 7});
    ASSERT_TRUE(rgba.Save(&files, "shots\\a.jpg")) << Entries();
    Image back;
    ASSERT_TRUE(back.Load(&log, &memory, &files, "shots\\a.jpg")) << Entries();
    EXPECT_EQ(back.bitsPerPixel, 24u);
    // Only the first byte is checked, with 8 of room for JPEG loss.
    EXPECT_NEAR(back.pixels[0], 200, 8);
}

TEST_F(ImageTest, ExtensionIsTheTextAfterTheFirstDotOfTheFileName)
{
    // A dot in a folder on the way (as in "~/.local", where screenshots are saved) is not the extension.
    Write("maps.old/photo.jpg", Formats::EncodeJpeg(Pattern(2, 2, 3)));
    Image loaded;
    // The dot in the folder name is skipped, so the extension is jpg and the load succeeds.
    EXPECT_TRUE(loaded.Load(&log, &memory, &files, "maps.old\\photo.jpg")) << Entries();

    Write("photo.jpeg", Formats::EncodeJpeg(Pattern(2, 2, 3)));
    Write("photo.old.jpg", Formats::EncodeJpeg(Pattern(2, 2, 3)));
    // The text after the first dot of each file name is jpeg, nothing and old.jpg, and none is
    // taken as a known type, even though the bytes are valid JPEG.
    for (const char* name : {"photo.jpeg", "photo", "photo.old.jpg"}) {
        Image image;
        EXPECT_FALSE(image.Load(&log, &memory, &files, name));
        EXPECT_TRUE(Logged(std::string("Error: Unknown \"") + name + "\" image file type!")) << Entries();
        EXPECT_TRUE(image.empty);
    }
}

TEST_F(ImageTest, DamagedFilesAreRefusedWithTheirLogTexts)
{
    Image image;
    EXPECT_FALSE(image.Load(&log, &memory, &files, "missing.tga"));
    EXPECT_TRUE(Logged("Failed to open")) << Entries();

    Write("short.tga", std::vector<uint8_t>(10, 0));
    EXPECT_FALSE(image.Load(&log, &memory, &files, "short.tga"));
    // A 10-byte file is shorter than the 18-byte header.
    EXPECT_TRUE(Logged("Failed to read 18 bytes from")) << Entries();

    std::vector<uint8_t> tga = Formats::EncodeTga(Pattern(4, 4, 3));
    tga.resize(tga.size() - 5);
    Write("cut.tga", tga);
    EXPECT_FALSE(image.Load(&log, &memory, &files, "cut.tga"));
    // The 4 x 4 x 3 = 48 bytes of pixel data are asked for in one read, so cutting 5 bytes fails
    // that whole read.
    EXPECT_TRUE(Logged("Failed to read 48 bytes from")) << Entries();

    std::vector<uint8_t> rle = Formats::EncodeTga(Pattern(4, 4, 4), {true, true, false});
    rle.resize(rle.size() - 3);
    Write("cut_rle.tga", rle);
    // Cutting 3 bytes from the end of run-length data is refused, with no particular log text
    // checked.
    EXPECT_FALSE(image.Load(&log, &memory, &files, "cut_rle.tga"));

    std::vector<uint8_t> odd = Formats::EncodeTga(Pattern(4, 4, 3));
    // Offset 16 is the pixel depth; 15 bits is refused as a format error.
    odd[16] = 15;
    Write("odd.tga", odd);
    EXPECT_FALSE(image.Load(&log, &memory, &files, "odd.tga"));
    EXPECT_TRUE(Logged("Incorrect \"odd.tga\" file format")) << Entries();

    Write("junk.jpg", std::vector<uint8_t>(64, 0x33));
    EXPECT_FALSE(image.Load(&log, &memory, &files, "junk.jpg"));
    EXPECT_TRUE(Logged("Failed to decode")) << Entries();
    EXPECT_TRUE(image.empty);

    std::vector<uint8_t> jpeg = Formats::EncodeJpeg(Pattern(32, 32, 3));
    jpeg.resize(jpeg.size() / 2);
    Write("half.jpg", jpeg);
    // Half of a JPEG still loads at its full 32-pixel width: a cut stream is not an error.
    EXPECT_TRUE(image.Load(&log, &memory, &files, "half.jpg")) << Entries();
    EXPECT_EQ(image.width, 32u);
}

// Pictures whose header claims more than their data could give are refused before anything the size of
// the claimed picture is allocated or decoded. Real pictures load whole, whatever their size; a JPEG larger
// on both sides than the caller keeps is decoded at the smallest reduced scale that still covers those sides,
// whatever its shape, and the load tells the sides the file stores.
TEST_F(ImageTest, ClaimedSizesAreCheckedAgainstTheirData)
{
    // A JPEG header claiming 16000 x 4000 (width and height patched into the frame header).
    std::vector<uint8_t> jpeg = Formats::EncodeJpeg(Pattern(16, 16, 3));
    Write("small.jpg", jpeg);
    // Walks the segments from just after the two-byte start marker, skipping each by 2 plus its
    // big-endian length, until the baseline frame marker 0xFF 0xC0.
    size_t frame = 2;
    while (frame + 1 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        frame += 2u + (size_t{jpeg[frame + 2]} << 8 | jpeg[frame + 3]);
    ASSERT_LT(frame + 8, jpeg.size());
    // In the frame header, after marker, length and one precision byte, the height sits at offsets
    // 5 and 6 and the width at 7 and 8, both big-endian.
    jpeg[frame + 5] = 4000 >> 8;
    jpeg[frame + 6] = 4000 & 0xFF;
    jpeg[frame + 7] = 16000 >> 8;
    jpeg[frame + 8] = 16000 & 0xFF;
    Write("huge.jpg", jpeg);
    const std::string hugeJpeg = "huge.jpg\" image (Picture of 16000x4000 claims more than its " +
                                 std::to_string(jpeg.size()) + " bytes of data hold)";

    // An RLE TGA of 23 bytes whose header claims 8192 x 8192.
    std::vector<uint8_t> tga(18, 0);
    // Type 10 is run-length true colour; offsets 13 and 15 are the high bytes of width and height,
    // so each is 32 x 256 = 8192.
    tga[2] = 10;
    tga[13] = 8192 >> 8;
    tga[15] = 8192 >> 8;
    tga[16] = 24;
    // 0xFF opens a run of 128 pixels of colour 1, 2, 3; the trailing 4 starts a raw packet of five
    // pixels with no bytes behind it.
    for (uint8_t b : {0xFF, 1, 2, 3, 4})
        tga.push_back(b);
    Write("huge.tga", tga);

    // A real 1024 x 1024 picture cut off a few bytes into its data: far less than a bit a block, but of
    // ordinary size, so it loads as a cut-off picture does.
    std::vector<uint8_t> cut = Formats::EncodeJpeg(Pattern(1024, 1024, 1));
    // Finds the start-of-scan marker 0xFF 0xDA the same way, then keeps the scan header and only
    // 16 bytes of coded data.
    size_t scan = 2;
    while (scan + 1 < cut.size() && !(cut[scan] == 0xFF && cut[scan + 1] == 0xDA))
        scan += 2u + (size_t{cut[scan + 2]} << 8 | cut[scan + 3]);
    ASSERT_LT(scan + 4, cut.size());
    cut.resize(scan + 2u + (size_t{cut[scan + 2]} << 8 | cut[scan + 3]) + 16u);
    // A 1024 x 1024 picture has 128 x 128 blocks of 8 x 8, so fewer bits than that is less than a
    // bit per block.
    ASSERT_LT(cut.size() * 8, size_t{128 * 128});
    Write("cut.jpg", cut);

    // 4112 is over the 4096 limit on the width only, so these load at full size.
    Write("wide.tga", Formats::EncodeTga(Pattern(4112, 1, 3)));
    Write("wide.jpg", Formats::EncodeJpeg(Pattern(4112, 2, 3)));
    Write("large.jpg", Formats::EncodeJpeg(Pattern(200, 150, 3)));
    Write("square.jpg", Formats::EncodeJpeg(Pattern(256, 128, 1)));
    Write("mixed.jpg", Formats::EncodeJpeg(Pattern(256, 255, 1)));
    Write("odd.jpg", Formats::EncodeJpeg(Pattern(255, 255, 1)));

    struct Case {
        const char* name;
        uint32_t limit;
        uint32_t width, height; // as loaded
        std::string logged;     // empty: loads
    };
    // For huge.tga, after the first run 8192 x 8192 - 128 = 67108736 pixels remain, which need at
    // least 524287 runs of 128 at 4 bytes each, 2097148 bytes; the limit doesn't change either
    // huge file's result.
    const Case cases[] = {
        {"huge.jpg", 4096, 0, 0, hugeJpeg},
        {"huge.jpg", 0, 0, 0, hugeJpeg},
        // runs of 128 pixels, 4 bytes each, for the rest
        {"huge.tga", 0, 0, 0, "Failed to read 2097148 bytes from"},
        {"huge.tga", 4096, 0, 0, "Failed to read 2097148 bytes from"},
        {"wide.tga", 0, 4112, 1, ""},
        {"wide.tga", 4096, 4112, 1, ""},
        {"wide.jpg", 4096, 4112, 2, ""}, // larger on one side only
        {"large.jpg", 0, 200, 150, ""},
        {"large.jpg", 64, 100, 75, ""},   // 4/8: at 3/8 the height would fall below 64
        {"square.jpg", 64, 128, 64, ""},  // 4/8 for the height, though 2/8 would cover the width
        {"mixed.jpg", 64, 64, 64, ""},    // 2/8 of 255 rounds up to 64
        {"odd.jpg", 64, 64, 64, ""},
        {"small.jpg", 16, 16, 16, ""},
        {"cut.jpg", 0, 1024, 1024, ""},
    };
    for (const Case& c : cases) {
        log.ClearEntries();
        Image image;
        // stored starts at 7 x 7 so a failed load can be seen leaving it untouched; a successful
        // one must set it to the sides a load without limits gives.
        const PictureSize untouched{7, 7};
        PictureSize stored = untouched;
        // The same limit is passed for width and height; with 0, files load whole, as the 0 cases
        // show.
        const bool loaded = image.Load(&log, &memory, &files, c.name, c.limit, c.limit, &stored);
        EXPECT_EQ(loaded, c.logged.empty()) << c.name << " " << c.limit << ": " << Entries();
        if (!c.logged.empty()) {
            EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << Entries();
            EXPECT_TRUE(image.empty);
            EXPECT_TRUE(stored == untouched) << c.name;
        } else {
            EXPECT_EQ(image.width, c.width) << c.name << " " << c.limit;
            EXPECT_EQ(image.height, c.height) << c.name << " " << c.limit;
            Image whole;
            ASSERT_TRUE(whole.Load(&log, &memory, &files, c.name)) << c.name;
            EXPECT_EQ(stored.width, whole.width) << c.name << " " << c.limit;
            EXPECT_EQ(stored.height, whole.height) << c.name << " " << c.limit;
        }
    }
}

TEST_F(ImageTest, BitFlippedFilesNeverCrash)
{
    const std::vector<uint8_t> sources[] = {
        Formats::EncodeTga(Pattern(6, 5, 4), {true, true, false}),
        Formats::EncodeTga(Pattern(6, 5, 1), {false, false, false}),
        Formats::EncodeJpeg(Pattern(24, 16, 3)),
    };
    const char* names[] = {"f.tga", "g.tga", "f.jpg"};
    // A fixed seed makes the flipped bits the same on every run.
    std::srand(11);
    for (int s = 0; s < 3; ++s)
        for (size_t i = 0; i < sources[s].size(); i += 1 + sources[s].size() / 150) {
            std::vector<uint8_t> bytes = sources[s];
            bytes[i] ^= static_cast<uint8_t>(1u << (std::rand() % 8));
            Write(names[s], bytes);
            Image image;
            // A damaged file may load or be refused; a load that succeeds must not leave the image
            // empty.
            if (image.Load(&log, &memory, &files, names[s])) {
                EXPECT_EQ(image.empty, 0);
            }
        }
}

TEST_F(ImageTest, ConvertFillAndCheckerboardValues)
{
    Image colour = Make(2, 1, 24, {255, 0, 0, 0, 255, 0});
    Image grey;
    colour.Convert(8, &grey);
    // Converting 24 bits to 8 writes grey into a separate image and leaves the colour image as it
    // was; red and green give different greys.
    EXPECT_EQ(Bytes(grey), (std::vector<uint8_t>{56, 180}));
    colour.Convert(32);
    // Converting in place to 32 bits appends alpha 255 to each pixel.
    EXPECT_EQ(Bytes(colour), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    grey.Convert(24);
    // Going from 8 to 24 bits repeats the grey in all three bytes.
    EXPECT_EQ(Bytes(grey), (std::vector<uint8_t>{56, 56, 56, 180, 180, 180}));

    Image filled = Make(1, 1, 24, {0, 0, 0});
    filled.Fill({0.5f, 0.5f, 0.5f, 1.0f});
    // 0.5 x 255 = 127.5 gives 127, so the fill drops the fraction.
    EXPECT_EQ(Bytes(filled), (std::vector<uint8_t>{127, 127, 127}));
    Image white = Make(1, 1, 8, {0});
    white.Fill({1, 1, 1, 1});
    EXPECT_EQ(white.pixels[0], 255);

    Image board;
    board.MakeCheckerboard(&log, &memory);
    ASSERT_EQ(board.width, 64u);
    ASSERT_EQ(board.bitsPerPixel, 24u);
    const std::vector<uint8_t> yellow{255, 255, 0}, black{0, 0, 0};
    auto at = [&](uint32_t x, uint32_t y) { return std::vector<uint8_t>(board.Pixel(x, y), board.Pixel(x, y) + 3); };
    // The squares are 8 pixels on a side: (8, 0) falls in the next square across, (8, 8) is back
    // on yellow diagonally, and (63, 63) lies in square (7, 7), which shares the colour of (0, 0).
    EXPECT_EQ(at(0, 0), yellow);
    EXPECT_EQ(at(8, 0), black);
    EXPECT_EQ(at(8, 8), yellow);
    EXPECT_EQ(at(63, 63), yellow);
}

TEST_F(ImageTest, ResampleStaysInsideTheSourceAtEverySize)
{
    // bilinear: the last column takes the last source pixel, the middle one blends with 8-bit weights
    Image source = Make(2, 1, 8, {0, 255});
    Image wide;
    wide.Resample(source, 3, 1, 1, true);
    EXPECT_EQ(Bytes(wide), (std::vector<uint8_t>{0, 127, 255}));
    // the last row blends 255/256 of the last source row with the row before
    Image column = Make(1, 2, 8, {0, 255});
    Image tall;
    tall.Resample(column, 1, 2 + 1, 1, true);
    EXPECT_EQ(Bytes(tall), (std::vector<uint8_t>{0, 127, 254}));
    // every size pair, also single rows and columns, under the address sanitizer
    for (uint32_t sw : {1u, 2u, 3u, 5u})
        for (uint32_t sh : {1u, 2u, 4u})
            for (uint32_t dw : {1u, 2u, 7u})
                for (uint32_t dh : {1u, 3u}) {
                    Image s;
                    s.Create(&log, &memory, sw, sh, 32, true);
                    s.Fill({1, 1, 1, 1});
                    Image d;
                    d.Resample(s, dw, dh, 1, true);
                    Image h;
                    // Each source is also shrunk to half its sides, with 1 as the floor for single
                    // rows and columns.
                    h.Resample(s, std::max(1u, sw / 2), std::max(1u, sh / 2), 3, true);
                    // A fully white source must give 255 in the first byte whatever the sizes.
                    EXPECT_EQ(d.pixels[0], 255);
                    EXPECT_EQ(h.pixels[0], 255);
                }
    // halving averages 2 × 2 blocks with rounding
    Image block = Make(2, 2, 8, {1, 2, 3, 5});
    Image half;
    half.Resample(block, 1, 1, 3, true);
    EXPECT_EQ(half.pixels[0], 3); // (1 + 2 + 3 + 5 + 2) >> 2
}

TEST_F(ImageTest, PasteClipsAndApplyOpacityTakesTheRightByte)
{
    Image target = Make(3, 2, 8, {0, 0, 0, 0, 0, 0});
    Image patch = Make(2, 2, 8, {1, 2, 3, 4});
    // Placing the 2 x 2 patch at (2, 1) of a 3 x 2 target leaves only its top-left 1 inside, at
    // the target's last byte; the rest is clipped.
    target.Paste(2, 1, patch);
    EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1}));

    Image colour = Make(2, 1, 24, {10, 20, 30, 40, 50, 60});
    Image self;
    self.CopyFrom(colour, true);
    colour.ApplyOpacity(self); // a 24-bit opacity image gives its third byte
    EXPECT_EQ(Bytes(colour), (std::vector<uint8_t>{10, 20, 30, 30, 40, 50, 60, 60}));

    Image big;
    big.Create(&log, &memory, 64, 64, 24, true);
    big.Fill({0, 0, 0, 1});
    Image small;
    small.Create(&log, &memory, 32, 32, 8, true);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            *small.Pixel(x, y) = static_cast<uint8_t>(x * 8);
    // The 32 x 32 opacity ramp, 8 per column, is spread over the 64 x 64 target: column 0 gives 0,
    // column 63 takes the last source column's 31 x 8 = 248, and the middle lands near 128.
    big.ApplyOpacity(small);
    // The 24-bit target gains an alpha byte and becomes 32 bits.
    ASSERT_EQ(big.bitsPerPixel, 32u);
    EXPECT_EQ(big.Pixel(0, 0)[3], 0);
    EXPECT_EQ(big.Pixel(63, 0)[3], 248);
    EXPECT_GT(big.Pixel(32, 5)[3], 100);
    EXPECT_LT(big.Pixel(32, 5)[3], 150);
}
