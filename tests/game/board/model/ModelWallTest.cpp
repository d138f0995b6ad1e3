// The board's rules stay headless: no file of game/board/model may include a render, GUI, sound device
// or platform header, nor the presentation beside it.

#include "game/IncludeScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The reason an include line crosses the wall, or "" when it does not.
std::string Crossing(const std::string& line)
{
    if (!GameTests::IsInclude(line))
        return "";
    const char* forbidden[] = {"engine/render/", "platform/",   "SDL",           "GL/",
                               "game/bundle/",   "game/level/", "game/screens/", "game/app/"};
    for (const char* f : forbidden)
        if (line.find(f) != std::string::npos)
            return f;
    const auto board = line.find("game/board/");
    if (board != std::string::npos && line.compare(board, 17, "game/board/model/") != 0)
        return "game/board presentation";
    return "";
}

} // namespace

TEST(ModelWallTest, CrossingLinesAreRecognised)
{
    EXPECT_NE(Crossing("#include \"engine/render/Model.h\""), "");
    EXPECT_NE(Crossing("  #  include \"engine/render/gui/GUIManager.h\""), "");
    EXPECT_NE(Crossing("#include <SDL2/SDL.h>"), "");
    EXPECT_NE(Crossing("#include \"game/board/Chip.h\""), "");
    EXPECT_EQ(Crossing("#include \"game/board/model/ChipLogic.h\""), "");
    EXPECT_EQ(Crossing("#include \"engine/core/files/FileBinary.h\""), "");
    EXPECT_EQ(Crossing("// the engine/render/ folder is not included here"), "");
}

TEST(ModelWallTest, NoModelFileIncludesRenderGuiOrPresentation)
{
    const auto folder = GameTests::SourceFolder("game/board/model");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    EXPECT_EQ(GameTests::Crossings(folder, Crossing, files), "");
    EXPECT_GT(files, 0);
}
