/*
 * Tests drive HighScoresTable through a temporary user folder from FrameworkTest::FileServices.
 * They check both the entries in memory and the exact bytes of the table file. Expected files are
 * built with Bytes: a body of the next order number, the entry count, then each entry's wide name,
 * score and order number, wrapped by WithHeader("GFHSF", 100). Make reads the file again on each
 * call, so a second Make shows what was saved. Errors collects the error entries of the shared
 * log.
 */
#include "framework/HighScoresTable.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

using FrameworkTest::Bytes;
using GameFramework::HighScoresTable;
using GameFramework::VersionedFile;

namespace {

class HighScoresTableTest : public ::testing::Test {
protected:
    std::unique_ptr<HighScoresTable> Make()
    {
        return std::make_unique<HighScoresTable>(&services.log, &services.files, services.UserRoot());
    }
    // The table file sits at this fixed place under the user root, and tests read and overwrite it
    // directly.
    std::string Path() const { return services.UserRoot() + "/usersdata/high_scores_table.hsf"; }
    static std::vector<uint32_t> Scores(const HighScoresTable& table)
    {
        std::vector<uint32_t> scores;
        for (const auto& entry : table.GetEntries())
            scores.push_back(entry->score);
        return scores;
    }
    // A full table whose lowest score is 5000, the others above 5001.
    std::unique_ptr<HighScoresTable> Full()
    {
        auto table = Make();
        // Nine entries from 9000 down to 8200 plus 5000 fill the ten places and use order numbers
        // 0 to 9.
        for (uint32_t i = 0; i < 9; ++i)
            table->Add(9000 - 100 * i, u"p" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        table->Add(5000, u"last");
        return table;
    }

    FrameworkTest::FileServices services;
};

} // namespace

TEST_F(HighScoresTableTest, FirstStartWritesAnEmptyTable)
{
    auto table = Make();
    EXPECT_TRUE(table->GetEntries().empty());
    // An empty table is the header plus two zero words. A total of 21 bytes leaves 13 for the
    // header, the same 13 used in the write failure below.
    EXPECT_EQ(FrameworkTest::ReadBytes(Path()), Bytes().U32(0).U32(0).WithHeader("GFHSF", 100));
    EXPECT_EQ(FrameworkTest::ReadBytes(Path()).size(), 21u);
    EXPECT_TRUE(services.Errors().empty());
}

TEST_F(HighScoresTableTest, ATieWithTheLastEntryDoesNotStayButCountsItsOrderNumber)
{
    auto table = Full();
    // A score equal to the lowest entry of a full table is refused and "last" stays. The refused
    // add still uses order number 10, so the next is 11, and a fresh load also reads 11 from the
    // file.
    EXPECT_EQ(table->Add(5000, u"tie"), nullptr);
    EXPECT_EQ(table->GetEntries().back()->name, u"last");
    EXPECT_EQ(table->GetNextOrderNumber(), 11u);
    EXPECT_EQ(Make()->GetNextOrderNumber(), 11u);

    // 5001 beats 5000, so the new entry replaces "last" at the end with order number 11, and the
    // count stays at ten.
    const GameFramework::HighScoreEntry* added = table->Add(5001, u"new");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, table->GetEntries().back().get());
    EXPECT_EQ(added->orderNumber, 11u);
    EXPECT_EQ(table->GetEntries().size(), 10u);
    EXPECT_EQ(Scores(*table).back(), 5001u);
}

TEST_F(HighScoresTableTest, BestFirstAndEqualScoresInTheOrderAdded)
{
    auto table = Make();
    table->Add(100, u"a");
    table->Add(300, u"b");
    table->Add(100, u"c");
    // 0xFFFFFFFF sorts first, which it would not do if it were read as a signed -1.
    table->Add(0xFFFFFFFFu, u"d"); // scores compare unsigned
    std::vector<std::u16string> names;
    for (const auto& entry : table->GetEntries())
        names.push_back(entry->name);
    // The two scores of 100 keep the order they were added in: "a" (order 0) before "c" (order 2).
    EXPECT_EQ(names, (std::vector<std::u16string>{u"d", u"b", u"a", u"c"}));

    Bytes body;
    // Next order number 4, count 4, then each entry's name, score and order number, in sorted
    // order.
    body.U32(4).U32(4).Wide(u"d").U32(0xFFFFFFFFu).U32(3).Wide(u"b").U32(300).U32(1);
    body.Wide(u"a").U32(100).U32(0).Wide(u"c").U32(100).U32(2);
    EXPECT_EQ(FrameworkTest::ReadBytes(Path()), body.WithHeader("GFHSF", 100));
    // Loading again gives the same scores, so the sorted order survives a save and load.
    EXPECT_EQ(Scores(*Make()), Scores(*table));
}

// The count is cut to ten, and a table that ends before its count keeps the entries it holds.
TEST_F(HighScoresTableTest, TheCountIsCutToTenAndATableEndingEarlyKeepsItsEntries)
{
    struct Case {
        uint32_t count;
        uint32_t stored;
        size_t loaded;
    };
    // Each case gives the count field, the entries actually written and the entries expected after
    // loading. A count of 12 with 12 stored is cut to 10. A count of 12 with 3 stored keeps those
    // 3. A count of 0xFFFFFFFF is also cut to ten. A count of 5 with 2 stored keeps 2.
    for (const Case& c : {Case{12, 12, 10}, Case{12, 3, 3}, Case{0xFFFFFFFFu, 10, 10}, Case{5, 2, 2}}) {
        Bytes body;
        body.U32(40).U32(c.count);
        for (uint32_t i = 0; i < c.stored; ++i)
            body.Wide(u"x").U32(1000 - i).U32(i);
        FrameworkTest::WriteBytes(Path(), body.WithHeader("GFHSF", 100));
        auto table = Make();
        EXPECT_EQ(table->GetEntries().size(), c.loaded) << c.count << " " << c.stored;
        // Stored scores run 1000, 999, …, so the last kept entry scores 1001 minus the number
        // loaded, for example 991 for ten.
        EXPECT_EQ(table->GetEntries().back()->score, 1001u - c.loaded);
        // The next order number comes from the file as stored. None of these shapes logs an error.
        EXPECT_EQ(table->GetNextOrderNumber(), 40u);
        EXPECT_TRUE(services.Errors().empty());
    }
}

TEST_F(HighScoresTableTest, DamagedFilesGiveAnEmptyTableWrittenBack)
{
    // The three forms are: a second entry that stops after its score, with no order number; header
    // version 99 instead of 100; and three stray bytes.
    const std::vector<std::vector<uint8_t>> damaged = {
        Bytes().U32(3).U32(2).Wide(u"x").U32(1).U32(1).Wide(u"y").U32(1).WithHeader("GFHSF", 100), // cut entry
        Bytes().U32(3).U32(0).WithHeader("GFHSF", 99),
        {1, 2, 3},
    };
    for (const auto& bytes : damaged) {
        FrameworkTest::WriteBytes(Path(), bytes);
        const size_t errors = services.Errors().size();
        auto table = Make();
        EXPECT_TRUE(table->GetEntries().empty());
        // Each damaged file adds exactly one error, resets the next order number to 0 and is
        // replaced on disk by an empty table.
        EXPECT_EQ(services.Errors().size(), errors + 1) << "a damaged table is said so in the log";
        EXPECT_EQ(table->GetNextOrderNumber(), 0u);
        EXPECT_EQ(FrameworkTest::ReadBytes(Path()), Bytes().U32(0).U32(0).WithHeader("GFHSF", 100));
    }
}

TEST_F(HighScoresTableTest, FailedSaveKeepsThePreviousTable)
{
    auto table = Make();
    table->Add(10, u"a");
    const std::vector<uint8_t> previous = FrameworkTest::ReadBytes(Path());
    // 13 + 8 is the header size plus the two leading body words. With the injected failure, Add
    // still returns and keeps the entry in memory, while the file keeps its previous bytes and one
    // error is logged.
    VersionedFile::InjectWriteFailure(13 + 8);
    EXPECT_NE(table->Add(20, u"b"), nullptr);
    EXPECT_EQ(table->GetEntries().size(), 2u);
    EXPECT_EQ(FrameworkTest::ReadBytes(Path()), previous);
    EXPECT_EQ(services.Errors().size(), 1u);
    // Once the injection is cleared, Save succeeds and a fresh load sees both entries.
    VersionedFile::InjectWriteFailure(std::nullopt);
    EXPECT_TRUE(table->Save());
    EXPECT_EQ(Make()->GetEntries().size(), 2u);
}

TEST_F(HighScoresTableTest, ADamagedOrderIsPutRightOnLoading)
{
    // Entries out of order, and order numbers at and past the next one.
    Bytes body;
    // The stored next order number is 2, although entries carry order numbers up to 7, and the
    // four entries are written out of score order.
    body.U32(2).U32(4);
    body.Wide(u"low").U32(100).U32(0);
    body.Wide(u"high").U32(900).U32(1);
    body.Wide(u"late").U32(500).U32(7);
    body.Wide(u"early").U32(500).U32(2);
    FrameworkTest::WriteBytes(Path(), body.WithHeader("GFHSF", 100));
    auto table = Make();
    // Loading sorts by score, and the two scores of 500 go by order number: "early" (2) before
    // "late" (7).
    EXPECT_EQ(Scores(*table), (std::vector<uint32_t>{900, 500, 500, 100}));
    EXPECT_EQ(table->GetEntries()[1]->name, u"early");
    // The next order number is raised to one past the highest stored (7 + 1 = 8), so later
    // additions cannot reuse a number.
    EXPECT_EQ(table->GetNextOrderNumber(), 8u);
    table->Add(500, u"newest");
    // "newest" gets order number 8, so it sorts after both entries of 500 and lands fourth.
    EXPECT_EQ(table->GetEntries()[3]->name, u"newest");
}
