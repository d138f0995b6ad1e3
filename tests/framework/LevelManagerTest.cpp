/*
 * Tests build a LevelManager from a small set of text files under the base folder's data
 * directory. They check that every stage, level, tip and story field is read from its place; that
 * bad values end the load with a FatalError whose message names the file; that harmless values
 * load; that overlong story pages are trimmed with a warning; and that level positions step
 * through the catalogue. Each test edits the path-to-text map, and Load writes the whole tree
 * again before constructing, so no file from an earlier load survives.
 */
#include "framework/LevelManager.h"

#include "engine/core/Error.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using GameFramework::LevelPosition;
using Petalwork::LevelManager;
using VantoranEngine::FatalError;

namespace {

// A small catalogue of two stages (two levels, then one) under the base folder; `changes` replace or
// remove (empty text) files by their path under "data/".
class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest()
    {
        // stages_info.ini holds the stage count, then for each stage: background, basket places,
        // spawn interval, order size limit, start speed, end speed, speed per basket, place wait,
        // the three stone values and the three frozen values. Then come five file names, for
        // flower kinds, options, the float with four kept ints, the silver and gold thresholds,
        // and scissors thresholds. Each stageN.ini holds a level count, then per level: goal,
        // kind, level time, par time, order entry minimum and maximum, board name and tip file.
        files = {
            {"levels/stages_info.ini", "2 // stages\n"
                                       "3  4 14.5 2  14 8 1 0.5  1 2 3.5  4 5 6.5  fl opt third ord sc\n"
                                       "7  2 10 1  15 9 2 0  0 0 0  0 0 0  fl2 opt2 third ord sc0\n"},
            {"levels/fl.ini", "5 0 1 3 4 5"},
            {"levels/fl2.ini", "3 9 10 11"},
            {"levels/opt.ini", "12 20 15  1 0 1 1  1 0 1"},
            {"levels/opt2.ini", "10 10 5  0 0 0 0  0 1 0"},
            {"levels/third.ini", "0.25 1 2 3 4"},
            {"levels/ord.ini", "7 13"},
            {"levels/sc.ini", "2 50 80"},
            {"levels/sc0.ini", "0"},
            {"levels/stage0.ini", "2\n3000 2 240 150 1 3 s0_l0 tip_a\n4 0 0 160 3 4 s0_l1 empty\n"},
            {"levels/stage1.ini", "1\n10 10 200.5 100 2 2 s1_l0 empty\n"},
            {"gui/stage_screen/text/ru/text0.ini", "1 2 Hello_there second\n0\n"},
            {"gui/stage_screen/text/ru/text1.ini", "0\n1 1 outro_line\n"},
            {"gui/tip_window/text/ru/tip_a.ini",
             "2\nFirst_tip 144 40 a.jpg a_alpha.jpg 300 500 2 one two\nSecond 1 2 b.jpg b_alpha.jpg 3 4 1 three\n"},
        };
    }

    void WriteTree()
    {
        // Clearing the data folder first makes a file whose text was set empty truly absent,
        // instead of leaving an older copy on disk.
        std::filesystem::remove_all(services.Base() + "/data");
        for (const auto& [path, text] : files)
            if (!text.empty())
                FrameworkTest::WriteBytes(services.Base() + "/data/" + path,
                                          std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::unique_ptr<LevelManager> Load()
    {
        WriteTree();
        // The "ru" argument matches the ru folders of the story and tip text paths.
        return std::make_unique<LevelManager>(&services.log, &services.files, nullptr, "ru");
    }

    // The fatal message of a load, or "loaded".
    std::string LoadError()
    {
        try {
            // The constructed manager is discarded; all that matters is whether construction
            // throws.
            Load();
        } catch (const FatalError& error) {
            return error.message;
        }
        return "loaded";
    }

    // Keys are paths below data/. An empty value means the file is not written at all.
    std::map<std::string, std::string> files;
    FrameworkTest::FileServices services;
};

} // namespace

TEST_F(LevelManagerTest, ReadsEveryFieldFromItsPlace)
{
    auto levels = Load();
    ASSERT_EQ(levels->GetStageCount(), 2u);
    const GameFramework::StageInfo& s0 = levels->GetStage(0);
    EXPECT_EQ(s0.levelCount, 2);
    EXPECT_EQ(s0.background, 3);
    EXPECT_EQ(s0.basketPlaces, 4);
    // Floats are compared exactly, because 14.5, 0.5, 3.5 and 6.5 are exact in binary.
    EXPECT_EQ(s0.spawnInterval, 14.5f);
    EXPECT_EQ(s0.orderSizeLimit, 2);
    EXPECT_EQ(s0.startSpeed, 14.0f);
    EXPECT_EQ(s0.endSpeed, 8.0f);
    EXPECT_EQ(s0.speedPerBasket, 1.0f);
    EXPECT_EQ(s0.placeWait, 0.5f);
    EXPECT_EQ(s0.stonesAtStart, 1);
    EXPECT_EQ(s0.maxStones, 2);
    EXPECT_EQ(s0.stoneInterval, 3.5f);
    EXPECT_EQ(s0.frozenAtStart, 4);
    EXPECT_EQ(s0.maxFrozen, 5);
    EXPECT_EQ(s0.frozenInterval, 6.5f);
    EXPECT_EQ(s0.flowerKindCount, 5);
    // fl.ini gives the count 5 first, then the five frames.
    EXPECT_EQ(s0.flowerKinds, (std::vector<int32_t>{0, 1, 3, 4, 5}));
    EXPECT_EQ(s0.powerupIntervalMin, 12.0f);
    EXPECT_EQ(s0.powerupIntervalMax, 20.0f);
    EXPECT_EQ(s0.powerupLifetime, 15.0f);
    using GameFramework::PowerupKind;
    // opt.ini gives min interval, max interval and lifetime, then four kind flags (1 0 1 1) whose
    // three set ones give these kinds, then three flags (1 0 1) for volume bombs, line bombs and
    // random destruction.
    EXPECT_EQ(s0.powerupKinds,
              (std::vector<PowerupKind>{PowerupKind::Horn, PowerupKind::Tornado, PowerupKind::DoubleChip}));
    EXPECT_TRUE(s0.volumeBombsAllowed);
    EXPECT_FALSE(s0.lineBombsAllowed);
    EXPECT_TRUE(s0.randomDestructionAllowed);
    // third.ini holds one float, then four ints, the last of which is 4.
    EXPECT_EQ(s0.keptFloat, 0.25f);
    EXPECT_EQ(s0.keptInts[3], 4);
    EXPECT_EQ(s0.silverThreshold, 7);
    EXPECT_EQ(s0.goldThreshold, 13);
    EXPECT_EQ(s0.scissorsThresholds, (std::vector<int32_t>{50, 80}));
    ASSERT_EQ(s0.introPages.size(), 1u);
    // text0.ini holds an intro page count of 1 and a page of 2 lines, then an outro count of 0.
    // Underscores read as spaces, so Hello_there becomes "Hello there".
    EXPECT_EQ(s0.introPages[0], (GameFramework::TextPage{u"Hello there", u"second"}));
    EXPECT_TRUE(s0.outroPages.empty());

    const GameFramework::StageInfo& s1 = levels->GetStage(1);
    // Stage 1's kind flags 0 0 0 0 give no powerups, sc0.ini's count 0 gives no scissors
    // thresholds, and text1.ini has no intro page and one outro page.
    EXPECT_TRUE(s1.powerupKinds.empty());
    EXPECT_TRUE(s1.scissorsThresholds.empty());
    EXPECT_TRUE(s1.introPages.empty());
    ASSERT_EQ(s1.outroPages.size(), 1u);
    EXPECT_EQ(s1.outroPages[0], GameFramework::TextPage{u"outro line"});

    // Par time is the fourth value, the order entry limits the fifth and sixth.
    const GameFramework::LevelInfo& l = levels->GetLevel({1, 0});
    EXPECT_EQ(l.stageIndex, 1u);
    EXPECT_EQ(l.levelIndex, 0u);
    EXPECT_EQ(l.goalCount, 10);
    // Level kind 10 from stage1.ini reads as TargetFlowers.
    EXPECT_EQ(l.levelKind, GameFramework::LevelKind::TargetFlowers);
    EXPECT_EQ(l.levelTime, 200.5f);
    EXPECT_EQ(l.parTime, 100.0f);
    EXPECT_EQ(l.orderEntryMin, 2);
    EXPECT_EQ(l.orderEntryMax, 2);
    EXPECT_EQ(l.boardName, "s1_l0");
    // The tip file name "empty" yields no tips, and no file of that name is needed, since none is
    // written.
    EXPECT_TRUE(l.tips.empty());

    const GameFramework::LevelInfo& tipped = levels->GetLevel({0, 0});
    ASSERT_EQ(tipped.tips.size(), 2u);
    EXPECT_EQ(tipped.tips[0].title, u"First tip");
    // Tip fields follow file order: title, picture x and y, two picture file names, text x and y,
    // line count, then the lines.
    EXPECT_EQ(tipped.tips[0].pictureX, 144.0f);
    EXPECT_EQ(tipped.tips[0].pictureY, 40.0f);
    EXPECT_EQ(tipped.tips[0].textX, 300.0f);
    EXPECT_EQ(tipped.tips[0].textY, 500.0f);
    EXPECT_EQ(tipped.tips[0].lines, (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(tipped.tips[1].lines, std::vector<std::u16string>{u"three"});
    EXPECT_EQ(tipped.tips[1].material, nullptr);

    const auto entries = services.log.GetEntries();
    ASSERT_FALSE(entries.empty());
    // The summary counts 2 stages and 2 + 1 = 3 levels.
    EXPECT_EQ(entries.back().text, "\nLevel Manager: Found 2 stages with 3 levels...\n");
}

TEST_F(LevelManagerTest, ByteOrderMarksCommentsAndShortTextFilesAreAccepted)
{
    // UTF-16 little-endian with its mark reads like ANSI.
    std::string wide = "\xFF\xFE";
    // Each ASCII character followed by a zero byte is its UTF-16 little-endian form, after the FF
    // FE mark.
    for (char c : std::string("1 1 wide_line\n0\n"))
        wide += std::string{c, '\0'};
    files["gui/stage_screen/text/ru/text0.ini"] = wide;
    // A tip file that ends early gives what it has, without an error.
    files["gui/tip_window/text/ru/tip_a.ini"] = "3 Only_title 1 2 a.jpg a_alpha.jpg 3 4 5 x";
    // Text after // is skipped on any line, and one level's values may run across several lines.
    files["levels/stage1.ini"] = "1 // one level\n10 10 200 100 // times\n 2 2 s1_l0 // board\n empty\n";
    auto levels = Load();
    EXPECT_EQ(levels->GetStage(0).introPages[0], GameFramework::TextPage{u"wide line"});
    // The tip count says 3, but only one tip is present, so one tip is kept.
    ASSERT_EQ(levels->GetLevel({0, 0}).tips.size(), 1u);
    EXPECT_EQ(levels->GetLevel({0, 0}).tips[0].lines, std::vector<std::u16string>{u"x"});
    EXPECT_EQ(levels->GetLevel({1, 0}).boardName, "s1_l0");
}

// Every value the game divides or indexes by is checked, and the message names the file.
TEST_F(LevelManagerTest, BadValuesEndTheProgramNamingTheFile)
{
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"levels/stages_info.ini", "0", "stages_info.ini\" file: stage count is 0, at least 1 is needed"},
        {"levels/stages_info.ini", "3\n3 4 14.5 2 14 8 1 0.5 1 2 3.5 4 5 6.5 fl opt third ord sc\n",
         "stages_info.ini\" file: stage 2 names no flower file"},
        {"levels/stage1.ini", "0", "stage1.ini\" file: level count is 0, at least 1 is needed"},
        // A list one level short whose last line ends: the missing level reads as zeros and is refused.
        {"levels/stage1.ini", "2\n10 10 200 100 2 2 b empty\n", "stage1.ini\" file: level 2: "},
        {"levels/stage1.ini", "2\n10 10 200 100 2 2 b empty", "stage1.ini\" file: it holds fewer than 2 levels"},
        {"levels/fl.ini", "0", "fl.ini\" file: the flower kind count is 0, allowed 1 to 10"},
        {"levels/fl.ini", "11 0 1 2 3 4 5 7 8 9 10 11", "fl.ini\" file: the flower kind count is 11, allowed 1 to 10"},
        {"levels/fl.ini", "2 0 32", "fl.ini\" file: flower frame 1 is 32, allowed 0 to 31"},
        {"levels/fl.ini", "2 -1 3", "fl.ini\" file: flower frame 0 is -1, allowed 0 to 31"},
        {"levels/fl.ini", "2 0 6", "fl.ini\" file: flower frame 1 is the stone's frame 6"},
        {"levels/fl.ini", "1 0", "stages_info.ini\" file: the order size limit is 2, allowed 1 to 1"},
        {"levels/sc.ini", "4 1 1 1 1", "sc.ini\" file: the scissors threshold count is 4, allowed 0 to 3"},
        {"levels/sc.ini", "-1", "sc.ini\" file: the scissors threshold count is -1, allowed 0 to 3"},
        {"levels/sc.ini", "2 50 0", "sc.ini\" file: scissors threshold 1 is 0, allowed 1 to 2147483647"},
        {"levels/stage1.ini", "1\n-1 10 200 100 2 2 b empty\n",
         "stage1.ini\" file: level 1: the goal count is -1, allowed 0 to 2147483647"},
        {"levels/stage1.ini", "1\n5 11 200 100 2 2 b empty\n",
         "stage1.ini\" file: level 1: the level kind is 11, allowed 0 to 10"},
        {"levels/stage1.ini", "1\n5 -1 200 100 2 2 b empty\n",
         "stage1.ini\" file: level 1: the level kind is -1, allowed 0 to 10"},
        {"levels/stage1.ini", "1\n5 2 200 100 3 2 b empty\n",
         "stage1.ini\" file: level 1: the order entry minimum is above its maximum"},
        {"levels/stage1.ini", "1\n5 9 200 100 0 2 b empty\n",
         "stage1.ini\" file: level 1: the order entry minimum must be at least 1 for a level with baskets"},
        {"levels/stage1.ini", "1\n5 2 0 100 2 2 b empty\n",
         "stage1.ini\" file: level 1: the level time must be above 0 for a level with a clock"},
        {"levels/sc0.ini", "", "levels\\sc0.ini\" file"},
        {"gui/stage_screen/text/ru/text1.ini", "", "stage_screen\\text\\ru\\text1.ini\" file"},
        {"gui/tip_window/text/ru/tip_a.ini", "", "tip_window\\text\\ru\\tip_a.ini\" file"},
    };
    // Each case swaps in one bad file, looks for the message fragment, and puts the good text
    // back, so every case fails only for its own value. Fragments are searched for rather than
    // matched whole, because messages carry more around them. An empty text leaves the file
    // absent, and that message writes its path with backslashes. In the "1 0" flower case, an
    // order size limit of 2 exceeds the single flower kind, hence "allowed 1 to 1".
    for (const auto& c : cases) {
        const std::string saved = files[c.file];
        files[c.file] = c.text;
        const std::string message = LoadError();
        EXPECT_NE(message.find(c.message), std::string::npos) << c.file << ": " << message;
        files[c.file] = saved;
    }
    // With every file restored, the catalogue loads again, confirming each restore.
    EXPECT_EQ(LoadError(), "loaded");
    // Conveyor levels run without a clock, so their time may be 0 (level 2 of stage 0).
    const auto entries = services.log.GetEntries();
    size_t fatal = 0;
    for (const auto& entry : entries)
        fatal += entry.kind == VantoranEngine::LogEntry::Fatal && entry.text.rfind("PROGRAM ABORTING: ", 0) == 0;
    EXPECT_EQ(fatal, std::size(cases));
}

// Values the game copes with load: a goal of 0 (met by the first counting event), any goal in the layer
// kind (the board gives it), a powerup interval written from its larger end.
TEST_F(LevelManagerTest, ValuesThatBreakNothingAreAccepted)
{
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"levels/stage1.ini", "1\n0 2 200 100 2 2 b empty\n"},
        {"levels/stage1.ini", "1\n0 7 200 100 2 2 b empty\n"},
        {"levels/stage1.ini", "1\n-3 7 200 100 2 2 b empty\n"},
        {"levels/stage1.ini", "1\n0 9 200 100 2 2 b empty\n"},
        {"levels/opt.ini", "21 20 15 1 0 1 1 1 0 1"},
    };
    for (const auto& c : cases) {
        const std::string saved = files[c.file];
        files[c.file] = c.text;
        // Several cases share a file, so the text is printed on failure to tell them apart.
        EXPECT_EQ(LoadError(), "loaded") << c.text;
        files[c.file] = saved;
    }
}

TEST_F(LevelManagerTest, AStoryPageLongerThanTheStageScreenKeepsItsFirstLines)
{
    const struct {
        const char* file;
        const char* text;
        uint32_t stage;
        bool intro;
        size_t page;
        const char* warning;
    } cases[] = {
        {"gui/stage_screen/text/ru/text0.ini", "1 4 a b c d\n0\n", 0, true, 0,
         "text0.ini\" file: intro page 1 has 4 lines; only the first 3 are shown"},
        {"gui/stage_screen/text/ru/text1.ini", "0\n2 3 a b c 5 a b c d e\n", 1, false, 1,
         "text1.ini\" file: outro page 2 has 5 lines; only the first 3 are shown"},
    };
    // In case 1, intro page 1 has 4 lines. In case 2, outro page 2 (index 1) has 5 lines. Each
    // keeps only a, b and c.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string saved = files[c.file];
        files[c.file] = c.text;
        // Clearing the log makes the warning count below belong to this load alone.
        services.log.ClearEntries();
        auto levels = Load();
        const GameFramework::StageInfo& stage = levels->GetStage(c.stage);
        const std::vector<GameFramework::TextPage>& pages = c.intro ? stage.introPages : stage.outroPages;
        ASSERT_GT(pages.size(), c.page);
        EXPECT_EQ(pages[c.page], (GameFramework::TextPage{u"a", u"b", u"c"}));
        size_t warnings = 0;
        for (const auto& entry : services.log.GetEntries())
            warnings += entry.kind == VantoranEngine::LogEntry::Warning && entry.text.find(c.warning) != std::string::npos;
        // Exactly one warning, naming the file and the one-based page number.
        EXPECT_EQ(warnings, 1u);
        files[c.file] = saved;
    }
}

TEST_F(LevelManagerTest, PositionsWalkTheCatalogue)
{
    auto levels = Load();
    const struct {
        LevelPosition at;
        bool contained, final;
        LevelPosition next;
    } cases[] = {
        {{0, 0}, true, false, {0, 1}},
        {{0, 1}, true, false, {1, 0}},
        {{1, 0}, true, true, {1, 0}},
        {{0, 2}, false, false, {1, 0}},
        {{2, 0}, false, false, {2, 0}},
    };
    // Contains holds only for existing levels. IsFinalLevel holds only for stage 1 level 0, the
    // last level of the last stage. NextLevelPosition steps within a stage, then to the next
    // stage's level 0, and stays put at the final level. It maps {0, 2}, past stage 0's two
    // levels, to {1, 0}, and returns {2, 0}, beyond the last stage, unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(levels->Contains(c.at), c.contained) << c.at.stage << "-" << c.at.level;
        EXPECT_EQ(levels->IsFinalLevel(c.at), c.final) << c.at.stage << "-" << c.at.level;
        EXPECT_TRUE(GameFramework::IsSamePosition(levels->NextLevelPosition(c.at), c.next))
            << c.at.stage << "-" << c.at.level;
    }
}
