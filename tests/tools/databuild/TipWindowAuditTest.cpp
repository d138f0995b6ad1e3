// The tip window over the board: the tip, order and relax pages stand in the large frame at (144, 103.5),
// 512 x 393 (the bottom 393 rows of its picture, drawn 1:1), over whichever level is running; the frame's
// picture and the page's picture, placed as the window places them, hide every tile of every shipped board.
#include "GameDataFixture.h"
#include "engine/core/files/FileManager.h"
#include "tools/databuild/Levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace VantoranEngine;

namespace {

constexpr int screenWidth = 800, screenHeight = 600;
constexpr float frameX = 144, frameY = 103.5f, frameHeight = 393;
// A tile's model is a square one board pitch wide, centred on its cell.
constexpr float tileHalf = 25;
// Opacity above this hides what lies behind.
constexpr uint8_t opaque = 224;

using TipWindowAudit = GameDataTest;

// Opacity of a picture drawn 1:1 with its lower-left corner at (left, bottom), at the screen texel (x, y)
// (y upwards); 0 off the picture.
uint8_t OpacityAt(const Opacity& picture, float left, float bottom, int x, int y, uint32_t shownRows)
{
    const float u = float(x) + 0.5f - left, v = float(y) + 0.5f - bottom;
    if (u < 0 || v < 0 || u >= float(picture.width) || v >= float(shownRows))
        return 0;
    return picture.At(static_cast<uint32_t>(u), picture.height - 1 - static_cast<uint32_t>(v));
}

TEST_F(TipWindowAudit, TheTipFrameAndItsPageHideEveryBoard)
{
    // Screen texels under a tile of any shipped board.
    std::vector<bool> board(size_t{screenWidth} * screenHeight, false);
    for (const DataBuild::BoardDesign& design : DataBuild::BoardDesigns())
        for (const Formats::BoardCell& cell : DataBuild::ShippedBoard(design.name).cells)
            if (cell.type != Formats::tileNone)
                for (int y = static_cast<int>(cell.y - tileHalf); y < static_cast<int>(cell.y + tileHalf); ++y)
                    for (int x = static_cast<int>(cell.x - tileHalf); x < static_cast<int>(cell.x + tileHalf); ++x)
                        board[size_t(y) * screenWidth + size_t(x)] = true;

    const Opacity frame = ReadOpacity("gui/common/window_large_alpha.jpg");
    ASSERT_EQ(frame.height, 512u);
    size_t pages = 0;
    const auto folder = std::filesystem::path(BRINDLE_GAME_FOLDER) / "data" / "gui" / "tip_window" / "text" / "ru";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        auto file = engine->fileManager->OpenTextual("data\\gui\\tip_window\\text\\ru\\" + name, false);
        const int32_t count = file->ReadInt();
        for (int32_t page = 0; page < count; ++page) {
            SCOPED_TRACE(name + " page " + std::to_string(page));
            std::u16string text;
            ASSERT_TRUE(file->ReadTextToken(text));
            const float pictureX = file->ReadFloat(), pictureY = file->ReadFloat();
            NextWord(*file);
            const Opacity picture = ReadOpacity("gui/tip_window/" + NextWord(*file));
            ASSERT_GT(picture.height, 0u);
            file->ReadFloat();
            file->ReadFloat();
            const int32_t lines = file->ReadInt();
            for (int32_t i = 0; i < lines; ++i)
                file->ReadTextToken(text);
            // The picture window is centred at (picture x, picture y + 63.5) on the screen.
            const float left = pictureX - float(picture.width) / 2;
            const float bottom = pictureY + 63.5f - float(picture.height) / 2;
            size_t shown = 0;
            int firstX = 0, firstY = 0;
            for (int y = 0; y < screenHeight; ++y)
                for (int x = 0; x < screenWidth; ++x)
                    if (board[size_t(y) * screenWidth + size_t(x)] &&
                        OpacityAt(frame, frameX, frameY, x, y, static_cast<uint32_t>(frameHeight)) <= opaque &&
                        OpacityAt(picture, left, bottom, x, y, picture.height) <= opaque && shown++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(shown, 0u) << "board texels show beside the tip window, the first at (" << firstX << ", "
                                 << firstY << ")";
            ++pages;
        }
    }
    EXPECT_GE(pages, 20u);
}

} // namespace
