// Textures and materials on the render system: the texture cache, shader sharing, animation and Apply.
#include "engine/render/ShaderManager.h"

#include "SceneFixture.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D_D3D7.h"
#include "engine/render/TextureManager.h"
#include "platform/d3d7/D3D7Test.h"
#include "tools/formats/ImageWriters.h"
#include "tools/formats/MaterialWriter.h"

#include <atomic>
#include <cstdlib>
#include <new>

using namespace VantoranEngine;

namespace {

// This test program's operator new (replaced below) lends every C++ heap block through Lend, so a test can see
// the largest block a load takes. Pixel blocks come from the heap unless the memory pool lends one.
std::atomic<bool> watchingTheHeap{false};
std::atomic<size_t> largestHeapBlock{0};

void* Lend(std::size_t size)
{
    if (watchingTheHeap.load(std::memory_order_relaxed)) {
        size_t seen = largestHeapBlock.load(std::memory_order_relaxed);
        while (size > seen && !largestHeapBlock.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* LendOrNull(std::size_t size) noexcept
{
    try {
        return Lend(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The largest heap block lent while it lives, in bytes.
class HeapWatch {
public:
    HeapWatch()
    {
        largestHeapBlock = 0;
        watchingTheHeap = true;
    }
    ~HeapWatch() { watchingTheHeap = false; }
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    size_t Largest() const { return largestHeapBlock; }
};

class MaterialTest : public SceneFixture {
protected:
    TextureManager& textures() { return *shaderManager->textureManager; }

    void WritePicture(const std::string& relative, uint32_t w, uint32_t h, std::vector<uint8_t> value)
    {
        Write(relative, Formats::EncodeTga(Formats::MakePicture(w, h, static_cast<uint32_t>(value.size()), value)));
    }

    std::unique_ptr<RenderSystem_D3D7> MakeRenderSystemWhoseLargestTextureIs(uint32_t side)
    {
        Platform::D3D7Test::Environment environment;
        environment.maxTextureSize = side;
        Platform::D3D7Test::SetEnvironment(environment);
        return SceneFixture::MakeRenderSystem();
    }

    // A grey JPEG of one flat value (128) whose frame header claims width x height. Backed, its scan codes
    // every block (a zero DC difference and an end of block, 6 bits in the standard tables); otherwise it
    // codes four blocks and the decoder fills the rest.
    void WriteClaimingJpeg(const std::string& relative, uint32_t width, uint32_t height, bool backed)
    {
        std::vector<uint8_t> jpeg = Formats::EncodeJpeg(Formats::MakePicture(32, 8, 1, {128}));
        auto segment = [&jpeg](uint8_t marker) {
            size_t at = 2;
            while (at + 3 < jpeg.size() && jpeg[at + 1] != marker)
                at += 2u + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
            return at;
        };
        const size_t frame = segment(0xC0);
        ASSERT_LT(frame + 8, jpeg.size());
        for (const auto& [at, side] : {std::pair{frame + 5, height}, std::pair{frame + 7, width}}) {
            jpeg[at] = static_cast<uint8_t>(side >> 8);
            jpeg[at + 1] = static_cast<uint8_t>(side);
        }
        if (backed) {
            const size_t scan = segment(0xDA);
            const size_t data = scan + 2u + (size_t{jpeg[scan + 2]} << 8 | jpeg[scan + 3]);
            const std::vector<uint8_t> fourBlocks(jpeg.begin() + data, jpeg.end() - 2);
            ASSERT_EQ(fourBlocks.size(), 3u); // 24 bits: whole bytes that repeat
            const size_t blocks = size_t{(width + 7) / 8} * ((height + 7) / 8);
            std::vector<uint8_t> claimed(jpeg.begin(), jpeg.begin() + data);
            claimed.reserve(data + blocks / 4 * fourBlocks.size() + 2);
            for (size_t block = 0; block < blocks; block += 4)
                claimed.insert(claimed.end(), fourBlocks.begin(), fourBlocks.end());
            claimed.insert(claimed.end(), {0xFF, 0xD9});
            jpeg = std::move(claimed);
        }
        Write(relative, jpeg);
    }

    // Lends out every block of the memory pool, so that each picture a load makes is a heap block of its own
    // and a HeapWatch sees it. A lend that takes a heap block shows the pool is empty.
    std::vector<MemoryBlock> LendOutThePool()
    {
        std::vector<MemoryBlock> lent;
        lent.reserve(256);
        for (bool pooled = true; pooled && lent.size() < lent.capacity();) {
            HeapWatch watch;
            lent.emplace_back(&memory, 1, true);
            pooled = watch.Largest() == 0;
        }
        return lent;
    }

    // A pair with a damaged picture, loaded with the memory pool lent out: the largest heap block the load
    // takes, the warnings judged on the stored sizes, and the texture.
    struct DamagedPair {
        const char* colour;
        const char* opacity;
        size_t largestPicture; // bytes
        uint32_t textureSide;
        std::vector<uint8_t> pixel;          // R, G, B, A at (0, 0)
        const char* notPowerOfTwo = nullptr; // the file warned about, if any
    };
    void ExpectTheLoadWithin(const DamagedPair& c)
    {
        SCOPED_TRACE(std::string(c.colour) + " with " + c.opacity);
        log.ClearEntries();
        Texture2D_D3D7* texture = nullptr;
        size_t heapBlock = 0;
        {
            const std::vector<MemoryBlock> pool = LendOutThePool();
            HeapWatch watch;
            texture = static_cast<Texture2D_D3D7*>(textures().LoadTexture(c.colour, c.opacity, textureWithOpacity));
            heapBlock = watch.Largest();
        }
        EXPECT_LE(heapBlock, c.largestPicture);
        EXPECT_TRUE(Logged("Texture Manager: \"data\\" + std::string(c.opacity) +
                           "\" image size should be the same as \"data\\" + c.colour + "\""))
            << Entries();
        EXPECT_EQ(Logged("power of two"), c.notPowerOfTwo != nullptr) << Entries();
        if (c.notPowerOfTwo != nullptr) {
            EXPECT_TRUE(Logged("Texture Manager: \"data\\" + std::string(c.notPowerOfTwo) +
                               "\" image size should be power of two"))
                << Entries();
        }
        ASSERT_EQ(texture->width, c.textureSide);
        ASSERT_EQ(texture->height, c.textureSide);
        ASSERT_TRUE(texture->ReadBackLevels());
        const Image& level = *texture->levelImages[0];
        ASSERT_EQ(level.bitsPerPixel, 32u);
        EXPECT_EQ(std::vector<uint8_t>(level.pixels, level.pixels + 4), c.pixel);
    }
};

} // namespace

void* operator new(std::size_t size)
{
    return Lend(size);
}
void* operator new[](std::size_t size)
{
    return Lend(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return LendOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return LendOrNull(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

TEST_F(MaterialTest, TextureCacheKeysSharingAndRelease)
{
    WritePicture("data/ui/button.tga", 4, 4, {10, 20, 30});
    Texture2D* a = textures().LoadTexture("ui\\Button.tga", "", 0);
    Texture2D* b = textures().LoadTexture("UI\\button.TGA", "", 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "diffuse_data\\ui\\button.tga");
    EXPECT_EQ(a->referenceCount, 2);
    Texture2D* mipped = textures().LoadTexture("ui\\button.tga", "ui\\button.tga", textureWithOpacity | textureMipMapped);
    EXPECT_NE(mipped, a);
    EXPECT_EQ(mipped->name, "diffuse_data\\ui\\button.tga_plus_opacity_data\\ui\\button.tga_with_mip_mapping");
    EXPECT_EQ(textures().GetTextureCount(), 2u);
    textures().ReleaseTexture(a);
    EXPECT_EQ(textures().GetTextureCount(), 2u);
    textures().ReleaseTexture(b);
    EXPECT_EQ(textures().GetTextureCount(), 1u);
    textures().ReleaseTexture(nullptr);
    textures().ReleaseTexture(mipped);
    EXPECT_EQ(textures().GetTextureCount(), 0u);
}

TEST_F(MaterialTest, TextureSizesAndByteCounts)
{
    EXPECT_EQ(Texture2D_D3D7::TextureSide(300, 4096), 256u);
    EXPECT_EQ(Texture2D_D3D7::TextureSide(200, 4096), 256u);
    EXPECT_EQ(Texture2D_D3D7::TextureSide(384, 4096), 512u);
    EXPECT_EQ(Texture2D_D3D7::TextureSide(1, 4096), 1u);
    EXPECT_EQ(Texture2D_D3D7::TextureSide(5000, 2048), 2048u);

    config->settings.r_use_mip_mapping = true;
    WritePicture("data/t.tga", 256, 256, {1, 2, 3});
    Texture2D* plain = textures().LoadTexture("t.tga", "", 0);
    Texture2D* mipped = textures().LoadTexture("t.tga", "", textureMipMapped);
    EXPECT_EQ(plain->byteSize, 196608u);
    EXPECT_EQ(mipped->byteSize, 262143u);
    WritePicture("data/w.tga", 256, 64, {1, 2, 3});
    auto* wide = static_cast<Texture2D_D3D7*>(textures().LoadTexture("w.tga", "", textureMipMapped));
    EXPECT_TRUE(wide->levelImages.empty()); // the surface holds the levels
    ASSERT_TRUE(wide->ReadBackLevels());
    EXPECT_EQ(wide->levelImages.size(), 9u);
    EXPECT_EQ(wide->levelImages.back()->width, 1u);

    config->settings.r_use_mip_mapping = false;
    Texture2D* off = textures().LoadTexture("w.tga", "", textureMipMapped | textureWithOpacity);
    EXPECT_EQ(off->mipMapping, 0);
    EXPECT_NE(off->name.find("_with_mip_mapping"), std::string::npos);
}

TEST_F(MaterialTest, JpegPairBecomesATextureWithItsAlpha)
{
    Formats::Picture picture = Formats::MakePicture(8, 8, 4, {200, 100, 50, 0});
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            picture.At(x, y)[3] = y < 4 ? 0 : 255;
    ASSERT_TRUE(Formats::WriteJpegPair(folder / "data/gui/pair.jpg", picture));
    auto* texture = static_cast<Texture2D_D3D7*>(
        textures().LoadTexture("gui\\pair.jpg", "gui\\pair_alpha.jpg", textureWithOpacity));
    ASSERT_TRUE(texture->ReadBackLevels());
    ASSERT_EQ(texture->levelImages.size(), 1u);
    const Image& level = *texture->levelImages[0];
    ASSERT_EQ(level.bitsPerPixel, 32u);
    EXPECT_NEAR(level.Pixel(1, 1)[0], 200, 6);
    EXPECT_NEAR(level.Pixel(1, 1)[2], 50, 6);
    EXPECT_NEAR(level.Pixel(1, 1)[3], 0, 12);
    EXPECT_NEAR(level.Pixel(6, 6)[3], 255, 12);
    EXPECT_NE(texture->surface, nullptr);
    EXPECT_FALSE(Logged("Warning")) << Entries();
}

TEST_F(MaterialTest, TextureWarningsAndTheCheckerboard)
{
    WritePicture("data/odd.tga", 6, 4, {1, 2, 3, 4});
    WritePicture("data/odd_alpha.tga", 8, 8, {9});
    textures().LoadTexture("odd.tga", "odd_alpha.tga", textureWithOpacity);
    EXPECT_TRUE(Logged("Warning: Texture Manager: \"data\\odd.tga\" image size should be power of two!")) << Entries();
    EXPECT_TRUE(Logged("Texture Manager: \"data\\odd.tga\" image color depth should be 24 bit")) << Entries();
    EXPECT_TRUE(Logged("Texture Manager: \"data\\odd_alpha.tga\" image size should be the same as \"data\\odd.tga\""))
        << Entries();

    log.ClearEntries();
    WritePicture("data/self.tga", 2, 2, {1, 2, 3});
    auto* self = static_cast<Texture2D_D3D7*>(textures().LoadTexture("self.tga", "self.tga", textureWithOpacity));
    ASSERT_TRUE(self->ReadBackLevels());
    EXPECT_EQ(self->levelImages[0]->Pixel(0, 0)[3], 3); // a 24-bit image gives its blue as alpha
    EXPECT_FALSE(Logged("Warning")) << Entries();

    auto* missing = static_cast<Texture2D_D3D7*>(textures().LoadTexture("none.jpg", "", 0));
    EXPECT_TRUE(Logged("Failed to open")) << Entries();
    EXPECT_EQ(missing->width, 64u);
    ASSERT_TRUE(missing->ReadBackLevels());
    EXPECT_EQ(missing->levelImages[0]->Pixel(0, 0)[0], 255);

    // A picture larger than the device's largest texture loads whole; the texture is cut to the largest.
    ASSERT_EQ(renderSystem->maxTextureWidth, 4096u);
    WritePicture("data/wide.tga", 4112, 1, {7, 8, 9});
    Write("data/wide.jpg", Formats::EncodeJpeg(Formats::MakePicture(4112, 2, 3, {200, 200, 200})));
    for (auto [name, value] : {std::pair{"wide.tga", 7}, std::pair{"wide.jpg", 200}}) {
        log.ClearEntries();
        auto* wide = static_cast<Texture2D_D3D7*>(textures().LoadTexture(name, "", 0));
        EXPECT_FALSE(Logged("Error")) << name << ": " << Entries();
        EXPECT_TRUE(Logged("image size should be power of two")) << name << ": " << Entries();
        EXPECT_EQ(wide->width, 4096u) << name;
        ASSERT_TRUE(wide->ReadBackLevels());
        EXPECT_NEAR(wide->levelImages[0]->Pixel(4095, 0)[0], value, 2) << name;
    }
}

// A device whose largest texture is 64 x 64: JPEGs larger on both sides are decoded at a reduced scale.
class SmallTextureMaterialTest : public MaterialTest {
protected:
    static constexpr uint32_t largest = 64;

    std::unique_ptr<RenderSystem_D3D7> MakeRenderSystem() override
    {
        return MakeRenderSystemWhoseLargestTextureIs(largest);
    }

    void WriteJpeg(const std::string& relative, const Formats::Picture& picture)
    {
        Write(relative, Formats::EncodeJpeg(picture, 95));
    }
};

// A colour picture and its opacity picture from another file, larger than the device's largest texture: a
// pair stored at one size gets no size warning, whatever the two files' formats; a pair of two sizes is
// warned about even where both would be reduced to one size. The opacity (clear left half, opaque right
// half) lands where it belongs either way.
TEST_F(SmallTextureMaterialTest, AnOpacityPictureComesOutAtItsColourPicturesScale)
{
    ASSERT_EQ(renderSystem->maxTextureWidth, largest);
    auto opacityOf = [](uint32_t w, uint32_t h) {
        Formats::Picture picture = Formats::MakePicture(w, h, 1, {0});
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = w / 2; x < w; ++x)
                picture.At(x, y)[0] = 255;
        return picture;
    };
    const Formats::Picture colour = Formats::MakePicture(256, 128, 3, {200, 100, 50});
    const Formats::Picture square = Formats::MakePicture(256, 256, 3, {200, 100, 50});
    WriteJpeg("data/colour.jpg", colour);
    WritePicture("data/colour.tga", 256, 128, {200, 100, 50});
    WriteJpeg("data/square.jpg", square);
    WriteJpeg("data/opacity.jpg", opacityOf(256, 128));
    Write("data/opacity.tga", Formats::EncodeTga(opacityOf(256, 128)));
    WriteJpeg("data/small_opacity.jpg", opacityOf(128, 128));

    struct Case {
        const char* colour;
        const char* opacity;
        bool sizeWarning;
    };
    const Case cases[] = {
        {"colour.jpg", "opacity.jpg", false},
        {"colour.jpg", "opacity.tga", false}, // the colour picture is reduced, the opacity picture resized to it
        {"colour.tga", "opacity.jpg", false}, // the opacity picture is reduced, then resized to the colour picture
        {"colour.tga", "opacity.tga", false},
        {"square.jpg", "small_opacity.jpg", true}, // 256 x 256 and 128 x 128, both reduced to 64 x 64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " with " + c.opacity);
        log.ClearEntries();
        auto* texture =
            static_cast<Texture2D_D3D7*>(textures().LoadTexture(c.colour, c.opacity, textureWithOpacity));
        EXPECT_EQ(Logged("image size should be the same as"), c.sizeWarning) << Entries();
        if (c.sizeWarning) {
            EXPECT_TRUE(Logged("Texture Manager: \"data\\" + std::string(c.opacity) +
                               "\" image size should be the same as \"data\\" + c.colour + "\""))
                << Entries();
        }
        EXPECT_FALSE(Logged("power of two")) << Entries();
        EXPECT_FALSE(Logged("Error")) << Entries();
        ASSERT_EQ(texture->width, largest);
        ASSERT_EQ(texture->height, largest);
        ASSERT_TRUE(texture->ReadBackLevels());
        const Image& level = *texture->levelImages[0];
        ASSERT_EQ(level.bitsPerPixel, 32u);
        for (uint32_t y : {8u, 32u, 56u}) {
            EXPECT_NEAR(level.Pixel(4, y)[0], 200, 6) << y;
            EXPECT_NEAR(level.Pixel(4, y)[3], 0, 8) << y;
            EXPECT_NEAR(level.Pixel(59, y)[3], 255, 8) << y;
        }
    }
}

// Pairs with a damaged picture whose header claims far more than the texture (64 x 64 at the most): each JPEG
// of a pair, colour or opacity, is decoded at the smallest reduced scale that covers the texture (1/8 here),
// whatever the other file is, whatever the shape of its claim, or whether it loaded, and nothing is resized or
// converted beyond the colour picture so decoded. The rules are still judged on the sizes the files store.
TEST_F(SmallTextureMaterialTest, ADamagedPairCostsNoMoreThanItsTexture)
{
    // 64 MiB of grey at the most: these need no data behind them.
    WriteClaimingJpeg("data/claims8192.jpg", 8192, 8192, false);
    WriteClaimingJpeg("data/claims8192x8191.jpg", 8192, 8191, false);
    WriteClaimingJpeg("data/claims8191.jpg", 8191, 8191, false);
    WriteClaimingJpeg("data/claims16384.jpg", 16384, 16384, true);
    WriteClaimingJpeg("data/claims16384x16383.jpg", 16384, 16383, true);
    WritePicture("data/dot.tga", 2, 2, {77});
    WritePicture("data/dot_colour.tga", 2, 2, {200, 100, 50});
    constexpr size_t eighth8192 = 1024 * 1024; // 8191 too: the library rounds a reduced side up
    constexpr size_t eighth16384 = 2048 * 2048;

    const DamagedPair cases[] = {
        {"claims8192.jpg", "dot.tga", eighth8192 * 4, largest, {128, 128, 128, 77}}, // made 32-bit
        {"claims8192x8191.jpg", "dot.tga", eighth8192 * 4, largest, {128, 128, 128, 77}, "claims8192x8191.jpg"},
        {"claims8191.jpg", "dot.tga", eighth8192 * 4, largest, {128, 128, 128, 77}, "claims8191.jpg"},
        {"claims16384.jpg", "dot.tga", eighth16384 * 4, largest, {128, 128, 128, 77}},
        {"claims16384x16383.jpg", "dot.tga", eighth16384 * 4, largest, {128, 128, 128, 77}, "claims16384x16383.jpg"},
        {"dot_colour.tga", "claims8192.jpg", eighth8192, 2, {200, 100, 50, 128}}, // the grey opacity picture
        {"missing.jpg", "claims8192.jpg", eighth8192, largest, {255, 255, 0, 128}}, // over the checkerboard
    };
    for (const DamagedPair& c : cases)
        ExpectTheLoadWithin(c);
}

// A pair stored at one size is merged at one scale, so its opacity lands pixel for pixel, which a resize would
// blur: both pictures load whole at the device's largest texture, and two JPEGs above it are reduced alike.
TEST_F(SmallTextureMaterialTest, ASameSizedPairKeepsItsOpacityPixelForPixel)
{
    // Squares of cell x cell pixels, clear and opaque by turns: one pixel each once the pair is at 64 x 64.
    auto checks = [](uint32_t side, uint32_t cell) {
        Formats::Picture picture = Formats::MakePicture(side, side, 1, {0});
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x)
                picture.At(x, y)[0] = (x / cell + y / cell) % 2 == 0 ? 0 : 255;
        return picture;
    };
    WriteJpeg("data/large.jpg", Formats::MakePicture(512, 512, 3, {200, 100, 50}));
    WriteJpeg("data/large_opacity.jpg", checks(512, 8));
    WriteJpeg("data/fit.jpg", Formats::MakePicture(largest, largest, 3, {200, 100, 50}));
    WritePicture("data/fit.tga", largest, largest, {200, 100, 50});
    WriteJpeg("data/fit_opacity.jpg", checks(largest, 1));
    Write("data/fit_opacity.tga", Formats::EncodeTga(checks(largest, 1)));

    const std::pair<const char*, const char*> pairs[] = {
        {"large.jpg", "large_opacity.jpg"},
        {"fit.jpg", "fit_opacity.tga"},
        {"fit.tga", "fit_opacity.jpg"},
    };
    for (const auto& [colour, opacity] : pairs) {
        SCOPED_TRACE(std::string(colour) + " with " + opacity);
        log.ClearEntries();
        auto* texture = static_cast<Texture2D_D3D7*>(textures().LoadTexture(colour, opacity, textureWithOpacity));
        EXPECT_FALSE(Logged("Warning")) << Entries();
        ASSERT_EQ(texture->width, largest);
        ASSERT_EQ(texture->height, largest);
        ASSERT_TRUE(texture->ReadBackLevels());
        const Image& level = *texture->levelImages[0];
        Image expected; // the opacity picture as it loads for the device
        ASSERT_TRUE(expected.Load(&log, &memory, &files, std::string("data\\") + opacity, largest, largest));
        ASSERT_EQ(expected.width, largest);
        ASSERT_EQ(expected.height, largest);
        int differing = 0;
        for (uint32_t y = 0; y < largest; ++y)
            for (uint32_t x = 0; x < largest; ++x)
                differing += level.Pixel(x, y)[3] != expected.Pixel(x, y)[0];
        EXPECT_EQ(differing, 0);
    }
}

// A device whose largest texture is 4096 x 4096, well above the 1/8 scale of the claims below.
class LargeTextureMaterialTest : public MaterialTest {
protected:
    static constexpr uint32_t largest = 4096;

    std::unique_ptr<RenderSystem_D3D7> MakeRenderSystem() override
    {
        return MakeRenderSystemWhoseLargestTextureIs(largest);
    }
};

// An opacity JPEG need only cover the colour picture as loaded where that is smaller than the device's
// largest texture: a claim of 8192 x 8192 under a 2 x 2 colour picture costs its 1/8 scale, not 4096 x 4096.
TEST_F(LargeTextureMaterialTest, AnOpacityPictureIsDecodedToCoverItsColourPictureOnly)
{
    ASSERT_EQ(renderSystem->maxTextureWidth, largest);
    ASSERT_EQ(renderSystem->maxTextureHeight, largest);
    WriteClaimingJpeg("data/claims8192.jpg", 8192, 8192, false);
    WritePicture("data/dot_colour.tga", 2, 2, {200, 100, 50});
    ExpectTheLoadWithin({"dot_colour.tga", "claims8192.jpg", 1024 * 1024, 2, {200, 100, 50, 128}});
}

TEST_F(MaterialTest, FailedSurfaceLeavesTheTextureUnbuiltUntilTheNextBind)
{
    using namespace Platform::D3D7Test;
    WritePicture("data/f.tga", 4, 4, {1, 2, 3});
    for (Fault fault : {Fault::CreateTextureSurface, Fault::Lock}) {
        InjectFault(fault, Platform::DDERR_OUTOFMEMORY, 1);
        auto* texture = static_cast<Texture2D_D3D7*>(textures().LoadTexture("f.tga", "", 0));
        EXPECT_EQ(texture->surface, nullptr) << FaultName(fault);
        EXPECT_EQ(texture->byteSize, 0u);
        ClearFault(fault);
        renderSystem->SetTexture(0, texture); // binding builds the missing surface
        EXPECT_NE(texture->surface, nullptr) << FaultName(fault);
        renderSystem->SetTexture(0, nullptr);
        textures().ReleaseTexture(texture);
    }
}

TEST_F(MaterialTest, DeletedTextureLeavesTheStateCache)
{
    WritePicture("data/a.tga", 4, 4, {1, 2, 3});
    Texture2D* texture = textures().LoadTexture("a.tga", "", 0);
    renderSystem->SetTexture(1, texture);
    ASSERT_EQ(renderSystem->textures[1], texture);
    textures().ReleaseTexture(texture);
    EXPECT_EQ(renderSystem->textures[1], nullptr);
}

TEST_F(MaterialTest, EqualDescriptorsShareOneShaderAndKeepTheirOwnStates)
{
    WritePicture("data/a.tga", 4, 4, {1, 2, 3});
    ShaderDescriptor first = ShaderDescriptor::InitFromTextures("a.tga", "");
    ShaderDescriptor second = first;
    second.flags = shaderAlphaBlend;
    second.sourceBlend = 2;
    second.destinationBlend = 3;
    second.stages[0].addressU = 1;
    ShaderUser* a = shaderManager->GetShader(first);
    ShaderUser* b = shaderManager->GetShader(second);
    EXPECT_EQ(a->shader, b->shader);
    EXPECT_EQ(shaderManager->shaderCount, 1);
    EXPECT_EQ(textures().GetTextureCount(), 1u);

    Shader::Apply(b->shader, b);
    EXPECT_EQ(renderSystem->alphaBlend, 1);
    EXPECT_EQ(renderSystem->sourceBlend, 2);
    EXPECT_EQ(renderSystem->addressU[0], 1);
    EXPECT_EQ(renderSystem->textures[1], nullptr);
    Shader::Apply(a->shader, a);
    EXPECT_EQ(renderSystem->alphaBlend, 0);
    EXPECT_EQ(renderSystem->sourceBlend, 2); // left alone without blending
    EXPECT_EQ(renderSystem->addressU[0], 0);
    EXPECT_EQ(renderSystem->filter[0], 1);

    shaderManager->ReleaseShader(a);
    EXPECT_EQ(shaderManager->shaderCount, 1);
    shaderManager->ReleaseShader(b);
    EXPECT_EQ(shaderManager->shaderCount, 0);
    EXPECT_EQ(textures().GetTextureCount(), 0u);
    shaderManager->ReleaseShader(nullptr);
    ShaderDescriptor foreign;
    ShaderUser stranger(foreign, &log, &timers, new Shader(foreign, &log, &memory, config.get(), renderSystem.get(),
                                                           &textures()));
    EXPECT_THROW(shaderManager->ReleaseShader(&stranger), FatalError);
    EXPECT_TRUE(Logged("Shader Manager: Failed to remove shader")) << Entries();
}

TEST_F(MaterialTest, AtlasAndSequenceAnimation)
{
    ShaderUser* atlas = shaderManager->GetShader(ShaderDescriptor::InitFromTextureAtlas(1, "", ""));
    atlas->Advance(0.0f);
    const ShaderStage& cell = atlas->stages[0];
    EXPECT_FLOAT_EQ(cell.scaleU, 0.99f / 8);
    EXPECT_FLOAT_EQ(cell.scaleV, 0.99f / 4);
    EXPECT_FLOAT_EQ(cell.offsetU, 0.005f / 8);
    EXPECT_FLOAT_EQ(cell.offsetV, 3.005f / 4);
    atlas->Advance(9.5f);
    EXPECT_FLOAT_EQ(cell.offsetU, 1.005f / 8);
    EXPECT_FLOAT_EQ(cell.offsetV, 2.005f / 4);
    atlas->stageTime[0] = 0;
    atlas->Advance(32.0f); // exactly the frame count: the last cell
    EXPECT_FLOAT_EQ(cell.offsetU, 7.005f / 8);
    EXPECT_FLOAT_EQ(cell.offsetV, 0.005f / 4);

    ShaderDescriptor sequence;
    sequence.AddStage(stageColourSequence, stageNoTextures, 1, 1, 8, 1, "s0.jpg", "", 0);
    ShaderUser* user = shaderManager->GetShader(sequence);
    user->Advance(3.7f);
    EXPECT_EQ(user->stages[0].currentFrame, 3u);
    user->Advance(5.0f);
    EXPECT_NEAR(user->stageTime[0], 0.7f, 1e-5);
    EXPECT_EQ(user->stages[0].currentFrame, 0u);
    Shader::Apply(user->shader, user); // a no-textures stage binds no texture
    EXPECT_EQ(renderSystem->textures[0], nullptr);
    shaderManager->ReleaseShader(user);
    shaderManager->ReleaseShader(atlas);

    // A stage made in code with more frames than a float counts: a time of 2^32 is still the last cell.
    ShaderDescriptor huge;
    huge.AddStage(stageAtlas, stageNoTextures, 8, 4, 0xFFFFFFFFu, 4294967296.0f, "a.jpg", "", 0);
    ShaderUser* fast = shaderManager->GetShader(huge);
    fast->Advance(1.0f);
    EXPECT_FLOAT_EQ(fast->stages[0].offsetU, 7.005f / 8);
    EXPECT_FLOAT_EQ(fast->stages[0].offsetV, 0.005f / 4);
    shaderManager->ReleaseShader(fast);
}

TEST_F(MaterialTest, RandomPhaseGivesEachUserItsOwnStart)
{
    ShaderDescriptor random;
    random.AddStage(stageAtlas, stageRandomPhase | stageNoTextures, 8, 4, 32, 1, "a.jpg", "", 0);
    ShaderUser* a = shaderManager->GetShader(random);
    ShaderUser* b = shaderManager->GetShader(*a);
    EXPECT_NE(a->stageTime[0], b->stageTime[0]);
    EXPECT_LT(a->stageTime[0], 32.0f);
    shaderManager->ReleaseShader(a);
    shaderManager->ReleaseShader(b);
}

TEST_F(MaterialTest, MaterialFileFindsImagesBesideIt)
{
    WritePicture("data/models/x.tga", 4, 4, {1, 2, 3});
    Write("data/models/x.srf", Formats::EncodeMaterial(Formats::MakeImageMaterial("x.tga", "")));
    ShaderUser* user = shaderManager->GetShaderFromFile("models\\x.srf");
    ASSERT_EQ(user->stageCount, 1u);
    EXPECT_EQ(user->stages[0].colourName, "models\\x.tga");
    EXPECT_FALSE(Logged("Error")) << Entries();
    shaderManager->ReleaseShader(user);

    Formats::MaterialFile bad = Formats::MakeImageMaterial("x.tga", "");
    bad.stages[0].kind = 1;
    bad.stages[0].frameCount = 0;
    Write("data/models/bad.srf", Formats::EncodeMaterial(bad));
    ShaderUser* fallback = shaderManager->GetShaderFromFile("models\\bad.srf");
    EXPECT_EQ(fallback->stageCount, 0u);
    EXPECT_TRUE(Logged("Error: Incorrect \"models\\bad.srf\" file format!")) << Entries();
    shaderManager->ReleaseShader(fallback);
}
