/*
 * Loads game settings with GameData::LoadSettings from a folder's data/game.ini, whose values are
 * read by position, and data/score.ini. It then checks the resulting fields, the fatal errors and
 * the log. SettingsWorld builds a log that keeps its entries, a memory manager and a file manager
 * rooted at the folder, and TempFolder gives each case a fresh folder. The tests cover which
 * position feeds which field, how the text reader treats comments, separators, number endings and
 * byte-order marks, that a missing file aborts with game.ini tried first, which values are refused
 * because they would stall a motion, and that the shipped files load.
 */
#include "game/bundle/GameData.h"

#include "engine/core/Error.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Petalwork::GameData;
using Petalwork::GameSettings;

namespace {

// The file services over a folder, with a log that keeps its entries.
struct SettingsWorld {
    explicit SettingsWorld(const std::string& base)
        : log("", "settings-test", "Settings test", false, false), memory(&log), files(&log, &memory, base, "")
    {
    }
    std::unique_ptr<GameSettings> Load() { return GameData::LoadSettings(files, log); }
    // Reports whether any log entry contains `text` anywhere in it.
    bool Logged(const std::string& text) const
    {
        for (const VantoranEngine::LogEntry& entry : log.GetEntries())
            if (entry.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    VantoranEngine::MessageManager log;
    VantoranEngine::MemoryManager memory;
    VantoranEngine::FileManager files;
};

// A game.ini whose value at position p is p, so every field shows where it was read from.
std::string Numbered(int count, const std::string& separator = "\r\n")
{
    // For example, Numbered(3) gives "1\r\n2\r\n3\r\n".
    std::string text;
    for (int p = 1; p <= count; ++p)
        text += std::to_string(p) + separator;
    return text;
}

// Score values in the same style, checked at positions 1, 4 and 7 by the bonus fields.
const std::string scoreFile = "1 2 3 4 5 6 7";

} // namespace

TEST(GameSettings, ValuesAreReadByPositionIntoTheirFields)
{
    TempFolder folder;
    folder.WriteFile("data/game.ini", Numbered(90));
    folder.WriteFile("data/score.ini", scoreFile);
    SettingsWorld w(folder.Path());
    std::unique_ptr<GameSettings> s = w.Load();
    // With 90 numbered values, each field reads as its own position, for example the combo caption
    // at 11 and 12.
    EXPECT_EQ(s->chipFallStartSpeed, 1.0f);
    EXPECT_EQ(s->comboCaptionPosition.x, 11.0f);
    EXPECT_EQ(s->comboCaptionPosition.y, 12.0f);
    EXPECT_EQ(s->waveDivisor, 15.0f);
    EXPECT_EQ(s->boardCentre.y, 26.0f);
    EXPECT_EQ(s->quickGainThreshold, 49);
    EXPECT_EQ(s->offBoardFlightDistance.minimum, 60.0f);
    EXPECT_EQ(s->fragmentLift.maximum, 75.0f);
    EXPECT_EQ(s->pointsPerExtraLife, 77);
    EXPECT_EQ(s->plantedBlinkCount, 79);
    EXPECT_EQ(s->fragmentSpin.maximum, 83.0f);
    EXPECT_EQ(s->menuButtonPosition.y, 88.0f);
    EXPECT_EQ(s->powerupBlinkPeriods, 90);
    // These three fields come from score.ini, at its positions 1, 4 and 7.
    EXPECT_EQ(s->extraBasketBonus, 1);
    EXPECT_EQ(s->quickBasketBonus, 4);
    EXPECT_EQ(s->manyFlowersBonus, 7);
}

TEST(GameSettings, WordsCommentsAndEncodingsFollowTheTextReader)
{
    struct Row {
        const char* name;
        std::string text; // the game.ini
        float position48;
        int32_t position49;
        int32_t position90;
        float position89;
    };
    const std::string upTo47 = Numbered(47);
    const std::string tail = "50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 "
                             "80 81 82 83 84 85 86 87 88 89 90";
    std::u16string wide;
    // Widening each byte of `plain` to a UTF-16 unit works because `plain` holds only digits,
    // spaces and line breaks. Little-endian writes the low byte first and big-endian the high byte
    // first, each after its own mark.
    const std::string plain = upTo47 + "48 49 " + tail;
    for (char c : plain)
        wide += static_cast<char16_t>(c);
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (char16_t c : wide) {
        utf16le += static_cast<char>(c & 0xFF);
        utf16le += static_cast<char>(c >> 8);
        utf16be += static_cast<char>(c >> 8);
        utf16be += static_cast<char>(c & 0xFF);
    }
    // With only 89 values, position 90 reads as 0. "0.5//text" is dropped from the "//" as a
    // single word, so the 7 after it becomes position 49. A "//" after a blank runs to the end of
    // its line. "1,5" reads as 1, an integer field cuts 3.7 to 3, and words past position 90 are
    // ignored.
    const std::vector<Row> rows = {
        {"89 values", Numbered(89), 48, 49, 0, 89},
        {"comment after a blank", upTo47 + "48 // the quick basket\r\n49 " + tail, 48, 49, 90, 89},
        {"comment glued to a value", upTo47 + "0.5//text 7\r\n" + tail, 0.5f, 7, 90, 89},
        {"comma ends the number", upTo47 + "1,5 49 " + tail, 1, 49, 90, 89},
        {"integer position cut", upTo47 + "48 3.7 " + tail, 48, 3, 90, 89},
        {"tab separated", upTo47 + "48\t49\t" + tail, 48, 49, 90, 89},
        {"UTF-8 mark", "\xEF\xBB\xBF" + plain, 48, 49, 90, 89},
        {"UTF-16 little-endian", utf16le, 48, 49, 90, 89},
        {"UTF-16 big-endian", utf16be, 48, 49, 90, 89},
        {"extra words", plain + " 91 92", 48, 49, 90, 89},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        folder.WriteFile("data/game.ini", row.text);
        folder.WriteFile("data/score.ini", scoreFile);
        SettingsWorld w(folder.Path());
        std::unique_ptr<GameSettings> s = w.Load();
        EXPECT_FLOAT_EQ(s->quickBasketSecondsPerFlower, row.position48) << row.name;
        EXPECT_EQ(s->quickGainThreshold, row.position49) << row.name;
        EXPECT_FLOAT_EQ(s->powerupBlinkPeriod, row.position89) << row.name;
        EXPECT_EQ(s->powerupBlinkPeriods, row.position90) << row.name;
    }
}

TEST(GameSettings, AMissingFileIsFatalAndGameIniIsReadFirst)
{
    struct Row {
        bool game;
        bool score;
        std::string text;
    };
    // In C++, "data\\game.ini" is data\game.ini, and substr(5) leaves game.ini. With both files
    // missing, the error names game.ini, so game.ini is read first.
    for (const Row& row : {Row{false, true, "data\\game.ini"}, Row{false, false, "data\\game.ini"},
                           Row{true, false, "data\\score.ini"}}) {
        TempFolder folder;
        if (row.game)
            folder.WriteFile("data/game.ini", Numbered(90));
        if (row.score)
            folder.WriteFile("data/score.ini", scoreFile);
        SettingsWorld w(folder.Path());
        try {
            w.Load();
            FAIL() << row.text << " missing went unnoticed";
        } catch (const VantoranEngine::FatalError& error) {
            // The message must begin with Failed to open ", end with " file", and be logged after
            // "PROGRAM ABORTING: ".
            EXPECT_EQ(error.message.rfind("Failed to open \"", 0), 0u) << error.message;
            EXPECT_NE(error.message.find(row.text.substr(5)), std::string::npos) << error.message;
            EXPECT_TRUE(error.message.ends_with("\" file")) << error.message;
            EXPECT_TRUE(w.Logged("PROGRAM ABORTING: " + error.message));
        }
    }
}

// Only a value whose 0 would hang the game is refused: a motion the game waits for that would never
// end. A fall or flight needs a start speed or an acceleration; durations, divisors and the points per
// extra life may be 0. A broken tile's pieces fly at value 70 + value 71 x a factor within 1 +- 0.25:
// either may be 0 or below while every piece still flies forward.
TEST(GameSettings, OnlyValuesThatWouldHangTheGameAreRefused)
{
    struct Case {
        std::vector<std::pair<int, std::string>> values; // position, text
        const char* error;                               // null: accepted
    };
    const char* const fragments = "Values 70 and 71 of \"data\\game.ini\" must give every fragment a speed above 0";
    // Worked fragment speeds, using value 70 + value 71 × 0.75 to 1.25. With -10 and 20, speeds
    // run from 5 to 15, so it is accepted. With -20 and 20, the lowest speed is -5, so it is
    // refused. With 10 and -10, the lowest speed is 10 - 12.5 = -2.5, so it is refused.
    const Case cases[] = {
        {{{1, "0"}}, nullptr},
        {{{2, "0"}}, nullptr},
        {{{28, "0"}, {57, "0"}}, nullptr},
        {{{15, "0"}, {16, "0"}, {17, "0"}, {31, "0"}, {77, "0"}, {85, "0"}}, nullptr},
        {{{1, "0"}, {2, "0"}}, "Values 1 and 2 of \"data\\game.ini\" must not both be 0"},
        {{{56, "0"}, {57, "0"}}, "Values 56 and 57 of \"data\\game.ini\" must not both be 0"},
        {{{29, "-2"}}, "Value 29 of \"data\\game.ini\" must not be below 0"},
        {{{18, "0"}}, "Value 18 of \"data\\game.ini\" must be above 0"},
        {{{45, "-2"}}, "Value 45 of \"data\\game.ini\" must be above 0"},
        {{{70, "0"}}, nullptr},
        {{{70, "-10"}, {71, "20"}}, nullptr},
        {{{70, "10"}, {71, "0"}}, nullptr},
        {{{70, "0"}, {71, "0"}}, fragments},
        {{{70, "-20"}, {71, "20"}}, fragments},
        {{{70, "10"}, {71, "-10"}}, fragments},
    };
    for (const Case& c : cases) {
        std::string text;
        std::string label;
        // Writes 90 space-separated values, each its own position unless the case overrides it,
        // and records each override in `label`.
        for (int p = 1; p <= 90; ++p) {
            std::string value = std::to_string(p);
            for (const auto& [position, given] : c.values)
                if (position == p) {
                    value = given;
                    label += std::to_string(p) + "=" + given + " ";
                }
            text += value + " ";
        }
        TempFolder folder;
        folder.WriteFile("data/game.ini", text);
        folder.WriteFile("data/score.ini", scoreFile);
        SettingsWorld w(folder.Path());
        try {
            w.Load();
            EXPECT_EQ(c.error, nullptr) << label << "accepted";
        } catch (const VantoranEngine::FatalError& error) {
            // An expected success compares against "accepted", so an unexpected refusal fails and
            // shows its message.
            EXPECT_EQ(error.message, c.error ? c.error : "accepted") << label;
        }
    }
}

TEST(GameSettings, TheShippedFilesLoadWithEveryDivisorAboveZero)
{
    // Loads the real files from the game folder. The loader itself allows these divisors to be 0,
    // so only the shipped values keep them above 0.
    SettingsWorld w(BRINDLE_GAME_FOLDER);
    std::unique_ptr<GameSettings> s = w.Load();
    EXPECT_GT(s->waveDivisor, 0.0f);
    EXPECT_GT(s->pointsPerExtraLife, 0);
    EXPECT_GT(s->extraBasketBonus, 0);
    EXPECT_GT(s->powerupBlinkPeriods, 0);
}
