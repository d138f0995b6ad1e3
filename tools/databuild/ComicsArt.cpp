// The comics: four paper backs and the story panels (three intro comics and the one before the festival),
// drawn as flat warm illustrations. The captions are drawn by the game over the panels; each picture
// keeps a cream plate under its caption blocks, read back from the caption files written before.
#include "tools/databuild/Art.h"
#include "tools/databuild/ComicsDrawing.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/Manifest.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace DataBuild {

namespace {

// Builds the comics' art. For each of four comics it paints a paper back and a 1024-texel sheet
// that holds every panel's picture, then writes the quad models that place these on screen.
// WriteComics drives the work one comic at a time. DrawBack paints and saves the back.
// DrawPictures packs each panel from layouts into a cell of the sheet, runs the matching lambda
// from scenes, then draws CaptionPlates from blocks read by ReadCaptions. A tilted quad per panel
// then maps that cell to the panel's screen rectangle. ComicsArea lists the same files, so
// layouts[n] sets the panel count everywhere and scenes[n] must have the same number of entries.
const std::string folder = "gui\\comics\\";

// An axis-aligned rectangle given by two corners. Every layout entry has x0 < x1 and y0 < y1, so
// the widths and heights taken from it are positive.
struct Rect {
    float x0, y0, x1, y1;
};

// The panels of each comics in screen coordinates (comics 0-2 are stored centred on the origin).
const std::vector<Rect> layouts[4] = {
    {{40, 320, 400, 560}, {410, 300, 760, 560}, {120, 40, 680, 290}},
    {{40, 310, 390, 560}, {410, 310, 760, 560}, {40, 40, 390, 290}, {410, 40, 760, 290}},
    {{40, 310, 390, 560}, {410, 310, 760, 560}, {40, 40, 390, 290}, {410, 40, 760, 290}},
    {{30, 330, 390, 570}, {410, 330, 770, 570}, {30, 60, 270, 310}, {280, 60, 520, 310}, {530, 60, 770, 310}},
};
// Each panel leans a little, in degrees.
constexpr float tilts[5] = {-0.7f, 0.5f, 0.4f, -0.5f, 0.6f};

// Cells of comics_N.jpg: 480 x 320, two columns and three rows, 32-texel gutters.
constexpr int cellW = 480, cellH = 320, picture = 1024;
// Two columns: even m starts at texel 16 and odd m at 16 + 512 = 528. With 480-texel cells this
// leaves 16 texels at each side and 32 between the columns.
int CellX(int m) { return 16 + (cellW + 32) * (m % 2); }
// Rows step by 352 texels, so cells 0-1 start at 0, cells 2-3 at 352 and cell 4 at 704. Cell 4
// ends exactly at 1024, so a five-panel comic fills the sheet.
int CellY(int m) { return (cellH + 32) * (m / 2); }
// The panel's picture keeps the panel's proportions, centred in its cell: texels per unit.
float CellScale(const Rect& r) { return std::min(cellW / (r.x1 - r.x0), cellH / (r.y1 - r.y0)); }

// --- caption plates ------------------------------------------------------------------------------------

struct Caption {
    // Screen coordinates of the block's first line, in the same space as the layouts.
    // CaptionPlates subtracts panel.x0 and flips against panel.y1, so y here grows upward.
    float x, y;
    // One entry per caption line, counted in code points rather than bytes.
    std::vector<size_t> lineLengths; // characters
};

// The caption blocks of one panel: count, then per block x, y, line count and one token per line.
std::vector<Caption> ReadCaptions(const DataTree& tree, int n, int m)
{
    // Opened in binary, so the bytes reach the code-point count below unchanged.
    std::ifstream file(tree.PathOf("data\\gui\\comics\\text\\ru\\comics_" + std::to_string(n) + "_pic_" +
                                   std::to_string(m) + ".ini"),
                       std::ios::binary);
    // Reads the whole file into memory. A missing file gives an empty string and therefore no
    // captions.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Drops a UTF-8 byte-order mark, if present, so the block count can be parsed as the first
    // number.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::istringstream words(text);
    std::vector<Caption> captions;
    size_t blocks = 0;
    // If no count can be read, blocks ends up 0 and the panel gets no plates.
    words >> blocks;
    // Stops early once a read fails, so a truncated file yields only the blocks that came before
    // the failure.
    for (size_t b = 0; b < blocks && words; ++b) {
        Caption caption{};
        size_t lines = 0;
        words >> caption.x >> caption.y >> lines;
        for (size_t l = 0; l < lines; ++l) {
            std::string token;
            // operator>> stops at whitespace, so each line must be stored as a single token. Its
            // length stands in for the width of the line on screen.
            words >> token;
            size_t characters = 0;
            // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). A two-byte
            // Cyrillic letter therefore counts as 1, and "абв" gives 3, not 6.
            for (unsigned char c : token)
                characters += (c & 0xC0) != 0x80;
            caption.lineLengths.push_back(characters);
        }
        // A block whose lines could not be read is still kept, with whatever x, y and lengths were
        // parsed.
        captions.push_back(caption);
    }
    return captions;
}

// --- drawing helpers (panel units, y down) ---------------------------------------------------------------

void Outline(cairo_t* cr, double width = 1.5, uint32_t colour = Palette::ink, double alpha = 0.8)
{
    // Strokes and consumes the current path with round joins. The ink defaults give the shared
    // outline of every filled shape.
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Fill(cairo_t* cr, uint32_t colour, double outline = 1.5)
{
    // Keeps the path after filling so the outline can trace the same shape. With outline 0 the
    // path is discarded instead, so it never leaks into the next shape.
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    if (outline > 0)
        Outline(cr, outline);
    else
        cairo_new_path(cr);
}

// Fills a w by h rectangle from the origin with a vertical gradient from top to bottom, then
// clears the path so the next shape starts from an empty path.
void Sky(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
}

// A room of Marta's cottage: striped wallpaper over a plank floor from `floor` down.
void Room(cairo_t* cr, double w, double h, double floor)
{
    // Wallpaper above the floor line: a pale gradient, then 8-wide stripes every 22 units, each
    // stripe with a column of dots every 36 units.
    Sky(cr, w, floor, 0xF7E8CC, 0xF4E0BE);
    for (double x = 8; x < w; x += 22) {
        cairo_rectangle(cr, x, 0, 8, floor);
        SetColour(cr, 0xEFD3A8, 0.55);
        cairo_fill(cr);
        // Stops 8 units above the floor so no dot sits on the skirting board.
        for (double y = 14; y < floor - 8; y += 36) {
            cairo_arc(cr, x + 15, y + (int(x) % 2) * 18, 2.2, 0, 2 * pi);
            SetColour(cr, 0xE0A0A8, 0.6);
            cairo_fill(cr);
        }
    }
    // The floor band, shaded darker towards the bottom. The path is cleared afterwards so the
    // plank lines start fresh.
    cairo_rectangle(cr, 0, floor, w, h - floor);
    FillVertical(cr, floor, h, 0xD9A86A, 0xA06A3A);
    cairo_new_path(cr);
    // Plank seams every 12 units below the floor line, all collected into one path and stroked
    // once.
    for (double y = floor + 10; y < h; y += 12) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    SetColour(cr, Palette::wickerDark, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A 6-unit skirting strip straddling the floor line, drawn last so it covers where the
    // wallpaper meets the planks.
    cairo_rectangle(cr, 0, floor - 5, w, 6);
    Fill(cr, 0x8A5A32, 1);
}

void Sun(cairo_t* cr, double x, double y, double r, uint32_t colour = Palette::sun)
{
    // The glow runs from 0.6 r, fully at alpha 0.8, out to 2.4 r, where it is transparent. The
    // disc drawn after it covers the glow's centre.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.6, x, y, r * 2.4);
    AddStop(g, 0, colour, 0.8);
    AddStop(g, 1, colour, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r * 2.4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// A rolling band of hills from y (its mean top) to the bottom.
void Hills(cairo_t* cr, double w, double h, double y, double amplitude, uint32_t top, uint32_t bottom, uint32_t seed)
{
    // Starts at the bottom-left corner, runs along the crest in 41 points, and returns along the
    // bottom to close the band.
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 40; ++i) {
        const double x = w * i / 40;
        // Two sines, 5 and 11 radians across the width, are weighted 0.6 and 0.4, so the crest
        // stays within amplitude of y. The seed shifts their phases so that bands differ.
        cairo_line_to(cr, x, y + amplitude * (std::sin(x / w * 5 + seed) * 0.6 + std::sin(x / w * 11 + 2 * seed) * 0.4));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The gradient begins at y - amplitude, the highest the crest can reach, so the top colour
    // appears at the peaks.
    FillVertical(cr, y - amplitude, h, top, bottom);
    cairo_new_path(cr);
}

void Cloud(cairo_t* cr, double x, double y, double s, double alpha = 0.9)
{
    // Clears any earlier path so the cloud is not joined to it.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 10 * s, 0, 2 * pi);
    // Starts each puff as a separate sub-path, so no connecting line is drawn from the end of one
    // arc to the start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 12 * s, y - 6 * s, 12 * s, 0, 2 * pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 26 * s, y, 10 * s, 0, 2 * pi);
    cairo_new_sub_path(cr);
    // A rectangle under the three puffs flattens the cloud's bottom edge. All parts are filled
    // together in one colour.
    cairo_rectangle(cr, x, y, 26 * s, 10 * s);
    SetColour(cr, 0xFFFFFF, alpha);
    cairo_fill(cr);
}

void Blossom(cairo_t* cr, double x, double y, double r, uint32_t colour, uint32_t heart = 0xFFE066, int petals = 5)
{
    // Petals are circles of radius 0.48 r, centred 0.55 r from the middle, so neighbours overlap.
    // The 0.3-radian offset turns the whole flower a little.
    for (int p = 0; p < petals; ++p) {
        const double a = 2 * pi * p / petals + 0.3;
        cairo_new_path(cr);
        cairo_arc(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.48, 0, 2 * pi);
        SetColour(cr, colour);
        cairo_fill(cr);
    }
    // The heart is drawn last so it covers the petals' inner ends.
    cairo_arc(cr, x, y, r * 0.3, 0, 2 * pi);
    SetColour(cr, heart);
    cairo_fill(cr);
}

// Eight colours. Every use takes its index modulo 8.
const uint32_t flowerColours[] = {0xE0457B, 0xF6C534, 0x4E7FD9, 0x8E5CC2, 0xF28C28, 0xF59BB6, 0xFFFFFF, 0xE8452E};

// A row of flowers on stems along y, from x0 to x1.
void FlowerBed(cairo_t* cr, double x0, double x1, double y, double size, uint32_t seed)
{
    // Stems are spaced 1.6 × size apart. With size 5 that is one flower every 8 units.
    for (double x = x0; x < x1; x += size * 1.6) {
        // The height comes from Fraction of seed + x, so a given seed and position always give the
        // same stem.
        const double top = y - size * (1.5 + Fraction(seed + uint32_t(x)) * 1.2);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, top);
        SetColour(cr, Palette::leaf);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // A second Fraction key (seed + 7x) picks the colour independently of the height. The % 8
        // keeps the index within the eight colours.
        Blossom(cr, x + 2, top, size, flowerColours[uint32_t(Fraction(seed + 7 * uint32_t(x)) * 8) % 8]);
    }
}

// Colours and costume switches for Person. clothes and hair have no defaults, so every Look must
// give them.
struct Look {
    uint32_t clothes, hair, skin = 0xF2C9A0;
    bool grandmother = false; // grey bun, shawl, apron
    bool hat = false;         // straw hat
};
// Marta's look: grandmother on, so Person adds the bun, shawl, apron and spectacles.
const Look marta{0x5E8F5A, 0xD8D8DE, 0xF2C9A0, true, false};
const Look player{0x4E7FD9, 0x7A4A22, 0xF2C9A0, false, true};
// Only the third neighbour overrides the skin colour; the others take the member default.
const Look neighbours[3] = {{0xD9479A, 0x3A2A1A}, {0xF28C28, 0xC07A45}, {0x8E5CC2, 0x5A3A12, 0xE0B48A}};

// A friendly figure standing with its feet at (x, y), `height` tall; arm angles in radians from hanging
// down (positive: raised towards its side).
void Person(cairo_t* cr, double x, double y, double height, const Look& look, double leftArm = 0.3,
            double rightArm = 0.3, bool sling = false)
{
    // All sizes scale with u. A 120-tall figure has u = 1.2.
    const double u = height / 100;
    // With height 120 the head radius is 14.4. The head centre sits 105.6 above the feet, and the
    // shoulders sit 18.8 below the head centre.
    const double headR = 12 * u, headY = y - height + headR, shoulderY = headY + headR + 4 * u;
    // Shadow.
    cairo_save(cr);
    // Squashing the unit circle to a quarter of its height makes an ellipse 44u wide. Scaling
    // inside save/restore affects only the path, which cairo keeps after the restore.
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, 22 * u, 0, 2 * pi);
    cairo_restore(cr);
    SetColour(cr, 0x000000, 0.18);
    // The shadow is drawn first so the legs and body cover it.
    cairo_fill(cr);
    // Legs.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * 6 * u, y - 20 * u);
        cairo_line_to(cr, x + side * 7 * u, y - 2 * u);
        // Marta's legs get their own darker colour; everyone else shares one.
        SetColour(cr, look.grandmother ? 0x6B4A3A : 0x5A3A2A);
        cairo_set_line_width(cr, 6 * u);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Arms behind the body's outline.
    auto arm = [&](double side, double angle) {
        // Shoulders sit 13u either side of the centre. Each arm is 30u long.
        const double sx = x + side * 13 * u, sy = shoulderY + 4 * u;
        // Angle 0 hangs straight down (ey = sy + 30u). At π/2 the arm points straight out, and
        // values such as 2.6 raise the hand above the shoulder, as in a wave.
        const double ex = sx + side * std::sin(angle) * 30 * u, ey = sy + std::cos(angle) * 30 * u;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, ex, ey);
        SetColour(cr, Palette::ink, 0.8);
        cairo_set_line_width(cr, 9 * u);
        // A 9u ink stroke with a 6.5u clothes stroke over it on the same path leaves a 1.25u
        // outline on each side of the sleeve.
        cairo_stroke_preserve(cr);
        SetColour(cr, look.clothes);
        cairo_set_line_width(cr, 6.5 * u);
        cairo_stroke(cr);
        // The hand is a small skin-coloured disc at the arm's end.
        cairo_arc(cr, ex, ey, 4 * u, 0, 2 * pi);
        Fill(cr, look.skin, 1);
    };
    // The arms are drawn before the body, so the body covers where they join the shoulders.
    arm(-1, leftArm);
    // With a sling the right arm is not drawn, and the sling shape below stands in for it.
    if (!sling)
        arm(1, rightArm);
    // Body: a dress for Marta, a shirt and trousers for the others.
    cairo_move_to(cr, x - 12 * u, shoulderY);
    // The body widens from 24u at the shoulders to 44u at its hem, 18u above the feet, with curved
    // sides. The hem covers the tops of the legs.
    cairo_line_to(cr, x + 12 * u, shoulderY);
    cairo_curve_to(cr, x + 16 * u, shoulderY + 20 * u, x + 20 * u, y - 30 * u, x + 22 * u, y - 18 * u);
    cairo_line_to(cr, x - 22 * u, y - 18 * u);
    cairo_curve_to(cr, x - 20 * u, y - 30 * u, x - 16 * u, shoulderY + 20 * u, x - 12 * u, shoulderY);
    cairo_close_path(cr);
    Fill(cr, look.clothes);
    if (look.grandmother) {
        // Apron and shawl.
        RoundedRectangle(cr, x - 9 * u, shoulderY + 16 * u, 18 * u, y - 22 * u - shoulderY - 16 * u, 4 * u);
        // The apron fills from 16u below the shoulders down to 22u above the feet.
        Fill(cr, 0xFFF6E0, 1);
        // The shawl is a curved drape across the shoulders, drawn over the dress.
        cairo_move_to(cr, x - 15 * u, shoulderY - 1 * u);
        cairo_curve_to(cr, x - 8 * u, shoulderY + 14 * u, x + 8 * u, shoulderY + 14 * u, x + 15 * u, shoulderY - 1 * u);
        cairo_close_path(cr);
        Fill(cr, 0xB38BE0, 1);
    }
    if (sling) {
        // The hurt wrist in a white sling across the chest.
        cairo_move_to(cr, x + 12 * u, shoulderY + 2 * u);
        // The sling is a triangle across the chest. Hand and bandage shapes sit on top of it.
        cairo_line_to(cr, x - 6 * u, shoulderY + 24 * u);
        cairo_line_to(cr, x + 10 * u, shoulderY + 28 * u);
        cairo_close_path(cr);
        Fill(cr, 0x9CC8F0, 1.4);
        // The hand resting in the sling, with a white bandage over it.
        RoundedRectangle(cr, x - 4 * u, shoulderY + 18 * u, 14 * u, 7 * u, 3 * u);
        Fill(cr, look.skin, 1);
        RoundedRectangle(cr, x + 1 * u, shoulderY + 17 * u, 5 * u, 9 * u, 1.5 * u);
        Fill(cr, 0xFFFFFF, 1);
    }
    // Head, hair, face.
    cairo_arc(cr, x, headY, headR, 0, 2 * pi);
    // The head is drawn after the body and arms so it sits in front of them.
    Fill(cr, look.skin);
    if (look.grandmother) {
        // The bun is a small disc on top of the head.
        cairo_arc(cr, x, headY - headR * 0.95, headR * 0.5, 0, 2 * pi);
        Fill(cr, look.hair, 1.2);
        // The cap of hair covers the upper arc of the head, from 1.05π to 1.95π (y runs downward,
        // so these angles lie above the centre).
        cairo_arc(cr, x, headY - headR * 0.15, headR * 1.02, pi * 1.05, pi * 1.95);
        cairo_close_path(cr);
        Fill(cr, look.hair, 1.2);
    } else {
        // For the others, hair covers the full upper half of the head, slightly larger than the
        // head itself.
        cairo_arc(cr, x, headY - headR * 0.1, headR * 1.03, pi * 1.0, pi * 2.0);
        cairo_close_path(cr);
        Fill(cr, look.hair, 1.2);
    }
    if (look.hat) {
        // The brim is a flattened circle, 1.9 head radii wide, scaled inside save/restore like the
        // shadow.
        cairo_save(cr);
        cairo_translate(cr, x, headY - headR * 0.55);
        cairo_scale(cr, 1, 0.28);
        cairo_arc(cr, 0, 0, headR * 1.9, 0, 2 * pi);
        cairo_restore(cr);
        Fill(cr, Palette::straw, 1.2);
        // The crown is a half disc above the brim.
        cairo_arc(cr, x, headY - headR * 0.6, headR * 0.85, pi, 2 * pi);
        cairo_close_path(cr);
        Fill(cr, Palette::straw, 1.2);
        // A band along the crown's base, filled with no outline.
        cairo_rectangle(cr, x - headR * 0.85, headY - headR * 0.85, headR * 1.7, headR * 0.25);
        Fill(cr, Palette::warning, 0);
    }
    // Eyes, cheeks and a smile.
    for (double side : {-1.0, 1.0}) {
        // Eyes sit 0.38 head radii either side of the centre, slightly below the head's middle.
        cairo_arc(cr, x + side * headR * 0.38, headY + headR * 0.1, headR * 0.11, 0, 2 * pi);
        SetColour(cr, Palette::ink);
        cairo_fill(cr);
        // Translucent pink cheeks sit below and outside the eyes.
        cairo_arc(cr, x + side * headR * 0.55, headY + headR * 0.42, headR * 0.16, 0, 2 * pi);
        SetColour(cr, 0xE0457B, 0.35);
        cairo_fill(cr);
    }
    // Because y runs down, the arc from 0.2π to 0.8π is the lower part of a circle, which reads as
    // a smile.
    cairo_arc(cr, x, headY + headR * 0.3, headR * 0.35, 0.2 * pi, 0.8 * pi);
    // The stroke width is at least 1, so small figures keep a visible smile.
    Outline(cr, std::max(1.0, 1.4 * u), Palette::ink, 0.9);
    if (look.grandmother) {
        // Round spectacles.
        for (double side : {-1.0, 1.0}) {
            // Lenses are rings centred on the eyes, so the eyes show through them.
            cairo_arc(cr, x + side * headR * 0.38, headY + headR * 0.1, headR * 0.26, 0, 2 * pi);
            Outline(cr, std::max(0.8, 1.0 * u), 0x6B4423, 0.9);
        }
    }
}

} // namespace

namespace ComicsDrawing {

// Draws a wicker basket standing on (x, y). It is w wide at the rim and 0.55 w tall, and narrows
// to 0.8 w at the base.
void Basket(cairo_t* cr, double x, double y, double w, bool flowers, uint32_t seed)
{
    const double h = w * 0.55;
    // Five blossoms sit above the rim. Their heights and colours come from seed, so the same seed
    // always gives the same bunch.
    if (flowers)
        for (int i = 0; i < 5; ++i)
            Blossom(cr, x - w * 0.35 + w * 0.175 * i, y - h - w * 0.08 - 4 * Fraction(seed + i), w * 0.14,
                    flowerColours[(seed + i) % 8]);
    // The outline is a lambda because fill, clip and stroke each consume the path, and the body is
    // needed three times.
    const auto body = [&] {
        cairo_move_to(cr, x - w / 2, y - h);
        cairo_line_to(cr, x + w / 2, y - h);
        cairo_line_to(cr, x + w * 0.4, y);
        cairo_line_to(cr, x - w * 0.4, y);
        cairo_close_path(cr);
    };
    // The first use of body takes the gradient fill.
    body();
    FillVertical(cr, y - h, y, Palette::wickerLight, Palette::wickerMid);
    // The weave's slanted strands, stroked while the body clips them.
    cairo_save(cr);
    // Clips to the body, so the strands below are cut off at its edges.
    cairo_clip(cr);
    // Strands start every w/8 along the rim and lean h to the left. Starting at -h and ending at w
    // + h makes the leaning lines cover the whole trapezoid.
    for (double d = -h; d < w + h; d += w / 8) {
        cairo_move_to(cr, x - w / 2 + d, y - h);
        cairo_line_to(cr, x - w / 2 + d - h, y);
    }
    Outline(cr, 1.2, Palette::wickerDark, 0.7);
    // Restoring removes the clip, so the rim outline and handle are not cut off.
    cairo_restore(cr);
    // The body path is rebuilt because the clip used up the previous one.
    body();
    Outline(cr, 1.2, Palette::wickerDark, 0.7);
    // The handle is an upper half circle over the rim, at least 2 units thick.
    cairo_arc(cr, x, y - h, w * 0.38, pi, 2 * pi);
    Outline(cr, std::max(2.0, w * 0.06), Palette::wickerMid, 1);
}

} // namespace ComicsDrawing

namespace {

using ComicsDrawing::Basket;

// Draws a glass house from x to x + w, standing on y, h tall with a pitched roof. filled is the
// share of its eight pots that bloom; glowing switches to warm glass and a halo.
void Greenhouse(cairo_t* cr, double x, double y, double w, double h, double filled, bool glowing)
{
    // Glass body with a pitched roof, standing on y.
    const double wall = h * 0.55;
    // Walls reach 0.55 h and the ridge sits at the full h in the middle. The lambda rebuilds this
    // outline for the fill and for the final outline.
    auto body = [&] {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - wall);
        cairo_line_to(cr, x + w / 2, y - h);
        cairo_line_to(cr, x + w, y - wall);
        cairo_line_to(cr, x + w, y);
        cairo_close_path(cr);
    };
    body();
    // A diagonal gradient, cool for daytime glass and warm when glowing, destroyed once it has
    // been used for the fill.
    cairo_pattern_t* glass = cairo_pattern_create_linear(x, y - h, x + w, y);
    if (glowing) {
        AddStop(glass, 0, 0xFFE9A8);
        AddStop(glass, 1, 0xF2B541);
    } else {
        AddStop(glass, 0, 0xE4F4FA);
        AddStop(glass, 1, 0xBFE3F2);
    }
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    // A pale rim is stroked over the glass before the plants are drawn.
    Outline(cr, 2, 0xF4F9E8, 1);
    // Plants inside on the left part only when half empty.
    const int pots = 8;
    // Eight pots evenly spaced along the floor, 6 units above y.
    for (int i = 0; i < pots; ++i) {
        const double px = x + w * (i + 0.5) / pots, py = y - 6;
        // A pot blooms when its index is below 8 × filled. With filled 0.4 that is i < 3.2, so
        // pots 0 to 3 bloom and four stay empty.
        const bool grown = i < pots * filled;
        RoundedRectangle(cr, px - w / pots * 0.25, py - 10, w / pots * 0.5, 10, 2);
        Fill(cr, 0xC07A45, 1);
        if (grown) {
            cairo_move_to(cr, px, py - 10);
            cairo_line_to(cr, px, py - 26);
            Outline(cr, 2, Palette::leaf, 1);
            // The blossom is capped at radius 9, so wide greenhouses do not get oversized flowers.
            Blossom(cr, px, py - 28, std::min(9.0, w / pots * 0.3), flowerColours[i % 8]);
        }
    }
    // Frame bars.
    for (int i = 1; i < 6; ++i) {
        // Five upright bars at sixths of the width.
        const double bx = x + w * i / 6;
        // Each bar rises to the roof line: at bx = x + w/6 it stops a third of the way from the
        // wall top to the ridge, and the right half mirrors this.
        const double top = bx < x + w / 2 ? y - wall - (h - wall) * (bx - x) / (w / 2)
                                          : y - wall - (h - wall) * (x + w - bx) / (w / 2);
        cairo_move_to(cr, bx, y);
        cairo_line_to(cr, bx, top);
    }
    // Two horizontal bars, at the wall top and at half the wall height. They are stroked in white
    // together with the uprights.
    cairo_move_to(cr, x, y - wall);
    cairo_line_to(cr, x + w, y - wall);
    cairo_move_to(cr, x, y - wall * 0.5);
    cairo_line_to(cr, x + w, y - wall * 0.5);
    Outline(cr, 2.5, 0xFFFFFF, 0.9);
    // The body is rebuilt so the dark outline is drawn over the bars.
    body();
    Outline(cr, 2, Palette::deep, 0.8);
    if (glowing) {
        // cairo_paint covers the whole clip region, which in DrawPictures is the panel. The halo
        // therefore tints the entire panel, fading out to 1.3 h from the centre.
        cairo_pattern_t* halo = cairo_pattern_create_radial(x + w / 2, y - h / 2, h * 0.3, x + w / 2, y - h / 2, h * 1.3);
        AddStop(halo, 0, 0xFFE9A8, 0.45);
        AddStop(halo, 1, 0xFFE9A8, 0);
        cairo_set_source(cr, halo);
        cairo_paint(cr);
        cairo_pattern_destroy(halo);
    }
}

// Two rails are filled together, then pickets every 14 units are drawn over them. Each picket is 8
// wide with a pointed top.
void Fence(cairo_t* cr, double x0, double x1, double y, double h)
{
    cairo_rectangle(cr, x0, y - h * 0.75, x1 - x0, 4);
    cairo_rectangle(cr, x0, y - h * 0.35, x1 - x0, 4);
    Fill(cr, 0xF4EEDC, 1);
    for (double x = x0 + 4; x < x1; x += 14) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h + 4);
        cairo_line_to(cr, x + 4, y - h);
        cairo_line_to(cr, x + 8, y - h + 4);
        cairo_line_to(cr, x + 8, y);
        cairo_close_path(cr);
        Fill(cr, 0xFFFBF0, 1);
    }
}

// Draws a box house standing on y, with a roof that overhangs by 6 on each side and rises 0.45 w.
// A window on the left and a door on the right are drawn in that order.
void House(cairo_t* cr, double x, double y, double w, double h, uint32_t wall, uint32_t roof, bool lit = false)
{
    cairo_rectangle(cr, x, y - h, w, h);
    Fill(cr, wall);
    cairo_move_to(cr, x - 6, y - h);
    cairo_line_to(cr, x + w / 2, y - h - w * 0.45);
    cairo_line_to(cr, x + w + 6, y - h);
    cairo_close_path(cr);
    Fill(cr, roof);
    // A lit window is drawn warm yellow; otherwise it is glass-blue.
    RoundedRectangle(cr, x + w * 0.2, y - h * 0.7, w * 0.25, h * 0.3, 2);
    Fill(cr, lit ? 0xFFD66B : 0xBFE3F2, 1.2);
    RoundedRectangle(cr, x + w * 0.6, y - h * 0.55, w * 0.22, h * 0.55, 2);
    Fill(cr, 0x8A5A32, 1.2);
}

// Draws text centred on (cx, cy) and turned by angle, using the bold serif face set by
// SetSerifBold.
void Text(cairo_t* cr, const char* text, double cx, double cy, double size, uint32_t colour, double angle = 0)
{
    SetSerifBold(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Subtracting half the ink extents and the bearings puts the middle of the inked glyphs, not
    // the baseline origin, at the centre.
    cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    // The text becomes a path under the rotation. It is filled after the restore, and the fill
    // keeps the rotated shape.
    cairo_text_path(cr, text);
    cairo_restore(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// A soft glow reaching 34 s, then a rounded lamp body 12 s by 16 s and a dark cap above it.
void Lantern(cairo_t* cr, double x, double y, double s)
{
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, 2 * s, x, y, 34 * s);
    AddStop(halo, 0, 0xFFE9A8, 0.7);
    AddStop(halo, 1, 0xFFD66B, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, y, 34 * s, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    RoundedRectangle(cr, x - 6 * s, y - 8 * s, 12 * s, 16 * s, 4 * s);
    Fill(cr, 0xFFD66B, 1.2);
    cairo_rectangle(cr, x - 7 * s, y - 11 * s, 14 * s, 3 * s);
    Fill(cr, 0x3A2A1A, 0);
}

// Forty stars spread over the w by h area. Each uses its own Fraction keys for position, radius
// (0.8 upward) and brightness (alpha 0.5 upward), so a seed always gives the same sky.
void Stars(cairo_t* cr, double w, double h, uint32_t seed)
{
    for (int i = 0; i < 40; ++i) {
        cairo_arc(cr, Fraction(seed + 2 * i) * w, Fraction(seed + 2 * i + 1) * h, 0.8 + Fraction(seed + 100 + i) * 1.2, 0, 2 * pi);
        SetColour(cr, 0xFFF8E8, 0.5 + 0.5 * Fraction(seed + 200 + i));
        cairo_fill(cr);
    }
}

// Draws an envelope centred on (x, y), w wide with height 0.62 w, turned by angle.
void Envelope(cairo_t* cr, double x, double y, double w, double angle, uint32_t colour = 0xFFF6E0)
{
    const double h = w * 0.62;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Fill(cr, colour, 1.2);
    // The flap is a V from the top corners to just below the centre, stroked only.
    cairo_move_to(cr, -w / 2, -h / 2);
    cairo_line_to(cr, 0, h * 0.1);
    cairo_line_to(cr, w / 2, -h / 2);
    Outline(cr, 1.2);
    cairo_restore(cr);
}

// A small calendar sheet: 5 rows of 7, crosses through the days before `today`, a circle around it.
void CalendarSheet(cairo_t* cr, double x, double y, double w, double h, int crossed, int circled)
{
    // Draws a calendar sheet: a green header band on the top 18 percent, then the month grid below
    // it.
    RoundedRectangle(cr, x, y, w, h, 4);
    Fill(cr, Palette::paper);
    cairo_rectangle(cr, x, y, w, h * 0.18);
    Fill(cr, Palette::leaf, 1.2);
    Text(cr, "Июнь", x + w / 2, y + h * 0.09, h * 0.12, 0xFFF8E8);
    // Seven columns, and five rows sharing the remaining 82 percent of the height.
    const double cw = w / 7, ch = h * 0.82 / 5;
    // Thirty days, indexed from 0: day d sits in column d % 7 and row d / 7, so index 29 lands in
    // row 4.
    for (int d = 0; d < 30; ++d) {
        const double cx = x + cw * (d % 7 + 0.5), cy = y + h * 0.18 + ch * (d / 7 + 0.5);
        cairo_rectangle(cr, cx - cw * 0.38, cy - ch * 0.36, cw * 0.76, ch * 0.72);
        // Index 8, the ninth cell, always gets a pale yellow fill.
        Fill(cr, d == 8 ? 0xFFE9A8 : 0xFFFBF0, 0.6);
        // Days with index below crossed get a cross. With crossed 7, indices 0 to 6 are crossed.
        if (d < crossed) {
            cairo_move_to(cr, cx - cw * 0.3, cy - ch * 0.3);
            cairo_line_to(cr, cx + cw * 0.3, cy + ch * 0.3);
            cairo_move_to(cr, cx + cw * 0.3, cy - ch * 0.3);
            cairo_line_to(cr, cx - cw * 0.3, cy + ch * 0.3);
            Outline(cr, 1.6, Palette::warning, 1);
        }
        // The circled day gets a green ring. Whenever circled is not negative, index 8 also gets a
        // pink ring. So (7, 7) rings days 7 and 8, and circled -1 draws no rings.
        if (d == circled || (circled >= 0 && d == 8)) {
            cairo_arc(cr, cx, cy, std::min(cw, ch) * 0.48, 0, 2 * pi);
            Outline(cr, 1.6, d == 8 ? 0xE0457B : 0x3E8A3A, 1);
        }
    }
}

// Draws a string sagging between two points as a cubic Bezier. Its inner control points are at
// thirds of the span, lowered by sag.
void Bunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag)
{
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y0 + sag, x0 + 2 * (x1 - x0) / 3, y1 + sag, x1, y1);
    Outline(cr, 1.2, Palette::ink, 0.7);
    // Eleven flags at t = 1/12 to 11/12, each a small triangle hanging 13 units.
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0;
        const double x = x0 + (x1 - x0) * t;
        // With control points at even thirds, the curve's x is exactly linear in t, so x above
        // matches. This y is the same cubic, so every flag hangs on the string.
        const double y = (1 - t) * (1 - t) * (1 - t) * y0 + 3 * (1 - t) * (1 - t) * t * (y0 + sag) +
                         3 * (1 - t) * t * t * (y1 + sag) + t * t * t * y1;
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x, y + 13);
        cairo_close_path(cr);
        Fill(cr, flowerColours[i % 8], 0.8);
    }
}

// Draws a grey belt 12 tall, rollers every 18 units along it, and two legs 20 units in from the
// ends.
void Conveyor(cairo_t* cr, double x0, double x1, double y)
{
    RoundedRectangle(cr, x0, y, x1 - x0, 12, 6);
    Fill(cr, 0x5E636B);
    for (double x = x0 + 10; x < x1 - 4; x += 18) {
        cairo_arc(cr, x, y + 6, 3, 0, 2 * pi);
        Fill(cr, 0xC9CED6, 0.8);
    }
    for (double x : {x0 + 20, x1 - 20}) {
        cairo_rectangle(cr, x - 3, y + 12, 6, 24);
        Fill(cr, 0x6B4423, 1);
    }
}

// --- the sixteen panels ------------------------------------------------------------------------------------

using Scene = std::function<void(cairo_t*, double w, double h)>;

// The shared daytime backdrop: sky gradient, sun, one cloud and two bands of hills, the nearer one
// lower and darker.
void MorningLand(cairo_t* cr, double w, double h)
{
    Sky(cr, w, h, Palette::skyTop, Palette::horizon);
    Sun(cr, w * 0.8, h * 0.3, 18);
    Cloud(cr, w * 0.45, h * 0.25, 1.2);
    Hills(cr, w, h, h * 0.55, 10, 0xA9D38A, 0x8CC26A, 1);
    Hills(cr, w, h, h * 0.72, 8, 0x8CC26A, 0x6FA85A, 4);
}

// One lambda per panel, in the same order as layouts. DrawPictures indexes scenes[n][m] by the
// layout's size, so the counts must match: 3, 4, 4 and 5. Each lambda draws in panel units, w by
// h, with y down.
const std::vector<Scene> scenes[4] = {
    {
        // The little train arrives in June.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            House(cr, w * 0.12, h * 0.62, 34, 26, 0xFFF6E0, 0xC05A45);
            House(cr, w * 0.24, h * 0.6, 28, 22, 0xF4E4C8, 0x6B8ACB);
            // Track.
            cairo_rectangle(cr, 0, h * 0.84, w, 5);
            Fill(cr, 0x8A6A4A, 0);
            for (double x = 4; x < w; x += 14) {
                cairo_rectangle(cr, x, h * 0.84 + 4, 8, 4);
                Fill(cr, 0x6B4423, 0);
            }
            // The train is placed from tx, ty. The engine extends to the left of tx and the
            // carriages to the right.
            const double tx = w * 0.5, ty = h * 0.84;
            // Carriages and engine.
            for (int c = 0; c < 2; ++c) {
                // Two carriages, 62 apart, each with three windows.
                const double cx = tx + 10 + c * 62;
                RoundedRectangle(cr, cx, ty - 40, 56, 34, 5);
                Fill(cr, c ? 0x4E7FD9 : 0xE0457B);
                for (int wdw = 0; wdw < 3; ++wdw) {
                    RoundedRectangle(cr, cx + 6 + 16 * wdw, ty - 34, 11, 11, 2);
                    Fill(cr, 0xFFF6E0, 1);
                }
            }
            // The engine body, then the taller cab with its window, then the chimney.
            RoundedRectangle(cr, tx - 62, ty - 34, 54, 28, 6);
            Fill(cr, 0x3E7D3A);
            RoundedRectangle(cr, tx - 26, ty - 54, 24, 48, 4);
            Fill(cr, 0x3E7D3A);
            RoundedRectangle(cr, tx - 23, ty - 50, 17, 13, 2);
            Fill(cr, 0xFFE9A8, 1);
            cairo_rectangle(cr, tx - 52, ty - 50, 10, 16);
            Fill(cr, 0x234B33);
            // Seven wheels on the track line.
            for (double wx : {tx - 50, tx - 30, tx - 12, tx + 22, tx + 50, tx + 84, tx + 112}) {
                cairo_arc(cr, wx, ty - 4, 7, 0, 2 * pi);
                Fill(cr, 0x4A2E1A);
            }
            // Steam puffs.
            for (int i = 0; i < 4; ++i) {
                cairo_arc(cr, tx - 47 + i * 16, ty - 62 - i * 9, 7 + i * 3, 0, 2 * pi);
                SetColour(cr, 0xFFFFFF, 0.85 - i * 0.15);
                cairo_fill(cr);
            }
            // Station sign.
            cairo_rectangle(cr, w * 0.1, h * 0.7, 4, 30);
            Fill(cr, 0x6B4423, 0);
            // The station sign board, 90 wide, with its name centred on it.
            RoundedRectangle(cr, w * 0.04, h * 0.62, 90, 22, 4);
            Fill(cr, 0xFFF6E0);
            Text(cr, "Бриндлмур", w * 0.04 + 45, h * 0.62 + 11, 12, Palette::ink);
            FlowerBed(cr, 6, w, h * 0.98, 5, 3);
        },
        // Grandmother Marta waves at the garden gate.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            Fence(cr, 0, w, h * 0.8, 40);
            // Rose arch over the gate.
            const double gx = w * 0.62;
            // The arch is a half circle of radius 48 centred on the gate.
            cairo_arc(cr, gx, h * 0.5, 48, pi, 2 * pi);
            Outline(cr, 8, 0x6B8A4A, 1);
            // Nine blossoms sit on the arch at equal angle steps, alternating between two pinks.
            for (int i = 0; i <= 8; ++i) {
                const double a = pi + pi * i / 8;
                Blossom(cr, gx + 48 * std::cos(a), h * 0.5 + 48 * std::sin(a), 8, i % 2 ? 0xE0457B : 0xF59BB6);
            }
            // Posts under each end of the arch.
            for (double side : {-48.0, 48.0}) {
                cairo_rectangle(cr, gx + side - 4, h * 0.5, 8, h * 0.3);
                Fill(cr, 0x6B8A4A, 0);
            }
            // The wooden gate: slats, two rails and a brace.
            for (int i = 0; i < 6; ++i) {
                // Six slats, alternating in shade, for the gate.
                RoundedRectangle(cr, gx - 39 + 13 * i, h * 0.57, 12, h * 0.23, 3);
                Fill(cr, i % 2 ? 0xD9A86A : 0xCF9E60, 1);
            }
            cairo_rectangle(cr, gx - 40, h * 0.61, 80, 6);
            cairo_rectangle(cr, gx - 40, h * 0.74, 80, 6);
            Fill(cr, 0xA06A3A, 1);
            // The diagonal brace runs from the bottom rail to the top rail.
            cairo_move_to(cr, gx - 36, h * 0.74);
            cairo_line_to(cr, gx + 36, h * 0.62 + 6);
            Outline(cr, 5, 0xA06A3A, 1);
            cairo_arc(cr, gx + 28, h * 0.68, 3, 0, 2 * pi);
            Fill(cr, 0x5E636B, 0.8);
            // The path in front of the fence covers the fence's lower edge.
            cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
            FillVertical(cr, h * 0.8, h, 0xC8B48A, 0xA8946A);
            cairo_new_path(cr);
            // A right arm at 2.6 radians is raised, so Marta waves.
            Person(cr, w * 0.3, h * 0.93, 120, marta, 0.4, 2.6);
            FlowerBed(cr, w * 0.75, w, h * 0.8, 6, 9);
        },
        // Her greenhouse stands half empty.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            // filled 0.4 leaves four of the eight pots bare.
            Greenhouse(cr, w * 0.3, h * 0.9, w * 0.45, h * 0.7, 0.4, false);
            Person(cr, w * 0.2, h * 0.95, 100, marta, 0.3, 0.3);
            for (double x : {w * 0.82, w * 0.9}) {
                RoundedRectangle(cr, x, h * 0.86, 22, 16, 3);
                Fill(cr, 0xC07A45);
            }
            FlowerBed(cr, 8, w * 0.25, h * 0.98, 5, 5);
        },
    },
    {
        // Marta has hurt her wrist.
        [](cairo_t* cr, double w, double h) {
            // An indoor room with the floor line at 70 percent of the height.
            Room(cr, w, h, h * 0.7);
            // A window with a pot, a bench; a watering can she cannot lift.
            RoundedRectangle(cr, w * 0.6, h * 0.2, w * 0.3, h * 0.35, 4);
            // The window pane, split by one white mullion.
            Fill(cr, Palette::skyTop);
            cairo_move_to(cr, w * 0.75, h * 0.2);
            cairo_line_to(cr, w * 0.75, h * 0.55);
            Outline(cr, 3, 0xFFFFFF, 1);
            RoundedRectangle(cr, w * 0.25, h * 0.72, w * 0.45, 10, 3);
            Fill(cr, 0x8A5A32);
            // The sling hides the right arm, so the 0 given for it is not used.
            Person(cr, w * 0.45, h * 0.9, 120, marta, 0.4, 0, true);
            Blossom(cr, w * 0.82, h * 0.5, 10, 0xE0457B);
            // A watering can with its spout rising to the right.
            RoundedRectangle(cr, w * 0.76, h * 0.78, 40, 28, 6);
            Fill(cr, 0x7FA8C8);
            cairo_move_to(cr, w * 0.76 + 40, h * 0.78 + 8);
            cairo_line_to(cr, w * 0.76 + 62, h * 0.78 - 8);
            Outline(cr, 5, 0x5A7FA0, 1);
        },
        // The flower orders pile up.
        [](cairo_t* cr, double w, double h) {
            Room(cr, w, h, h * 0.85);
            // A long table top, with 14 envelopes stacked on it.
            RoundedRectangle(cr, w * 0.08, h * 0.7, w * 0.84, 14, 3);
            Fill(cr, 0x8A5A32);
            // Each envelope sits 7 units above the last. x and angle vary through Fraction, and
            // every third envelope is pink.
            for (int i = 0; i < 14; ++i)
                Envelope(cr, w * (0.3 + 0.4 * Fraction(11 + i)), h * 0.68 - i * 7, 60, (Fraction(40 + i) - 0.5) * 0.5,
                         i % 3 ? 0xFFF6E0 : 0xF9E0E8);
            // Four more envelopes are scattered higher up on the wall.
            for (int i = 0; i < 4; ++i)
                Envelope(cr, w * (0.15 + 0.22 * i), h * (0.35 + 0.1 * (i % 2)), 44, (Fraction(70 + i) - 0.5), 0xFFFBF0);
            // The blossom sits at h·0.68 − 98, just above the top envelope at h·0.68 − 91.
            Blossom(cr, w * 0.5, h * 0.68 - 14 * 7, 9, 0xE0457B);
        },
        // "Will you help me?"
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            // Marta with her sling, facing the player.
            Person(cr, w * 0.32, h * 0.95, 120, marta, 0.3, 0, true);
            Person(cr, w * 0.68, h * 0.95, 115, player, 0.3, 0.9);
            // A heart between them.
            const double x = w * 0.5, y = h * 0.48;
            // The heart is built from two mirrored curves that meet at the top dip and at the
            // bottom point.
            cairo_move_to(cr, x, y + 10);
            cairo_curve_to(cr, x - 16, y - 2, x - 8, y - 14, x, y - 6);
            cairo_curve_to(cr, x + 8, y - 14, x + 16, y - 2, x, y + 10);
            Fill(cr, 0xE0457B, 1.2);
        },
        // The wicker baskets wait on the conveyor in the yard.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            // The fence sits above the conveyor, so the belt is drawn in front of it.
            Fence(cr, 0, w, h * 0.66, 30);
            Conveyor(cr, w * 0.06, w * 0.94, h * 0.72);
            // Four empty baskets on the belt, alternating between 46 and 52 wide.
            for (int i = 0; i < 4; ++i)
                Basket(cr, w * (0.18 + 0.21 * i), h * 0.72, 46 + 6 * (i % 2), false, i);
            FlowerBed(cr, 6, w, h * 0.99, 6, 21);
        },
    },
    {
        // The festival is on the ninth.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            House(cr, w * 0.05, h * 0.8, 60, 50, 0xFFF6E0, 0xC05A45);
            House(cr, w * 0.7, h * 0.8, 70, 56, 0xF4E4C8, 0x6B8ACB);
            // The bunting runs across the whole panel, sagging 30 units.
            Bunting(cr, 0, h * 0.3, w, h * 0.34, 30);
            // A poster on a post.
            cairo_rectangle(cr, w * 0.5 - 3, h * 0.55, 6, h * 0.4);
            Fill(cr, 0x6B4423, 0);
            // The poster on the post, with a blossom at each lower corner.
            RoundedRectangle(cr, w * 0.5 - 56, h * 0.38, 112, 74, 5);
            Fill(cr, Palette::paper);
            Text(cr, "Праздник", w * 0.5, h * 0.38 + 20, 15, 0xE0457B);
            Text(cr, "9 июня", w * 0.5, h * 0.38 + 44, 17, Palette::deep);
            Blossom(cr, w * 0.5 - 40, h * 0.38 + 62, 7, 0xF6C534);
            Blossom(cr, w * 0.5 + 40, h * 0.38 + 62, 7, 0x4E7FD9);
            FlowerBed(cr, 6, w, h * 0.99, 6, 13);
        },
        // Marta pins a calendar to the board.
        [](cairo_t* cr, double w, double h) {
            Room(cr, w, h, h * 0.86);
            RoundedRectangle(cr, w * 0.45, h * 0.22, w * 0.45, h * 0.6, 8);
            Fill(cr, Palette::wickerMid);
            // crossed 0 and circled -1 give a clean sheet with only the yellow cell.
            CalendarSheet(cr, w * 0.5, h * 0.27, w * 0.35, h * 0.5, 0, -1);
            // The pin sits at the middle of the sheet's top edge.
            cairo_arc(cr, w * 0.675, h * 0.29, 4, 0, 2 * pi);
            Fill(cr, Palette::warning, 1);
            Person(cr, w * 0.28, h * 0.97, 130, marta, 0.2, 2.3, false);
        },
        // Each evening a new flower in the greenhouse.
        [](cairo_t* cr, double w, double h) {
            // An evening sky, with a low sun on the left.
            Sky(cr, w, h, 0xF2A87A, 0xFFE9A8);
            Sun(cr, w * 0.2, h * 0.62, 20, 0xFFD66B);
            Hills(cr, w, h, h * 0.7, 8, 0x8CAE6A, 0x6F9050, 2);
            // filled 0.6 makes five pots bloom (i < 4.8).
            Greenhouse(cr, w * 0.35, h * 0.92, w * 0.55, h * 0.75, 0.6, false);
            // A bright new flower with a sparkle.
            Blossom(cr, w * 0.25, h * 0.7, 16, 0xE0457B, 0xFFE066, 6);
            // The stem and pot of the single large flower in front.
            cairo_move_to(cr, w * 0.25, h * 0.72);
            cairo_line_to(cr, w * 0.25, h * 0.9);
            Outline(cr, 3, Palette::leaf, 1);
            RoundedRectangle(cr, w * 0.25 - 14, h * 0.86, 28, 20, 4);
            Fill(cr, 0xC07A45);
        },
        // "Let's begin!"
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            Person(cr, w * 0.36, h * 0.95, 120, marta, 0.3, 2.5);
            Person(cr, w * 0.64, h * 0.95, 115, player, 2.6, 0.5);
            // A basket that carries flowers (flowers = true).
            Basket(cr, w * 0.8, h * 0.95, 44, true, 3);
            FlowerBed(cr, 6, w * 0.25, h * 0.99, 6, 17);
        },
    },
    {
        // The mayor's letter.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            House(cr, w * 0.62, h * 0.9, 110, 70, 0xF4E4C8, 0xC05A45);
            // The letter is drawn in its own rotated frame, centred on the origin, and the frame
            // is restored afterwards.
            cairo_save(cr);
            cairo_translate(cr, w * 0.3, h * 0.58);
            cairo_rotate(cr, -0.06);
            RoundedRectangle(cr, -80, -55, 160, 120, 4);
            Fill(cr, 0xFFFBF0);
            Text(cr, "Мэр — садовникам", 0, -38, 11, Palette::deep);
            // Five ruled lines, the last one 30 units shorter.
            for (int i = 0; i < 5; ++i) {
                cairo_move_to(cr, -64, -18 + 14 * i);
                cairo_line_to(cr, 64 - 30 * (i == 4), -18 + 14 * i);
            }
            Outline(cr, 1.5, Palette::ink, 0.45);
            // A red seal in the lower-right corner.
            cairo_arc(cr, 52, 48, 11, 0, 2 * pi);
            Fill(cr, 0xC0392B, 1);
            cairo_restore(cr);
        },
        // The neighbours bring their baskets.
        [](cairo_t* cr, double w, double h) {
            MorningLand(cr, w, h);
            // Three neighbours, each carrying a basket at the height of a raised right hand.
            for (int i = 0; i < 3; ++i) {
                const double x = w * (0.2 + 0.3 * i);
                Person(cr, x, h * 0.95, 100 + 8 * (i % 2), neighbours[i], 0.2, 0.9);
                Basket(cr, x + 26, h * 0.78, 32, true, 5 + i);
            }
        },
        // Work by lantern light.
        [](cairo_t* cr, double w, double h) {
            Sky(cr, w, h, 0x1E2A5A, 0x4A5A8A);
            Stars(cr, w, h * 0.5, 31);
            Hills(cr, w, h, h * 0.72, 6, 0x2E4A3A, 0x1E3A2A, 3);
            // The string between the lanterns, a dark curve across the sky.
            cairo_move_to(cr, 0, h * 0.3);
            cairo_curve_to(cr, w * 0.3, h * 0.4, w * 0.7, h * 0.4, w, h * 0.3);
            Outline(cr, 1, 0x000000, 0.6);
            for (int i = 0; i < 3; ++i)
                Lantern(cr, w * (0.2 + 0.3 * i), h * 0.38, 1);
            Person(cr, w * 0.35, h * 0.96, 90, marta, 0.3, 0, true);
            Person(cr, w * 0.66, h * 0.96, 88, player, 0.8, 0.4);
            FlowerBed(cr, 6, w, h * 0.99, 5, 29);
        },
        // The greenhouse glows at night.
        [](cairo_t* cr, double w, double h) {
            Sky(cr, w, h, 0x141E48, 0x3A4A7A);
            Stars(cr, w, h * 0.6, 57);
            // The moon is a crescent, made by painting a disc in a colour close to the sky over
            // most of the pale disc.
            cairo_arc(cr, w * 0.8, h * 0.18, 14, 0, 2 * pi);
            Fill(cr, 0xFFF1C1, 0);
            cairo_arc(cr, w * 0.8 + 6, h * 0.16, 12, 0, 2 * pi);
            Fill(cr, 0x1A2550, 0);
            Hills(cr, w, h, h * 0.8, 5, 0x2E4A3A, 0x1E3A2A, 5);
            // This greenhouse is nearly full (seven pots bloom) and glows, so its halo tints the
            // night sky.
            Greenhouse(cr, w * 0.15, h * 0.9, w * 0.7, h * 0.55, 0.9, true);
        },
        // Two days left.
        [](cairo_t* cr, double w, double h) {
            Sky(cr, w, h, 0x2A3560, 0x4A5A8A);
            RoundedRectangle(cr, w * 0.1, h * 0.28, w * 0.8, h * 0.6, 8);
            Fill(cr, Palette::wickerMid);
            // crossed 7 and circled 7 cross days 0 to 6 and ring days 7 and 8.
            CalendarSheet(cr, w * 0.15, h * 0.32, w * 0.7, h * 0.52, 7, 7);
            Lantern(cr, w * 0.85, h * 0.85, 0.8);
        },
    },
};

// The caption blocks' plates, in panel units (text lines from y down by 15 units each, font height 15).
void CaptionPlates(cairo_t* cr, const Rect& panel, const std::vector<Caption>& captions)
{
    // Each plate is sized from its block's longest line, at 7.6 units per character. The plates
    // are drawn after the scene so the game's caption text lands on cream.
    for (const Caption& c : captions) {
        size_t longest = 0;
        for (size_t n : c.lineLengths)
            longest = std::max(longest, n);
        // A 10-character line at c.x = panel.x0 + 50 spans x 42 to 146: 8 units of margin before
        // the text and 10 after.
        const double left = c.x - panel.x0 - 8, right = c.x - panel.x0 + 7.6 * longest + 10;
        // Screen y is flipped into panel space. With panel.y1 560 and c.y 500, a one-line block
        // spans 39 to 67, and each extra line moves the bottom down by 15.
        const double top = panel.y1 - (c.y + 15 + 6), bottom = panel.y1 - (c.y - 15.0 * (c.lineLengths.size() - 1) - 7);
        // The shadow is the same rectangle, offset 2 down and to the right at 20 percent black.
        RoundedRectangle(cr, left + 2, top + 2, right - left, bottom - top, 8);
        SetColour(cr, 0x000000, 0.2);
        cairo_fill(cr);
        // The plate is near-opaque cream with a thin ink outline.
        RoundedRectangle(cr, left, top, right - left, bottom - top, 8);
        SetColour(cr, 0xFFFBF0, 0.95);
        cairo_fill_preserve(cr);
        Outline(cr, 1.5, Palette::ink, 0.7);
    }
}

// Paints the paper back of comic n into a 1024-square texture and writes it as comics_n_back.jpg.
// Comic 3 uses the cool night tones.
void DrawBack(DataTree& tree, int n)
{
    Canvas c(picture, picture);
    cairo_t* cr = c.Get();
    const bool night = n == 3;
    cairo_rectangle(cr, 0, 0, picture, picture);
    SetColour(cr, night ? 0xDCD8EC : Palette::paper);
    cairo_fill(cr);
    // The 800 × 600 screen area sits at the texture's bottom, starting at row 424, to match the
    // back quad's texture range in WriteComics.
    cairo_translate(cr, 0, picture - 600);
    // A radial shade from light in the middle to darker corners, limited to the 800 × 600 area.
    cairo_pattern_t* shade = cairo_pattern_create_radial(400, 300, 150, 400, 300, 520);
    AddStop(shade, 0, night ? 0xE8E4F4 : 0xFFF8E8);
    AddStop(shade, 1, night ? 0xB8B0D0 : Palette::paperShade);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Pale leaves scattered over the paper.
    for (int i = 0; i < 40; ++i) {
        // Forty leaves. Their Fraction keys start at n × 1000, so each comic gets its own layout,
        // the same on every build.
        const double x = Fraction(n * 1000 + 3 * i) * 800, y = Fraction(n * 1000 + 3 * i + 1) * 600;
        // Leaf length runs from 18 upward, with its own key.
        const double a = Fraction(n * 1000 + 3 * i + 2) * 2 * pi, len = 18 + 16 * Fraction(n * 77 + i);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        // Each leaf is two mirrored curves from its base to its tip, along the rotated x axis.
        cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
        cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
        cairo_restore(cr);
        SetColour(cr, night ? 0x9A94C0 : Palette::fresh, 0.22);
        cairo_fill(cr);
    }
    // Fibres.
    cairo_set_line_width(cr, 0.7);
    // 900 short fibres, each 7 units at a random angle. They are collected into one path.
    for (int i = 0; i < 900; ++i) {
        const double x = Fraction(n * 5000 + 3 * i) * 800, y = Fraction(n * 5000 + 3 * i + 1) * 600;
        const double a = Fraction(n * 5000 + 3 * i + 2) * pi;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 7 * std::cos(a), y + 7 * std::sin(a));
    }
    // A single stroke draws all the fibres at once with a faint wicker tint.
    SetColour(cr, Palette::wickerMid, 0.12);
    cairo_stroke(cr);
    c.WriteOpaque(tree, "data\\" + folder + "comics_" + std::to_string(n) + "_back.jpg");
}

// Paints every panel of comic n into its cell of one texture: the scene, then the caption plates,
// then the frame. Writes the result as comics_n.jpg.
void DrawPictures(DataTree& tree, int n)
{
    Canvas c(picture, picture);
    cairo_t* cr = c.Get();
    // A white base, so the gutters between cells are white.
    cairo_rectangle(cr, 0, 0, picture, picture);
    SetColour(cr, 0xFFFFFF);
    cairo_fill(cr);
    for (size_t m = 0; m < layouts[n].size(); ++m) {
        const Rect& r = layouts[n][m];
        // k converts panel units to texels, as in CellScale. A 360 × 240 panel gives k = 4/3 and
        // fills its 480 × 320 cell.
        const double w = r.x1 - r.x0, h = r.y1 - r.y0, k = CellScale(r);
        cairo_save(cr);
        // Centres the scaled picture in its cell. A 560 × 250 panel scaled to 480 × 214 sits 53
        // texels down.
        cairo_translate(cr, CellX(int(m)) + (cellW - w * k) / 2, CellY(int(m)) + (cellH - h * k) / 2);
        cairo_scale(cr, k, k);
        // The clip keeps scenes, halos and plates inside the panel.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        // Runs the scene for this panel. It must stay within the saved state, because the
        // transform and clip are undone below.
        scenes[n][m](cr, w, h);
        // The caption files must exist before this runs; without them a panel gets no plates.
        CaptionPlates(cr, r, ReadCaptions(tree, n, int(m)));
        // A white border with a thin ink line inside.
        cairo_rectangle(cr, 0, 0, w, h);
        // With the even-odd rule, the two rectangles fill only the 6-unit ring between them, so
        // the border covers the edges of the scene and plates.
        cairo_rectangle(cr, 6, 6, w - 12, h - 12);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
        // The default rule is restored so later fills are not affected.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The ink line runs along the inner edge of the white border.
        cairo_rectangle(cr, 6, 6, w - 12, h - 12);
        Outline(cr, 1.5, Palette::ink, 0.8);
        // Undoes this panel's translation, scale and clip before the next cell.
        cairo_restore(cr);
    }
    c.WriteOpaque(tree, "data\\" + folder + "comics_" + std::to_string(n) + ".jpg");
}

// Builds a model path under the comics folder, such as models\comics_2_pic_3.mlf.
std::string Name(int n, const std::string& rest) { return folder + "models\\comics_" + std::to_string(n) + rest; }

} // namespace

// Lists the files the comics produce: for each comic, one back model, one model per panel, and the
// two 1024-square images. That comes to 20 models and 8 images.
const Area& ComicsArea()
{
    // The static is built on the first call and shared by later calls.
    static const Area area = [] {
        Area a{"comics", {}, {}};
        for (int n = 0; n < 4; ++n) {
            // Model names come from Name and follow layouts, so they match the files WriteComics
            // writes.
            a.models.push_back({Name(n, "_back.mlf"), 1, false, {}});
            for (size_t m = 0; m < layouts[n].size(); ++m)
                a.models.push_back({Name(n, "_pic_" + std::to_string(m) + ".mlf"), 1, false, {}});
            // Image entries match the names DrawBack and DrawPictures write.
            a.images.push_back({folder + "comics_" + std::to_string(n) + "_back.jpg", picture, picture, false});
            a.images.push_back({folder + "comics_" + std::to_string(n) + ".jpg", picture, picture, false});
        }
        return a;
    }();
    return area;
}

// Writes each comic's back image and model, then its panel sheet and one model per panel.
void WriteComics(DataTree& tree)
{
    for (int n = 0; n < 4; ++n) {
        const std::string stem = folder + "comics_" + std::to_string(n);
        // Comics 0-2 are centred on the origin (the code moves them to the screen's centre).
        const float dx = n < 3 ? -400.0f : 0.0f, dy = n < 3 ? -300.0f : 0.0f;
        // The back is painted before its model is written, since the model points at that image.
        DrawBack(tree, n);
        // The back quad covers the 800 × 600 screen, shifted by dx and dy. It uses texture u from
        // 0 to 800/1024 and v from 0 to 600/1024.
        WriteModel(tree, "data\\" + Name(n, "_back.mlf"),
                   QuadModel(dx, dy, 800 + dx, 600 + dy, 800.0f / picture, 600.0f / picture), stem + "_back.jpg", "");
        DrawPictures(tree, n);
        for (size_t m = 0; m < layouts[n].size(); ++m) {
            const Rect& r = layouts[n][m];
            // Recomputes the cell placement exactly as DrawPictures does, so the texture
            // coordinates land on the painted picture.
            const float k = CellScale(r), w = (r.x1 - r.x0) * k, h = (r.y1 - r.y0) * k;
            const float left = CellX(int(m)) + (cellW - w) / 2, top = CellY(int(m)) + (cellH - h) / 2;
            // Texture v is taken as 1 − row / picture, counting from the image's bottom. The
            // cell's top row therefore gives the upper v and its bottom row the lower v.
            const Quad flat = MakeQuad(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy, left / picture,
                                       1 - (top + h) / picture, (left + w) / picture, 1 - top / picture);
            // The quad is turned about its own centre by tilts[m] degrees, converted to radians.
            // Five tilts cover the five-panel comic.
            const Quad turned = Transform(flat, (r.x0 + r.x1) / 2 + dx, (r.y0 + r.y1) / 2 + dy, 1,
                                          tilts[m] * float(pi) / 180);
            // Each panel becomes its own one-quad model, textured from the shared comics_n.jpg
            // sheet.
            WriteModel(tree, "data\\" + Name(n, "_pic_" + std::to_string(m) + ".mlf"), StaticModel({turned}),
                       stem + ".jpg", "");
        }
    }
}

} // namespace DataBuild
