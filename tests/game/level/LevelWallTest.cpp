// The wall between the running level and its screens: no file of the board, the global bundle or the level
// includes a screen or the game object (the level asks the game object for its windows), and the screens
// read the level only through its two interfaces, never its internals.

#include "game/IncludeScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameTests::Crossings;
using GameTests::IsInclude;

// The reason a line of the board, bundle or level crosses the wall, or "" when it does not.
std::string BelowCrossing(const std::string& line)
{
    if (!IsInclude(line))
        return "";
    for (const char* upper : {"game/screens/", "game/app/"})
        if (line.find(upper) != std::string::npos)
            return upper;
    return "";
}

// The reason a line of a screen reaches into the level, or "" when it does not.
std::string ScreenCrossing(const std::string& line)
{
    if (!IsInclude(line))
        return "";
    const auto at = line.find("game/level/");
    if (at == std::string::npos)
        return "";
    for (const char* open : {"game/level/LevelView.h", "game/level/LevelWindows.h"})
        if (line.compare(at, std::char_traits<char>::length(open), open) == 0)
            return "";
    return "the level's internals";
}

} // namespace

TEST(LevelWallTest, CrossingLinesAreRecognised)
{
    EXPECT_NE(BelowCrossing("#include \"game/screens/GUITipWindow.h\""), "");
    EXPECT_NE(BelowCrossing("  #  include \"game/app/Game.h\""), "");
    EXPECT_EQ(BelowCrossing("#include \"game/level/LevelWindows.h\""), "");
    EXPECT_EQ(BelowCrossing("// the game/screens/ folder is not included here"), "");
    EXPECT_NE(ScreenCrossing("#include \"game/level/GameLogic.h\""), "");
    EXPECT_EQ(ScreenCrossing("#include \"game/level/LevelView.h\""), "");
    EXPECT_EQ(ScreenCrossing("#include \"game/level/LevelWindows.h\""), "");
    EXPECT_EQ(ScreenCrossing("#include \"game/board/ScoreManager.h\""), "");
}

TEST(LevelWallTest, NoBoardBundleOrLevelFileIncludesAScreenOrTheGameObject)
{
    for (const char* below : {"game/board", "game/bundle", "game/level"}) {
        SCOPED_TRACE(below);
        const auto folder = GameTests::SourceFolder(below);
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        int files = 0;
        EXPECT_EQ(Crossings(folder, BelowCrossing, files), "");
        EXPECT_GT(files, 0);
    }
}

TEST(LevelWallTest, ScreensReadTheLevelOnlyThroughItsInterfaces)
{
    const auto folder = GameTests::SourceFolder("game/screens");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    EXPECT_EQ(Crossings(folder, ScreenCrossing, files), "");
    EXPECT_GT(files, 0);
}
