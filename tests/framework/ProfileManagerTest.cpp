/*
 * Tests for the profile manager. It lists the profile files under the user-data root, sorts them
 * by name ignoring case, chooses a current profile and keeps per-profile level records and kept
 * records in its own manager file. Each test builds profile files directly through Profile or as
 * raw bytes. It then constructs a manager over them and checks the lists, the current profile and
 * the exact bytes of the manager file. A damaged or stale manager file makes the manager fall back
 * to the first profile and rewrite the file. A fake volume control lets the volume tests see what
 * the manager reads and writes.
 */
#include "framework/ProfileManager.h"

#include "framework/LevelManagerBase.h"
#include "framework/Profile.h"
#include "framework/VolumeControl.h"
#include "platform/os/CodePage.h"
#include "FrameworkTestSupport.h"
#include "PlainCatalogue.h"

#include <gtest/gtest.h>

using FrameworkTest::Bytes;
using GameFramework::ProfileBase;
using GameFramework::VersionedFile;
using Petalwork::Profile;
using Petalwork::ProfileManager;

namespace {

// Only stores the two values. The starting 0.8 and 0.3 differ from a new profile's 0.5, so a test
// can tell volumes copied from the control apart from the defaults.
class FakeVolumes : public GameFramework::VolumeControl {
public:
    float GetMusicVolume() const override { return music; }
    float GetSoundVolume() const override { return sound; }
    void SetMusicVolume(float volume) override { music = volume; }
    void SetSoundVolume(float volume) override { sound = volume; }
    float music = 0.8f;
    float sound = 0.3f;
};

class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManagerTest() { Platform::SetCodePage(Platform::CodePage::Windows1251); }
    ~ProfileManagerTest() override { Platform::SetCodePage(Platform::CodePage::C); }

    // The catalogue defaults to null. Only the positions test passes one, so that the manager can
    // bring out-of-range positions back to the first level.
    std::unique_ptr<ProfileManager> Make(const GameFramework::LevelManagerBase* catalogue = nullptr)
    {
        return std::make_unique<ProfileManager>(&services.log, &services.files, &volumes, services.UserRoot(),
                                                catalogue);
    }
    // A profile file made outside the manager.
    void AddProfileFile(const std::u16string& name)
    {
        // Constructing a Profile from a name writes its file at once, so the temporary is enough.
        // The 9 is the stage count its per-stage list is sized to.
        Profile(&services.log, &services.files, services.UserRoot(), name, 9);
    }
    std::string ManagerPath() const { return services.UserRoot() + "/usersdata/profiles.pmf"; }
    static std::vector<std::u16string> Names(const ProfileManager& manager)
    {
        std::vector<std::u16string> names;
        for (const auto& profile : manager.GetProfiles())
            names.push_back(profile->name);
        return names;
    }

    FakeVolumes volumes;
    FrameworkTest::FileServices services;
};

} // namespace

TEST_F(ProfileManagerTest, FirstRunWritesAnEmptyManagerFile)
{
    auto manager = Make();
    EXPECT_TRUE(manager->GetProfiles().empty());
    EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    const std::vector<uint8_t> bytes = FrameworkTest::ReadBytes(ManagerPath());
    // The body below is three single bytes and two 32-bit values, 11 bytes in all, so the header
    // accounts for the other 13 of the 24.
    EXPECT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes, Bytes().U8(1).U8(0).U8(0).U32(0).U32(0).WithHeader("PWPMF", 102));
    EXPECT_TRUE(services.Errors().empty());
}

TEST_F(ProfileManagerTest, ProfilesAreSortedAndTheFirstBecomesCurrent)
{
    AddProfileFile(u"bob");
    AddProfileFile(u"Alice");
    AddProfileFile(u"\u0411\u043e\u0440\u0438\u0441"); // Cyrillic sorts after Latin
    auto manager = Make();
    // Sorting ignores case, so the lower-case name sits between the capitalised Latin one and the
    // Cyrillic one.
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Alice", u"bob", u"\u0411\u043e\u0440\u0438\u0441"}));
    EXPECT_EQ(manager->GetCurrentProfile()->name, u"Alice");
    // With no manager file yet, the first profile in sorted order becomes current, and its name is
    // what the new file records.
    EXPECT_EQ(FrameworkTest::ReadBytes(ManagerPath()), Bytes().Wide(u"Alice").U32(0).U32(0).WithHeader("PWPMF", 102));

    // Lookup trims blanks and folds case, Cyrillic included.
    EXPECT_EQ(manager->FindProfile(u"ALICE"), manager->GetProfiles()[0].get());
    EXPECT_EQ(manager->FindProfile(u"  \u0431\u041e\u0420\u0418\u0421 "), manager->GetProfiles()[2].get());
    EXPECT_EQ(manager->FindProfile(u"Carol"), nullptr);
}

// Names are trimmed where they enter, so a name with blanks around it is the same name.
TEST_F(ProfileManagerTest, NamesAreNormalisedWhereTheyEnter)
{
    AddProfileFile(u"Bob");
    auto manager = Make();
    ProfileBase* bob = manager->FindProfile(u"bob");
    // Creating a name that already exists, once trimmed and with case ignored, returns the
    // existing profile. Blank names and a 255-letter name are refused with null, and none of these
    // adds to the list.
    EXPECT_EQ(manager->CreateProfile(u" bob "), bob);
    EXPECT_EQ(manager->CreateProfile(u"   "), nullptr);
    EXPECT_EQ(manager->CreateProfile(std::u16string(255, u'a')), nullptr);
    EXPECT_EQ(manager->GetProfiles().size(), 1u);

    ProfileBase* anna = manager->CreateProfile(u"  Anna ");
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->name, u"Anna");
    EXPECT_EQ(manager->FindProfile(u"anna"), anna);
    EXPECT_EQ(manager->GetCurrentProfile(), bob); // creating does not make current
    EXPECT_EQ(anna->musicVolume, 0.8f);           // the player's volumes are stored in it
    EXPECT_EQ(anna->soundVolume, 0.3f);
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Anna", u"Bob"}));

    // RenameProfile takes the new name first and the old one second. A taken new name, a blank new
    // name and an unknown old name all fail. The last call renames Anna to Carol.
    EXPECT_FALSE(manager->RenameProfile(u" BOB ", u"Anna"));
    EXPECT_FALSE(manager->RenameProfile(u"  ", u"Anna"));
    EXPECT_FALSE(manager->RenameProfile(u"Carol", u"Nobody"));
    EXPECT_TRUE(manager->RenameProfile(u" Carol ", u" anna"));
    EXPECT_EQ(Names(*manager), (std::vector<std::u16string>{u"Bob", u"Carol"}));

    // The new names are in the files.
    auto again = Make();
    // A second manager reads the profile files afresh, so the renames reached disk.
    EXPECT_EQ(Names(*again), (std::vector<std::u16string>{u"Bob", u"Carol"}));
}

TEST_F(ProfileManagerTest, EqualNamesKeepTheirListingOrder)
{
    // Two files of one name can only come from elsewhere: the listing order decides.
    for (const char* fileName : {"a.prf", "b.prf"}) {
        Bytes body;
        // The two files differ only in the case of the name. The rest is a valid profile with no
        // kept records and an empty per-stage list.
        body.Wide(fileName[0] == 'a' ? u"ann" : u"ANN").U32(4).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0).U32(0).U8(0);
        body.F32(0.5f).F32(0.5f).U32(0).U8(1).U8(1);
        FrameworkTest::WriteBytes(services.UserRoot() + "/usersdata/profiles/" + fileName,
                                  body.WithHeader("PWPRF", 107));
    }
    // Names that are equal when case is ignored keep the order the folder listing gives, a.prf
    // first.
    EXPECT_EQ(Names(*Make()), (std::vector<std::u16string>{u"ann", u"ANN"}));
}

TEST_F(ProfileManagerTest, DeletingTheCurrentProfileMakesTheFirstCurrentAndErasesItsRecords)
{
    AddProfileFile(u"Alice");
    AddProfileFile(u"Bob");
    auto manager = Make();
    manager->SetCurrentProfile(manager->FindProfile(u"Bob"));
    // The record is set while Bob is current, so it belongs to Bob and should go when he is
    // deleted.
    manager->SetLevelRecord({0, 1}, 5);
    // The file name is taken before deleting, so the removal of the file can be checked.
    const std::string bobFile = manager->FindProfile(u"Bob")->GetFileName();

    // Deleting folds case like lookup. Deleting the current profile makes the first remaining one
    // current.
    manager->DeleteProfile(u"bob");
    EXPECT_EQ(manager->GetCurrentProfile()->name, u"Alice");
    EXPECT_TRUE(manager->GetLevelRecords().empty());
    EXPECT_FALSE(std::filesystem::exists(services.UserRoot() + "/usersdata/profiles/" + bobFile));

    // A new Bob starts without the old one's records.
    manager->SetCurrentProfile(manager->CreateProfile(u"Bob"));
    EXPECT_EQ(manager->GetLevelRecord({0, 1}), 0);

    manager->DeleteProfile(u"Alice");
    manager->DeleteProfile(u"Bob");
    // Deleting every profile leaves no current profile.
    EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    manager->SetLevelRecord({0, 0}, 3); // no current profile: nothing happens
    EXPECT_EQ(manager->GetLevelRecord({0, 0}), 0);
    EXPECT_TRUE(manager->GetLevelRecords().empty());
}

TEST_F(ProfileManagerTest, LevelRecordsSurviveAReloadAndFollowTheExactName)
{
    AddProfileFile(u"Alice");
    AddProfileFile(u"Bob");
    {
        auto manager = Make();
        // The first profile is current here. The second call overwrites the 7 rather than adding a
        // record.
        manager->SetLevelRecord({2, 3}, 7);
        manager->SetLevelRecord({2, 3}, 8);
        manager->SetCurrentProfile(manager->FindProfile(u"Bob"));
        manager->SetLevelRecord({2, 3}, 1);
        manager->Save();
        // The file begins with the current name. The two level records each appear as stage,
        // level, profile name and value.
        EXPECT_EQ(FrameworkTest::ReadBytes(ManagerPath()), Bytes()
                                                               .Wide(u"Bob")
                                                               .U32(0)
                                                               .U32(2)
                                                               .U32(2)
                                                               .U32(3)
                                                               .Wide(u"Alice")
                                                               .U32(8)
                                                               .U32(2)
                                                               .U32(3)
                                                               .Wide(u"Bob")
                                                               .U32(1)
                                                               .WithHeader("PWPMF", 102));
    }
    auto manager = Make();
    // The reloaded manager takes its current profile from the file, not the first one in sorted
    // order.
    EXPECT_EQ(manager->GetCurrentProfile()->name, u"Bob");
    EXPECT_EQ(manager->GetLevelRecord({2, 3}), 1);
    manager->SetCurrentProfile(manager->FindProfile(u"alice"));
    EXPECT_EQ(manager->GetLevelRecord({2, 3}), 8);
}

// Records go with a renamed profile, so a new profile given the old name starts without them; records
// a gone profile left under the new name give way to the moved ones.
TEST_F(ProfileManagerTest, RenamingMovesTheLevelRecordsToTheNewName)
{
    AddProfileFile(u"Alice");
    // Records at the same position are stored for Alicia, who has no profile file, and for Alice.
    FrameworkTest::WriteBytes(ManagerPath(), Bytes()
                                                 .Wide(u"Alice")
                                                 .U32(0)
                                                 .U32(2)
                                                 .U32(2)
                                                 .U32(3)
                                                 .Wide(u"Alicia")
                                                 .U32(9)
                                                 .U32(2)
                                                 .U32(3)
                                                 .Wide(u"Alice")
                                                 .U32(8)
                                                 .WithHeader("PWPMF", 102));
    auto manager = Make();
    // Renames Alice to Alicia. Alice's 8 replaces the 9 left under Alicia, and no record stays
    // under the old name.
    ASSERT_TRUE(manager->RenameProfile(u"Alicia", u"Alice"));
    EXPECT_EQ(manager->GetLevelRecord({2, 3}), 8);
    ASSERT_EQ(manager->GetLevelRecords().size(), 1u);

    // A fresh profile under the old name finds nothing.
    manager->SetCurrentProfile(manager->CreateProfile(u"Alice"));
    EXPECT_EQ(manager->GetLevelRecord({2, 3}), 0);
    manager->SetCurrentProfile(manager->FindProfile(u"Alicia"));
    // A new manager read from disk sees Alicia as current with the moved record, so the change was
    // written.
    EXPECT_EQ(Make()->GetLevelRecord({2, 3}), 8); // saved
}

TEST_F(ProfileManagerTest, DamagedOrStaleManagerFilesFallBackToTheFirstProfile)
{
    AddProfileFile(u"Alice");
    AddProfileFile(u"Bob");
    // Each case writes a manager file the manager cannot use. Unreadable ones log one error, while
    // a file naming a profile that no longer exists is replaced without logging.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool logged; // an unreadable file is said so in the log
    } cases[] = {
        {"a count beyond the file", Bytes().Wide(u"Bob").U32(0).U32(0xFFFFFFFFu).U32(1).WithHeader("PWPMF", 102), true},
        {"kept records beyond the file", Bytes().Wide(u"Bob").U32(1000).U32(0).WithHeader("PWPMF", 102), true},
        {"an older version", Bytes().Wide(u"Bob").U32(0).U32(0).WithHeader("PWPMF", 101), true},
        {"an empty file", {}, true},
        {"a profile that is gone", Bytes().Wide(u"Zed").U32(0).U32(0).WithHeader("PWPMF", 102), false},
    };
    for (const auto& c : cases) {
        // Each pass overwrites the file the previous pass's manager rewrote, so every case starts
        // from its own bytes.
        FrameworkTest::WriteBytes(ManagerPath(), c.bytes);
        const size_t errors = services.Errors().size();
        auto manager = Make();
        EXPECT_EQ(services.Errors().size(), errors + (c.logged ? 1 : 0)) << c.what;
        EXPECT_EQ(manager->GetCurrentProfile()->name, u"Alice") << c.what;
        EXPECT_TRUE(manager->GetLevelRecords().empty()) << c.what;
        // In every case the manager rewrites its file with the first profile current and no
        // records.
        EXPECT_EQ(FrameworkTest::ReadBytes(ManagerPath()), Bytes().Wide(u"Alice").U32(0).U32(0).WithHeader("PWPMF", 102))
            << c.what;
    }
}

TEST_F(ProfileManagerTest, KeptRecordsAndUnreadableProfilesAreLeftAsTheyAre)
{
    AddProfileFile(u"Alice");
    // Three bytes cannot be a profile. The file is logged once, left out of the list and left on
    // disk.
    FrameworkTest::WriteBytes(services.UserRoot() + "/usersdata/profiles/broken.prf", {1, 2, 3});
    // The current name is in lower case yet still finds Alice, and it is written back in the
    // profile's own spelling. The kept record is carried over byte for byte.
    const std::vector<uint8_t> file =
        Bytes().Wide(u"alice").U32(1).U32(5).U32(6).Wide(u"kept").U32(7).U32(0).WithHeader("PWPMF", 102);
    FrameworkTest::WriteBytes(ManagerPath(), file);
    auto manager = Make();
    EXPECT_EQ(Names(*manager), std::vector<std::u16string>{u"Alice"});
    ASSERT_EQ(manager->GetKeptRecords().size(), 1u);
    EXPECT_EQ(manager->GetKeptRecords()[0].text, u"kept");
    EXPECT_EQ(services.Errors().size(), 1u); // the broken profile
    EXPECT_TRUE(std::filesystem::exists(services.UserRoot() + "/usersdata/profiles/broken.prf"));
    manager->Save();
    EXPECT_EQ(FrameworkTest::ReadBytes(ManagerPath()),
              Bytes().Wide(u"Alice").U32(1).U32(5).U32(6).Wide(u"kept").U32(7).U32(0).WithHeader("PWPMF", 102));
}

TEST_F(ProfileManagerTest, PositionsOutsideTheCatalogueLoadAsTheFirstLevel)
{
    // With one stage of two levels, the only valid positions are 0-0 and 0-1.
    FrameworkTest::WriteBytes(services.Base() + "/data/levels/stages_info.ini", {'1', '\n'});
    FrameworkTest::WriteBytes(services.Base() + "/data/levels/stage0/levels_info.ini", {'2', '\n'});
    PlainCatalogue catalogue(&services.log, &services.files); // one stage of two levels, from its file
    catalogue.Load();
    {
        // Each profile has one position in range and one out of range: stage 99 in one, and level
        // 2 of a two-level stage in the other.
        Profile profile(&services.log, &services.files, services.UserRoot(), u"Anna", 9);
        profile.currentPosition = {0, 1};
        profile.bestPosition = {99, 0};
        profile.Save();
        Profile other(&services.log, &services.files, services.UserRoot(), u"Bea", 9);
        other.currentPosition = {0, 2};
        other.bestPosition = {0, 1};
        other.Save();
    }
    // Given a catalogue, loading replaces each out-of-range position with 0-0 and leaves the valid
    // ones alone.
    auto manager = Make(&catalogue);
    const ProfileBase* anna = manager->FindProfile(u"Anna");
    EXPECT_TRUE(GameFramework::IsSamePosition(anna->currentPosition, {0, 1}));
    EXPECT_TRUE(GameFramework::IsSamePosition(anna->bestPosition, {0, 0}));
    const ProfileBase* bea = manager->FindProfile(u"Bea");
    EXPECT_TRUE(GameFramework::IsSamePosition(bea->currentPosition, {0, 0}));
    EXPECT_TRUE(GameFramework::IsSamePosition(bea->bestPosition, {0, 1}));
}

TEST_F(ProfileManagerTest, VolumesGoBothWays)
{
    auto manager = Make();
    manager->ApplyProfileVolumes(); // no current profile: nothing
    EXPECT_EQ(volumes.music, 0.8f);
    // The new profile takes the control's 0.8 and 0.3, and the test then changes them.
    manager->SetCurrentProfile(manager->CreateProfile(u"Anna"));
    manager->GetCurrentProfile()->musicVolume = 0.1f;
    manager->GetCurrentProfile()->soundVolume = 0.2f;
    // Applying pushes the current profile's volumes into the control.
    manager->ApplyProfileVolumes();
    EXPECT_EQ(volumes.music, 0.1f);
    EXPECT_EQ(volumes.sound, 0.2f);
    volumes.music = 0.6f;
    // Storing copies the control's volumes into the profile and saves it, as the second manager's
    // reload shows.
    manager->StoreProfileVolumes(*manager->GetCurrentProfile());
    auto again = Make();
    EXPECT_EQ(again->GetCurrentProfile()->musicVolume, 0.6f);
}

TEST_F(ProfileManagerTest, FailedSaveKeepsThePreviousManagerFile)
{
    AddProfileFile(u"Alice");
    auto manager = Make();
    const std::vector<uint8_t> previous = FrameworkTest::ReadBytes(ManagerPath());
    // With no current profile, the file to be written has the 24-byte form checked in the first
    // test. Each write limit from 0 up to 24 + 13 makes the save fail and leaves the previous
    // bytes in place.
    manager->SetCurrentProfile(nullptr);
    for (uint32_t limit = 0; limit < 24 + 13; ++limit) {
        VersionedFile::InjectWriteFailure(limit);
        EXPECT_FALSE(manager->Save()) << limit;
        EXPECT_EQ(FrameworkTest::ReadBytes(ManagerPath()), previous) << limit;
    }
    // One error is logged for each failed save, and the entry count below shows that no partial
    // file is left beside the manager file.
    EXPECT_EQ(services.Errors().size(), 24u + 13u);
    EXPECT_EQ(FrameworkTest::CountEntries(services.UserRoot() + "/usersdata"), 2u); // the file and the folder
}
