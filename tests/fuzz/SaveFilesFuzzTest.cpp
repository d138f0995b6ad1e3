// Damaged save files: profiles, the profile manager's file and the high-score table. A damaged file is
// either refused with a log line (and the game goes on without it) or loaded; what loaded saves again
// into a file that loads.

#include "DefaultData.h"
#include "FuzzRun.h"
#include "TempFolder.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "framework/HighScoresTable.h"
#include "framework/LevelManager.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace VantoranEngine;
using Fuzz::Outcome;
using GameFramework::HighScoresTable;
using Petalwork::Profile;
using Petalwork::ProfileManager;

namespace {

// Each test in this fixture runs under the Windows-1251 code page, set on construction and put
// back to C on destruction. Saving and loading within one test therefore use the same code page
// for the Cyrillic and accented names in the saves.
class SaveFilesFuzz : public ::testing::Test {
protected:
    SaveFilesFuzz() { Platform::SetCodePage(Platform::CodePage::Windows1251); }
    ~SaveFilesFuzz() override { Platform::SetCodePage(Platform::CodePage::C); }

    std::string UserRoot() const { return folder.Path(); }
    std::string ProfilesFolder() const { return folder / "usersdata/profiles"; }
    std::string ManagerPath() const { return folder / "usersdata/profiles.pmf"; }
    std::string ScoresPath() const { return folder / "usersdata/high_scores_table.hsf"; }

    // Counts log entries whose kind is Error or above, which relies on LogEntry kinds being
    // ordered by severity. Each case clears the log first, so the count covers only that case's
    // load.
    size_t ErrorCount() const
    {
        size_t count = 0;
        for (const LogEntry& entry : log.GetEntries())
            count += entry.kind >= LogEntry::Error ? 1 : 0;
        return count;
    }

    // Each call builds a fresh ProfileManager over the same user root and the real catalogue. It
    // serves both to make the saves and to load them back from disk after each damaged write.
    std::unique_ptr<ProfileManager> Manager()
    {
        return std::make_unique<ProfileManager>(&log, &files, nullptr, UserRoot(), catalogue.get());
    }

    // Profiles as a player leaves them: two players part-way, one who finished, with level records.
    void MakeSaves()
    {
        // Each profile is made current before its fields are set, then saved on its own. The
        // manager's records and its file are saved after the loop, once all three exist.
        std::unique_ptr<ProfileManager> manager = Manager();
        const std::u16string names[] = {u"Анна", u"Bob the Builder", u"Zoë"};
        for (uint32_t i = 0; i < 3; ++i) {
            GameFramework::ProfileBase* profile = manager->CreateProfile(names[i]);
            ASSERT_NE(profile, nullptr);
            manager->SetCurrentProfile(profile);
            profile->currentPosition = {i, 2 + i};
            profile->bestPosition = {i + 1, 1};
            profile->gameCompleted = i == 2;
            profile->totalScore = static_cast<int32_t>(12345 * (i + 1));
            profile->livesCarried = static_cast<int32_t>(i);
            auto* game = static_cast<Profile*>(profile);
            game->perStageValues[i] = 7;
            game->introComicPending = i == 0;
            ASSERT_TRUE(profile->Save());
            // Level {0, i} gets 5, 105 and 205 for i = 0, 1, 2; level {1, 0} is set to 9 on every
            // round, so it ends with a single record.
            manager->SetLevelRecord({0, i}, static_cast<int32_t>(100 * i + 5));
            manager->SetLevelRecord({1, 0}, 9);
        }
        ASSERT_TRUE(manager->Save());
        HighScoresTable scores(&log, &files, UserRoot());
        // Because 7 and 12 share no factor, (i * 7) % 12 hits each of 0..11 once: i = 0 gives 0, i
        // = 1 gives 7000, i = 2 gives 2000. The table thus gets twelve distinct scores in no
        // order, with names alternating Bob and Анна.
        for (uint32_t i = 0; i < 12; ++i)
            scores.Add(1000 * ((i * 7) % 12), i % 2 ? u"Анна" : u"Bob");
    }

    std::vector<std::string> ProfileFiles() const
    {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(ProfilesFolder()))
            paths.push_back(entry.path().string());
        // Directory order is unspecified, so the paths are sorted to make the damaged profile the
        // same one on every run.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    TempFolder folder;
    MessageManager log{"", "", "fuzz", false, false};
    MemoryManager memory{&log};
    FileManager files{&log, &memory, folder.Path(), ""};
    // The real catalogue, so that loaded positions are checked as in the game.
    FileManager gameFiles{&log, &memory, BRINDLE_GAME_FOLDER, ""};
    std::unique_ptr<Petalwork::LevelManager> catalogue =
        std::make_unique<Petalwork::LevelManager>(&log, &gameFiles, nullptr, "ru");
};

TEST_F(SaveFilesFuzz, Profiles)
{
    MakeSaves();
    const std::vector<std::string> paths = ProfileFiles();
    ASSERT_EQ(paths.size(), 3u);
    std::vector<std::vector<uint8_t>> originals;
    for (const std::string& path : paths)
        originals.push_back(Fuzz::ReadBytes(path));
    const std::vector<uint8_t> manager = Fuzz::ReadBytes(ManagerPath());
    // All three profiles seed the mutations, but every case is written over this one file.
    const std::string target = paths.front();

    Fuzz::RunCases("profile", originals, {3000, 400, true}, [&](const std::vector<uint8_t>& bytes) {
        Fuzz::WriteBytes(target, bytes);
        // The manager's file is restored each case, so whatever an earlier case's save wrote does
        // not carry over.
        Fuzz::WriteBytes(ManagerPath(), manager);
        log.ClearEntries();
        std::unique_ptr<ProfileManager> loaded = Manager();
        // Fewer than three profiles means the damaged one was refused. Exactly two must remain,
        // with a logged error, the file kept on disk and a current profile still chosen.
        if (loaded->GetProfiles().size() < 3) {
            // Refused: said so in the log, left on the disk, the others still there.
            EXPECT_GE(ErrorCount(), 1u);
            EXPECT_EQ(loaded->GetProfiles().size(), 2u);
            EXPECT_TRUE(std::filesystem::exists(target));
            EXPECT_NE(loaded->GetCurrentProfile(), nullptr);
            return Outcome::Refused;
        }
        // A profile that loaded, even from damaged bytes, must hold one value per stage, a name of
        // 1 to 254 units and volumes within 0..1.
        for (const auto& profile : loaded->GetProfiles()) {
            const auto& game = static_cast<const Profile&>(*profile);
            EXPECT_EQ(game.perStageValues.size(), ProfileManager::stageCount);
            EXPECT_FALSE(game.name.empty());
            EXPECT_LE(game.name.size(), 254u);
            EXPECT_TRUE(game.musicVolume >= 0.0f && game.musicVolume <= 1.0f) << game.musicVolume;
            EXPECT_TRUE(game.soundVolume >= 0.0f && game.soundVolume <= 1.0f) << game.soundVolume;
        }
        // What loaded saves and loads again.
        GameFramework::ProfileBase* first = loaded->GetProfiles().front().get();
        // The first loaded profile is not necessarily the damaged one; saving it must still leave
        // three profiles that load.
        EXPECT_TRUE(first->Save());
        loaded.reset();
        EXPECT_EQ(Manager()->GetProfiles().size(), 3u);
        return Outcome::Loaded;
    });
}

TEST_F(SaveFilesFuzz, ProfileManagerFile)
{
    MakeSaves();
    const std::vector<uint8_t> original = Fuzz::ReadBytes(ManagerPath());
    Fuzz::RunCases("profile manager", {original}, {3000, 500, true}, [&](const std::vector<uint8_t>& bytes) {
        Fuzz::WriteBytes(ManagerPath(), bytes);
        log.ClearEntries();
        std::unique_ptr<ProfileManager> loaded = Manager();
        // Damage to the manager's file must never cost a profile or the current choice. Whether
        // the case counts as refused depends only on whether an error was logged.
        EXPECT_EQ(loaded->GetProfiles().size(), 3u);
        EXPECT_NE(loaded->GetCurrentProfile(), nullptr);
        const bool refused = ErrorCount() > 0;
        // The read record may come from damaged data and only has to be read; the set-then-get
        // pair after it checks that records still work.
        loaded->GetLevelRecord({0, 1});
        loaded->SetLevelRecord({0, 2}, 77);
        EXPECT_EQ(loaded->GetLevelRecord({0, 2}), 77);
        loaded.reset();
        EXPECT_EQ(Manager()->GetProfiles().size(), 3u);
        return refused ? Outcome::Refused : Outcome::Loaded;
    });
}

TEST_F(SaveFilesFuzz, HighScores)
{
    MakeSaves();
    const std::vector<uint8_t> original = Fuzz::ReadBytes(ScoresPath());
    Fuzz::RunCases("high scores", {original}, {4000, 600, true}, [&](const std::vector<uint8_t>& bytes) {
        Fuzz::WriteBytes(ScoresPath(), bytes);
        log.ClearEntries();
        auto table = std::make_unique<HighScoresTable>(&log, &files, UserRoot());
        const bool refused = ErrorCount() > 0;
        // A refused table must come up empty rather than partly filled.
        if (refused) {
            EXPECT_TRUE(table->GetEntries().empty());
        }
        EXPECT_LE(table->GetEntries().size(), HighScoresTable::limit);
        // Whatever loaded must stay within the limit and be sorted from highest to lowest score.
        for (size_t i = 1; i < table->GetEntries().size(); ++i)
            EXPECT_GE(table->GetEntries()[i - 1]->score, table->GetEntries()[i]->score);
        table->Add(5000, u"Новый");
        const size_t count = table->GetEntries().size();
        table.reset();
        log.ClearEntries();
        // The reload must find the same number of entries with no error, so whatever Add left on
        // disk after a damaged load reads back cleanly.
        HighScoresTable again(&log, &files, UserRoot());
        EXPECT_EQ(again.GetEntries().size(), count);
        EXPECT_EQ(ErrorCount(), 0u);
        return refused ? Outcome::Refused : Outcome::Loaded;
    });
}

} // namespace
