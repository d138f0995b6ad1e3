/*
 * Tests the HTML log writer: its path rules, the exact file text for each entry kind, disabled
 * logs, the fallback to standard error, logging from two threads, and the colour formatter. The
 * fixture pins local time so the header and footer are fixed strings, and it works in a temporary
 * folder.
 */
#include "engine/core/MessageManager.h"

#include "engine/core/Error.h"
#include "platform/os/LocalTime.h"
#include "platform/os/Path.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace VantoranEngine;

namespace {

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this time the header reads Wed Jan 02 02:03:55 1980, so the final 3 is the weekday.
        const Platform::LocalTime time{1980, 1, 2, 2, 3, 55, 3};
        Platform::OverrideLocalTime(&time);
    }
    // Restores the real clock so later tests in the same process are not pinned.
    void TearDown() override { Platform::OverrideLocalTime(nullptr); }

    std::string LogFile() const { return tmp / "logs/deep/Game.html"; }
    // Uses backslashes on purpose: the log must treat them as separators, because the file is read
    // back through LogFile's forward-slash path.
    std::string LogFolder() const { return tmp.Path() + "\\logs\\deep"; }

    TempFolder tmp;
};

const std::string kHeader =
    "<HTML><HEAD><TITLE>Game Log</TITLE></HEAD><BODY bgcolor=\"#000000\"><FONT color=\"#FFFFFF\">"
    "<FONT color=\"#FFFFFF\">======== </FONT><FONT color=\"#00FF00\">Game Log: Wed Jan 02 02:03:55 1980"
    "</FONT><FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>";
const std::string kFooter =
    "<FONT color=\"#FFFFFF\"><BR>======== </FONT><FONT color=\"#00FF00\">Game Log end: Wed Jan 02 02:03:55 1980"
    "</FONT><FONT color=\"#FFFFFF\"> ========<BR></FONT></FONT></BODY></HTML>";

} // namespace

// Absolute folders, Windows or POSIX, are kept as given. Relative or empty folders go under the
// module's folder, and an empty name falls back to the title. For example "logs" and "Stem" become
// "/opt/brindlemoor\logs\Stem.html".
TEST_F(MessageManagerTest, PathRules)
{
    Platform::OverrideModuleFileName("/opt/brindlemoor/game");
    struct Case {
        const char* directory;
        const char* name;
        const char* path;
    } const cases[] = {
        {"C:\\Logs", "Stem", "C:\\Logs\\Stem.html"},
        {"/var/log", "Stem", "/var/log\\Stem.html"},
        {"logs", "Stem", "/opt/brindlemoor\\logs\\Stem.html"},
        {"", "Stem", "/opt/brindlemoor\\Stem.html"},
        {"", "", "/opt/brindlemoor\\Title.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageManager::BuildPath(c.directory, c.name, "Title"), c.path) << c.directory;
    Platform::OverrideModuleFileName("");
}

TEST_F(MessageManagerTest, GoldenSessionCreatesTheFolderAndFlushesEachEntry)
{
    for (bool reopen : {false, true}) {
        // Removing the whole tree makes each pass prove that the constructor creates both nested
        // folders.
        std::filesystem::remove_all(tmp / "logs");
        {
            MessageManager log(LogFolder(), "", "Game", true, reopen);
            // The newline becomes <BR>, and the angle brackets and ampersand pass through
            // unescaped.
            log.LogMessage("...Start\n<&>");
            // Keep-open or not, each entry is on disk at once.
            EXPECT_EQ(TempFolder::ReadFile(LogFile()), kHeader + "...Start<BR><&><BR>");
            log.LogWarning("abc");
            log.LogError("def");
            // The fatal line is written before the throw. The footer appears only once the log is
            // destroyed at the end of the block.
            EXPECT_THROW(log.LogFatalError("ghi"), FatalError);
        }
        EXPECT_EQ(TempFolder::ReadFile(LogFile()),
                  kHeader + "...Start<BR><&><BR>" +
                      "<FONT color=\"#7F7F7F\"><BR>Warning: abc!<BR><BR></FONT>"
                      "<FONT color=\"#FF0000\"><BR>Error: def!<BR><BR></FONT>"
                      "<FONT color=\"#FF0000\">PROGRAM ABORTING: ghi<BR></FONT>" +
                      kFooter)
            << "reopen " << reopen;
    }
}

TEST_F(MessageManagerTest, EntriesAndLineBreaks)
{
    MessageManager log(LogFolder(), "Game", "Game", true, false);
    // Without line breaks the blank lines around the error are dropped, so only the <BR> from its
    // own trailing newline remains. The fatal line looks the same either way.
    log.lineBreaks = false;
    log.LogMessage("......");
    log.LogError("abc");
    log.lineBreaks = true;
    try {
        log.LogFatalError("abc");
        FAIL() << "LogFatalError returned";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message, "abc");
    }
    // There is no footer here because the log is still alive.
    EXPECT_EQ(TempFolder::ReadFile(LogFile()),
              kHeader + "......<FONT color=\"#FF0000\">Error: abc!<BR></FONT>"
                        "<FONT color=\"#FF0000\">PROGRAM ABORTING: abc<BR></FONT>");

    // TakeEntries hands back the entries and empties the store, as the GetEntries check below
    // shows.
    const std::vector<LogEntry> entries = log.TakeEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, LogEntry::Message);
    EXPECT_EQ(entries[0].text, "......");
    EXPECT_EQ(entries[1].kind, LogEntry::Error);
    EXPECT_EQ(entries[1].text, "Error: abc!\n");
    EXPECT_EQ(entries[2].kind, LogEntry::Fatal);
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(MessageManagerTest, DisabledLogWritesNothingButKeepsEntries)
{
    {
        // The fourth argument false disables the file. Entries are still recorded, and no folder
        // is ever made.
        MessageManager log(LogFolder(), "", "Game", false, false);
        log.LogWarning("abc");
        const std::vector<LogEntry> entries = log.GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].kind, LogEntry::Warning);
        EXPECT_EQ(entries[0].text, "\nWarning: abc!\n\n");
        log.ClearEntries();
        EXPECT_TRUE(log.GetEntries().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "logs"));
}

// A log whose file cannot be written (its folder lies under a plain file) hands its lines to standard
// error, in either mode; a disabled log stays quiet.
TEST_F(MessageManagerTest, LinesGoToStandardErrorWhenTheFileCannotBeWritten)
{
    // A plain file stands where the logs folder must go, so creating the folder and opening the
    // file both fail.
    tmp.WriteFile("blocked", "a file, not a folder");
    for (const bool reopen : {false, true}) {
        testing::internal::CaptureStderr();
        {
            MessageManager log(tmp.Path() + "/blocked/logs", "", "Game", true, reopen);
            log.LogMessage("...Start");
            log.LogError("Failed to write 4 bytes");
        }
        // Standard error gets the plain entry text with its newlines, not the HTML.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "...Start\n\nError: Failed to write 4 bytes!\n\n") << reopen;
    }
    testing::internal::CaptureStderr();
    {
        MessageManager log(tmp.Path() + "/blocked/logs", "", "Game", false, false);
        log.LogMessage("quiet");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MessageManagerTest, ThreadsLogSafely)
{
    MessageManager log(LogFolder(), "", "Game", true, false);
    auto writer = [&log] {
        for (int i = 0; i < 500; ++i)
            log.LogMessage("line");
    };
    std::thread other(writer);
    writer();
    other.join();
    // Two writers of 500 lines each must leave 1000 entries, none lost.
    EXPECT_EQ(log.GetEntries().size(), 1000u);
}

TEST(MessageManagerColor, FormatColor)
{
    struct Case {
        float r, g, b;
        const char* html;
    } const cases[] = {
        {0, 0, 0, "#000000"},       {1, 1, 1, "#FFFFFF"}, {0.5f, 0.5f, 0.5f, "#7F7F7F"},
        {1, 0, 0, "#FF0000"},       {0, 1, 0, "#00FF00"}, {0, 0, 0.1f, "#000019"},
        {-1, 2, 0, "#00FF00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageManager::FormatColor(c.r, c.g, c.b), c.html);
}
