/*
 * Holds a picture as rows of pixels, bottom row first, each pixel either R, G, B (with A at 32
 * bits) or one grey byte, in memory from a MemoryManager. Create allocates the pixels and sets the
 * fields, and TakeFrom moves another Image's pixels in without copying. Convert, ApplyOpacity and
 * the loaders build a local Image and take its pixels only at the end, so a failed load leaves
 * this image as it was. Load and Save choose TGA or JPG by the lower-cased extension. TGA is read
 * and written directly here, while JPG goes through JpegCodec.
 */
#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FileBinary.h"
#include "engine/core/files/FileManager.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/PixelRows.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace VantoranEngine {

namespace {

constexpr int jpegQuality = 85;
constexpr size_t tgaHeaderSize = 18;
// Largest picture a TGA header may announce, in bytes of the decoded image.
constexpr uint64_t maxTgaBytes = JpegCodec::maxPictureBytes;

std::string LowerExtension(const std::string& name)
{
    return ToLowerCopy(FileManager::GetExtension(name));
}

uint16_t Read16(const uint8_t* p)
{
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint8_t ClampToByte(float value)
{
    // The negated test also sends NaN to 0.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    // Truncates rather than rounds: 127.9 gives 127.
    return static_cast<uint8_t>(value);
}

// count TGA pixels of fileBits bits (B, G, R[, A] or 8-bit grey) to the image's layout.
void ConvertTgaPixels(uint8_t* d, const uint8_t* s, size_t count, uint32_t fileBits)
{
    switch (fileBits) {
    case 8:
        std::memcpy(d, s, count);
        break;
    // A 16-bit TGA pixel holds 1 alpha bit and 5 bits each of red, green and blue. Each colour is
    // widened by a shift of 3, so 31 becomes 248. Example: 0xFC00 gives 248, 0, 0, 255.
    case 16:
        for (size_t i = 0; i < count; ++i, s += 2, d += 4) {
            const uint16_t v = Read16(s);
            d[0] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
            d[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
            d[2] = static_cast<uint8_t>((v & 31) << 3);
            d[3] = (v & 0x8000) ? 255 : 0;
        }
        break;
    case 24:
        // Three- and four-byte file pixels come in B, G, R order and go through the PixelRows
        // red/blue swaps.
        PixelRows::SwapRedBlue24(d, s, count);
        break;
    // LoadTGA lets only 8, 16, 24 and 32 bits through, so this case handles 32.
    default:
        PixelRows::SwapRedBlue32(d, s, count);
        break;
    }
}

// count pixels of `bytes` bytes (1, 3 or 4), each a copy of value.
void FillPixels(uint8_t* d, const uint8_t* value, size_t count, uint32_t bytes)
{
    if (bytes == 1) {
        std::memset(d, value[0], count);
        return;
    }
    size_t k = 0;
    if (bytes == 3) {
        // Four pixels (12 bytes) a copy.
        const uint8_t four[12] = {value[0], value[1], value[2], value[0], value[1], value[2],
                                  value[0], value[1], value[2], value[0], value[1], value[2]};
        // Writes four pixels per memcpy, then the rest one at a time. Example: 10 pixels take two
        // blocks, then 2 single copies.
        for (; k + 4 <= count; k += 4, d += 12)
            std::memcpy(d, four, 12);
        for (; k < count; ++k, d += 3)
            std::memcpy(d, value, 3);
        return;
    }
    for (; k < count; ++k, d += 4)
        std::memcpy(d, value, 4);
}

} // namespace

Image::~Image()
{
    Release();
}

void Image::Release()
{
    // An empty image, including one whose pixels TakeFrom gave away, owns nothing to free.
    if (!empty && pixels != nullptr && memory != nullptr)
        memory->Free(pixels);
    pixels = nullptr;
    // Marks the image empty so a second Release does nothing.
    empty = 1;
}

void Image::TakeFrom(Image& other)
{
    // Taking from itself would release its own pixels before reading them.
    if (&other == this)
        return;
    Release();
    empty = other.empty;
    log = other.log;
    memory = other.memory;
    width = other.width;
    height = other.height;
    bitsPerPixel = other.bitsPerPixel;
    pixels = other.pixels;
    pooled = other.pooled;
    // The source gives up its pointer, so its destructor cannot free the same block.
    other.pixels = nullptr;
    other.empty = 1;
}

void Image::Create(MessageManager* logManager, MemoryManager* memoryManager, uint32_t w, uint32_t h, uint32_t bits,
                   bool usePool)
{
    Release();
    log = logManager;
    memory = memoryManager;
    width = w;
    height = h;
    bitsPerPixel = bits;
    pooled = usePool ? 1 : 0;
    // Never asks the memory manager for zero bytes.
    const size_t bytes = std::max<size_t>(ByteSize(), 1);
    pixels = static_cast<uint8_t*>(memory->Alloc(static_cast<uint32_t>(bytes), usePool));
    empty = 0;
}

void Image::CopyFrom(const Image& other, bool usePool)
{
    // Copying from itself would release its own pixels in Create before the copy.
    if (&other == this)
        return;
    Create(other.log, other.memory, other.width, other.height, other.bitsPerPixel, usePool);
    // The memcpy is skipped when there is nothing to copy.
    if (ByteSize() != 0)
        std::memcpy(pixels, other.pixels, ByteSize());
}

void Image::Convert(uint32_t bits, Image* target)
{
    // At the same depth, a target receives a pooled copy and this image is left unchanged.
    if (bits == bitsPerPixel) {
        if (target != nullptr)
            target->CopyFrom(*this, true);
        return;
    }
    Image result;
    // A result bound for a target is pooled; otherwise it keeps this image's pooling.
    result.Create(log, memory, width, height, bits, target != nullptr ? true : pooled != 0);
    const uint32_t from = BytesPerPixel();
    const uint32_t to = result.BytesPerPixel();
    const size_t count = size_t{width} * height;
    const uint8_t* s = pixels;
    uint8_t* d = result.pixels;
    // One loop per pair of depths, so the choice is not made again for every pixel.
    if (to == 1 && from == 4) {
        for (size_t i = 0; i < count; ++i, s += 4)
            d[i] = s[3];
    } else if (to == 1) {
        for (size_t i = 0; i < count; ++i, s += from)
            d[i] = static_cast<uint8_t>(0.222f * s[0] + 0.707f * s[1] + 0.071f * s[2]);
    } else if (from == 1) {
        for (size_t i = 0; i < count; ++i, d += to) {
            // Grey spreads to all three colours, and alpha is opaque.
            d[0] = d[1] = d[2] = s[i];
            if (to == 4)
                d[3] = 255;
        }
    } else if (from == 3 && to == 4) {
        for (size_t i = 0; i < count; ++i, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    } else {
        // The remaining pair, 32 to 24 bits, copies the colours and drops alpha.
        for (size_t i = 0; i < count; ++i, s += from, d += to) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            if (to == 4)
                d[3] = 255;
        }
    }
    // The converted pixels move into the target, or replace this image's.
    if (target != nullptr)
        target->TakeFrom(result);
    else
        TakeFrom(result);
}

void Image::SwapRedBlue()
{
    const size_t count = size_t{width} * height;
    // An 8-bit image has nothing to swap.
    if (bitsPerPixel == 32)
        PixelRows::SwapRedBlue32(pixels, pixels, count);
    else if (bitsPerPixel == 24)
        PixelRows::SwapRedBlue24(pixels, pixels, count);
}

void Image::FlipVertical()
{
    const size_t stride = size_t{width} * BytesPerPixel();
    std::vector<uint8_t> row(stride);
    // Swaps row y with row height - 1 - y through a one-row buffer. The middle row of an odd
    // height stays in place.
    for (uint32_t y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels + y * stride;
        uint8_t* b = pixels + (height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

void Image::Resample(const Image& source, uint32_t w, uint32_t h, int mode, bool usePool)
{
    // Create would free the source's pixels when the source is this image, so a copy is resampled
    // instead.
    if (&source == this) {
        Image copy;
        copy.CopyFrom(*this, true);
        Resample(copy, w, h, mode, usePool);
        return;
    }
    if (source.width == w && source.height == h) {
        CopyFrom(source, usePool);
        return;
    }
    // The result keeps the source's depth.
    Create(source.log, source.memory, w, h, source.bitsPerPixel, usePool);
    const uint32_t bytes = BytesPerPixel();
    const uint32_t lastColumn = source.width - 1;
    const uint32_t lastRow = source.height - 1;
    // Mode 3 halves the picture: each output pixel averages the 2×2 block at (2x, 2y), clamped at
    // the edges, and the +2 rounds. Example: 10, 11, 12, 13 give (46 + 2) >> 2 = 12.
    if (mode == 3) {
        for (uint32_t y = 0; y < h; ++y) {
            const uint32_t y0 = std::min(2 * y, lastRow);
            const uint32_t y1 = std::min(y0 + 1, lastRow);
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t x0 = std::min(2 * x, lastColumn);
                const uint32_t x1 = std::min(x0 + 1, lastColumn);
                uint8_t* d = Pixel(x, y);
                for (uint32_t b = 0; b < bytes; ++b)
                    d[b] = static_cast<uint8_t>((source.Pixel(x0, y0)[b] + source.Pixel(x1, y0)[b] +
                                                 source.Pixel(x0, y1)[b] + source.Pixel(x1, y1)[b] + 2) >> 2);
            }
        }
        return;
    }
    // Bilinear with 8-bit weights. The neighbours at c + 1 and r + 1 are clamped to the source: in the
    // last column the weight of the right neighbour is 0 and in the last row the lower row's weight is
    // 1/256, so the clamp changes no value but keeps every read inside the source.
    for (uint32_t y = 0; y < h; ++y) {
        // fy is the source row in 1/256ths. Example: 5 source rows (lastRow 4) and h = 9 put y = 1
        // at 128, which is row 0 with weight 128, halfway to row 1.
        uint64_t fy = h > 1 ? uint64_t{lastRow} * y * 256 / (h - 1) : 0;
        // In the same example, y = 8 gives 1024. Stepping back 1/256 makes it 1023, which is row 3
        // with weight 255, instead of row 4 with weight 0.
        if (y == h - 1 && fy > 0)
            fy -= 1;
        const uint32_t r = static_cast<uint32_t>(fy >> 8);
        const uint32_t wy = static_cast<uint32_t>(fy & 255);
        const uint32_t r1 = std::min(r + 1, lastRow);
        for (uint32_t x = 0; x < w; ++x) {
            // Columns have no step back. Example: lastColumn 3 and w = 7 put x = 6 at 768, which
            // is column 3 with weight 0.
            const uint64_t fx = w > 1 ? uint64_t{lastColumn} * x * 256 / (w - 1) : 0;
            const uint32_t c = static_cast<uint32_t>(fx >> 8);
            const uint32_t wx = static_cast<uint32_t>(fx & 255);
            const uint32_t c1 = std::min(c + 1, lastColumn);
            const uint8_t* p00 = source.Pixel(c, r);
            const uint8_t* p10 = source.Pixel(c1, r);
            const uint8_t* p01 = source.Pixel(c, r1);
            const uint8_t* p11 = source.Pixel(c1, r1);
            uint8_t* d = Pixel(x, y);
            // The four weights sum to 65536, so >> 16 gives the weighted mean. Example: wx = wy =
            // 128 over 0, 255, 0, 255 gives 127.
            for (uint32_t b = 0; b < bytes; ++b)
                d[b] = static_cast<uint8_t>((p00[b] * (256 - wx) * (256 - wy) + p10[b] * wx * (256 - wy) +
                                             p01[b] * (256 - wx) * wy + p11[b] * wx * wy) >> 16);
        }
    }
}

void Image::Resize(uint32_t w, uint32_t h)
{
    Image resized;
    // Mode 1 takes the bilinear path of Resample. The resampled copy is then moved into a fresh
    // buffer that keeps this image's pooling.
    resized.Resample(*this, w, h, 1, true);
    const bool usePool = pooled != 0;
    Create(log, memory, w, h, bitsPerPixel, usePool);
    if (ByteSize() != 0)
        std::memcpy(pixels, resized.pixels, ByteSize());
}

void Image::Fill(const Color& colour)
{
    uint8_t value[4];
    if (bitsPerPixel == 8) {
        // Example: colour (1, 1, 0) gives 0.929 × 255 = 236.9, stored as 236.
        const float grey = static_cast<float>(0.707 * colour.g + 0.222 * colour.r + 0.071 * colour.b);
        value[0] = ClampToByte(grey * 255.0f);
    } else {
        value[0] = ClampToByte(colour.r * 255.0f);
        value[1] = ClampToByte(colour.g * 255.0f);
        value[2] = ClampToByte(colour.b * 255.0f);
        value[3] = ClampToByte(colour.a * 255.0f);
    }
    const uint32_t step = BytesPerPixel();
    const size_t count = size_t{width} * height;
    // Copies only BytesPerPixel bytes per pixel, so a 24-bit image ignores value[3].
    for (size_t i = 0; i < count; ++i)
        std::memcpy(pixels + i * step, value, step);
}

void Image::Paste(uint32_t column, uint32_t row, const Image& source)
{
    const Image* from = &source;
    Image converted;
    if (source.bitsPerPixel != bitsPerPixel) {
        // Convert with a target writes only into the target and leaves the source's pixels
        // untouched.
        const_cast<Image&>(source).Convert(bitsPerPixel, &converted);
        from = &converted;
    }
    const uint32_t step = BytesPerPixel();
    // Source pixels past this image's right or far edge are dropped.
    for (uint32_t j = 0; j < from->height && row + j < height; ++j)
        for (uint32_t i = 0; i < from->width && column + i < width; ++i)
            std::memcpy(Pixel(column + i, row + j), from->Pixel(i, j), step);
}

void Image::ApplyOpacity(const Image& opacity)
{
    const Image* alpha = &opacity;
    Image resized;
    // A mask of another size is first resized to this image's size with bilinear resampling.
    if (opacity.width != width || opacity.height != height) {
        resized.CopyFrom(opacity, true);
        resized.Resize(width, height);
        alpha = &resized;
    }
    const uint32_t step = alpha->BytesPerPixel();
    // Alpha comes from the grey byte, from the third byte of a 24-bit mask, or from the alpha of a
    // 32-bit mask.
    const uint32_t index = step == 1 ? 0 : step == 3 ? 2 : 3;
    const size_t count = size_t{width} * height;
    Image result;
    if (bitsPerPixel == 24) {
        // The usual pair, a 24-bit colour picture: colour and alpha go into the result in one pass.
        result.Create(log, memory, width, height, 32, true);
        PixelRows::MergeOpacity(result.pixels, pixels, alpha->pixels + index, step, count);
    } else {
        // Other depths become 32 bits first, a copy when already 32, and the alpha bytes are then
        // overwritten.
        Convert(32, &result);
        for (size_t i = 0; i < count; ++i)
            result.pixels[i * 4 + 3] = alpha->pixels[i * step + index];
    }
    TakeFrom(result);
}

void Image::MakeCheckerboard(MessageManager* logManager, MemoryManager* memoryManager)
{
    // Builds a 64×64 black picture and pastes an 8×8 yellow tile wherever i + j is even, giving 32
    // yellow squares. The tile's alpha is dropped on pasting.
    Create(logManager, memoryManager, 64, 64, 24, true);
    Fill(Color{0.0f, 0.0f, 0.0f, 1.0f});
    Image tile;
    tile.Create(logManager, memoryManager, 8, 8, 32, true);
    tile.Fill(Color{1.0f, 1.0f, 0.0f, 1.0f});
    for (uint32_t j = 0; j < 8; ++j)
        for (uint32_t i = 0; i < 8; ++i)
            if ((i + j) % 2 == 0)
                Paste(8 * i, 8 * j, tile);
}

bool Image::Load(MessageManager* logManager, MemoryManager* memoryManager, FileManager* files, const std::string& name,
                 uint32_t maxWidth, uint32_t maxHeight, PictureSize* stored)
{
    const std::string extension = LowerExtension(name);
    if (extension == "tga") {
        // A TGA ignores maxWidth and maxHeight, and stored receives its full size.
        if (!LoadTGA(logManager, memoryManager, files, name))
            return false;
        if (stored != nullptr)
            *stored = {width, height};
        return true;
    }
    if (extension == "jpg")
        return LoadJPG(logManager, memoryManager, files, name, maxWidth, maxHeight, stored);
    logManager->LogError("Unknown \"" + name + "\" image file type");
    return false;
}

bool Image::Save(FileManager* files, const std::string& name)
{
    const std::string extension = LowerExtension(name);
    // Logs and refuses before writing anything when there are no pixels.
    if (empty || pixels == nullptr) {
        log->LogError("Failed to save \"" + name + "\"");
        return false;
    }
    if (extension == "tga")
        return SaveTGA(files, name);
    if (extension == "jpg")
        return SaveJPG(files, name);
    log->LogError("Unknown \"" + name + "\" image file type");
    return false;
}

bool Image::LoadTGA(MessageManager* logManager, MemoryManager* memoryManager, FileManager* files,
                    const std::string& name)
{
    std::unique_ptr<FileBinary> file;
    std::vector<uint8_t> data;
    uint8_t header[tgaHeaderSize];
    try {
        file = files->OpenBinary(name, false, false, true);
        file->Read(tgaHeaderSize, header, nullptr);
        // Skips the ID field, then the palette (entries × entry bits / 8). Example: 256 entries of
        // 24 bits skip 768 bytes. The palette is skipped, not applied, so 8-bit values are kept as
        // they are.
        const uint32_t skip = header[0] + Read16(header + 5) * header[7] / 8;
        if (skip != 0) {
            std::vector<uint8_t> skipped(skip);
            file->Read(skip, skipped.data(), nullptr);
        }
        // Reads the rest of the file at once, and got may come back shorter.
        data.resize(file->size > file->position ? file->size - file->position : 0);
        uint32_t got = 0;
        if (!data.empty())
            file->Read(static_cast<uint32_t>(data.size()), data.data(), &got);
        data.resize(got);
    } catch (const FileError& error) {
        logManager->LogError(error.message);
        return false;
    }

    const uint32_t w = Read16(header + 12);
    const uint32_t h = Read16(header + 14);
    const uint32_t fileBits = header[16];
    // Bit 3 of the image type marks run-length data, and bit 5 of the descriptor marks a top-first
    // file.
    const bool runLength = (header[2] & 8) != 0;
    const bool topFirst = (header[17] & 0x20) != 0;
    const uint32_t fileBytes = fileBits / 8;
    // 16-bit files are stored at 32 bits, with alpha taken from the top bit.
    const uint32_t bits = fileBits == 16 ? 32 : fileBits;
    if ((fileBits != 8 && fileBits != 16 && fileBits != 24 && fileBits != 32) || w == 0 || h == 0 ||
        uint64_t{w} * h * (bits / 8) > maxTgaBytes) {
        logManager->LogError("Incorrect \"" + name + "\" file format");
        return false;
    }

    const size_t pixelCount = size_t{w} * h;
    auto shortRead = [&](size_t count) {
        logManager->LogError("Failed to read " + std::to_string(count) + " bytes from \"" + file->GetName() + "\" file");
        return false;
    };
    if (runLength) {
        // The densest packet, a run, gives 128 pixels for 1 + fileBytes bytes: data that cannot cover the
        // picture is refused before the picture is allocated.
        const uint64_t coverable = uint64_t{data.size() / (1u + fileBytes)} * 128u;
        if (coverable < pixelCount)
            return shortRead(static_cast<size_t>((pixelCount - coverable + 127u) / 128u * (1u + fileBytes)));
    } else if (data.size() < pixelCount * fileBytes) {
        return shortRead(pixelCount * fileBytes);
    }

    // The file's pixels go straight into the image's rows, converted on the way. (row, column) is where
    // the next file pixel goes, rows counted in the file's order, top first or bottom first.
    Image loaded;
    loaded.Create(logManager, memoryManager, w, h, bits, true);
    const uint32_t bytes = loaded.BytesPerPixel();
    // A top-first file's first row lands in the image's last row, which keeps the image bottom
    // first.
    auto rowStart = [&](uint32_t row) { return loaded.Pixel(0, topFirst ? h - 1 - row : row); };
    uint32_t row = 0, column = 0;
    uint8_t* line = rowStart(0);
    // Hands the next count pixels to write(destination, pixels) a piece of a row at a time.
    auto place = [&](size_t count, auto&& write) {
        while (count > 0) {
            // Writes no more than what is left of the current row.
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, w - column));
            write(line + size_t{column} * bytes, n);
            count -= n;
            column += n;
            // The row advances only while rows remain, so after the last pixel line never points
            // past the picture.
            if (column == w && ++row < h) {
                column = 0;
                line = rowStart(row);
            }
        }
    };
    auto put = [&](const uint8_t* s, size_t count) {
        place(count, [&](uint8_t* d, uint32_t pixels) {
            ConvertTgaPixels(d, s, pixels, fileBits);
            // The source moves on in file bytes, the destination in image bytes: 2 and 4 for
            // 16-bit files.
            s += size_t{pixels} * fileBytes;
        });
    };
    if (!runLength) {
        put(data.data(), pixelCount);
    } else {
        size_t in = 0;
        size_t out = 0;
        while (out < pixelCount) {
            if (in >= data.size())
                return shortRead(1);
            const uint8_t packet = data[in++];
            const size_t n = (packet & 0x7F) + 1u;
            // A raw packet reaching past the picture still moves in past all n pixels.
            const size_t take = std::min(n, pixelCount - out); // a run past the image is cut
            if (packet & 0x80) {
                if (in + fileBytes > data.size())
                    return shortRead(fileBytes);
                uint8_t value[4];
                // The run's value is converted once and then repeated.
                ConvertTgaPixels(value, &data[in], 1, fileBits);
                place(take, [&](uint8_t* d, uint32_t pixels) { FillPixels(d, value, pixels, bytes); });
                in += fileBytes;
            } else {
                if (in + n * fileBytes > data.size())
                    return shortRead(n * fileBytes);
                put(&data[in], take);
                in += n * fileBytes;
            }
            out += take;
        }
    }
    // The image changes only after every pixel was read.
    TakeFrom(loaded);
    return true;
}

bool Image::LoadJPG(MessageManager* logManager, MemoryManager* memoryManager, FileManager* files,
                    const std::string& name, uint32_t maxWidth, uint32_t maxHeight, PictureSize* stored)
{
    std::unique_ptr<FileBinary> file;
    try {
        file = files->OpenBinary(name, false, true, true);
    } catch (const FileError& error) {
        logManager->LogError(error.message);
        return false;
    }
    Image loaded;
    JpegCodec::ByteSource source = [&file](uint8_t* buffer, uint32_t count) {
        uint32_t got = 0;
        file->Read(count, buffer, &got);
        return got;
    };
    // The codec calls this once it knows the size, and the pixels go straight into loaded.
    JpegCodec::PixelSink sink = [&](uint32_t w, uint32_t h, uint32_t components) {
        loaded.Create(logManager, memoryManager, w, h, components * 8, true);
        return loaded.pixels;
    };
    std::string failure;
    if (!JpegCodec::Decode(source, sink, failure, file->size, maxWidth, maxHeight, stored,
                           JpegCodec::RowOrder::bottomFirst)) {
        logManager->LogError("Failed to decode \"" + file->GetName() + "\" image (" + failure + ")");
        return false;
    }
    TakeFrom(loaded);
    return true;
}

bool Image::SaveTGA(FileManager* files, const std::string& name)
{
    try {
        std::unique_ptr<FileBinary> file = files->OpenBinary(name, true, false, true);
        // 8-bit images are written colour-mapped with a 256-entry grey palette of 24 bits, so
        // index i shows grey i.
        const bool mapped = bitsPerPixel == 8;
        uint8_t header[tgaHeaderSize] = {};
        header[1] = mapped ? 1 : 0;
        header[2] = mapped ? 1 : 2;
        header[5] = 0;
        // Bytes 5 and 6 hold the entry count little-endian: 0, 1 is 256.
        header[6] = mapped ? 1 : 0; // 256 palette entries
        header[7] = mapped ? 24 : 0;
        header[12] = static_cast<uint8_t>(width);
        header[13] = static_cast<uint8_t>(width >> 8);
        header[14] = static_cast<uint8_t>(height);
        header[15] = static_cast<uint8_t>(height >> 8);
        header[16] = static_cast<uint8_t>(bitsPerPixel);
        // 0x20 marks the file top first, so rows are written from the image's last row down.
        header[17] = 0x20;
        file->Write(header, tgaHeaderSize);
        const size_t stride = size_t{width} * BytesPerPixel();
        if (mapped) {
            uint8_t palette[768];
            for (int i = 0; i < 256; ++i)
                palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i);
            file->Write(palette, sizeof(palette));
            for (uint32_t y = height; y-- > 0;)
                file->Write(pixels + y * stride, static_cast<uint32_t>(stride));
        } else {
            std::vector<uint8_t> rows(ByteSize());
            const uint32_t step = BytesPerPixel();
            uint8_t* d = rows.data();
            for (uint32_t y = height; y-- > 0;)
                for (uint32_t x = 0; x < width; ++x, d += step) {
                    const uint8_t* s = Pixel(x, y);
                    // Back to the file's B, G, R order.
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                    if (step == 4)
                        d[3] = s[3];
                }
            file->Write(rows.data(), static_cast<uint32_t>(rows.size()));
        }
    } catch (const FileError& error) {
        log->LogError(error.message);
        return false;
    }
    return true;
}

bool Image::SaveJPG(FileManager* files, const std::string& name)
{
    Image rows;
    // 8 and 24 bits are copied, and 32 bits are converted to 24, which drops alpha.
    if (bitsPerPixel == 8 || bitsPerPixel == 24)
        rows.CopyFrom(*this, true);
    else
        Convert(24, &rows);
    // Flipped so the encoder gets the top row first.
    rows.FlipVertical();

    // Relative names are joined to the base folder with a backslash.
    const std::string path = Platform::IsAbsolutePath(name) ? name : files->GetBaseFolder() + "\\" + name;
    FileManager::CreateDirectories(path);
    std::FILE* out = Platform::OpenFile(path, "wb");
    if (out == nullptr) {
        log->LogError("Failed to save \"" + name + "\"");
        return false;
    }
    std::string failure;
    const bool written = JpegCodec::Encode(out, rows.pixels, rows.width, rows.height, rows.BytesPerPixel(),
                                           jpegQuality, failure);
    // The stream is closed even when encoding failed, and either failure logs the same message.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        log->LogError("Failed to save \"" + name + "\"");
        return false;
    }
    return true;
}

} // namespace VantoranEngine
