// The 16 fonts of data\ui\fonts and their list ru.ini, baked from the DejaVu fonts with FreeType.
// Glyph cells are as high as the font's size, so the fonts draw 1:1 at the default 800 x 600 mode.
#include "tools/databuild/DataBuild.h"

#include "tools/fontbake/FontBaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

namespace DataBuild {

namespace {

// Drawing style applied to one baked font after FreeType has drawn it white. WriteFonts reads
// looks[id] for each id below Fonts().size(), so each entry here belongs to the font at the same
// position in Fonts().
struct FontLook {
    // A nonzero outline also widens the bake border: WriteFonts bakes with 2 + 2 * outline, so
    // big44 with 3 gets a border of 8 texels.
    uint32_t outline = 0;        // texels around every glyph
    uint32_t outlineColour = 0;  // 0xRRGGBB
    bool shadow = false;         // a 1-texel shadow down and right
    bool backslashAsSlash = false;
};

// Entries line up one for one with Fonts(). Moving a font there means moving its look here too.
const FontLook looks[] = {
    {},                  // mono12
    {0, 0, true},        // body18
    {0, 0, true},        // gold18
    {},                  // link15
    {},                  // link15h
    {2, 0x5A3A12, false}, // title30
    {2, 0x1F4A2A, false}, // button18
    {2, 0x1F4A2A, false}, // menu22
    {2, 0x8A4B12, false}, // popup20
    {3, 0x5A3A12, true},  // big44
    {2, 0x1F4A2A, false}, // panel22
    {},                  // count16
    {2, 0x1F4A2A, false}, // float18
    {2, 0x1F4A2A, false, true}, // goal16: the panel's "count\goal" reads as a fraction
    {},                  // story17
    {},                  // comic15
};

// Builds the ascending list of character codes to bake. With capitalsOnly, the Latin a-z and
// Cyrillic 0x430-0x44F lower-case ranges and U+0451 are left out. That gives 95 + 4 + 64 + 1 + 4 =
// 168 codes in full, or 69 + 4 + 32 + 4 = 109 capitals only.
std::vector<char16_t> GlyphSet(bool capitalsOnly)
{
    std::vector<char16_t> codes;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        if (!capitalsOnly || c < u'a' || c > u'z')
            codes.push_back(c);
    for (char16_t c : {u'\u00AB', u'\u00BB', u'\u00D7', u'\u0401'})
        codes.push_back(c);
    for (char16_t c = 0x410; c <= 0x44F; ++c)
        if (!capitalsOnly || c < 0x430)
            codes.push_back(c);
    if (!capitalsOnly)
        codes.push_back(u'\u0451');
    for (char16_t c : {u'\u2013', u'\u2014', u'\u2026', u'\u2116'})
        codes.push_back(c);
    // The pushes already come in ascending order. The sort keeps the list ascending even if a code
    // is later added out of place.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Colours the white baked glyphs and adds their outline and shadow, all inside the same picture.
void Paint(Formats::Picture& picture, uint32_t colour, const FontLook& look)
{
    // ink holds each texel's glyph coverage (alpha / 255). edge receives that coverage grown
    // outward by the outline radius.
    const uint32_t w = picture.width, h = picture.height;
    std::vector<float> ink(size_t{w} * h), edge(size_t{w} * h, 0.0f);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            ink[size_t{y} * w + x] = picture.At(x, y)[3] / 255.0f;
    // Each texel takes the strongest ink within r, weighted by reach. With r = 2, an offset of (2,
    // 0) gives 2.5 - 2 = 0.5, (1, 1) gives 1, and (2, 2) gives 2.5 - 2.83, which clamps to 0.
    const int r = static_cast<int>(look.outline);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = static_cast<int>(x) + dx, sy = static_cast<int>(y) + dy;
                    if (sx < 0 || sy < 0 || sx >= static_cast<int>(w) || sy >= static_cast<int>(h))
                        continue;
                    // Round corners: texels beyond the radius count by how far they are.
                    const float reach = std::clamp(static_cast<float>(r) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, ink[size_t(sy) * w + size_t(sx)] * reach);
                }
            edge[size_t{y} * w + x] = best;
        }
    auto channel = [](uint32_t rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF); };
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float a = ink[size_t{y} * w + x];
            float under = r > 0 ? edge[size_t{y} * w + x] : 0.0f;
            uint32_t underColour = look.outlineColour;
            // The shadow samples the texel at x - 1, y + 1 at 60% strength. It reads the outlined
            // shape when there is an outline and the bare glyph when there is none, and takes the
            // outline colour or black to match. It replaces the layer beneath only where it is
            // stronger.
            if (look.shadow && x > 0 && y + 1 < h) {
                const float shade = 0.6f * edge[size_t(y + 1) * w + x - 1] * (r > 0 ? 1.0f : 0.0f) +
                                    0.6f * ink[size_t(y + 1) * w + x - 1] * (r > 0 ? 0.0f : 1.0f);
                if (shade > under) {
                    under = shade;
                    underColour = r > 0 ? look.outlineColour : 0x000000;
                }
            }
            // Glyph over underlayer ("over" compositing). For example, a = 0.5 with under = 1
            // gives alpha = 1.
            const float alpha = a + under * (1.0f - a);
            uint8_t* p = picture.At(x, y);
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const float top = channel(colour, shift), bottom = channel(underColour, shift);
                // Colour is the coverage-weighted mix of glyph and underlayer, divided by alpha.
                // Fully transparent texels keep the glyph colour, so blending at glyph edges picks
                // up no foreign colour.
                const float mixed = alpha > 0.0f ? (top * a + bottom * under * (1.0f - a)) / alpha : top;
                // The 0.5 rounds to the nearest byte instead of truncating.
                p[c] = static_cast<uint8_t>(std::clamp(mixed + 0.5f, 0.0f, 255.0f));
            }
            p[3] = static_cast<uint8_t>(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
        }
}

// The glyph of `from` takes the picture and advance of `to`'s.
void DrawAs(FontBake::BakedFont& font, char16_t from, char16_t to)
{
    auto find = [&](char16_t code) {
        return std::find_if(font.glyphs.begin(), font.glyphs.end(),
                            [code](const Formats::FontGlyph& glyph) { return glyph.code == code; });
    };
    // source is the glyph being copied (`to`) and target is the one overwritten (`from`). Either
    // being absent from the bake throws.
    const auto source = find(to), target = find(from);
    if (source == font.glyphs.end() || target == font.glyphs.end())
        throw std::runtime_error("font glyph to draw as another is missing");
    *target = *source;
    target->code = from;
}

// The largest em size whose line box fits the font's size: the glyph quads are `size` high.
FontBake::BakedFont BakeAtSize(const FontSpec& spec, uint32_t border)
{
    FontBake::BakeOptions options;
    options.fontPath = std::string(FontFolder()) + spec.source;
    options.codes = GlyphSet(spec.lowerCaseFromCapitals);
    options.border = border;
    FontBake::BakedFont font;
    std::string failure;
    // Tries spec.size first, then one pixel smaller each round, until the baked line box is no
    // taller than spec.size. A failed bake, or reaching pixel size 0, throws with the baker's
    // message.
    for (options.pixelSize = spec.size;; --options.pixelSize) {
        if (options.pixelSize == 0 || !FontBake::Bake(options, font, failure))
            throw std::runtime_error("font " + std::string(spec.stem) + ": " + failure);
        if (font.cellHeight <= spec.size)
            return font;
    }
}

} // namespace

// Returns the pixel width of a UTF-8 string in the given font. Glyph advances are scaled by the
// font's size, so they are stored relative to it. Codes not in the bake count as missingAdvance *
// size, for example 0.3 * 18 = 5.4.
float TextWidth(size_t fontId, const std::string& utf8)
{
    // Advances do not depend on the border; one bake per font serves every measure.
    static std::mutex lock;
    // Bakes are cached per font id for the life of the process, and the mutex serialises both the
    // lookup and the first bake. Fonts().at throws on an unknown id before the lock is taken.
    static std::map<size_t, FontBake::BakedFont> baked;
    const FontSpec& spec = Fonts().at(fontId);
    std::lock_guard<std::mutex> hold(lock);
    auto found = baked.find(fontId);
    if (found == baked.end())
        found = baked.emplace(fontId, BakeAtSize(spec, 2)).first;
    const std::vector<Formats::FontGlyph>& glyphs = found->second.glyphs;
    const float size = static_cast<float>(spec.size);
    float width = 0.0f;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A lead byte below 0x80 stands alone, one below 0xE0 starts a two-byte sequence, and
        // anything else is taken as three bytes.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
        // Example: "Ж" is D0 96. The lead 0xD0 gives extra 1 and code 0x10, then 0x10 << 6 | 0x16
        // = 0x416.
        auto code = static_cast<char16_t>(extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F));
        // A sequence cut short by the end of the string uses whatever bytes remain.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = static_cast<char16_t>(code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F));
        i += 1 + static_cast<size_t>(extra);
        const auto glyph = std::find_if(glyphs.begin(), glyphs.end(),
                                        [code](const Formats::FontGlyph& g) { return g.code == code; });
        width += glyph != glyphs.end() ? glyph->advance * size * spec.widthScale : spec.missingAdvance * size;
    }
    return width;
}

// The trailing slash is needed because BakeAtSize appends the file name directly.
const char* FontFolder() { return "/usr/share/fonts/truetype/dejavu/"; }

const std::vector<FontSpec>& Fonts()
{
    // Fields as WriteFonts uses them: stem, source file, size, colour, missing-glyph advance,
    // width scale, lower case drawn from capitals. Only big44 bakes capitals only.
    static const std::vector<FontSpec> fonts = {
        {"mono12", "DejaVuSansMono.ttf", 12, 0xFFFFFF, 0.6f, 1.0f, false},
        {"body18", "DejaVuSans.ttf", 18, 0xFFF8E8, 0.3f, 1.0f, false},
        // Emphasis by colour alone: in the bold face a greeting with a name of ten of the widest letters
        // ran off both ends of the main menu's name sign; in the body face it stays on the wood.
        {"gold18", "DejaVuSans.ttf", 18, 0xFFD66B, 0.3f, 1.0f, false},
        {"link15", "DejaVuSans.ttf", 15, 0xCFE8B0, 0.3f, 1.0f, false},
        {"link15h", "DejaVuSans.ttf", 15, 0xFFE27A, 0.3f, 1.0f, false},
        {"title30", "DejaVuSerif-Bold.ttf", 30, 0xFFD66B, 0.3f, 0.92f, false},
        {"button18", "DejaVuSans-Bold.ttf", 18, 0xFFFFFF, 0.3f, 0.9f, false},
        {"menu22", "DejaVuSerif-Bold.ttf", 22, 0xFFFFFF, 0.3f, 0.9f, false},
        {"popup20", "DejaVuSans-Bold.ttf", 20, 0xFFF3B0, 0.3f, 0.9f, false},
        {"big44", "DejaVuSerif-Bold.ttf", 44, 0xFFD66B, 0.3f, 0.9f, true},
        {"panel22", "DejaVuSans-Bold.ttf", 22, 0xFFFFFF, 0.3f, 0.9f, false},
        {"count16", "DejaVuSans-Bold.ttf", 16, 0x4A2E1A, 0.3f, 1.0f, false},
        {"float18", "DejaVuSans-Bold.ttf", 18, 0xFFFFFF, 0.3f, 0.9f, false},
        {"goal16", "DejaVuSans-Bold.ttf", 16, 0xFFFFFF, 0.3f, 0.9f, false},
        {"story17", "DejaVuSerif.ttf", 17, 0x4A2E1A, 0.3f, 1.0f, false},
        {"comic15", "DejaVuSansCondensed.ttf", 15, 0x3A2A1A, 0.3f, 1.0f, false},
    };
    return fonts;
}

void WriteFonts(DataTree& tree)
{
    // The first line of ru.ini gives the number of fonts, then 0.
    std::vector<std::string> list = {std::to_string(Fonts().size()) + " 0 // fonts, console font"};
    for (size_t id = 0; id < Fonts().size(); ++id) {
        const FontSpec& spec = Fonts()[id];
        const FontLook& look = looks[id];
        // Bake, colour and outline, then remap. Paint needs the wider border so outlines and
        // shadows stay inside each glyph's cell.
        FontBake::BakedFont font = BakeAtSize(spec, 2 + 2 * look.outline);
        Paint(font.picture, spec.colour, look);
        if (look.backslashAsSlash)
            DrawAs(font, u'\\', u'/');
        std::string failure;
        const std::string stem = std::string("data\\ui\\fonts\\") + spec.stem;
        if (!FontBake::WriteBakedFont(font, tree.PathOf(stem + ".fnt"), tree.PathOf(stem + ".jpg"), failure))
            throw std::runtime_error("font " + std::string(spec.stem) + ": " + failure);
        // For body18 this formats as "18 0.30 1.00 0".
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%u %.2f %.2f %d", spec.size, spec.missingAdvance,
                      spec.widthScale, spec.lowerCaseFromCapitals ? 1 : 0);
        // List entries are relative to data\, unlike the written paths at 211. Each line names the
        // .fnt, the colour picture and its _alpha picture, then the numbers.
        const std::string name = std::string("ui\\fonts\\") + spec.stem;
        list.push_back(name + ".fnt " + name + ".jpg " + name + "_alpha.jpg " + numbers);
    }
    tree.WriteText("data\\ui\\fonts\\ru.ini", list);
}

} // namespace DataBuild
