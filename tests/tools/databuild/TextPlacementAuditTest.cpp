// Texts on the screens, measured with the fonts as the game loads them: every tip page's lines
// stand centred in the tip frame, clear of its rim, the goal font draws the panel's "count\goal" with
// a slash, every dialog's first line (any glyph of its font) stands below its frame's title band with a
// gap while the band holds the title, the high-score highlight bar stays below the band, the profile
// list's up arrow stays off it, and the longest greeting stays on its sign.
#include "GameDataFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUITextManager.h"
#include "engine/render/ShaderDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

using namespace VantoranEngine;

namespace {

class TextPlacementAudit : public GameDataTest {
protected:
    // Font `id` of the font list with its size and spacing, as the game loads it; `opacity` gets the name
    // of its opacity picture under data\.
    static std::unique_ptr<GUIFont> LoadFont(int32_t id, std::string* opacity = nullptr)
    {
        auto list = engine->fileManager->OpenTextual("data\\ui\\fonts\\ru.ini", false);
        list->ReadInt();
        list->ReadInt();
        std::string fontFile;
        float size = 0, missing = 0, spacing = 0;
        for (int32_t i = 0; i <= id; ++i) {
            fontFile = NextWord(*list);
            NextWord(*list);
            const std::string opacityName = NextWord(*list);
            if (opacity)
                *opacity = opacityName;
            size = list->ReadFloat();
            missing = list->ReadFloat();
            spacing = list->ReadFloat();
            list->ReadInt();
        }
        auto font = std::make_unique<GUIFont>(engine->messageManager.get(), engine->memoryManager.get(),
                                              engine->fileManager.get(), fontFile, ShaderDescriptor{});
        font->size = size;
        font->missingAdvance = missing;
        font->spacing = spacing;
        return font;
    }

    // How far above a line's foot font `id` inks, over every glyph it has (the quad is `size` high and its
    // cell as many texels, so one texel is one unit): outlines and shadows count as ink.
    static float InkTop(int32_t id)
    {
        std::string opacityName;
        const std::unique_ptr<GUIFont> font = LoadFont(id, &opacityName);
        std::replace(opacityName.begin(), opacityName.end(), '\\', '/');
        const Opacity ink = ReadOpacity(opacityName);
        if (ink.height == 0)
            return 0;
        float top = 0;
        for (const auto& [code, glyph] : font->GetGlyphs()) {
            const auto x0 = static_cast<uint32_t>(std::lround(glyph.u * float(ink.width)));
            const auto x1 = static_cast<uint32_t>(std::lround((glyph.u + glyph.du) * float(ink.width)));
            const auto cellTop = static_cast<uint32_t>(std::lround((1 - glyph.v - glyph.dv) * float(ink.height)));
            const auto cellFoot = static_cast<uint32_t>(std::lround((1 - glyph.v) * float(ink.height)));
            for (uint32_t row = cellTop; row < cellFoot && row < ink.height; ++row) {
                bool inked = false;
                for (uint32_t x = x0; x < x1 && x < ink.width && !inked; ++x)
                    inked = ink.At(x, row) > 48;
                if (inked) {
                    top = std::max(top, float(cellFoot - row) * font->size / float(cellFoot - cellTop));
                    break;
                }
            }
        }
        return top;
    }
};

TEST_F(TextPlacementAudit, TipPageLinesStandCentredInsideTheTipFrame)
{
    // Page coordinates are those of the 512-wide frame standing at x 144; its rim and shadow take the
    // outer 16 units on each side.
    constexpr float frameX = 144, frameWidth = 512, rim = 16;
    const std::unique_ptr<GUIFont> font = LoadFont(1);
    size_t pagesSeen = 0;
    const auto folder = std::filesystem::path(BRINDLE_GAME_FOLDER) / "data" / "gui" / "tip_window" / "text" / "ru";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto file = engine->fileManager->OpenTextual("data\\gui\\tip_window\\text\\ru\\" + name, false);
        const int32_t pages = file->ReadInt();
        for (int32_t page = 0; page < pages; ++page) {
            std::u16string text;
            ASSERT_TRUE(file->ReadTextToken(text)); // the title
            file->ReadFloat();
            file->ReadFloat();
            NextWord(*file);
            NextWord(*file);
            const float left = file->ReadFloat() - frameX;
            file->ReadFloat();
            float widest = 0;
            const int32_t lines = file->ReadInt();
            ASSERT_GE(lines, 1);
            for (int32_t i = 0; i < lines; ++i) {
                ASSERT_TRUE(file->ReadTextToken(text));
                widest = std::max(widest, font->GetTextWidth(text, -1.0f));
            }
            const float right = frameWidth - left - widest;
            EXPECT_GT(left, rim + 8) << "page " << page;
            EXPECT_GT(right, rim + 8) << "page " << page;
            EXPECT_NEAR(left, right, 2.0f) << "page " << page;
            ++pagesSeen;
        }
    }
    EXPECT_GE(pagesSeen, 20u);
}

TEST_F(TextPlacementAudit, GoalFontDrawsTheBackslashAsASlash)
{
    const std::unique_ptr<GUIFont> goal = LoadFont(13);
    const GUIFont::GlyphTable& glyphs = goal->GetGlyphs();
    ASSERT_TRUE(glyphs.count(u'\\') && glyphs.count(u'/'));
    const GUIFontGlyph &backslash = glyphs.at(u'\\'), &slash = glyphs.at(u'/');
    EXPECT_EQ(backslash.u, slash.u);
    EXPECT_EQ(backslash.v, slash.v);
    EXPECT_EQ(backslash.du, slash.du);
    EXPECT_EQ(backslash.dv, slash.dv);
    EXPECT_EQ(backslash.advance, slash.advance);
}

// The large frame as the dialogs draw it (1 texel = 1 unit): red level at (x, y), y upwards from the
// frame's bottom. The title band and its sprigs are far redder than the dark-green panel.
class LargeFrame {
public:
    LargeFrame() : picture(ReadPicture("gui/common/window_large.jpg", 3)) {}
    bool Read() const { return picture.height == 512; }
    float Red(uint32_t x, uint32_t y) const { return picture.At(x, picture.height - 1 - y, 0); }
    // Mean red of rows y0..y1 over columns x0..x1.
    float MeanRed(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) const
    {
        float sum = 0;
        for (uint32_t y = y0; y <= y1; ++y)
            for (uint32_t x = x0; x <= x1; ++x)
                sum += Red(x, y);
        return sum / float((x1 - x0 + 1) * (y1 - y0 + 1));
    }
    // The band's lowest row over the middle of the frame, where the texts stand, found upwards from `from`.
    uint32_t BandFoot(uint32_t from) const
    {
        const float panel = MeanRed(150, 360, 200, 280);
        uint32_t y = from;
        while (y < 390 && MeanRed(150, 360, y, y) < panel + 15)
            ++y;
        return y;
    }

private:
    Picture picture;
};

// The high-score window writes its title at y 321 and its first line (or the empty table's notice) at
// y 298, 18 units high, in frame units from the frame's bottom: the title band must hold the one and
// leave the other on the plain panel.
TEST_F(TextPlacementAudit, TheLargeFramesTitleBandLeavesTheFirstTableLineOnThePanel)
{
    const Picture frame = ReadPicture("gui/common/window_large.jpg", 3);
    ASSERT_EQ(frame.height, 512u);
    // Mean brightness of the frame's row at y over the middle of the frame, where text stands.
    const auto brightness = [&](uint32_t y) {
        const uint32_t row = frame.height - 1 - y;
        uint32_t sum = 0, count = 0;
        for (uint32_t x = 150; x < 360; ++x, ++count)
            for (uint32_t c = 0; c < 3; ++c)
                sum += frame.At(x, row, c);
        return float(sum) / float(count * 3);
    };
    float panel = 0;
    for (uint32_t y = 200; y < 280; ++y)
        panel += brightness(y) / 80;
    for (uint32_t y = 298; y <= 316; ++y)
        EXPECT_LT(brightness(y), panel + 12) << "the band reaches the first line at y " << y;
    for (uint32_t y = 324; y <= 346; ++y)
        EXPECT_GT(brightness(y), panel + 20) << "no band behind the title at y " << y;
}

// The first line (or the notice) stands at y 298, 18 units high, and the new entry's highlight bar is
// laid one unit above that foot: both keep a clear gap below the title band.
TEST_F(TextPlacementAudit, TheFirstTableLineAndItsHighlightBarKeepAGapBelowTheTitleBand)
{
    constexpr uint32_t gap = 4, lineTop = 298 + 18, barFoot = 298 + 1;
    const LargeFrame frame;
    ASSERT_TRUE(frame.Read());
    const uint32_t bandFoot = frame.BandFoot(300);
    EXPECT_LE(lineTop + gap, bandFoot) << "the band's lowest row is " << bandFoot;
    const Opacity bar = ReadOpacity("gui/common/high_scores_frame_alpha.jpg");
    ASSERT_EQ(bar.height, 32u);
    uint32_t barTop = barFoot;
    for (uint32_t v = 0; v < bar.height; ++v)
        for (uint32_t u = 0; u < bar.width; ++u)
            if (bar.At(u, v) > 32)
                barTop = std::max(barTop, barFoot + bar.height - v);
    EXPECT_LE(barTop + gap, bandFoot) << "the bar reaches y " << barTop;
}

// A dialog with a title band: its frame picture (drawn 1:1 from the picture's bottom-left corner), where its
// title stands, and the first line below the title: its foot and font, in frame units from the frame's bottom.
struct TitledDialog {
    const char* name;
    const char* frame;
    uint32_t width;
    float titleFoot;
    float lineFoot;
    int32_t lineFont;
};

// The first line of every dialog on the small and the large frame: the profile dialogs, exit and welcome,
// continue, leave level; the profile list's first row (26 high at 285, its text centred in it), the
// high-score table, the option labels, the credits' first line (in the title font, its top at 312), the
// tip, order and relax pages' first line (their text top stands 40 units higher in the data than on the
// frame at 103.5).
const TitledDialog titledDialogs[] = {
    {"welcome", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"exit", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"new profile", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"rename profile", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"delete profile", "gui/common/window_small.jpg", 370, 180, 155, 1},
    {"name conflict", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"leave level", "gui/common/window_small.jpg", 370, 180, 146, 1},
    {"continue", "gui/common/window_small.jpg", 370, 180, 140, 1},
    {"profiles", "gui/common/window_large.jpg", 512, 318, 289, 2},
    {"high scores", "gui/common/window_large.jpg", 512, 321, 298, 2},
    {"options and in-game menu", "gui/common/window_large.jpg", 512, 318, 281, 1},
    {"credits", "gui/common/window_large.jpg", 512, 318, 312 - 30, 5},
    {"tip, order and relax pages", "gui/common/window_large.jpg", 512, 318, 210 - 40 - 18, 1},
};

// Every glyph of the first line's font keeps a clear gap below the title band and its dark lower rim:
// the band begins at the first row above the line's foot that differs from the plain panel below the
// line. The band stands behind the title.
TEST_F(TextPlacementAudit, EveryDialogsFirstLineKeepsAGapBelowItsTitleBand)
{
    constexpr float gap = 4;
    for (const TitledDialog& dialog : titledDialogs) {
        SCOPED_TRACE(dialog.name);
        const Picture frame = ReadPicture(dialog.frame, 3);
        ASSERT_GT(frame.height, 0u);
        // Mean brightness of the frame's row at y over the middle of the frame, where lines and titles stand.
        const uint32_t x0 = dialog.width / 4, x1 = dialog.width * 3 / 4;
        const auto brightness = [&](uint32_t y) {
            float sum = 0;
            for (uint32_t x = x0; x < x1; ++x)
                for (uint32_t c = 0; c < 3; ++c)
                    sum += frame.At(x, frame.height - 1 - y, c);
            return sum / float((x1 - x0) * 3);
        };
        const auto foot = static_cast<uint32_t>(dialog.lineFoot);
        float panel = 0;
        for (uint32_t y = foot - 12; y < foot; ++y)
            panel += brightness(y) / 12;
        const auto title = static_cast<uint32_t>(dialog.titleFoot);
        uint32_t bandFoot = foot;
        while (bandFoot < title + 30 && std::fabs(brightness(bandFoot) - panel) < 8)
            ++bandFoot;
        const float inkTop = dialog.lineFoot + InkTop(dialog.lineFont);
        EXPECT_LE(inkTop + gap, float(bandFoot)) << "the band begins at y " << bandFoot;
        for (uint32_t y = title + 8; y <= title + 22; ++y)
            EXPECT_GT(brightness(y), panel + 20) << "no band behind the title at y " << y;
    }
}

// With seven players the profile list's scroll bar stands at (441, 174) in the large frame, its up arrow
// 132 units higher: no texel of the arrow, in any of its states, may cover the title band or its sprigs.
TEST_F(TextPlacementAudit, TheProfileListsUpArrowLiesOffTheTitleBand)
{
    constexpr uint32_t arrowX = 441, arrowY = 174 + 132, cell = 32;
    const LargeFrame frame;
    ASSERT_TRUE(frame.Read());
    const float panel = frame.MeanRed(arrowX, arrowX + cell - 1, 200, 280);
    const Opacity arrow = ReadOpacity("gui/common/scroll_arrow_top_alpha.jpg");
    ASSERT_EQ(arrow.width, 2 * cell);
    std::set<uint32_t> rowsOnTheBand;
    for (uint32_t v = 0; v < arrow.height; ++v)
        for (uint32_t u = 0; u < arrow.width; ++u) {
            const uint32_t x = arrowX + u % cell, y = arrowY + cell - 1 - v % cell;
            if (arrow.At(u, v) > 64 && frame.Red(x, y) > panel + 15)
                rowsOnTheBand.insert(y);
        }
    EXPECT_TRUE(rowsOnTheBand.empty()) << rowsOnTheBand.size() << " of the arrow's rows lie on the band, from y "
                                       << *rowsOnTheBand.begin();
}

// The main menu's greeting: greeting + ", " + name + "!" measured in font 1 and centred on the 340-wide
// plate, its line 18 units high at y 25; the name itself is drawn in font 2 from where the greeting
// ends. A name is up to ten characters font 1 has a glyph for, so the widest is ten of its widest glyph:
// every texel the longest line can cover must be the sign's plain wood.
TEST_F(TextPlacementAudit, TheLongestGreetingANameCanMakeStaysOnTheWoodenSign)
{
    constexpr float plateWidth = 340;
    constexpr uint32_t plateHeight = 64, lineFoot = 25, lineTop = 25 + 18;
    const std::unique_ptr<GUIFont> body = LoadFont(1), emphasis = LoadFont(2);
    GUITextManager texts(engine->messageManager.get(), engine->memoryManager.get(), engine->fileManager.get());
    texts.LoadTexts("ui\\texts\\ru\\main_menu.ini");
    float left = plateWidth, right = 0;
    for (const char* key : {"MAIN_MENU_WELCOME", "MAIN_MENU_WELCOME_BACK"}) {
        const std::u16string greeting = texts.GetText(key);
        ASSERT_FALSE(greeting.empty()) << key;
        for (const auto& [code, glyph] : body->GetGlyphs()) {
            const std::u16string name(10, code);
            const float first = body->GetTextWidth(greeting + u", ", -1.0f), second = body->GetTextWidth(name, -1.0f);
            const float whole = first + second + body->GetTextWidth(u"!", -1.0f), x0 = (plateWidth - whole) / 2;
            left = std::min(left, x0);
            right = std::max({right, x0 + whole, x0 + first + emphasis->GetTextWidth(name, -1.0f)});
        }
    }
    ASSERT_GE(left, 0.0f) << "the line is wider than the plate";
    ASSERT_LE(right, plateWidth) << "the line is wider than the plate";
    const Picture sign = ReadPicture("gui/main_menu/profile_window.jpg", 3);
    const Opacity opacity = ReadOpacity("gui/main_menu/profile_window_alpha.jpg");
    ASSERT_EQ(sign.height, plateHeight);
    ASSERT_EQ(opacity.height, plateHeight);
    // Wood: opaque, brown (red over green over blue), darker than the daisies' gold hearts.
    const auto wood = [&](uint32_t u, uint32_t v) {
        const int r = sign.At(u, v, 0), g = sign.At(u, v, 1), b = sign.At(u, v, 2);
        return opacity.At(u, v) > 240 && r > g + 15 && g + 8 >= b && r < 200;
    };
    uint32_t bare = 0, firstBare = 0;
    for (uint32_t v = plateHeight - lineTop; v < plateHeight - lineFoot; ++v)
        for (auto u = static_cast<uint32_t>(left); u < static_cast<uint32_t>(std::ceil(right)); ++u)
            if (!wood(u, v) && bare++ == 0)
                firstBare = u;
    EXPECT_EQ(bare, 0u) << "texels off the wood under the line spanning x " << left << "-" << right << ", first at x "
                        << firstBare;
}

} // namespace
