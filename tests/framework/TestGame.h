/*
 * Builds a game object for tests on top of the framework's base class. UseTestFolders is called as
 * an argument to the base constructor, so its environment variables are set before that
 * constructor runs, and its return value becomes the first constructor argument. FactorylessGame
 * is the shared base for the two test games. UnstartedGame stops after construction. TestGame sets
 * the installation path and forced focus and then runs Init() from its own constructor, so a test
 * gets a started game as soon as the object exists.
 */
#pragma once
// A framework game object over a temporary installation and user-data folder: the whole start-up of the
// framework runs (engine, language, fonts, texts, console, sound player) with the framework's own
// console variables; the factories give nothing. Windows are forced to have the focus unless a test
// says otherwise.

#include "engine/core/EngineDescriptor.h"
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
#include "framework/GameBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "platform/window/WindowTest.h"
#include "TempFolder.h"

#include <cstdlib>
#include <memory>
#include <string>

// Points the user-data and registry folders at `folder` (XDG_DATA_HOME, XDG_CONFIG_HOME); gives the title.
inline std::string UseTestFolders(const TempFolder& folder)
{
    ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.Path() + "/config").c_str(), 1);
    // The last argument 1 to setenv overwrites any value already in the environment, so each call
    // points at the newest temporary folder even when an earlier test set these variables.
    return "Brindlemoor";
}

// A framework game object whose factories all give nothing.
class FactorylessGame : public GameFramework::GameBase {
public:
    using GameBase::GameBase;

    // Every factory returns an empty unique_ptr. Whatever the base class asks for while it starts,
    // it gets no level manager, no profile manager, no game data and no windows.
    std::unique_ptr<GameFramework::LevelManagerBase> CreateLevelManager() override { return nullptr; }
    std::unique_ptr<GameFramework::ProfileManagerBase> CreateProfileManager() override { return nullptr; }
    std::unique_ptr<GameFramework::DataKeeper> CreateGameData() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameCursorBase> CreateGameCursor() override { return nullptr; }
    std::unique_ptr<GameFramework::GUILogosWindowBase> CreateLogosWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUILoadingWindowBase> CreateLoadingWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUILoadingWindowBase> CreateGameLogicLoadingWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIWelcomeWindowBase> CreateWelcomeWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIExitWindowBase> CreateExitWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIMainMenuWindowBase> CreateMainMenuWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIProfilesWindowBase> CreateProfilesWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUINewProfileWindowBase> CreateNewProfileWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIRenameProfileWindowBase> CreateRenameProfileWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIDeleteProfileWindowBase> CreateDeleteProfileWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIProfileNameConflictWindowBase> CreateProfileNameConflictWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIStartGameLogicWindowBase> CreateStartGameLogicWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIContinueGameLogicWindowBase> CreateContinueGameLogicWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIHighScoresWindowBase> CreateHighScoresWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIOptionsWindowBase> CreateOptionsWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameLogicWindowBase> CreateGameLogicWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameLogicPauseWindowBase> CreateGameLogicPauseWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameLogicMenuWindowBase> CreateGameLogicMenuWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameLogicExitWindowBase> CreateGameLogicExitWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUILevelCompleteWindowBase> CreateLevelCompleteWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIStageCompleteWindowBase> CreateStageCompleteWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameCompleteWindowBase> CreateGameCompleteWindow() override { return nullptr; }
    std::unique_ptr<GameFramework::GUIGameOverWindowBase> CreateGameOverWindow() override { return nullptr; }
    // The parameters are unnamed because the stub never reads the stage or the level.
    std::unique_ptr<GameFramework::DataKeeper> CreateGameLogicData(const GameFramework::StageInfo&,
                                                                   const GameFramework::LevelInfo&) override
    {
        return nullptr;
    }
    // This takes the same stage and level as CreateGameLogicData plus an int32_t that is also
    // ignored, and it too yields nothing.
    std::unique_ptr<GameFramework::GameLogicBase> CreateGameLogic(const GameFramework::StageInfo&,
                                                                  const GameFramework::LevelInfo&, int32_t) override
    {
        return nullptr;
    }
};

// The game object's constructor alone: registry and user-data folder, no engine.
class UnstartedGame : public FactorylessGame {
public:
    // Only the constructor runs here, because nothing calls Init(). A test can therefore check
    // what construction alone does with the folders.
    explicit UnstartedGame(const TempFolder& folder) : FactorylessGame(UseTestFolders(folder), "Quorvane") {}
};

// The constructor starts the game, ResetDevice calls are counted, and the fullscreen default is
// turned off.
class TestGame : public FactorylessGame {
public:
    // The temporary folder is the installation; the user data go to <folder>/Quorvane/Brindlemoor.
    explicit TestGame(const TempFolder& folder) : FactorylessGame(UseTestFolders(folder), "Quorvane")
    {
        // This is assigned before Init() is called, so the whole start-up Init() runs already has
        // the temporary folder as its installation path.
        installPath = folder.Path();
        // Focus is forced before Init() so that the windows created during start-up already count
        // as focused. A test that wants no focus has to switch it off after construction.
        Platform::Test::SetForceFocus(true);
        Init();
    }
    // The destructor always switches forcing off, whatever a test set, so forced focus lasts only
    // while a TestGame is alive and never leaks into the next test.
    ~TestGame() override { Platform::Test::SetForceFocus(false); }

    void FillEngineDescriptor(VantoranEngine::EngineDescriptor& descriptor) override
    {
        // The base fills the descriptor first and only then is one field overwritten. Every other
        // default comes from the framework.
        GameBase::FillEngineDescriptor(descriptor);
        descriptor.fullscreenDefault = false;
    }
    void ResetDevice() override
    {
        // The count goes up before the base reset runs, so a reset that throws is still counted.
        ++resets;
        GameBase::ResetDevice();
    }

    // This counts every ResetDevice call since construction, including any made during Init() in
    // the constructor. Tests compare it before and after an action rather than against zero.
    int resets = 0;
};
