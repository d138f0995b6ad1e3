/*
 * Runs the game on top of the engine. The constructor reads the version and install path from the
 * registry. Init builds the engine, copies its service pointers and creates the player data and
 * the logos and loading windows; the remaining windows appear only once the loading window reports
 * Loaded. Every Tick handles focus and pending video mode checks, updates the engine, and makes
 * three rounds of ProcessTransitions, each followed by ClearResults, before UpdateWindows. Results
 * set in UpdateWindows are acted on in the next tick's first round and zeroed right after it, so
 * none is acted on twice.
 */
#include "framework/GameBase.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineDescriptor.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls_DI7.h"
#include "engine/core/devices/Window.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Random.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/DataKeeper.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIDeleteProfileWindowBase.h"
#include "framework/GUIExitWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameCursorBase.h"
#include "framework/GUIGameLogicExitWindowBase.h"
#include "framework/GUIGameLogicMenuWindowBase.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUIHighScoresWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUINewProfileWindowBase.h"
#include "framework/GUIOptionsWindowBase.h"
#include "framework/GUIProfileNameConflictWindowBase.h"
#include "framework/GUIProfilesWindowBase.h"
#include "framework/GUIRenameProfileWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/PlayerProgress.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundPlayer.h"
#include "framework/TextFileWords.h"
#include "platform/os/Clock.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"

#include <cstdlib>
#include <vector>

namespace GameFramework {

using VantoranEngine::ConfigType;

namespace {

// Registered in RegisterConsoleVariables. A command counts as issued while its ready flag is
// false, and ShowDebugStatistics or Tick sets it back to true once it has acted.
constexpr const char* videoMemoryCommand = "d_get_used_video_memory_size";
constexpr const char* occupationCommand = "d_get_manages_occupation";
constexpr const char* texturesCommand = "d_get_loaded_textures";
constexpr const char* showStatisticsName = "d_show_statistics";
constexpr const char* updateVideoModeCommand = "g_update_video_mode";
// 2 to the 20th bytes, for the video memory line in megabytes.
constexpr float bytesPerMegabyte = 1048576.0f;
// Rounds of ProcessTransitions and ClearResults per Tick.
constexpr int transitionPasses = 3;

// CurrentUser, like any value outside the enumeration, falls through to the platform's
// CurrentUser.
Platform::RegistryRoot RootOf(RegistryRootIndex index)
{
    switch (index) {
    case RegistryRootIndex::ClassesRoot: return Platform::RegistryRoot::ClassesRoot;
    case RegistryRootIndex::CurrentConfig: return Platform::RegistryRoot::CurrentConfig;
    case RegistryRootIndex::LocalMachine: return Platform::RegistryRoot::LocalMachine;
    case RegistryRootIndex::Users: return Platform::RegistryRoot::Users;
    case RegistryRootIndex::CurrentUser: break;
    }
    return Platform::RegistryRoot::CurrentUser;
}

} // namespace

// Company X and title Y give the key SOFTWARE\X\Y. The version and install path are looked up
// first under LocalMachine, then under CurrentUser.
GameBase::GameBase(const std::string& title, const std::string& company)
    : company(company), title(title), registryKey("SOFTWARE\\" + company + "\\" + title)
{
    std::string text;
    if (!ReadRegistryString(RegistryRootIndex::LocalMachine, "Version", registryKey, text) &&
        !ReadRegistryString(RegistryRootIndex::CurrentUser, "Version", registryKey, text))
        text = std::to_string(version);
    // atoi yields 0 for a text that does not start with a number.
    version = std::atoi(text.c_str());
    if (!ReadRegistryString(RegistryRootIndex::LocalMachine, "InstallPath", registryKey, installPath) &&
        !ReadRegistryString(RegistryRootIndex::CurrentUser, "InstallPath", registryKey, installPath))
        installPath = Platform::GetProgramDirectory();
    // Created now, so that the log of the very first run (and of a failing start) has a folder.
    userDataRoot = Platform::GetUserDataDirectory(company, title, true);
}

// Windows, the level and the player data go first, and the console variables come next, since one
// of them is bound to the showStatistics member. The engine goes last because the copied service
// pointers, config among them, point into it.
GameBase::~GameBase()
{
    DestroyObjects();
    UnregisterConsoleVariables();
    engine.reset();
}

bool GameBase::ReadRegistryString(RegistryRootIndex root, const std::string& valueName, const std::string& keyPath,
                                  std::string& out)
{
    Platform::RegistryKey key;
    // On any failure, out is left untouched, which lets the constructor's fallbacks take over.
    if (!Platform::RegistryOpenKey(RootOf(root), keyPath, key))
        return false;
    // Starts as Binary, so only a query that reports String passes the check below.
    Platform::RegistryType type = Platform::RegistryType::Binary;
    std::string data;
    const bool read = Platform::RegistryQueryValue(key, valueName, type, data);
    // Closed right after the query, whatever it returned.
    Platform::RegistryCloseKey(key);
    // Refuses a failed read, a non-string value or data longer than registryValueLimit.
    if (!read || type != Platform::RegistryType::String || data.size() > registryValueLimit)
        return false;
    // Cuts at the first NUL: data "12\0" gives "12", and data with no NUL is kept whole because
    // find returns npos.
    out = data.substr(0, data.find('\0'));
    return true;
}

// The order matters. Service pointers need the engine, and LoadFonts and LoadTexts need language
// and the font and text managers. CreateConsole needs the consoleFontId that LoadFonts reads, and
// RegisterSounds needs the sound player. Progress needs profiles and levels, and the logos window
// is shown last, once everything it may use exists.
void GameBase::Init()
{
    VantoranEngine::EngineDescriptor descriptor;
    FillEngineDescriptor(descriptor);
    engine = std::make_unique<VantoranEngine::Engine>(descriptor);
    CopyServicePointers();
    // The random generator is seeded from the tick count, so runs differ.
    VantoranEngine::RandomSeed = Platform::GetTickCount();
    language = std::make_unique<LanguageManager>();
    RegisterConsoleVariables();
    LoadFonts();
    LoadTexts();
    VantoranEngine::Camera* camera = guiManager->GetCamera();
    // The GUI camera spans the virtual screen size whatever the real video mode is.
    camera->orthoWidth = virtualScreenWidth;
    camera->orthoHeight = virtualScreenHeight;
    CreateConsole();
    // Read only after CreateConsole, because the engine owns the console made there.
    console = engine->console.get();
    soundPlayer = std::make_unique<SoundPlayer>(*engine, GetDefaultMusicVolume(), GetDefaultSoundVolume());
    levels = CreateLevelManager();
    profiles = CreateProfileManager();
    if (profiles && levels) // a game without them has no player to move
        progress = std::make_unique<PlayerProgress>(*profiles, *levels);
    highScores = std::make_unique<HighScoresTable>(*engine, userDataRoot);
    gameData = CreateGameData();
    // Each factory may return null; the transition code passes null windows by.
    cursor = CreateGameCursor();
    logosWindow = CreateLogosWindow();
    loadingWindow = CreateLoadingWindow();
    RegisterSounds();
    if (logosWindow)
        logosWindow->Show();
}

// Non-owning pointers into the engine's services; they stay valid until the destructor resets the
// engine.
void GameBase::CopyServicePointers()
{
    log = engine->messageManager.get();
    memoryManager = engine->memoryManager.get();
    fileManager = engine->fileManager.get();
    timerManager = engine->timerManager.get();
    config = engine->config.get();
    window = engine->window.get();
    renderSystem = static_cast<VantoranEngine::RenderSystem_D3D7*>(engine->renderSystem.get());
    lightManager = engine->lightManager.get();
    shaderManager = engine->shaderManager.get();
    textureManager = shaderManager->textureManager.get();
    modelManager = engine->modelManager.get();
    spriteGroupManager = engine->spriteGroupManager.get();
    particleSystemManager = engine->particleSystemManager.get();
    controls = static_cast<VantoranEngine::Controls_DI7*>(engine->controls.get());
    soundManager = engine->soundManager.get();
    guiManager = engine->guiManager.get();
    fontManager = guiManager->GetFontManager();
    textManager = guiManager->GetTextManager();
    guiSoundManager = guiManager->GetSoundManager();
    screenCapture = engine->screenCapture.get();
}

// The log and configuration files go to the user data folder, and the packs to "Data" under the
// install path. The default video mode is 800x600x32 in full screen, and neither is forced.
void GameBase::FillEngineDescriptor(VantoranEngine::EngineDescriptor& descriptor)
{
    descriptor.title = title;
    descriptor.version = version;
    descriptor.baseDirectory = installPath;
    descriptor.saveConfig = true;
    descriptor.configName = title;
    descriptor.logEnabled = true;
    descriptor.logReopen = false;
    descriptor.logDirectory = userDataRoot;
    descriptor.logName = title;
    descriptor.configDirectory = userDataRoot;
    descriptor.packDirectory = "Data";
    descriptor.parentWindow = 0;
    descriptor.iconId = 0;
    descriptor.unusedFlag = true;
    descriptor.forceVideoMode = false;
    descriptor.videoMode = "800x600x32";
    descriptor.forceFullscreen = false;
    descriptor.fullscreenDefault = true;
    descriptor.sound3D = false;
}

void GameBase::RegisterConsoleVariables()
{
    // Commands carry no storage; only d_show_statistics is bound to a member, showStatistics,
    // starting at "0".
    config->Register("", videoMemoryCommand, ConfigType::Command, false, nullptr, false);
    config->Register("", occupationCommand, ConfigType::Command, false, nullptr, false);
    config->Register("", texturesCommand, ConfigType::Command, false, nullptr, false);
    config->Register("0", showStatisticsName, ConfigType::Bool, true, &showStatistics, false);
    config->Register("", updateVideoModeCommand, ConfigType::Command, false, nullptr, false);
    // Lets UnregisterConsoleVariables skip the work when Init never got this far.
    consoleVariablesRegistered = true;
}

void GameBase::UnregisterConsoleVariables()
{
    // The destructor may run before Init made the engine and its config.
    if (!consoleVariablesRegistered || !config)
        return;
    for (const char* name : {videoMemoryCommand, occupationCommand, texturesCommand, showStatisticsName,
                             updateVideoModeCommand})
        config->Unregister(name);
    consoleVariablesRegistered = false;
}

void GameBase::LoadFonts()
{
    try {
        // The list gives the font count and the console font id. Each font then has a font file,
        // colour image, opacity image, size, missing advance, spacing and a lower-case flag.
        auto list = fileManager->OpenTextual("data\\ui\\fonts\\" + language->current->code + ".ini", false);
        fontCount = list->ReadInt();
        consoleFontId = list->ReadInt();
        // The loop index is the font id, so a font whose LoadFont returns null is skipped but the
        // ids after it keep their places. A count of 0 or less loads nothing.
        for (int32_t id = 0; id < fontCount; ++id) {
            std::string fontFile, colourImage, opacityImage;
            if (!ReadNextWord(*list, fontFile))
                break; // a truncated list ends with the fonts read so far
            ReadNextWord(*list, colourImage);
            ReadNextWord(*list, opacityImage);
            const float size = list->ReadFloat();
            const float missingAdvance = list->ReadFloat();
            const float spacing = list->ReadFloat();
            const int32_t lowerCase = list->ReadInt();
            VantoranEngine::ShaderDescriptor material;
            VantoranEngine::BuildGUIShaderDescriptor(material, colourImage, opacityImage, 1);
            VantoranEngine::GUIFont* font = fontManager->LoadFont(id, material, fontFile);
            if (!font)
                continue;
            font->size = size;
            font->missingAdvance = missingAdvance;
            font->spacing = spacing;
            if (lowerCase != 0)
                font->AddLowerCaseGlyphs();
        }
    } catch (const VantoranEngine::FileError&) {
        // An unreadable font list leaves the fonts loaded so far; start-up goes on.
    }
}

void GameBase::LoadTexts()
{
    LoadTextFile("common");
}

void GameBase::LoadTextFile(const std::string& name)
{
    // Language code en and name common give ui\texts\en\common.ini.
    textManager->LoadTexts("ui\\texts\\" + language->current->code + "\\" + name + ".ini");
}

// Uses the consoleFontId read by LoadFonts, so it must follow it.
void GameBase::CreateConsole()
{
    VantoranEngine::ShaderDescriptor background;
    VantoranEngine::BuildGUIShaderDescriptor(background, "ui\\console\\console.jpg", "32bit", 1);
    engine->CreateConsole(engine->GetCaption(), background, consoleFontId, "~", 0.95f, 308.0f, 1000.0f);
}

// Empty here; Init calls it once, after the sound player exists.
void GameBase::RegisterSounds()
{
}

// Each issued command is marked ready before logging, so one issue logs one report; 3145728 bytes
// of video memory log as 3.00 Mb.
void GameBase::ShowDebugStatistics()
{
    if (!config->IsCommandReady(videoMemoryCommand)) {
        config->SetCommandReady(videoMemoryCommand, true);
        const float megabytes = static_cast<float>(textureManager->GetUsedVideoMemory()) / bytesPerMegabyte;
        log->LogMessage("Video Memory Used: " + VantoranEngine::FloatToString(megabytes, 2) + " Mb");
    }
    if (!config->IsCommandReady(occupationCommand)) {
        config->SetCommandReady(occupationCommand, true);
        auto count = [](size_t value) { return VantoranEngine::UIntToString(0, static_cast<unsigned>(value)); };
        log->LogMessage("Shader users count: " + count(shaderManager->GetUserCount()));
        log->LogMessage("Shaders count: " + count(static_cast<size_t>(shaderManager->shaderCount)));
        log->LogMessage("Textures count: " + count(textureManager->GetTextureCount()));
        log->LogMessage("Models count: " + count(modelManager->models.count));
        // Without a sound device there are no slots at all.
        log->LogMessage("Sounds count: " + count(soundManager ? soundManager->GetSlotCount() : 0));
    }
    if (!config->IsCommandReady(texturesCommand)) {
        config->SetCommandReady(texturesCommand, true);
        std::vector<VantoranEngine::Texture2D*> textures;
        textureManager->GetLoadedTextures(textures);
        // Logs one line per loaded texture, its index and then its name.
        for (size_t i = 0; i < textures.size(); ++i)
            log->LogMessage("Texture " + VantoranEngine::UIntToString(0, static_cast<unsigned>(i)) + ": " +
                            textures[i]->name);
    }
}

// 0 unless overridden. Init hands this value to the SoundPlayer constructor.
float GameBase::GetDefaultMusicVolume()
{
    return 0.0f;
}

// 0 unless overridden; it goes to the SoundPlayer constructor with the music default.
float GameBase::GetDefaultSoundVolume()
{
    return 0.0f;
}

void GameBase::ResetDevice()
{
    renderSystem->Reset(3);
}

// Category music and name theme give audio\music\theme.wav when that file exists under the data
// folder. Otherwise the result is audio\music\theme.ogg, whether or not that file exists.
std::string GameBase::AudioFilePath(const std::string& category, const std::string& name) const
{
    const std::string base = "audio\\" + category + "\\" + name + ".";
    // The sound reader opens its names under the data folder; ask about that file.
    if (fileManager->Exists(VantoranEngine::FileManager::GetDataPath(base + "wav")))
        return base + "wav";
    return base + "ogg";
}

// Returns true only when this call has just paused a playing level, so that Tick finishes the
// frame and the pause window gets drawn. Otherwise it keeps the window, display, timers and sound
// alive without engine->Update, sleeps, and returns false so Tick stops.
bool GameBase::LoseFocus()
{
    // Only on the first unfocused tick; later ones skip the level entirely.
    if (level && !focusLost) {
        if (level->GetState() == LevelState::Playing) {
            // Paused behind the pause window, which this frame still draws.
            level->SetState(LevelState::Paused);
            if (gameLogicWindow)
                gameLogicWindow->SetActive(false);
            if (pauseWindow)
                pauseWindow->Show();
            soundPlayer->FadeAll(true, false, focusFadeSpeed);
            // Tick gives the timer this value back when focus returns, so its timer stays paused
            // while the pause window waits.
            rememberedTimerPause = true;
            focusLost = true;
            return true;
        }
        // A level in any other state has its timer's own pause flag saved and the timer paused;
        // Tick gives the flag back.
        rememberedTimerPause = level->GetLevelTimer()->IsPaused();
        level->GetLevelTimer()->SetPaused(true);
    }
    window->Update();
    renderSystem->Refresh();
    timerManager->Update();
    if (soundManager)
        soundManager->Update(true);
    // The fade-out runs once per loss of focus.
    if (!focusLost) {
        soundPlayer->FadeAll(true, false, focusFadeSpeed);
        focusLost = true;
    }
    Platform::Sleep(unfocusedSleep);
    return false;
}

void GameBase::Tick()
{
    // Without focus, only a freshly paused level lets the rest of the tick run.
    if (!window->HasFocus()) {
        if (!LoseFocus())
            return;
    } else if (focusLost) {
        soundPlayer->FadeAll(false, true, focusFadeSpeed);
        if (level)
            level->GetLevelTimer()->SetPaused(rememberedTimerPause);
        focusLost = false;
    }
    // Issued by Apply or the console; the check runs once and the command is marked done.
    if (!config->IsCommandReady(updateVideoModeCommand)) {
        renderSystem->CheckVideoMode();
        config->SetCommandReady(updateVideoModeCommand, true);
    }
    // The device reset happens between a fade-out and a fade-in of all sound.
    if (renderSystem->videoModeChanged) {
        soundPlayer->FadeAll(true, false, focusFadeSpeed);
        ResetDevice();
        soundPlayer->FadeAll(false, true, focusFadeSpeed);
        controls->inputHold = true; // keys held through the reset count only once released
    }
    engine->Update();
    ShowDebugStatistics();
    soundPlayer->Update();
    // Each round is followed by ClearResults, so a result or level change is acted on in the first
    // round only.
    for (int pass = 0; pass < transitionPasses; ++pass) {
        ProcessTransitions();
        ClearResults();
    }
    UpdateWindows();
    if (cursor)
        cursor->Update();
    // The frame ends after the windows and the cursor have updated.
    engine->EndFrame();
}

void GameBase::DestroyObjects()
{
    // The running level first: it reads the windows, the bundles and the game's own objects.
    level.reset();
    DestroyWindows();
    loadingWindow.reset();
    highScores.reset();
    // Progress is destroyed before profiles and levels, since it was built from references to
    // both.
    progress.reset();
    profiles.reset();
    levels.reset();
    gameData.reset();
    levelData.reset();
    previousLevelData.reset();
    language.reset();
    // Last, because it was built from the engine, which the destructor resets only afterwards.
    soundPlayer.reset();
}

namespace {

// A window whose screen the game does not have yet is null; the flow passes it by.
template <typename Window, typename... Args>
void ShowWindow(const std::unique_ptr<Window>& window, Args&&... args)
{
    // Forwards any extra arguments, such as a mode, to that window's own Show.
    if (window != nullptr)
        window->Show(std::forward<Args>(args)...);
}

template <typename Window>
void HideWindow(const std::unique_ptr<Window>& window)
{
    if (window != nullptr)
        window->Hide();
}

} // namespace

// Called once, from HandleLoadingWindow. DestroyWindows resets these in exactly the reverse order.
void GameBase::CreateWindows()
{
    gameLogicLoadingWindow = CreateGameLogicLoadingWindow();
    welcomeWindow = CreateWelcomeWindow();
    exitWindow = CreateExitWindow();
    mainMenuWindow = CreateMainMenuWindow();
    profilesWindow = CreateProfilesWindow();
    newProfileWindow = CreateNewProfileWindow();
    renameProfileWindow = CreateRenameProfileWindow();
    deleteProfileWindow = CreateDeleteProfileWindow();
    profileNameConflictWindow = CreateProfileNameConflictWindow();
    startGameLogicWindow = CreateStartGameLogicWindow();
    continueGameLogicWindow = CreateContinueGameLogicWindow();
    highScoresWindow = CreateHighScoresWindow();
    optionsWindow = CreateOptionsWindow();
    gameLogicWindow = CreateGameLogicWindow();
    pauseWindow = CreateGameLogicPauseWindow();
    gameLogicMenuWindow = CreateGameLogicMenuWindow();
    gameLogicExitWindow = CreateGameLogicExitWindow();
    levelCompleteWindow = CreateLevelCompleteWindow();
    stageCompleteWindow = CreateStageCompleteWindow();
    gameCompleteWindow = CreateGameCompleteWindow();
    gameOverWindow = CreateGameOverWindow();
}

// Each handler runs only when its window exists. Level changes are handled after the in-level
// windows and before the end-of-level overlays, so a Won change shows levelCompleteWindow in the
// same round.
void GameBase::ProcessTransitions()
{
    if (logosWindow)
        HandleLogosWindow();
    if (loadingWindow)
        HandleLoadingWindow();
    if (welcomeWindow)
        HandleWelcomeWindow();
    if (exitWindow)
        HandleExitWindow();
    if (mainMenuWindow)
        HandleMainMenuWindow();
    if (profilesWindow)
        HandleProfilesWindow();
    if (gameLogicLoadingWindow)
        HandleGameLogicLoadingWindow();
    if (newProfileWindow)
        HandleNewProfileWindow();
    if (renameProfileWindow)
        HandleRenameProfileWindow();
    if (deleteProfileWindow)
        HandleDeleteProfileWindow();
    if (profileNameConflictWindow)
        HandleProfileNameConflictWindow();
    if (startGameLogicWindow)
        HandleStartGameLogicWindow();
    if (continueGameLogicWindow)
        HandleContinueGameLogicWindow();
    if (highScoresWindow)
        HandleHighScoresWindow();
    if (optionsWindow)
        HandleOptionsWindow();
    if (gameLogicWindow)
        HandleGameLogicWindow();
    if (pauseWindow)
        HandleGameLogicPauseWindow();
    if (gameLogicMenuWindow)
        HandleGameLogicMenuWindow();
    if (gameLogicExitWindow)
        HandleGameLogicExitWindow();
    // IsChanged is cleared in ClearResults, so each change of level state is acted on once.
    if (level != nullptr && level->IsChanged()) {
        switch (level->GetState()) {
        case LevelState::Won:
            HandleLevelWon();
            break;
        case LevelState::Lost:
            HandleLevelLost();
            break;
        case LevelState::Restart:
            HandleLevelRestart();
            break;
        default:
            break;
        }
    }
    if (levelCompleteWindow)
        HandleLevelCompleteWindow();
    if (stageCompleteWindow)
        HandleStageCompleteWindow();
    if (gameCompleteWindow)
        HandleGameCompleteWindow();
    if (gameOverWindow)
        HandleGameOverWindow();
}

// Zeroes every result and the level's change flag after each round, so later rounds of the same
// tick act on nothing again.
void GameBase::ClearResults()
{
    auto clear = [](auto& window) {
        if (window != nullptr)
            window->result = 0;
    };
    clear(logosWindow);
    clear(loadingWindow);
    clear(gameLogicLoadingWindow);
    clear(welcomeWindow);
    clear(exitWindow);
    clear(mainMenuWindow);
    clear(profilesWindow);
    clear(newProfileWindow);
    clear(renameProfileWindow);
    clear(deleteProfileWindow);
    clear(profileNameConflictWindow);
    clear(startGameLogicWindow);
    clear(continueGameLogicWindow);
    clear(highScoresWindow);
    clear(optionsWindow);
    clear(gameLogicWindow);
    clear(pauseWindow);
    clear(gameLogicMenuWindow);
    clear(gameLogicExitWindow);
    clear(levelCompleteWindow);
    clear(stageCompleteWindow);
    clear(gameCompleteWindow);
    clear(gameOverWindow);
    if (level != nullptr)
        level->ClearChanged();
}

// Every existing window updates whether shown or not. The level updates in the same place that
// ProcessTransitions handles it.
void GameBase::UpdateWindows()
{
    auto update = [](auto& window) {
        if (window != nullptr)
            window->Update();
    };
    update(logosWindow);
    update(loadingWindow);
    update(welcomeWindow);
    update(exitWindow);
    update(mainMenuWindow);
    update(profilesWindow);
    update(newProfileWindow);
    update(renameProfileWindow);
    update(deleteProfileWindow);
    update(profileNameConflictWindow);
    update(gameLogicLoadingWindow);
    update(startGameLogicWindow);
    update(continueGameLogicWindow);
    update(highScoresWindow);
    update(optionsWindow);
    update(gameLogicWindow);
    update(pauseWindow);
    update(gameLogicMenuWindow);
    update(gameLogicExitWindow);
    if (level != nullptr)
        UpdateLevel();
    update(levelCompleteWindow);
    update(stageCompleteWindow);
    update(gameCompleteWindow);
    update(gameOverWindow);
}

// Only called while a level exists.
void GameBase::UpdateLevel()
{
    level->Update();
}

// The cursor is created in Init and may be null.
void GameBase::ShowGameCursor()
{
    if (cursor != nullptr)
        cursor->ShowCursor();
}

void GameBase::HideGameCursor()
{
    if (cursor != nullptr)
        cursor->HideCursor();
}

void GameBase::HandleLogosWindow()
{
    if (ResultOf(logosWindow) != GUILogosWindowBase::Ended)
        return;
    // The loading window is shown with the game data to load, which may be null if CreateGameData
    // returned none.
    logosWindow->Hide();
    ShowWindow(loadingWindow, gameData.get());
}

void GameBase::HandleLoadingWindow()
{
    if (ResultOf(loadingWindow) != GUILoadingWindowBase::Loaded)
        return;
    loadingWindow->Hide();
    // The Hide above comes before this, so the loading window is gone when the new windows appear.
    CreateWindows(); // the game's own: its flower house and title logo come before the dialogs under them
    // Profiles must exist here. Any stored profile leads to the main menu, and none leads to the
    // welcome dialog.
    if (!profiles->GetProfiles().empty())
        ShowWindow(mainMenuWindow);
    else
        ShowWindow(welcomeWindow);
    ShowGameCursor();
}

void GameBase::HandleWelcomeWindow()
{
    switch (ResultOf(welcomeWindow)) {
    case GUIWelcomeWindowBase::Created:
        welcomeWindow->Hide();
        ShowWindow(mainMenuWindow);
        break;
    case GUIWelcomeWindowBase::Exit:
        welcomeWindow->Hide();
        // The argument tells the exit dialog where its back button returns.
        ShowWindow(exitWindow, GUIExitWindowBase::BackToWelcome);
        break;
    default:
        break;
    }
}

void GameBase::HandleExitWindow()
{
    switch (ResultOf(exitWindow)) {
    case GUIExitWindowBase::BackToWelcome:
        exitWindow->Hide();
        ShowWindow(welcomeWindow);
        break;
    case GUIExitWindowBase::BackToMainMenu:
        exitWindow->Hide();
        ShowWindow(mainMenuWindow);
        break;
    case GUIExitWindowBase::BackToNewProfile:
        exitWindow->Hide();
        ShowWindow(newProfileWindow, GUINewProfileWindowBase::Mode::BackFromConflict);
        break;
    case GUIExitWindowBase::Quit:
        engine->RequestExit(); // the window stays up for the last frame
        break;
    default:
        break;
    }
}

void GameBase::HandleMainMenuWindow()
{
    switch (ResultOf(mainMenuWindow)) {
    case GUIMainMenuWindowBase::ChangeProfile:
        mainMenuWindow->Hide();
        ShowWindow(profilesWindow);
        break;
    // A saved game in the current profile leads to the continue dialog. Otherwise a new game
    // starts in progress and the stage screen opens in NewGame mode.
    case GUIMainMenuWindowBase::Start: {
        mainMenuWindow->Hide();
        const ProfileBase* profile = profiles->GetCurrentProfile();
        if (profile != nullptr && profile->savedGame) {
            ShowWindow(continueGameLogicWindow);
        } else {
            if (progress != nullptr) // none in a game without a catalogue
                progress->StartNewGame();
            ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::NewGame);
        }
        break;
    }
    case GUIMainMenuWindowBase::HighScores:
        mainMenuWindow->Hide();
        // Null where EndGame passes what highScores->Add returned.
        ShowWindow(highScoresWindow, GUIHighScoresWindowBase::Mode::MainMenu, nullptr);
        break;
    case GUIMainMenuWindowBase::Options:
        mainMenuWindow->Hide();
        ShowWindow(optionsWindow);
        break;
    case GUIMainMenuWindowBase::Exit:
        mainMenuWindow->Hide();
        ShowWindow(exitWindow, GUIExitWindowBase::BackToMainMenu);
        break;
    default:
        break;
    }
}

void GameBase::HandleProfilesWindow()
{
    switch (ResultOf(profilesWindow)) {
    case GUIProfilesWindowBase::New:
        profilesWindow->Hide();
        ShowWindow(newProfileWindow, GUINewProfileWindowBase::Mode::Fresh);
        break;
    case GUIProfilesWindowBase::Rename:
        profilesWindow->Hide();
        // true makes the rename dialog take the selected name as the one to rename.
        ShowWindow(renameProfileWindow, true, profilesWindow->selectedProfileName);
        break;
    case GUIProfilesWindowBase::Delete:
        profilesWindow->Hide();
        ShowWindow(deleteProfileWindow, profilesWindow->selectedProfileName);
        break;
    case GUIProfilesWindowBase::Done:
        profilesWindow->Hide();
        ShowWindow(mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::HandleNewProfileWindow()
{
    switch (ResultOf(newProfileWindow)) {
    case GUINewProfileWindowBase::NameTaken:
        newProfileWindow->Hide();
        ShowWindow(profileNameConflictWindow, GUIProfileNameConflictWindowBase::Mode::NewName);
        break;
    case GUINewProfileWindowBase::Back:
        newProfileWindow->Hide();
        ShowWindow(profilesWindow);
        break;
    case GUINewProfileWindowBase::Exit:
        newProfileWindow->Hide();
        // The exit dialog's BackToNewProfile result reopens the dialog in BackFromConflict mode,
        // which keeps what was typed.
        ShowWindow(exitWindow, GUIExitWindowBase::BackToNewProfile);
        break;
    default:
        break;
    }
}

void GameBase::HandleRenameProfileWindow()
{
    switch (ResultOf(renameProfileWindow)) {
    case GUIRenameProfileWindowBase::NameTaken:
        renameProfileWindow->Hide();
        ShowWindow(profileNameConflictWindow, GUIProfileNameConflictWindowBase::Mode::Rename);
        break;
    case GUIRenameProfileWindowBase::Back:
        renameProfileWindow->Hide();
        ShowWindow(profilesWindow);
        break;
    default:
        break;
    }
}

void GameBase::HandleDeleteProfileWindow()
{
    switch (ResultOf(deleteProfileWindow)) {
    case GUIDeleteProfileWindowBase::Back:
        deleteProfileWindow->Hide();
        ShowWindow(profilesWindow);
        break;
    // Deleting the last profile leaves no menu to return to, so a fresh new-profile dialog
    // follows.
    case GUIDeleteProfileWindowBase::NoneLeft:
        deleteProfileWindow->Hide();
        ShowWindow(newProfileWindow, GUINewProfileWindowBase::Mode::Fresh);
        break;
    default:
        break;
    }
}

void GameBase::HandleProfileNameConflictWindow()
{
    switch (ResultOf(profileNameConflictWindow)) {
    case GUIProfileNameConflictWindowBase::BackToNew:
        profileNameConflictWindow->Hide();
        // Reopened in BackFromConflict mode, so the typed name stays.
        ShowWindow(newProfileWindow, GUINewProfileWindowBase::Mode::BackFromConflict);
        break;
    case GUIProfileNameConflictWindowBase::BackToRename:
        profileNameConflictWindow->Hide();
        // takeName false keeps the oldProfileName the rename dialog already holds, and the empty
        // name is ignored.
        ShowWindow(renameProfileWindow, false, std::u16string());
        break;
    default:
        break;
    }
}

void GameBase::HandleHighScoresWindow()
{
    if (ResultOf(highScoresWindow) != GUIHighScoresWindowBase::Close)
        return;
    highScoresWindow->Hide();
    ShowWindow(mainMenuWindow);
}

void GameBase::HandleOptionsWindow()
{
    if (ResultOf(optionsWindow) != GUIOptionsWindowBase::Close)
        return;
    optionsWindow->Hide();
    ShowWindow(mainMenuWindow);
}

// The current data moves into previousLevelData, freeing the set before it. New data is made for
// the current profile's position, which requires a current profile.
void GameBase::PrepareLevelData()
{
    previousLevelData = std::move(levelData);
    const LevelPosition position = profiles->GetCurrentProfile()->currentPosition;
    levelData = CreateGameLogicData(levels->GetStage(position.stage), levels->GetLevel(position));
}

void GameBase::CloseLevel()
{
    // The game window was shown with the level, so it is hidden before the level is destroyed.
    HideWindow(gameLogicWindow);
    level.reset();
}

void GameBase::HandleStartGameLogicWindow()
{
    switch (ResultOf(startGameLogicWindow)) {
    case GUIStartGameLogicWindowBase::Back:
        startGameLogicWindow->Hide();
        ShowWindow(mainMenuWindow);
        break;
    case GUIStartGameLogicWindowBase::Start:
        // The data must exist before the loading window is shown with it.
        PrepareLevelData();
        startGameLogicWindow->Hide();
        ShowWindow(gameLogicLoadingWindow, levelData.get());
        break;
    default:
        break;
    }
}

void GameBase::HandleContinueGameLogicWindow()
{
    switch (ResultOf(continueGameLogicWindow)) {
    case GUIContinueGameLogicWindowBase::Continue:
        continueGameLogicWindow->Hide();
        ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::Continue);
        break;
    case GUIContinueGameLogicWindowBase::NewGame:
        // Both results open the stage screen in Continue mode; NewGame first gives up the saved
        // game through progress.
        progress->GiveUpSavedGame();
        continueGameLogicWindow->Hide();
        ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::Continue);
        break;
    default:
        break;
    }
}

void GameBase::HandleGameLogicLoadingWindow()
{
    if (ResultOf(gameLogicLoadingWindow) != GUILoadingWindowBase::Loaded)
        return;
    gameLogicLoadingWindow->Hide();
    ShowGameCursor();
    ProfileBase* profile = profiles->GetCurrentProfile();
    const LevelPosition position = profile->currentPosition;
    // The level is built for the profile's current position and the lives it carries.
    level = CreateGameLogic(levels->GetStage(position.stage), levels->GetLevel(position), profile->livesCarried);
    ShowWindow(gameLogicWindow, level.get());
}

void GameBase::HandleGameLogicWindow()
{
    const int32_t result = ResultOf(gameLogicWindow);
    // Only Pause and Menu matter here; the game window is deactivated, its overlay shown and the
    // level paused.
    if (result != GUIGameLogicWindowBase::Pause && result != GUIGameLogicWindowBase::Menu)
        return;
    gameLogicWindow->SetActive(false);
    if (result == GUIGameLogicWindowBase::Pause)
        ShowWindow(pauseWindow);
    else
        ShowWindow(gameLogicMenuWindow);
    if (level != nullptr)
        level->SetState(LevelState::Paused);
}

void GameBase::HandleGameLogicPauseWindow()
{
    if (ResultOf(pauseWindow) != GUIGameLogicPauseWindowBase::GoOn)
        return;
    pauseWindow->Hide();
    if (gameLogicWindow != nullptr)
        gameLogicWindow->SetActive(true);
    // Both the game window and the level resume after the pause overlay closes.
    if (level != nullptr)
        level->SetState(LevelState::Playing);
}

void GameBase::HandleGameLogicMenuWindow()
{
    switch (ResultOf(gameLogicMenuWindow)) {
    case GUIGameLogicMenuWindowBase::Return:
        gameLogicMenuWindow->Hide();
        if (gameLogicWindow != nullptr)
            gameLogicWindow->SetActive(true);
        if (level != nullptr)
            level->SetState(LevelState::Playing);
        break;
    case GUIGameLogicMenuWindowBase::Leave:
        gameLogicMenuWindow->Hide();
        ShowWindow(gameLogicExitWindow);
        break;
    default:
        break;
    }
}

void GameBase::HandleGameLogicExitWindow()
{
    switch (ResultOf(gameLogicExitWindow)) {
    case GUIGameLogicExitWindowBase::Cancel:
        gameLogicExitWindow->Hide();
        // Back to the in-level menu; the level stays paused.
        ShowWindow(gameLogicMenuWindow);
        break;
    case GUIGameLogicExitWindowBase::Leave:
        gameLogicExitWindow->Hide();
        // The level is closed only here, after confirmation, before returning to the main menu.
        CloseLevel();
        ShowWindow(mainMenuWindow);
        break;
    default:
        break;
    }
}

void GameBase::HandleLevelWon()
{
    if (gameLogicWindow != nullptr)
        gameLogicWindow->SetActive(false);
    // The position, lives and level score go to progress while the level stays open behind the
    // overlay.
    progress->LevelWon(level->GetPosition(), level->lives, level->GetScoreKeeper().total);
    ShowWindow(levelCompleteWindow);
}

void GameBase::HandleLevelLost()
{
    if (gameLogicWindow != nullptr)
        gameLogicWindow->SetActive(false);
    progress->LevelLost();
    ShowWindow(gameOverWindow);
}

void GameBase::HandleLevelRestart()
{
    // Lives are read before CloseLevel destroys the level. The same position's data is then
    // prepared again and reloaded.
    progress->Restart(level->lives);
    CloseLevel();
    PrepareLevelData();
    ShowWindow(gameLogicLoadingWindow, levelData.get());
}

void GameBase::StepBackLevel()
{
    // Level 0 of stage 2, with 5 levels in stage 1, becomes stage 1 level 4. Level 0 of stage 0
    // stays where it is.
    LevelPosition position = level->GetPosition();
    if (position.level > 0) {
        --position.level;
    } else if (position.stage > 0) {
        --position.stage;
        position.level = levels->GetLevelCount(position.stage) - 1;
    }
    progress->MoveTo(position);
    CloseLevel();
    ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::NewGame);
}

bool GameBase::IsLastLevelOfStage(const LevelPosition& position) const
{
    // With 4 levels in the stage, level 3 gives 3+1 >= 4, true, and level 2 gives false.
    return position.level + 1 >= levels->GetLevelCount(position.stage);
}

void GameBase::HandleLevelCompleteWindow()
{
    if (ResultOf(levelCompleteWindow) != GUILevelCompleteWindowBase::GoOn)
        return;
    levelCompleteWindow->Hide();
    // On a stage's last level the level stays open for the stage-complete window. Otherwise it
    // closes and the stage screen opens in NextLevel mode.
    if (level != nullptr && IsLastLevelOfStage(level->GetPosition())) {
        ShowWindow(stageCompleteWindow); // the level stays until the stage-complete window closes it
    } else {
        CloseLevel();
        ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::NextLevel);
    }
}

void GameBase::HandleStageCompleteWindow()
{
    if (ResultOf(stageCompleteWindow) != GUIStageCompleteWindowBase::GoOn)
        return;
    stageCompleteWindow->Hide();
    // The level's position is read before the level is closed.
    const bool final = level != nullptr && levels->IsFinalLevel(level->GetPosition());
    CloseLevel();
    // Only the final level adds the profile's total score to the high scores.
    if (final) {
        const ProfileBase* profile = profiles->GetCurrentProfile();
        highScores->Add(static_cast<uint32_t>(profile->totalScore), profile->name);
    }
    ShowWindow(startGameLogicWindow, GUIStartGameLogicWindowBase::Mode::StageComplete);
}

// The running level's score is read before CloseLevel. Level 150 plus profile total 1000 adds 1150
// to the table and shows it in GameEnded mode. A sum of 0 returns to the main menu with no entry.
void GameBase::EndGame()
{
    const ProfileBase* profile = profiles->GetCurrentProfile();
    const int32_t levelScore = level != nullptr ? level->GetScoreKeeper().total : 0;
    const uint32_t sum = static_cast<uint32_t>(levelScore) + static_cast<uint32_t>(profile->totalScore);
    if (sum != 0)
        ShowWindow(highScoresWindow, GUIHighScoresWindowBase::Mode::GameEnded, highScores->Add(sum, profile->name));
    else
        ShowWindow(mainMenuWindow);
    CloseLevel();
}

void GameBase::HandleGameCompleteWindow()
{
    if (ResultOf(gameCompleteWindow) != GUIGameCompleteWindowBase::GoOn)
        return;
    // Game complete and game over both end in EndGame.
    gameCompleteWindow->Hide();
    EndGame();
}

void GameBase::HandleGameOverWindow()
{
    if (ResultOf(gameOverWindow) != GUIGameOverWindowBase::GoOn)
        return;
    // Game over leads to EndGame, just as game complete does.
    gameOverWindow->Hide();
    EndGame();
}

void GameBase::DestroyWindows()
{
    gameOverWindow.reset();
    gameCompleteWindow.reset();
    stageCompleteWindow.reset();
    levelCompleteWindow.reset();
    gameLogicExitWindow.reset();
    gameLogicMenuWindow.reset();
    pauseWindow.reset();
    gameLogicWindow.reset();
    optionsWindow.reset();
    highScoresWindow.reset();
    continueGameLogicWindow.reset();
    startGameLogicWindow.reset();
    profileNameConflictWindow.reset();
    deleteProfileWindow.reset();
    renameProfileWindow.reset();
    newProfileWindow.reset();
    profilesWindow.reset();
    mainMenuWindow.reset();
    exitWindow.reset();
    welcomeWindow.reset();
    gameLogicLoadingWindow.reset();
    // The logos window and the cursor, made in Init, go last. The loading window is reset in
    // DestroyObjects.
    logosWindow.reset();
    cursor.reset();
}

} // namespace GameFramework
