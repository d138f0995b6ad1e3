// The wall between the running level and its screens: no file of the board, the global bundle or the level
// includes a screen or the game object (the level asks the game object for its windows), and the screens
// read the level only through its two interfaces, never its internals.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path Folder(const std::string& relative)
{
    return std::filesystem::path(BRINDLE_SOURCE_FOLDER) / relative;
}

bool IsInclude(const std::string& line)
{
    const auto start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, 1, "#") == 0 && line.find("include") != std::string::npos;
}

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

// Every crossing in the .h and .cpp files under `folder`, one line each; the number of files read.
std::string Crossings(const std::filesystem::path& folder, std::string (*crossing)(const std::string&), int& files)
{
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string why = crossing(line);
            if (!why.empty())
                found += entry.path().filename().string() + ":" + std::to_string(number) + ": " + line + " (" + why + ")\n";
        }
    }
    return found;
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
        const auto folder = Folder(below);
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        int files = 0;
        EXPECT_EQ(Crossings(folder, BelowCrossing, files), "");
        EXPECT_GT(files, 0);
    }
}

TEST(LevelWallTest, ScreensReadTheLevelOnlyThroughItsInterfaces)
{
    const auto folder = Folder("game/screens");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    EXPECT_EQ(Crossings(folder, ScreenCrossing, files), "");
    EXPECT_GT(files, 0);
}
