/*
 * Tests the game base class, using test games built in temporary folders. They cover reading the
 * installation's version and path from injected registry values with their fallbacks, creating the
 * user data folder, debug commands, video mode resets, choosing an audio file, the font list and
 * text tables, and saving variables at shutdown. Focus loss is driven by dropping and then
 * restoring the forced focus between ticks. It is checked against the music and against a running
 * level with its in-level panel and pause window. UnstartedGame is used where only construction
 * matters and TestGame where ticks run.
 */
#include "TestGame.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Timer.h"
#include "engine/core/devices/Controls_DI7.h"
#include "engine/core/devices/Window.h"
#include "engine/core/sound/Sound.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelInfo.h"
#include "framework/MusicTrack.h"
#include "framework/StageInfo.h"
#include "framework/SoundPlayer.h"
#include "platform/input/DirectInput.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/sound/SoundTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using GameFramework::GameBase;
using GameFramework::RegistryRootIndex;
using Platform::RegistryRoot;
using Platform::RegistryType;

namespace {

// The key the tests inject registry values under; the game is expected to report it as its
// registry key.
constexpr const char* installationKey = "SOFTWARE\\Quorvane\\Brindlemoor";

// Counts log entries whose text starts with start; rfind at position 0 is a prefix test.
int CountEntries(VantoranEngine::MessageManager& log, const std::string& start)
{
    int count = 0;
    for (const VantoranEngine::LogEntry& entry : log.GetEntries())
        count += entry.text.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

// Builds a 16-bit mono PCM WAV at 22050 Hz: a 44-byte header and 4000 zero bytes, that is, 2000
// silent samples.
std::string SilentWav()
{
    // Integers are copied in host byte order, which matches WAV's little-endian fields only on a
    // little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const std::string samples(4000, '\0');
    // The RIFF size 36 + 4000 counts everything after the first 8 bytes; the byte rate is 44100 =
    // 22050 × 2 bytes per block.
    return "RIFF" + u32(36 + 4000) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) +
           u16(16) + "data" + u32(4000) + samples;
}

// Drops the focus the way the window system does: an earlier window of the same process may still hold
// SDL's keyboard focus, so lifting the forced focus alone is not enough.
void DropFocus()
{
    Platform::Test::SetForceFocus(false);
    Platform::Test::InjectFocus(false);
}

// Resets the injected registry on entry and on exit, so each row starts empty and no values reach
// later tests.
struct RegistryGuard {
    RegistryGuard() { Platform::RegistryTest::Reset(); }
    ~RegistryGuard() { Platform::RegistryTest::Reset(); }
};

} // namespace

TEST(GameBase, InstallationKeyFallsBackToVersion100AndTheProgramFolder)
{
    struct Row {
        const char* name;
        std::vector<std::tuple<RegistryRoot, const char*, RegistryType, std::string>> values;
        int version;
        std::string installPath; // empty: the program folder
    };
    // One byte over registryValueLimit, for the row whose over-long path is ignored.
    const std::string tooLong(GameBase::registryValueLimit + 1, 'x');
    // Version strings carry their terminating NUL. When both roots hold a version, LocalMachine's
    // 101 wins. An ExpandString path is ignored, and a path stops at its first NUL:
    // "/opt/game\0junk" gives "/opt/game".
    const std::vector<Row> rows = {
        {"nothing", {}, 100, ""},
        {"version 105", {{RegistryRoot::LocalMachine, "Version", RegistryType::String, std::string("105\0", 4)}}, 105, ""},
        {"user root only", {{RegistryRoot::CurrentUser, "Version", RegistryType::String, std::string("107\0", 4)}}, 107, ""},
        {"machine before user",
         {{RegistryRoot::LocalMachine, "Version", RegistryType::String, std::string("101\0", 4)},
          {RegistryRoot::CurrentUser, "Version", RegistryType::String, std::string("102\0", 4)}},
         101, ""},
        {"expandable path is missing",
         {{RegistryRoot::LocalMachine, "InstallPath", RegistryType::ExpandString, std::string("/opt/x\0", 7)}}, 100, ""},
        {"path up to its NUL",
         {{RegistryRoot::CurrentUser, "InstallPath", RegistryType::String, std::string("/opt/game\0junk", 14)}}, 100,
         "/opt/game"},
        {"too long", {{RegistryRoot::LocalMachine, "InstallPath", RegistryType::String, tooLong}}, 100, ""},
    };
    for (const Row& row : rows) {
        RegistryGuard guard;
        for (const auto& [root, name, type, data] : row.values)
            Platform::RegistryTest::InjectValue(root, installationKey, name, type, data);
        TempFolder folder;
        UnstartedGame game(folder);
        EXPECT_EQ(game.version, row.version) << row.name;
        EXPECT_EQ(game.installPath, row.installPath.empty() ? Platform::GetProgramDirectory() : row.installPath)
            << row.name;
        // Every key the game opens while it is built is closed again.
        EXPECT_EQ(Platform::RegistryTest::OpenCount(), Platform::RegistryTest::CloseCount()) << row.name;
    }
}

TEST(GameBase, TheUserDataFolderExistsBeforeTheEngineStarts)
{
    TempFolder folder;
    UnstartedGame game(folder);
    // The user data root is the temporary folder plus the last two parts of the installation key.
    EXPECT_EQ(game.userDataRoot, folder.Path() + "/Quorvane/Brindlemoor");
    EXPECT_TRUE(std::filesystem::is_directory(game.userDataRoot));
    EXPECT_EQ(game.registryKey, installationKey);
}

TEST(GameBase, DebugCommandsLogOncePerTriggerAndCountNoSoundsWithoutADevice)
{
    Platform::SoundTest::Reset();
    // The next device creation fails, so the game starts without a sound manager and its sound
    // count is 0.
    Platform::SoundTest::FailNext(Platform::SoundTest::Operation::CreateDevice, -1);
    TempFolder folder;
    TestGame game(folder);
    ASSERT_EQ(game.soundManager, nullptr);
    // Two triggers before one tick log the statistics once, and the command is armed again after
    // the tick.
    game.config->Execute("d_get_manages_occupation");
    game.config->Execute("d_get_manages_occupation");
    game.config->Execute("d_get_used_video_memory_size");
    game.Tick();
    EXPECT_EQ(CountEntries(*game.log, "Shaders count: "), 1);
    EXPECT_EQ(CountEntries(*game.log, "Sounds count: 0"), 1);
    EXPECT_EQ(CountEntries(*game.log, "Video Memory Used: "), 1);
    EXPECT_TRUE(game.config->IsCommandReady("d_get_manages_occupation"));
    game.Tick();
    // After a tick with no new trigger, GetEntries no longer holds the line.
    EXPECT_EQ(CountEntries(*game.log, "Shaders count: "), 0);
    // Cleared so the device failure setting cannot reach later tests.
    Platform::SoundTest::Reset();
}

TEST(GameBase, FocusLossPausesTheMusicAtOnceAndItsReturnFadesItBackIn)
{
    TempFolder folder;
    folder.WriteFile("data/audio/music/menu.wav", SilentWav());
    TestGame game(folder);
    ASSERT_NE(game.soundManager, nullptr);
    game.soundPlayer->RegisterMusic(0, game.AudioFilePath("music", "menu"), true);
    game.soundPlayer->PlayMusic(0, 0, 0.5f);
    game.Tick();
    ASSERT_EQ(game.soundPlayer->GetMusicState(0), VantoranEngine::Sound::Playing);

    // The music pauses in the same tick as the focus loss, and the next tick leaves it paused.
    DropFocus();
    game.Tick();
    ASSERT_FALSE(game.window->HasFocus());
    EXPECT_TRUE(game.focusLost);
    EXPECT_EQ(game.soundPlayer->GetMusicState(0), VantoranEngine::Sound::Paused);
    game.Tick();
    EXPECT_EQ(game.soundPlayer->GetMusicState(0), VantoranEngine::Sound::Paused);

    // Restoring the forced focus resumes the music with a fade-in at focusFadeSpeed.
    Platform::Test::SetForceFocus(true);
    game.Tick();
    EXPECT_FALSE(game.focusLost);
    EXPECT_EQ(game.soundPlayer->GetMusicState(0), VantoranEngine::Sound::Playing);
    const GameFramework::MusicTrack* track = game.soundPlayer->FindMusicChannel(0);
    EXPECT_EQ(track->fadeState, GameFramework::MusicFadeState::FadingIn);
    EXPECT_FLOAT_EQ(track->fadeSpeed, GameBase::focusFadeSpeed);
}

TEST(GameBase, AVideoModeRequestIsRearmedAndAResetRebuildsTheDevice)
{
    TempFolder folder;
    TestGame game(folder);
    game.config->Execute("g_update_video_mode");
    // The command disarms itself until the next tick arms it again.
    EXPECT_FALSE(game.config->IsCommandReady("g_update_video_mode"));
    game.Tick();
    EXPECT_TRUE(game.config->IsCommandReady("g_update_video_mode"));
    const int before = game.resets;
    // A key held through the reset does not count until it has been released.
    Platform::Test::InjectKey(Platform::DIK_SPACE, true);
    // Marks a video mode change so the tick rebuilds the device; resets counts the rebuilds, and
    // the tick clears the mark.
    game.renderSystem->videoModeChanged = 1;
    game.Tick();
    EXPECT_EQ(game.resets, before + 1);
    EXPECT_EQ(game.renderSystem->videoModeChanged, 0);
    // Space, held through the reset, is not reported, and inputHold stays set until the key is
    // released.
    EXPECT_TRUE(game.controls->inputHold);
    EXPECT_FALSE(game.controls->IsKeyDown("SPACE"));
    Platform::Test::InjectKey(Platform::DIK_SPACE, false);
    game.Tick();
    EXPECT_FALSE(game.controls->inputHold);
    // Clears the injected input for later tests.
    Platform::Test::ResetInput();
}

TEST(GameBase, AudioFilePathPrefersAWavWhereTheSoundReaderLooks)
{
    TempFolder folder;
    folder.WriteFile("data/audio/game/score.wav", SilentWav());
    folder.WriteFile("audio/game/select.wav", SilentWav()); // outside the data folder: never read
    TestGame game(folder);
    // A WAV under data/ is chosen; otherwise, including for a missing name, the .ogg path is
    // returned. Paths are relative to data/ and use backslashes.
    EXPECT_EQ(game.AudioFilePath("game", "score"), "audio\\game\\score.wav");
    EXPECT_EQ(game.AudioFilePath("game", "select"), "audio\\game\\select.ogg");
    EXPECT_EQ(game.AudioFilePath("game", "missing"), "audio\\game\\missing.ogg");
}

TEST(GameBase, FontListAndTextTablesLoadWithCommentsAndOverrides)
{
    TempFolder folder;
    // The list has a UTF-8 BOM, CRLF line ends and // comments. The first line gives font count 2
    // and console font id 1. Each font line gives the font, texture and opacity files, then size,
    // missing advance, spacing and one last field.
    folder.WriteFile("data/ui/fonts/ru.ini", "\xEF\xBB\xBF" "2 1 // fonts, console font\r\n"
                                             "ui\\a.fnt ui\\a.jpg ui\\a_alpha.jpg 12 0.5 0.9 0\r\n"
                                             "// the second font\r\n"
                                             "ui\\b.fnt ui\\b.jpg ui\\b_alpha.jpg 20 0.25 1.5 1\r\n");
    folder.WriteFile("data/ui/texts/ru/common.ini", "[HELLO]\r\nHi\r\n");
    TestGame game(folder);
    EXPECT_EQ(game.fontCount, 2);
    EXPECT_EQ(game.consoleFontId, 1);
    // Font id 1 is the second font line: size 20, missing advance 0.25, spacing 1.5.
    const VantoranEngine::GUIFont* second = game.fontManager->GetFont(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->size, 20.0f);
    EXPECT_FLOAT_EQ(second->missingAdvance, 0.25f);
    EXPECT_FLOAT_EQ(second->spacing, 1.5f);
    EXPECT_EQ(game.textManager->GetText("HELLO"), u"Hi");
    // A missing key yields "UNKNOWN" rather than an empty string.
    EXPECT_EQ(game.textManager->GetText("NOT_THERE"), u"UNKNOWN");
}

TEST(GameBase, ATruncatedOrEmptyFontListKeepsWhatItRead)
{
    struct Row {
        std::string list;
        int count;
        int consoleFont;
        bool secondFont;
    };
    // "0 3" keeps count 0 and console font 3 with no fonts. "2 0" followed by a single font keeps
    // the declared count 2, although font 1 never loads.
    for (const Row& row : {Row{"0 3", 0, 3, false}, Row{"2 0 ui\\a.fnt ui\\a.jpg ui\\a_alpha.jpg 12 0.5 1 0", 2, 0, false}}) {
        TempFolder folder;
        folder.WriteFile("data/ui/fonts/ru.ini", row.list);
        TestGame game(folder);
        EXPECT_EQ(game.fontCount, row.count) << row.list;
        EXPECT_EQ(game.consoleFontId, row.consoleFont) << row.list;
        EXPECT_EQ(game.fontManager->GetFont(1) != nullptr, row.secondFont) << row.list;
    }
}

TEST(GameBase, ShutdownSavesTheFrameworkVariablesAfterUnbindingThem)
{
    TempFolder folder;
    std::string configPath;
    {
        TestGame game(folder);
        // Running the command sets the bound variable.
        game.config->Execute("d_show_statistics 1");
        EXPECT_TRUE(game.showStatistics);
        // The config file under the user data root is read after this scope, once the game has
        // been destroyed.
        configPath = game.userDataRoot + "/Brindlemoor.ini";
    }
    const std::string saved = TempFolder::ReadFile(configPath);
    // The variable is saved with the value it was set to.
    EXPECT_NE(saved.find("d_show_statistics 1"), std::string::npos);
    EXPECT_EQ(saved.find("d_get_"), std::string::npos); // commands are never saved
}

namespace {

// A running level for the tick and the shutdown: notes at its destruction whether the in-level panel
// (which reads it) still existed.
class LevelOfTest : public GameFramework::GameLogicBase {
public:
    // Keeps the game so its destructor can look at the in-level panel, and writes to a flag owned
    // by the caller.
    LevelOfTest(GameBase& game, const GameFramework::StageInfo* stage, const GameFramework::LevelInfo* info,
                bool* panelOutlivedLevel)
        : GameLogicBase(*game.engine, game.soundPlayer.get(), stage, info, 1), game(game),
          panelOutlivedLevel(panelOutlivedLevel)
    {
    }
    // True when the in-level panel still existed at the moment the level was destroyed.
    ~LevelOfTest() override { *panelOutlivedLevel = game.gameLogicWindow != nullptr; }
    GameBase& game;
    bool* panelOutlivedLevel;
};

// Members are built in declaration order, so folder, stage, info and the flag exist before game is
// built from them. game, declared last, is destroyed first, before the stage, info and flag its
// level refers to.
struct LevelWorld {
    LevelWorld() : game(std::make_unique<TestGame>(folder))
    {
        // The panel, the pause window and the level are set up by hand as for a running level,
        // with the panel active.
        game->gameLogicWindow = std::make_unique<GameFramework::GUIGameLogicWindowBase>(game->engine.get(), nullptr);
        game->pauseWindow = std::make_unique<GameFramework::GUIGameLogicPauseWindowBase>(game->engine.get());
        game->level = std::make_unique<LevelOfTest>(*game, &stage, &info, &panelOutlivedLevel);
        game->gameLogicWindow->SetActive(true);
    }
    TempFolder folder;
    GameFramework::StageInfo stage;
    GameFramework::LevelInfo info;
    bool panelOutlivedLevel = false;
    std::unique_ptr<TestGame> game;
};

} // namespace

TEST(GameBase, FocusLossDuringPlayPausesTheLevelBehindThePauseWindow)
{
    LevelWorld w;
    TestGame& game = *w.game;
    GameFramework::GameLogicBase& level = *game.level;
    // With the timer running, focus loss pauses both the level and its timer.
    level.GetLevelTimer()->SetPaused(false);
    DropFocus();
    game.Tick();
    EXPECT_EQ(level.GetState(), GameFramework::LevelState::Paused);
    EXPECT_FALSE(game.gameLogicWindow->active);
    EXPECT_TRUE(game.pauseWindow->shown);
    EXPECT_TRUE(game.focusLost);
    // Set here, where the timer then stays paused after focus returns; the already-paused case
    // leaves it false and its timer resumes.
    EXPECT_TRUE(game.rememberedTimerPause);
    game.Tick();
    EXPECT_EQ(level.GetState(), GameFramework::LevelState::Paused);
    Platform::Test::SetForceFocus(true);
    game.Tick();
    EXPECT_FALSE(game.focusLost);
    EXPECT_TRUE(level.GetLevelTimer()->IsPaused()); // stays paused until the pause window closes
}

TEST(GameBase, FocusLossWithTheLevelAlreadyPausedOnlyStopsItsTimerForAWhile)
{
    LevelWorld w;
    TestGame& game = *w.game;
    GameFramework::GameLogicBase& level = *game.level;
    // With the level already paused, focus loss shows no pause window and only stops the timer,
    // which runs again when focus returns.
    level.SetState(GameFramework::LevelState::Paused);
    level.GetLevelTimer()->SetPaused(false);
    DropFocus();
    game.Tick();
    EXPECT_FALSE(game.pauseWindow->shown);
    EXPECT_TRUE(level.GetLevelTimer()->IsPaused());
    EXPECT_FALSE(game.rememberedTimerPause);
    Platform::Test::SetForceFocus(true);
    game.Tick();
    EXPECT_FALSE(level.GetLevelTimer()->IsPaused());
}

TEST(GameBase, ShutdownDuringALevelDeletesTheLevelBeforeWhatItReads)
{
    LevelWorld w;
    w.game->Tick();
    // Destroying the game mid-level must remove the level while the panel it reads still exists.
    w.game.reset();
    EXPECT_TRUE(w.panelOutlivedLevel);
}
