/*
 * Tests the game's start and shutdown on the real installation and its default data. One start
 * points the installation path at an empty folder, so the constructor throws, yet the settings
 * read from an existing configuration are still in the saved file afterwards. The other start
 * checks the caption, fonts, texts, sound tables and the loaded bundle, then asks to exit and
 * reads the log and the written configuration. Each test builds its GameWorld first, so the user
 * files are still there to read after the game is gone.
 */
#include "game/app/Game.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/sound/Sound.h"
#include "engine/render/gui/GUISoundManager.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/MusicTrack.h"
#include "framework/SoundEntry.h"
#include "framework/SoundPlayer.h"
#include "game/bundle/GameData.h"
#include "platform/os/Registry.h"
#include "platform/window/WindowTest.h"
#include "TempFolder.h"

#include "tests/game/app/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

using GameFramework::SoundId;
using GameFramework::ToInt;
using Petalwork::Game;

namespace {

} // namespace

TEST(Game, AStartThatFailsAfterTheGamesSettingsKeepsThemInTheSavedConfiguration)
{
    GameWorld w;
    // The user's configuration exists before the start, with relax mode turned on, so the check
    // after the failed start can tell a kept value from a default.
    w.folder.WriteFile("Quorvane/Brindlemoor/Brindlemoor.ini", "v_fullscreen 0\ng_relax_mode 1\n");
    // An installation without its data: the start stops once the game's settings are registered.
    TempFolder bare;
    // The value is a string with a trailing NUL, as a registry string is stored, naming an empty
    // temporary folder as the installation.
    Platform::RegistryTest::InjectValue(Platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorvane\\Brindlemoor",
                                        "InstallPath", Platform::RegistryType::String, bare.Path() + '\0');
    EXPECT_THROW(Game("Brindlemoor", "Quorvane"), VantoranEngine::Error);
    // The configuration still holds the value from before the start, so the failure did not
    // overwrite it with defaults.
    EXPECT_NE(w.UserFile("Brindlemoor.ini").find("g_relax_mode 1"), std::string::npos);
}

TEST(Game, StartsLoadsItsBundleRunsFramesAndShutsDownCleanly)
{
    GameWorld w;
    {
        // The inner scope destroys the game before the log and the configuration are read below.
        Game game("Brindlemoor", "Quorvane");
        EXPECT_EQ(game.installPath, BRINDLE_GAME_FOLDER);
        EXPECT_EQ(game.engine->GetCaption(), "Brindlemoor 1.00");
        EXPECT_EQ(game.fontCount, 16);
        EXPECT_NE(game.textManager->GetText("LOADING"), u"UNKNOWN");

        // Sounds: 14 interface sounds on 13 events, 4 tracks, 59 ids with 112 voices.
        const auto& events = game.guiSoundManager->GetEvents();
        EXPECT_EQ(events.size(), 13u);
        // The first event has two sounds, which is how 13 events come to 14 interface sounds.
        EXPECT_EQ(events.at(0).size(), 2u);
        ASSERT_NE(game.soundPlayer, nullptr);
        EXPECT_EQ(game.soundPlayer->tracks.size(), 4u);
        EXPECT_EQ(game.soundPlayer->voices.size(), 112u);
        std::set<int32_t> looped;
        std::map<int32_t, int> voicesPerId;
        std::map<int32_t, std::string> files;
        for (const auto& voice : game.soundPlayer->voices) {
            ++voicesPerId[voice->soundId];
            // Only the last voice's file is kept per id, which is enough for the one id checked
            // below.
            files[voice->soundId] = voice->file;
            if (voice->looped)
                looped.insert(voice->soundId);
        }
        EXPECT_EQ(voicesPerId.size(), 59u);
        EXPECT_EQ(voicesPerId[ToInt(SoundId::Score)], 4);
        EXPECT_EQ(voicesPerId[ToInt(SoundId::ScoreBonusRandomChipDestruction)], 2);
        EXPECT_EQ(looped, (std::set<int32_t>{ToInt(SoundId::VolumeSlider), ToInt(SoundId::TimeIsEnding),
                                             ToInt(SoundId::AfterBonusTime)}));
        EXPECT_EQ(files[ToInt(SoundId::HaventTimeToCollectBasket)], "audio\\game\\havent_time_to_collect_basket.ogg");
        EXPECT_FALSE(game.soundPlayer->FindMusicTrack(3)->stream->looped);
        EXPECT_TRUE(game.soundPlayer->FindMusicTrack(2)->stream->looped);

        // The logos come first, then the start-up loading screen loads the bundle on its worker.
        Petalwork::GameData* data = game.GetGameData();
        // The bundle has loaded once the game data has its settings; at most 3000 ticks are waited
        // for it.
        for (int frame = 0; frame < 3000 && data != nullptr && data->settings == nullptr; ++frame)
            GameWorld::Tick(game);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->settings, nullptr);
        // The model list holds 171 models plus every flower house scene model and flower model.
        EXPECT_EQ(data->modelList.size(), 171u + data->flowerHouseSceneModels.size() +
                                              data->flowerHouseFlowerModels.size());
        EXPECT_EQ(data->flowerHouseGroups.size(), 9u);

        game.engine->RequestExit();
        GameWorld::Tick(game);
        EXPECT_TRUE(game.engine->IsExitRequested());
    }
    const std::string log = w.UserFile("Brindlemoor.html");
    EXPECT_NE(log.find("Exiting..."), std::string::npos);
    EXPECT_EQ(log.find("Error: "), std::string::npos) << log.substr(log.find("Error: "), 300);
    // Unlike the other checks of the log, warnings count as failures here too.
    EXPECT_EQ(log.find("Warning: "), std::string::npos) << log.substr(log.find("Warning: "), 300);
    const std::string config = w.UserFile("Brindlemoor.ini");
    // A clean run with no prior configuration writes these defaults on shutdown.
    for (const char* saved : {"g_high_quality 1", "g_relax_mode 0", "d_show_statistics 0", "g_music_volume 1.000000",
                              "g_sound_volume 1.000000"})
        EXPECT_NE(config.find(saved), std::string::npos) << saved;
}
