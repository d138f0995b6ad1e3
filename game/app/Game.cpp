/*
 * Builds the game on the framework's GameBase. It registers two config variables, loads the screen
 * texts, registers interface sounds, music and game sounds from the tables below, and supplies the
 * game's own screens through the base's factory methods. The flower house, title logo and credits
 * window are owned here, and the dialogs built with DialogParent() hang under the flower house's
 * dialog layer. The Handle*Window overrides take the window's result before the base handler runs
 * and add music and menu-background changes around it. Each level gets its own LevelWindowSet,
 * kept in levelWindows beside the level's pointer.
 */
#include "game/app/Game.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineDescriptor.h"
#include "engine/core/sound/Sound.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUISoundManager.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GUIGameLogicExitWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManager.h"
#include "framework/MusicTrack.h"
#include "framework/PlayerProgress.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManager.h"
#include "framework/SoundPlayer.h"
#include "game/bundle/GameData.h"
#include "game/level/GameLogic.h"
#include "game/level/GameLogicBackground.h"
#include "game/level/GameLogicData.h"
#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIContinueGameLogicWindow.h"
#include "game/screens/GUICreditsWindow.h"
#include "game/screens/GUIDeleteProfileWindow.h"
#include "game/screens/GUIExitWindow.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIGameCursor.h"
#include "game/screens/GUIGameLoadingWindow.h"
#include "game/screens/GUIGameCompleteWindow.h"
#include "game/screens/GUIGameLogicExitWindow.h"
#include "game/screens/GUIGameLogicLoadingWindow.h"
#include "game/screens/GUIGameLogicMenuWindow.h"
#include "game/screens/GUIGameLogicPauseWindow.h"
#include "game/screens/GUIGameLogicWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUIHighScoresWindow.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUILogosWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUINewProfileWindow.h"
#include "game/screens/GUIOptionsWindow.h"
#include "game/screens/GUIProfileNameConflictWindow.h"
#include "game/screens/GUIProfilesWindow.h"
#include "game/screens/GUIRenameProfileWindow.h"
#include "game/screens/GUIStageCompleteWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUIWelcomeWindow.h"
#include "game/screens/LevelWindowSet.h"

#include <iterator>

namespace Petalwork {

namespace {

// Registered in RegisterConsoleVariables and removed under the same names in
// UnregisterGameVariables.
constexpr const char* highQualityName = "g_high_quality";
constexpr const char* relaxModeName = "g_relax_mode";

// A GUI event number and the file from the menu folder that AddSound ties to it.
struct InterfaceSound {
    int32_t event;
    const char* name;
};

// GUI events of the engine's widgets; event 0 alternates between two sounds.
constexpr InterfaceSound interfaceSounds[] = {
    {0, "button_select_0"}, {0, "button_select_1"}, {1, "button_click"},    {2, "button_select_0"},
    {3, "button_click"},    {4, "button_select_0"}, {5, "button_click"},    {6, "button_select_0"},
    {7, "button_click"},    {8, "button_select_0"}, {9, "button_click"},    {10, "button_select_0"},
    {11, "button_click"},   {12, "edit_box_print"},
};

// A music track id, its file and folder, and whether RegisterMusic loops it.
struct MusicEntry {
    int32_t track;
    const char* name;
    const char* folder;
    bool looped;
};

// Ids 0 to 3 match the constants below: menuTrack is 0, PlayLevelMusic picks 1 or 2 by stage
// parity, and jingleTrack is 3.
constexpr MusicEntry musicTracks[] = {
    {0, "menu", "music", true},
    {1, "game0", "music", true},
    {2, "game1", "music", true},
    {3, "stage_complete", "game", false},
};

using GameFramework::SoundId;

// A sound id with its file and folder, the voice count handed to RegisterSound, and its looping
// flag.
struct GameSound {
    SoundId id;
    const char* name;
    const char* folder;
    int32_t voices;
    bool looped;
};

// One row per sound id, in id order (checked below).
constexpr GameSound gameSounds[] = {
    {SoundId::VolumeSlider, "volume_slider", "menu", 1, true},
    {SoundId::LevelFadeIn, "level_fade_in", "game", 1, false},
    {SoundId::LevelFadeOut, "level_fade_out", "game", 1, false},
    {SoundId::LevelBegin, "leve_begin", "game", 1, false},
    {SoundId::LevelEnd, "leve_end", "game", 1, false},
    {SoundId::Select, "select", "game", 1, false},
    {SoundId::Unswap, "unswap", "game", 1, false},
    {SoundId::ScoreComplete, "score_complete", "game", 1, false},
    {SoundId::Score, "score", "game", 4, false},
    {SoundId::ScoreWithBonus, "score_with_bonus", "game", 4, false},
    {SoundId::ScoreBonusBomb, "score_bonus_bomb", "game", 3, false},
    {SoundId::ScoreBonusLine, "score_bonus_line", "game", 3, false},
    {SoundId::ScoreBonusRandomChipDestruction, "score_bonus_random_chip_destruction", "game", 2, false},
    {SoundId::ScoreCombo1, "score_combo_1", "game", 1, false},
    {SoundId::ScoreCombo2, "score_combo_2", "game", 1, false},
    {SoundId::ScoreCombo3, "score_combo_3", "game", 1, false},
    {SoundId::ScoreCombo4, "score_combo_4", "game", 1, false},
    {SoundId::ScoreCombo5, "score_combo_5", "game", 1, false},
    {SoundId::ScoreCombo6, "score_combo_6", "game", 1, false},
    {SoundId::ScoreCombo7, "score_combo_7", "game", 1, false},
    {SoundId::ScoreCombo8, "score_combo_8", "game", 1, false},
    {SoundId::ChainReaction, "chain_reaction", "game", 1, false},
    {SoundId::TimeIsEnding, "time_is_ending", "game", 1, true},
    {SoundId::AddLife, "add_life", "game", 1, false},
    {SoundId::NoMoreMoves, "no_more_moves", "game", 1, false},
    {SoundId::TimeIsOver, "time_is_over", "game", 1, false},
    {SoundId::GameOver, "game_over", "game", 1, false},
    {SoundId::FlowerAppear, "flower_appear", "game", 3, false},
    {SoundId::BasketAppear, "basket_appear", "game", 1, false},
    {SoundId::FlowerToBasket, "flower_to_basket", "game", 3, false},
    {SoundId::CollectBasket, "collect_basket", "game", 3, false},
    {SoundId::HaventTimeToCollectBasket, "havent_time_to_collect_basket", "game", 3, false},
    {SoundId::BasketBonus, "basket_bonus", "game", 3, false},
    {SoundId::PausePowerupOn, "powerup_pause_activation", "game", 3, false},
    {SoundId::PausePowerupOff, "powerup_pause_deactivation", "game", 3, false},
    {SoundId::HornPowerupAppear, "powerup_horn_appear", "game", 1, false},
    {SoundId::HornFlowerAppear, "powerup_horn_flower_appear", "game", 3, false},
    {SoundId::TornadoPowerupOn, "powerup_tornado_activation", "game", 3, false},
    {SoundId::DoubleChipPowerupOn, "powerup_x2_activation", "game", 3, false},
    {SoundId::DoubleChipPowerupOff, "powerup_x2_deactivation", "game", 3, false},
    {SoundId::AfterBonus, "after_bonus", "game", 3, false},
    {SoundId::AfterBonusTime, "after_bonus_time", "game", 1, true},
    {SoundId::AfterBonusBasket, "after_bonus_basket", "game", 3, false},
    {SoundId::FlowerHouse, "flower_house", "game", 3, false},
    {SoundId::ScissorsAppear0, "scissors_appear_0", "game", 3, false},
    {SoundId::ScissorsAppear1, "scissors_appear_1", "game", 3, false},
    {SoundId::ScissorsAppear2, "scissors_appear_2", "game", 3, false},
    {SoundId::ScissorsUse0, "scissors_use_0", "game", 3, false},
    {SoundId::ScissorsUse1, "scissors_use_1", "game", 3, false},
    {SoundId::ScissorsUse2, "scissors_use_2", "game", 3, false},
    {SoundId::Cross, "cross", "game", 1, false},
    {SoundId::Circle, "circle", "game", 1, false},
    {SoundId::FlowerScreenAppear, "flower_screen_appear", "game", 1, false},
    {SoundId::FlowerScreenDisappear, "flower_screen_disappear", "game", 1, false},
    {SoundId::BasketFlyUp, "basket_fly_up", "game", 1, false},
    {SoundId::BreakCell, "break_cell", "game", 3, false},
    {SoundId::Shining, "shining", "game", 1, false},
    {SoundId::Order, "order", "game", 1, false},
    {SoundId::PowerupAppear, "powerup_appear", "game", 1, false},
};
// Together with InIdOrder, this makes a SoundId added without a row, or a row in the wrong place,
// fail to compile.
static_assert(std::size(gameSounds) == GameFramework::soundIdCount, "one row per sound id");

// Row i must hold the sound whose integer id is i; swapping any two rows makes this return false.
constexpr bool InIdOrder()
{
    for (size_t i = 0; i < std::size(gameSounds); ++i)
        if (GameFramework::ToInt(gameSounds[i].id) != static_cast<int32_t>(i))
            return false;
    return true;
}
static_assert(InIdOrder(), "the sound table is indexed by sound id");

// Handed to LoadTextFile one by one, after the base has loaded its own texts.
constexpr const char* screenTextFiles[] = {
    "after_bonus",     "bonus",           "combo",          "continue_game_logic", "delete_profile",
    "exit",            "game_complete",   "game_logic",     "game_logic_exit",     "game_logic_menu",
    "game_logic_pause", "game_over",      "high_scores",    "level_complete",      "loading",
    "main_menu",       "new_profile",     "options",        "powerup",             "profile_name_conflict",
    "profiles",        "relax_window",    "rename_profile", "start_game_logic",    "stage_complete",
    "statistics",      "tip",             "welcome",
};

} // namespace

Game::Game(const std::string& title, const std::string& company) : GameBase(title, company)
{
    try {
        Init();
    } catch (...) {
        // Our destructor does not run for a constructor that throws, but the base's does, and the engine
        // it deletes saves every registered variable: ours must not be read from storage already gone.
        UnregisterGameVariables();
        throw;
    }
}

Game::~Game()
{
    // The level first (it reads the game's own objects), then the dialogs that hang under the flower house,
    // then the title logo and the flower house, then the rest of the base.
    level.reset();
    levelWindows.clear();
    levelBackground.reset();
    creditsWindow.reset();
    DestroyWindows();
    titleLogo.reset();
    flowerHouse.reset();
    DestroyObjects();
    // Done last, so the config holds no pointers to highQuality and relaxMode when the base's
    // teardown saves its registered variables.
    UnregisterGameVariables();
}

void Game::UnregisterGameVariables()
{
    // The flag makes this a no-op when Init failed before registration or when the variables were
    // already removed. The config must still exist to take them out.
    if (gameVariablesRegistered && config) {
        config->Unregister(highQualityName);
        config->Unregister(relaxModeName);
    }
    gameVariablesRegistered = false;
}

void Game::FillEngineDescriptor(VantoranEngine::EngineDescriptor& descriptor)
{
    GameBase::FillEngineDescriptor(descriptor);
    // The base fills the descriptor first; only the icon id is replaced.
    descriptor.iconId = iconResource;
}

void Game::RegisterConsoleVariables()
{
    GameBase::RegisterConsoleVariables();
    // Each variable is bound to a member of Game, which is why both are removed before Game's
    // storage goes away.
    config->Register("1", highQualityName, VantoranEngine::ConfigType::Bool, true, &highQuality, false);
    config->Register("0", relaxModeName, VantoranEngine::ConfigType::Bool, true, &relaxMode, false);
    // Tells UnregisterGameVariables there is something to remove.
    gameVariablesRegistered = true;
}

void Game::LoadTexts()
{
    GameBase::LoadTexts();
    for (const char* name : screenTextFiles)
        LoadTextFile(name);
}

void Game::RegisterSounds()
{
    for (const InterfaceSound& sound : interfaceSounds)
        guiSoundManager->AddSound(sound.event, AudioFilePath("menu", sound.name));
    // Applies the player's current sound volume once the interface sounds are in place, before the
    // music and game sounds are registered.
    soundPlayer->SetSoundVolume(soundPlayer->soundVolume);
    for (const MusicEntry& track : musicTracks)
        soundPlayer->RegisterMusic(track.track, AudioFilePath(track.folder, track.name), track.looped);
    // The table is in id order, so each sound is registered under its own id.
    for (const GameSound& sound : gameSounds)
        soundPlayer->RegisterSound(sound.voices, GameFramework::ToInt(sound.id), AudioFilePath(sound.folder, sound.name),
                                   sound.looped);
}

// Both default volumes, music here and sound below, are 1.0.
float Game::GetDefaultMusicVolume()
{
    return 1.0f;
}

float Game::GetDefaultSoundVolume()
{
    return 1.0f;
}

void Game::UpdateWindows()
{
    if (titleLogo)
        titleLogo->Update(); // runs the flower house first
    // The closing flower screen of the level loading covers the flower house.
    const auto* levelLoading = dynamic_cast<const GUIGameLogicLoadingWindow*>(gameLogicLoadingWindow.get());
    // dynamic_cast gives null when there is no level loading window or it is of another type; the
    // flower house is then left as it is.
    if (flowerHouse && levelLoading && levelLoading->GetPhase() != GUIGameLogicLoadingWindow::Phase::Closing)
        flowerHouse->Hide();
    // Before the framework's windows, so the main menu that ended credits bring back updates this tick.
    if (creditsWindow) {
        creditsWindow->Update();
        // When the credits reach their end, they are finished and the main menu, hidden when they
        // started, is shown again.
        if (creditsWindow->GetPageState() == GUICreditsWindow::PageState::Ended) {
            creditsWindow->Finish();
            if (mainMenuWindow)
                mainMenuWindow->Show();
        }
    }
    GameBase::UpdateWindows();
}

void Game::UpdateLevel()
{
    // Only the set recorded for the current level is updated, and only while it is still open;
    // this runs before the base's level update.
    if (LevelWindowSet* windows = WindowsOf(level.get()))
        windows->Update();
    GameBase::UpdateLevel();
}

// Linear search by level pointer. A closed set never matches, so a level whose windows were closed
// gets null.
LevelWindowSet* Game::WindowsOf(const GameFramework::GameLogicBase* of) const
{
    for (const LevelWindowSlot& slot : levelWindows)
        if (slot.level == of && slot.windows->IsOpen())
            return slot.windows.get();
    return nullptr;
}

std::unique_ptr<GameFramework::LevelManagerBase> Game::CreateLevelManager()
{
    // The language code is read once here, so the level manager keeps the language that is current
    // at this moment.
    return std::make_unique<LevelManager>(*engine, language->current->code);
}

std::unique_ptr<GameFramework::ProfileManagerBase> Game::CreateProfileManager()
{
    return std::make_unique<ProfileManager>(*engine, soundPlayer.get(), userDataRoot, levels.get());
}

std::unique_ptr<GameFramework::DataKeeper> Game::CreateGameData()
{
    return std::make_unique<GameData>(*engine);
}

std::unique_ptr<GameFramework::GUIGameCursorBase> Game::CreateGameCursor()
{
    return std::make_unique<GUIGameCursor>(engine.get());
}

std::unique_ptr<GameFramework::GUILogosWindowBase> Game::CreateLogosWindow()
{
    return std::make_unique<GUILogosWindow>(engine.get());
}

std::unique_ptr<GameFramework::GUILoadingWindowBase> Game::CreateLoadingWindow()
{
    return std::make_unique<GUIGameLoadingWindow>(engine.get());
}

GameData* Game::GetGameData() const
{
    // gameData comes from CreateGameData, so it holds a GameData; a null gameData gives null.
    return static_cast<GameData*>(gameData.get());
}

namespace {
// Channel 0 carries the menu track, channel 1 the level tracks and channel 3 the jingle. Music
// stops at speed 1.0 and starts at speed 0.5.
constexpr int32_t menuTrack = 0;
constexpr int32_t menuChannel = 0;
constexpr int32_t levelChannel = 1;
constexpr int32_t jingleTrack = 3; // "stage_complete"
constexpr int32_t jingleChannel = 3;
constexpr float musicStopSpeed = 1.0f;
constexpr float musicStartSpeed = 0.5f;
}

void Game::PlayMenuMusic()
{
    // All music is stopped first, so a level track or the jingle does not keep playing under the
    // menu music.
    soundPlayer->StopAllMusic(musicStopSpeed);
    soundPlayer->PlayMusic(menuTrack, menuChannel, musicStartSpeed);
}

void Game::PlayLevelMusic(uint32_t stageIndex)
{
    // Stage 4 gives 1 + 0 = 1, and stage 5 gives 1 + 1 = 2.
    const int32_t track = 1 + static_cast<int32_t>(stageIndex & 1); // "game0" on even stages, "game1" on odd
    const GameFramework::MusicTrack* menu = soundPlayer->FindMusicChannel(menuChannel);
    // The menu channel is stopped only while it holds the menu track.
    if (menu != nullptr && menu->trackId == menuTrack)
        soundPlayer->StopMusic(menuChannel, musicStopSpeed);
    GameFramework::MusicTrack* current = soundPlayer->FindMusicChannel(levelChannel);
    if (current != nullptr && current->trackId == track &&
        current->fadeState == GameFramework::MusicFadeState::FadingOutToStop) {
        // Leaving the last level began to fade this track out, and a playing stream is not started again:
        // take it back from where the fade has got to.
        current->fadeState = GameFramework::MusicFadeState::FadingIn;
        current->fadeSpeed = musicStartSpeed;
        return;
    }
    // With no track or a different track on the level channel, all music is stopped before
    // starting. The same track, still playing, is not stopped.
    if (current == nullptr || current->trackId != track)
        soundPlayer->StopAllMusic(musicStopSpeed);
    soundPlayer->PlayMusic(track, levelChannel, musicStartSpeed);
}

void Game::HandleLogosWindow()
{
    // Taken before the base handler runs; when the logos end, the menu music starts.
    const int32_t result = ResultOf(logosWindow);
    GameBase::HandleLogosWindow();
    if (result == GameFramework::GUILogosWindowBase::Ended)
        soundPlayer->PlayMusic(menuTrack, menuChannel, musicStartSpeed);
}

void Game::HandleStartGameLogicWindow()
{
    const int32_t result = ResultOf(startGameLogicWindow);
    // While the stage screen is shown with no choice made, the menu music is restarted only if the
    // menu channel lost the menu track or stopped playing.
    if (result == GameFramework::GUIStartGameLogicWindowBase::None && startGameLogicWindow->shown) {
        // Keep the menu music going behind the stage screen.
        const GameFramework::MusicTrack* menu = soundPlayer->FindMusicChannel(menuChannel);
        if (menu == nullptr || menu->trackId != menuTrack ||
            soundPlayer->GetMusicState(menuChannel) != VantoranEngine::Sound::Playing)
            PlayMenuMusic();
    }
    if (result == GameFramework::GUIStartGameLogicWindowBase::Start) {
        // A next-level start tells the loading window to skip; any other start also hides the game
        // cursor.
        const bool nextLevel = startGameLogicWindow->mode == GameFramework::GUIStartGameLogicWindowBase::Mode::NextLevel;
        if (gameLogicLoadingWindow)
            gameLogicLoadingWindow->SetSkip(nextLevel);
        if (!nextLevel)
            HideGameCursor();
        const GameFramework::ProfileBase* profile = profiles->GetCurrentProfile();
        const bool continued = startGameLogicWindow->GetContinueMode() ==
                               GameFramework::GUIStartGameLogicWindowBase::ContinueMode::Continued;
        // The flower-screen sound plays for level 0 or for a continued game.
        if (profile->currentPosition.level == 0 || continued)
            soundPlayer->PlaySound(SoundId::FlowerScreenAppear);
    }
    GameBase::HandleStartGameLogicWindow();
}

void Game::HandleGameLogicLoadingWindow()
{
    const int32_t result = ResultOf(gameLogicLoadingWindow);
    GameBase::HandleGameLogicLoadingWindow();
    // Checked after the base handler; with no level present, the music is left as it is.
    if (result == GameFramework::GUILoadingWindowBase::Loaded && level != nullptr)
        PlayLevelMusic(level->GetPosition().stage);
}

void Game::HandleGameLogicExitWindow()
{
    const int32_t result = ResultOf(gameLogicExitWindow);
    GameBase::HandleGameLogicExitWindow();
    if (result == GameFramework::GUIGameLogicExitWindowBase::Leave) {
        ShowMenuBackground();
        PlayMenuMusic();
    }
}

void Game::HandleLevelCompleteWindow()
{
    // When the player goes on from the last level of a stage, the jingle replaces all music; this
    // is checked before the base handler.
    if (ResultOf(levelCompleteWindow) == GameFramework::GUILevelCompleteWindowBase::GoOn && level != nullptr &&
        IsLastLevelOfStage(level->GetPosition())) {
        soundPlayer->StopAllMusic(musicStopSpeed);
        soundPlayer->PlayMusic(jingleTrack, jingleChannel, musicStartSpeed);
    }
    GameBase::HandleLevelCompleteWindow();
}

void Game::HandleGameCompleteWindow()
{
    const int32_t result = ResultOf(gameCompleteWindow);
    GameBase::HandleGameCompleteWindow();
    if (result == GameFramework::GUIGameCompleteWindowBase::GoOn) {
        // Progress is moved to a default-constructed position before the return to the menu.
        progress->MoveTo({});
        ShowMenuBackground();
        PlayMenuMusic();
    }
}

void Game::HandleGameOverWindow()
{
    const int32_t result = ResultOf(gameOverWindow);
    GameBase::HandleGameOverWindow();
    if (result == GameFramework::GUIGameOverWindowBase::GoOn) {
        ShowMenuBackground();
        PlayMenuMusic();
    }
}


void Game::CreateWindows()
{
    // These three are made before GameBase::CreateWindows. The factories below pass the flower
    // house and title logo on, and DialogParent() reads flowerHouse. Without game data, none of
    // the three is made.
    if (GameData* data = GetGameData()) {
        flowerHouse = std::make_unique<GUIFlowerHouse>(static_cast<ProfileManager*>(profiles.get()), soundPlayer.get(),
                                                       engine.get(), data);
        titleLogo = std::make_unique<GUIBackgroundWindow>(engine.get(), flowerHouse.get(), data);
        creditsWindow = std::make_unique<GUICreditsWindow>(engine.get(), *data, language->current->code);
    }
    GameBase::CreateWindows();
}

VantoranEngine::GUIWindow* Game::DialogParent() const
{
    // With no flower house, the dialogs get null as their parent.
    return flowerHouse ? flowerHouse->GetDialogLayer() : nullptr;
}

std::unique_ptr<GameFramework::GUIWelcomeWindowBase> Game::CreateWelcomeWindow()
{
    return std::make_unique<GUIWelcomeWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUIExitWindowBase> Game::CreateExitWindow()
{
    return std::make_unique<GUIExitWindow>(engine.get(), *GetGameData(), DialogParent());
}

std::unique_ptr<GameFramework::GUIMainMenuWindowBase> Game::CreateMainMenuWindow()
{
    return std::make_unique<GUIMainMenuWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUIProfilesWindowBase> Game::CreateProfilesWindow()
{
    return std::make_unique<GUIProfilesWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUINewProfileWindowBase> Game::CreateNewProfileWindow()
{
    return std::make_unique<GUINewProfileWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUIRenameProfileWindowBase> Game::CreateRenameProfileWindow()
{
    return std::make_unique<GUIRenameProfileWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUIDeleteProfileWindowBase> Game::CreateDeleteProfileWindow()
{
    return std::make_unique<GUIDeleteProfileWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get());
}

std::unique_ptr<GameFramework::GUIProfileNameConflictWindowBase> Game::CreateProfileNameConflictWindow()
{
    return std::make_unique<GUIProfileNameConflictWindow>(engine.get(), *GetGameData(), DialogParent());
}

std::unique_ptr<GameFramework::GUIStartGameLogicWindowBase> Game::CreateStartGameLogicWindow()
{
    // Receives raw pointers to the title logo and flower house, both owned by Game. The destructor
    // destroys the windows before resetting these two.
    return std::make_unique<GUIStartGameLogicWindow>(engine.get(), *GetGameData(), language->current->code,
                                                     soundPlayer.get(), levels.get(), titleLogo.get(), DialogParent(),
                                                     profiles.get(), *progress, flowerHouse.get());
}

std::unique_ptr<GameFramework::GUIContinueGameLogicWindowBase> Game::CreateContinueGameLogicWindow()
{
    return std::make_unique<GUIContinueGameLogicWindow>(engine.get(), *GetGameData(), DialogParent(), profiles.get(),
                                                        *progress);
}

std::unique_ptr<GameFramework::GUIHighScoresWindowBase> Game::CreateHighScoresWindow()
{
    return std::make_unique<GUIHighScoresWindow>(engine.get(), *GetGameData(), DialogParent(), highScores.get());
}

std::unique_ptr<GameFramework::GUIOptionsWindowBase> Game::CreateOptionsWindow()
{
    return std::make_unique<GUIOptionsWindow>(engine.get(), *GetGameData(), DialogParent(), soundPlayer.get(),
                                              profiles.get());
}

std::unique_ptr<GameFramework::GUIGameLogicMenuWindowBase> Game::CreateGameLogicMenuWindow()
{
    return std::make_unique<GUIGameLogicMenuWindow>(engine.get(), *GetGameData(), soundPlayer.get(), profiles.get());
}

std::unique_ptr<GameFramework::GUIGameLogicExitWindowBase> Game::CreateGameLogicExitWindow()
{
    return std::make_unique<GUIGameLogicExitWindow>(engine.get(), *GetGameData());
}

std::unique_ptr<GameFramework::GUIGameLogicWindowBase> Game::CreateGameLogicWindow()
{
    return std::make_unique<GUIGameLogicWindow>(profiles.get(), engine.get(), GetGameData());
}

std::unique_ptr<GameFramework::GUILoadingWindowBase> Game::CreateGameLogicLoadingWindow()
{
    return std::make_unique<GUIGameLogicLoadingWindow>(engine.get(), soundPlayer.get());
}

std::unique_ptr<GameFramework::DataKeeper> Game::CreateGameLogicData(const GameFramework::StageInfo& stage,
                                                                     const GameFramework::LevelInfo&)
{
    // The level info is not used; the data depends on the stage alone.
    return std::make_unique<GameLogicData>(*engine, stage);
}

std::unique_ptr<GameFramework::GameLogicBase> Game::CreateGameLogic(const GameFramework::StageInfo& stage,
                                                                    const GameFramework::LevelInfo& level, int32_t lives)
{
    auto* data = static_cast<GameLogicData*>(levelData.get());
    // The background is kept from level to level within a stage and rebuilt when the stage
    // changes: stage 2 level 3 followed by stage 2 level 4 reuses it, while stage 3 gets a new
    // one. Without level data, none is made.
    if (levelBackground && levelBackground->level.stageIndex != level.stageIndex)
        levelBackground.reset();
    if (!levelBackground && data != nullptr)
        levelBackground = std::make_unique<GameLogicBackground>(level, *data, *engine->modelManager,
                                                                engine->guiManager->GetCamera(),
                                                                GetGameData()->butterflyModels);
    return BuildLevel([&](LevelWindows& windows) {
        // The level gets the address of levelBackground itself, so it works with the slot Game
        // keeps rather than with one background.
        return std::make_unique<GameLogic>(level, stage, lives, *engine, soundPlayer.get(), *GetGameData(), data,
                                           static_cast<ProfileManager*>(profiles.get()), &levelBackground, windows);
    });
}

std::unique_ptr<GameLogic> Game::BuildLevel(
    const std::function<std::unique_ptr<GameLogic>(LevelWindows&)>& build)
{
    // Sets whose level is gone are closed; a new level gets its own.
    std::erase_if(levelWindows, [](const LevelWindowSlot& slot) { return !slot.windows->IsOpen(); });
    auto windows = std::make_unique<LevelWindowSet>(*GetGameData(), engine.get(), language->current->code);
    // If build throws, the new set is destroyed with windows and never recorded.
    std::unique_ptr<GameLogic> made = build(*windows);
    // The level's pointer becomes the key WindowsOf searches by.
    levelWindows.push_back({made.get(), std::move(windows)});
    return made;
}

std::unique_ptr<GameFramework::GUIGameLogicPauseWindowBase> Game::CreateGameLogicPauseWindow()
{
    return std::make_unique<GUIGameLogicPauseWindow>(engine.get(), *GetGameData());
}

std::unique_ptr<GameFramework::GUILevelCompleteWindowBase> Game::CreateLevelCompleteWindow()
{
    return std::make_unique<GUILevelCompleteWindow>(engine.get(), *GetGameData(), soundPlayer.get());
}

std::unique_ptr<GameFramework::GUIStageCompleteWindowBase> Game::CreateStageCompleteWindow()
{
    return std::make_unique<GUIStageCompleteWindow>(engine.get(), *GetGameData(), soundPlayer.get());
}

std::unique_ptr<GameFramework::GUIGameCompleteWindowBase> Game::CreateGameCompleteWindow()
{
    return std::make_unique<GUIGameCompleteWindow>(engine.get(), *GetGameData());
}

std::unique_ptr<GameFramework::GUIGameOverWindowBase> Game::CreateGameOverWindow()
{
    return std::make_unique<GUIGameOverWindow>(engine.get(), *GetGameData());
}

void Game::HandleMainMenuWindow()
{
    // Credits are handled here and the base handler is skipped for them; UpdateWindows shows the
    // main menu again when they end.
    if (ResultOf(mainMenuWindow) == GameFramework::GUIMainMenuWindowBase::Credits && creditsWindow) {
        mainMenuWindow->Hide();
        creditsWindow->Start();
        return;
    }
    GameBase::HandleMainMenuWindow();
}

void Game::ShowMenuBackground()
{
    // Resets the title logo and shows the flower house; either step is skipped when that object
    // was never made.
    if (titleLogo)
        titleLogo->Reset();
    if (flowerHouse)
        flowerHouse->Show();
}

void Game::HideTitleLogo()
{
    if (titleLogo)
        titleLogo->Remove();
}

void Game::HandleLoadingWindow()
{
    const int32_t result = ResultOf(loadingWindow);
    GameBase::HandleLoadingWindow();
    // Once the loading window reports Loaded, the menu background appears.
    if (result == GameFramework::GUILoadingWindowBase::Loaded)
        ShowMenuBackground();
}

void Game::HandleContinueGameLogicWindow()
{
    const int32_t result = ResultOf(continueGameLogicWindow);
    using ContinueMode = GameFramework::GUIStartGameLogicWindowBase::ContinueMode;
    // The continue window's choice goes to the stage screen before the base handler runs;
    // HandleStartGameLogicWindow later reads it to decide on the flower-screen sound.
    if (startGameLogicWindow) {
        if (result == GameFramework::GUIContinueGameLogicWindowBase::Continue)
            startGameLogicWindow->SetContinueMode(ContinueMode::Continued);
        else if (result == GameFramework::GUIContinueGameLogicWindowBase::NewGame)
            startGameLogicWindow->SetContinueMode(ContinueMode::Discarded);
    }
    if (result == GameFramework::GUIContinueGameLogicWindowBase::Continue)
        HideTitleLogo();
    GameBase::HandleContinueGameLogicWindow();
}

void Game::HandleLevelWon()
{
    const GameFramework::ProfileBase* profile = profiles->GetCurrentProfile();
    // Taken before the base handler. firstWin needs the won level to end a stage and to equal the
    // profile's best position, in a game not yet completed.
    const GameFramework::LevelPosition won = level->GetPosition();
    const GameFramework::LevelPosition next = levels->NextLevelPosition(won);
    const bool stageEnd = IsLastLevelOfStage(won);
    const bool firstWin = stageEnd && GameFramework::IsSamePosition(profile->bestPosition, won) &&
                          !profile->gameCompleted;
    if (stageEnd && levelCompleteWindow)
        static_cast<GUILevelCompleteWindow*>(levelCompleteWindow.get())->SetLastLevelOfStage(true);
    GameBase::HandleLevelWon();
    // The stage screen makes the change; without one the player simply moves on.
    if (firstWin && startGameLogicWindow != nullptr)
        progress->StageWon(won, next);
}

void Game::StepBackLevel()
{
    GameBase::StepBackLevel();
    // The stage screen then starts the stepped-back level at once, as after a level of the stage.
    if (startGameLogicWindow)
        startGameLogicWindow->Show(GameFramework::GUIStartGameLogicWindowBase::Mode::NextLevel);
}

void Game::HandleStageCompleteWindow()
{
    // Going on from a completed stage resets the title logo and shows the flower house, then
    // removes the logo, leaving the flower house in view.
    if (ResultOf(stageCompleteWindow) == GameFramework::GUIStageCompleteWindowBase::GoOn) {
        ShowMenuBackground();
        HideTitleLogo();
    }
    GameBase::HandleStageCompleteWindow();
}

} // namespace Petalwork
