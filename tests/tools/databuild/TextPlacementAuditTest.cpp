// Texts on the screens, measured with the fonts as the game loads them: every tip page's lines
// stand centred in the tip frame, clear of its rim, the goal font draws the panel's "count\goal" with
// a slash, and the high-score table's lines stand below the large frame's title band.
#include "GameDataFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/ShaderDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

using namespace VantoranEngine;

namespace {

class TextPlacementAudit : public GameDataTest {
protected:
    // Font `id` of the font list with its size and spacing, as the game loads it.
    static std::unique_ptr<GUIFont> LoadFont(int32_t id)
    {
        auto list = engine->fileManager->OpenTextual("data\\ui\\fonts\\ru.ini", false);
        list->ReadInt();
        list->ReadInt();
        std::string fontFile;
        float size = 0, missing = 0, spacing = 0;
        for (int32_t i = 0; i <= id; ++i) {
            fontFile = NextWord(*list);
            NextWord(*list);
            NextWord(*list);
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

} // namespace
