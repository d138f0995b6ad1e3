/*
 * Builds a DirectDraw 7 texture surface, with its mipmap chain when asked, from an engine Image,
 * and can turn the surface back into Images so it can be rebuilt later. CreateSurface picks a
 * power-of-two size near the source's and a 32-bit format with alpha, or else a 16-bit one
 * without. It fills each level through a system-memory staging surface and blits that into the
 * chain, using ChannelPlacement to fit 8-bit components into the format's masks. levelImages is
 * the shared state: it holds level 0 (and any further levels) during a build and is emptied once
 * the surface holds every level. ReadBackLevels refills it, and ReleaseSurface calls it before
 * dropping the surface, so a later CreateSurface(nullptr) starts again from those Images.
 */
#include "engine/render/Texture2D_D3D7.h"

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/render/Image.h"
#include "engine/render/PixelRows.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/d3d7/D3D7.h"

#include <bit>
#include <cstring>

namespace VantoranEngine {

using namespace Platform;

namespace {

// Log tag that Succeeded passes to CheckResult for every result checked while building a surface.
const char* const tag = "Texture2D_D3D7::CreateSurface";

// State shared with EnumTextureFormatsCallback: bits is the wanted bit count, and format keeps the
// first match.
struct FormatSearch {
    DWORD bits;
    bool found = false;
    DDPIXELFORMAT format{};
};

// Accepts a plain RGB format of exactly the wanted depth. A 32-bit format must carry alpha and a
// 16-bit one must not. A 16-bit mask with alpha 0xF000 is refused on its own as well. Returning
// D3DENUMRET_CANCEL stops the enumeration at the first match; D3DENUMRET_OK asks for the next
// format.
HRESULT EnumTextureFormatsCallback(DDPIXELFORMAT* format, void* context)
{
    FormatSearch* search = static_cast<FormatSearch*>(context);
    constexpr DWORD refused = DDPF_FOURCC | DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;
    const bool alpha = (format->dwFlags & DDPF_ALPHAPIXELS) != 0;
    if (format->dwRGBBitCount != search->bits || (format->dwFlags & refused) != 0 ||
        format->dwRGBAlphaBitMask == 0xF000 || alpha != (search->bits == 32))
        return D3DENUMRET_OK;
    search->format = *format;
    search->found = true;
    return D3DENUMRET_CANCEL;
}

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0xF800 gives 5.
uint32_t BitCount(DWORD mask)
{
    uint32_t count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

// A zero mask gives 32. ChannelPlacement only calls this for a non-zero mask.
uint32_t LowestBit(DWORD mask)
{
    uint32_t bit = 0;
    while (bit < 32 && !(mask & (1u << bit)))
        ++bit;
    return bit;
}

// Where an 8-bit component goes in a mask, worked out once per surface rather than once per pixel: the
// component is shifted right to the mask's width (or left when the mask is wider than 8 bits), then up to
// the mask's lowest bit. A zero mask (no such component) gives 0.
struct ChannelPlacement {
    DWORD mask = 0;
    uint32_t narrow = 0; // right shift to the mask's width
    uint32_t widen = 0;  // left shift when the mask has more than 8 bits
    uint32_t lowest = 0;

    // For a 5-6-5 red mask 0xF800: bits 5, narrow 3, widen 0, lowest 11.
    explicit ChannelPlacement(DWORD m) : mask(m)
    {
        if (mask == 0)
            return;
        const uint32_t bits = BitCount(mask);
        narrow = bits >= 8 ? 0 : 8 - bits;
        widen = bits >= 8 ? bits - 8 : 0;
        lowest = LowestBit(mask);
    }

    DWORD Place(uint8_t component) const
    {
        if (mask == 0)
            return 0;
        // With red 0xF800, component 200 gives 200 >> 3 = 25, then 25 << 11 = 0xC800.
        return (((DWORD{component} >> narrow) << widen) << lowest) & mask;
    }

    // The component back from a placed value: placing it again gives the same bits.
    uint8_t Take(DWORD value) const
    {
        if (mask == 0)
            return 255;
        // 0xC800 gives 25 << 3 = 200 again. Bits dropped by narrow come back as zeros, so 205 also
        // reads back as 200. A format without this component reads back as 255, which makes a
        // missing alpha opaque.
        return static_cast<uint8_t>((((value & mask) >> lowest) >> widen) << narrow);
    }
};

// One row of level pixels (R, G, B and, with 4 bytes a pixel, A; else A = 255) into the usual 32-bit
// layout, a u32 per pixel with alpha, red, green and blue from the highest byte down; alpha stays 0 in a
// format without it. On a little-endian machine that word is the bytes B, G, R, A.
void PlaceRowPlain32(uint8_t* row, const uint8_t* p, uint32_t columns, uint32_t step, bool withAlpha)
{
    // The surface word A R G B is stored as bytes B, G, R, A here, so the shared PixelRows loops
    // produce it directly. They swap red and blue for 4-byte pixels and add the alpha byte for
    // 3-byte ones.
    if constexpr (std::endian::native == std::endian::little) {
        if (step != 4) {
            PixelRows::RgbToBgra(row, p, columns, withAlpha ? 255 : 0);
            return;
        }
        PixelRows::SwapRedBlue32(row, p, columns);
        // SwapRedBlue32 copies the level's alpha, so a format without alpha needs it cleared
        // afterwards.
        if (!withAlpha)
            for (uint32_t x = 0; x < columns; ++x)
                row[x * 4 + 3] = 0;
        return;
    }
    // On other byte orders each pixel is built as a word and stored through memcpy, which keeps
    // the machine's own order.
    const DWORD keep = withAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (uint32_t x = 0; x < columns; ++x, p += step) {
        const DWORD a = step == 4 ? p[3] : 255;
        const DWORD value = (DWORD{p[0]} << 16 | DWORD{p[1]} << 8 | p[2] | a << 24) & keep;
        std::memcpy(row + size_t{x} * 4, &value, 4);
    }
}

// Logs a failed result with the tag; true on success.
bool Succeeded(RenderSystem_D3D7* renderSystem, HRESULT result)
{
    renderSystem->CheckResult(tag, result);
    // A negative HRESULT is a failure. Any other value, including success codes other than zero,
    // counts as success.
    return result >= 0;
}

} // namespace

Texture2D_D3D7::Texture2D_D3D7(RenderSystem_D3D7* device, const std::string& key, Image* image, bool withMipMaps)
    : Texture2D(key, device->config, device->log, device->memory, withMipMaps), renderSystem(device)
{
    // The surface is built before the texture is registered. A build that fails leaves surface
    // null and keeps level 0 for a later retry.
    CreateSurface(image);
    renderSystem->AddTexture(this);
}

Texture2D_D3D7::~Texture2D_D3D7()
{
    // Releasing the surface also releases the mip levels attached to it.
    if (surface != nullptr)
        surface->Release();
    surface = nullptr;
    levelImages.clear();
    renderSystem->RemoveTexture(this); // also unbinds it from every texture unit
}

// Picks the power of two nearest size, with ties going up, then clamps it to a non-zero limit. For
// 300: lower 256, upper 512, and 44 < 212 gives 256. For 384: 128 < 128 fails, so 512. Size 0 or 1
// gives 1.
uint32_t Texture2D_D3D7::TextureSide(uint32_t size, uint32_t limit)
{
    uint32_t lower = 1;
    while (lower * 2 <= size && lower < 0x80000000u)
        lower *= 2;
    uint32_t side = lower;
    if (size > lower) {
        const uint32_t upper = lower * 2;
        side = size - lower < upper - size ? lower : upper;
    }
    return limit != 0 && side > limit ? limit : side;
}

void Texture2D_D3D7::ReleaseSurface()
{
    if (surface == nullptr)
        return;
    // The levels are copied into levelImages first, so CreateSurface(nullptr) can rebuild the
    // texture from them.
    ReadBackLevels();
    surface->Release();
    surface = nullptr;
}

bool Texture2D_D3D7::ReadBackLevels()
{
    // Nothing to read without a surface. Held levels already describe the texture, so they are not
    // replaced.
    if (surface == nullptr || !levelImages.empty())
        return true;
    const char* const readTag = "Texture2D_D3D7::ReadBackLevels";
    IDirectDrawSurface7* levelSurface = surface;
    // This matches the Release each pass makes on its level. GetAttachedSurface hands back the
    // next level with its own reference, so every level is released once.
    levelSurface->AddRef();
    bool read = true;
    while (levelSurface != nullptr && read) {
        DDSURFACEDESC2 locked{};
        locked.dwSize = sizeof(locked);
        HRESULT result;
        // Lock is retried for as long as the device is still drawing to the surface.
        do
            result = levelSurface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
        while (result == DDERR_WASSTILLDRAWING);
        renderSystem->CheckResult(readTag, result);
        read = result >= 0 && locked.lpSurface != nullptr;
        if (read) {
            const DDPIXELFORMAT& format = locked.ddpfPixelFormat;
            const ChannelPlacement red(format.dwRBitMask), green(format.dwGBitMask), blue(format.dwBBitMask),
                alpha(format.dwRGBAlphaBitMask);
            const bool wide = format.dwRGBBitCount == 32;
            auto level = std::make_unique<Image>();
            // Each level is read back at levelBits, the depth the surface was built from, so step
            // is 3 or 4 bytes.
            level->Create(log, memory, locked.dwWidth, locked.dwHeight, levelBits, false);
            const uint32_t step = level->BytesPerPixel();
            for (uint32_t y = 0; y < locked.dwHeight; ++y) {
                const uint8_t* row =
                    static_cast<const uint8_t*>(locked.lpSurface) + static_cast<ptrdiff_t>(y) * locked.lPitch;
                uint8_t* p = level->Pixel(0, y);
                for (uint32_t x = 0; x < locked.dwWidth; ++x, p += step) {
                    DWORD value = 0;
                    if (wide) {
                        std::memcpy(&value, row + size_t{x} * 4, 4);
                    } else {
                        uint16_t narrow = 0;
                        std::memcpy(&narrow, row + size_t{x} * 2, 2);
                        value = narrow;
                    }
                    // Take undoes Place per component. Masks narrower than 8 bits lose their low
                    // bits, so a 16-bit surface gives back only approximate values.
                    p[0] = red.Take(value);
                    p[1] = green.Take(value);
                    p[2] = blue.Take(value);
                    if (step == 4)
                        p[3] = alpha.Take(value);
                }
            }
            renderSystem->CheckResult(readTag, levelSurface->Unlock(nullptr));
            levelImages.push_back(std::move(level));
        }
        IDirectDrawSurface7* next = nullptr;
        // Without mipmapping only the top level is read. A failed GetAttachedSurface means there
        // is no further level, which ends the loop with read still true.
        if (read && mipMapping) {
            DDSCAPS2 caps{DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0};
            if (levelSurface->GetAttachedSurface(&caps, &next) < 0)
                next = nullptr; // the last level
        }
        levelSurface->Release();
        levelSurface = next;
    }
    if (levelSurface != nullptr)
        levelSurface->Release();
    // A partial read is thrown away, so levelImages is either complete or empty.
    if (!read) {
        levelImages.clear();
        log->LogError("Texture \"" + name + "\": its levels could not be read back");
    }
    return read;
}

void Texture2D_D3D7::CreateSurface(Image* image)
{
    // An existing surface is kept as it is; ReleaseSurface must come first for a rebuild.
    if (surface != nullptr)
        return;
    byteSize = 0;
    // A passed image wins. Without one, the first kept level is used, as after ReleaseSurface.
    const Image* source = image != nullptr ? image : levelImages.empty() ? nullptr : levelImages[0].get();
    if (source == nullptr || source->empty)
        return;
    IDirectDraw7* directDraw = renderSystem->directDraw;
    IDirect3DDevice7* device = renderSystem->device;
    if (directDraw == nullptr || device == nullptr)
        return;

    width = TextureSide(source->width, renderSystem->maxTextureWidth);
    height = TextureSide(source->height, renderSystem->maxTextureHeight);
    // 8-bit sources are built as 24-bit images. bytesPerPixel therefore counts image bytes, not
    // the surface format's.
    const uint32_t bits = source->bitsPerPixel == 8 ? 24 : source->bitsPerPixel;
    const uint32_t bytesPerPixel = bits / 8;

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.dwTextureStage = 0;
    if (mipMapping) {
        // One level per halving of the longer side down to 1: 256x64 gives 9 levels (256, 128,
        // ..., 1).
        uint32_t levels = 1;
        for (uint32_t side = width > height ? width : height; side > 1; side /= 2)
            ++levels;
        desc.dwFlags |= DDSD_MIPMAPCOUNT;
        desc.dwMipMapCount = levels;
        desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    }
    const DeviceInfo* chosen = renderSystem->chosenDriver != nullptr ? renderSystem->chosenDriver->chosenDevice : nullptr;
    // Hardware devices get a driver-managed texture; other devices keep it in system memory.
    if (chosen != nullptr && chosen->hardware)
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    else
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;

    FormatSearch search{32};
    Succeeded(renderSystem, device->EnumTextureFormats(EnumTextureFormatsCallback, &search));
    // Only when no 32-bit format with alpha exists is a 16-bit format without alpha tried.
    if (!search.found) {
        search = FormatSearch{16};
        Succeeded(renderSystem, device->EnumTextureFormats(EnumTextureFormatsCallback, &search));
    }
    if (!search.found)
        log->LogFatalError("Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to find texture format");
    desc.ddpfPixelFormat = search.format;

    // Level 0 is kept before the surface is made, so a failed build can be retried from it. A source that
    // needs no resizing, no conversion and no further levels is read as it is, and copied only on failure.
    const bool direct = levelImages.empty() && !mipMapping && source->width == width && source->height == height &&
                        source->bitsPerPixel == bits;
    // Kept levels from a read-back are used as they are. Otherwise the source is resized and
    // converted once into level 0.
    if (levelImages.empty() && !direct) {
        auto level = std::make_unique<Image>();
        level->Resample(*source, width, height, 1, false);
        level->Convert(bits);
        levelImages.push_back(std::move(level));
    }
    levelBits = bits;
    // Only a direct build leaves levelImages empty. keepSource copies the source on failure so a
    // retry has level 0 to start from.
    auto keepSource = [this, direct, source] {
        if (!direct)
            return;
        auto level = std::make_unique<Image>();
        level->CopyFrom(*source, false);
        levelImages.push_back(std::move(level));
    };

    IDirectDrawSurface7* created = nullptr;
    if (!Succeeded(renderSystem, directDraw->CreateSurface(&desc, &created, nullptr)) || created == nullptr) {
        keepSource();
        return;
    }

    const DDPIXELFORMAT& format = search.format;
    const bool wide = format.dwRGBBitCount == 32;
    IDirectDrawSurface7* levelSurface = created;
    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    uint32_t builtBytes = 0;
    // Each pass fills one level of the chain, from the largest down, until the 1x1 level or until
    // the only level when not mipmapping.
    for (size_t i = 0;; ++i) {
        // A missing level is resampled from the level before it. Levels read back earlier are
        // reused as they are.
        if (!direct && i >= levelImages.size()) {
            auto level = std::make_unique<Image>();
            level->Resample(*levelImages[i - 1], levelWidth, levelHeight, 3, false);
            if (i == 1 && settings != nullptr && settings->r_show_mip_maps)
                level->Fill(Color{1.0f, 0.0f, 0.0f, 1.0f});
            levelImages.push_back(std::move(level));
        }
        const Image& level = direct ? *source : *levelImages[i];

        // The level is written into a staging surface of the same format in system memory. That
        // surface is then blitted into the chain's level.
        DDSURFACEDESC2 stagingDesc{};
        stagingDesc.dwSize = sizeof(stagingDesc);
        stagingDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
        stagingDesc.dwWidth = levelWidth;
        stagingDesc.dwHeight = levelHeight;
        stagingDesc.ddpfPixelFormat = format;
        stagingDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface7* staging = nullptr;
        bool built = Succeeded(renderSystem, directDraw->CreateSurface(&stagingDesc, &staging, nullptr)) &&
                     staging != nullptr;
        if (built) {
            DDSURFACEDESC2 locked{};
            locked.dwSize = sizeof(locked);
            HRESULT result;
            do
                result = staging->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
            while (result == DDERR_WASSTILLDRAWING);
            built = Succeeded(renderSystem, result) && locked.lpSurface != nullptr;
            if (built) {
                const uint32_t step = level.BytesPerPixel();
                const ChannelPlacement red(format.dwRBitMask), green(format.dwGBitMask), blue(format.dwBBitMask),
                    alpha(format.dwRGBAlphaBitMask);
                // Columns and rows are clipped to both the level and the surface, so a level of
                // another size is cut or left partly unwritten rather than overrun.
                const uint32_t columns = levelWidth < level.width ? levelWidth : level.width;
                // The usual 32-bit layout (8 bits each, red highest below alpha) needs no shifts worked out.
                const bool plain32 = wide && format.dwRBitMask == 0x00FF0000 && format.dwGBitMask == 0x0000FF00 &&
                                     format.dwBBitMask == 0x000000FF &&
                                     (format.dwRGBAlphaBitMask == 0xFF000000 || format.dwRGBAlphaBitMask == 0);
                for (uint32_t y = 0; y < levelHeight && y < level.height; ++y) {
                    uint8_t* row = static_cast<uint8_t*>(locked.lpSurface) + static_cast<ptrdiff_t>(y) * locked.lPitch;
                    const uint8_t* p = level.Pixel(0, y);
                    if (plain32) {
                        PlaceRowPlain32(row, p, columns, step, format.dwRGBAlphaBitMask != 0);
                        continue;
                    }
                    // The general path fits each component into the format's masks and stores 4 or
                    // 2 bytes. A missing alpha byte counts as 255.
                    for (uint32_t x = 0; x < columns; ++x, p += step) {
                        const DWORD value = red.Place(p[0]) | green.Place(p[1]) | blue.Place(p[2]) |
                                            alpha.Place(step == 4 ? p[3] : 255);
                        if (wide) {
                            std::memcpy(row + size_t{x} * 4, &value, 4);
                        } else {
                            const uint16_t narrow = static_cast<uint16_t>(value);
                            std::memcpy(row + size_t{x} * 2, &narrow, 2);
                        }
                    }
                }
                Succeeded(renderSystem, staging->Unlock(nullptr));
                built = Succeeded(renderSystem, levelSurface->Blt(nullptr, staging, nullptr, DDBLT_WAIT, nullptr));
            }
            staging->Release();
        }
        // Releasing created drops the whole chain built so far. byteSize stays 0, and a direct
        // source is kept for a retry.
        if (!built) {
            created->Release();
            byteSize = 0;
            keepSource();
            return;
        }
        // Counted at the image's bytes per pixel and the level's size: 256x256 at 24 bits adds
        // 196608.
        builtBytes += bytesPerPixel * levelWidth * levelHeight;
        if (!mipMapping || (levelWidth == 1 && levelHeight == 1))
            break;
        DDSCAPS2 caps{DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0};
        IDirectDrawSurface7* next = nullptr;
        if (!Succeeded(renderSystem, levelSurface->GetAttachedSurface(&caps, &next)) || next == nullptr) {
            created->Release();
            byteSize = 0;
            return;
        }
        next->Release(); // the chain keeps it alive
        levelSurface = next;
        // Sides halve until they reach 1: 8x2 goes to 4x1, 2x1, then 1x1.
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
    }
    surface = created;
    byteSize = builtBytes;
    // The surface holds every level now: a second copy would only wait for a reset, which reads them back.
    levelImages.clear();
}

} // namespace VantoranEngine
