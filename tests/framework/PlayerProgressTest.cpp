// What the player's progress writes for a new game, a lost level and a restart: the profile in memory and
// the profile as saved after each, and nothing without a current profile.

#include "framework/PlayerProgress.h"

#include "framework/LevelManager.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "platform/os/CodePage.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

using GameFramework::LevelPosition;
using GameFramework::PlayerProgress;
using GameFramework::ProfileBase;

namespace {

// Each test gets a fresh fixture, so the code page set here is put back to C when the test ends
// and does not carry into other tests.
class PlayerProgressTest : public ::testing::Test {
protected:
    PlayerProgressTest() { Platform::SetCodePage(Platform::CodePage::Windows1251); }
    ~PlayerProgressTest() override { Platform::SetCodePage(Platform::CodePage::C); }

    // Builds a profile manager over the test's user-data root with no volume control and with the
    // game catalogue below, so loaded positions are checked against the real stage data.
    std::unique_ptr<Petalwork::ProfileManager> Manager()
    {
        return std::make_unique<Petalwork::ProfileManager>(&services.log, &services.files, nullptr,
                                                           services.UserRoot(), &catalogue);
    }

    // The fields progress writes, in memory or as saved.
    struct Fields {
        int32_t lives, score;
        LevelPosition position;
        bool savedGame;
    };
    // Copies the four written fields out of a profile, so the profile in memory and one read back
    // from its file are compared the same way.
    static Fields Of(const ProfileBase& profile)
    {
        return {profile.livesCarried, profile.totalScore, profile.currentPosition, profile.savedGame};
    }
    // Every expectation carries `where`, so a failure says whether memory or the saved file
    // differs.
    static void ExpectFields(const Fields& actual, const Fields& expected, const char* where)
    {
        EXPECT_EQ(actual.lives, expected.lives) << where;
        EXPECT_EQ(actual.score, expected.score) << where;
        EXPECT_TRUE(GameFramework::IsSamePosition(actual.position, expected.position)) << where;
        EXPECT_EQ(actual.savedGame, expected.savedGame) << where;
    }

    // Every file under the user-data root, in order.
    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> paths;
        // Walks the whole root and sorts the result, so two listings taken at different times
        // compare equal exactly when the same paths exist.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(services.UserRoot()))
            paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    FrameworkTest::FileServices services;
    // The default data's catalogue, as the game has it.
    VantoranEngine::FileManager gameFiles{&services.log, &services.memory, BRINDLE_GAME_FOLDER, ""};
    Petalwork::LevelManager catalogue{&services.log, &gameFiles, nullptr, "ru"};
};

TEST_F(PlayerProgressTest, EachStepSavesWhatItsRuleSays)
{
    const Fields before{1, 5000, {2, 4}, true};
    const Fields reset{4, 0, {2, 4}, true}; // the game's profile starts a game with 4 lives
    // Reading the table: a new game from the menu resets lives and score in memory but leaves the
    // file alone. Giving up a saved game resets them in memory too, but writes only the cleared
    // flag to the file. Losing a level clears the flag in both. Restart sets the lives to its
    // argument in memory only.
    const struct {
        const char* step;
        std::function<void(PlayerProgress&)> take;
        Fields memory, saved;
    } cases[] = {
        {"new game from the menu", [](PlayerProgress& p) { p.StartNewGame(); }, reset, before},
        {"new game chosen in the dialog", [](PlayerProgress& p) { p.ChooseNewGame(); }, {4, 0, {0, 0}, true},
         {4, 0, {0, 0}, true}},
        {"saved game given up", [](PlayerProgress& p) { p.GiveUpSavedGame(); }, {4, 0, {2, 4}, false},
         {1, 5000, {2, 4}, false}},
        {"level lost", [](PlayerProgress& p) { p.LevelLost(); }, {1, 5000, {2, 4}, false}, {1, 5000, {2, 4}, false}},
        {"restart", [](PlayerProgress& p) { p.Restart(2); }, {2, 5000, {2, 4}, true}, before},
    };
    auto manager = Manager();
    ProfileBase* anna = manager->CreateProfile(u"Anna");
    ASSERT_NE(anna, nullptr);
    manager->SetCurrentProfile(anna);
    PlayerProgress progress(*manager, catalogue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Resetting and saving before each step makes the file hold `before`, so a step that
        // writes nothing leaves `saved` equal to `before`, and no case depends on the one run
        // earlier.
        anna->livesCarried = before.lives;
        anna->totalScore = before.score;
        anna->currentPosition = before.position;
        anna->savedGame = before.savedGame;
        ASSERT_TRUE(anna->Save());

        c.take(progress);
        ExpectFields(Of(*anna), c.memory, "in memory");
        // A second profile object read back from the same file shows what the step really wrote.
        // It is given the catalogue's stage count, like the manager's own profiles.
        Petalwork::Profile saved(&services.log, &services.files, services.UserRoot(), anna->GetFileName(),
                                 catalogue.GetStageCount());
        ExpectFields(Of(saved), c.saved, "as saved");
    }
    EXPECT_TRUE(services.Errors().empty());
}

TEST_F(PlayerProgressTest, WithoutACurrentProfileNothingIsWritten)
{
    auto manager = Manager();
    // With no profile created the manager has no current profile. Every step is then called, and
    // the listing of the user-data root must be unchanged.
    ASSERT_EQ(manager->GetCurrentProfile(), nullptr);
    const std::vector<std::filesystem::path> files = Files();
    PlayerProgress progress(*manager, catalogue);
    progress.StartNewGame();
    progress.ChooseNewGame();
    progress.GiveUpSavedGame();
    progress.LevelLost();
    progress.Restart(2);
    EXPECT_EQ(Files(), files);
    EXPECT_TRUE(services.Errors().empty());
}

} // namespace
