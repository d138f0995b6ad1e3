#pragma once
// The real game on the default data, as the game tests run it: installed where the build put it
// (BRINDLE_GAME_FOLDER), user data in a temporary folder, the window's focus forced (no window manager),
// and a configuration that asks for a window of the game's own size rather than the whole screen, so
// every frame draws no more pixels than the game has.
//
// The game's clock is the test's: it stands still between frames and every frame moves it by one fixed
// step (Tick here, or the scripted player's own tick, made with its test clock). A frame then takes the
// game as far on a busy or slow machine as on a quiet one, and a wait counted in frames ends in the same
// state everywhere; on the real clock a long frame moved the game a tenth of a second at once.

#include "TempFolder.h"
#include "game/app/Game.h"
#include "platform/os/Clock.h"
#include "tools/machineplayer/GameInstall.h"
#include "tools/machineplayer/ScriptedPlayer.h"

#include <cstdint>
#include <string>

struct GameWorld {
    // One frame of the game tests: the scripted player's step, the longest the engine's timer lets through.
    static constexpr uint64_t frameNanoseconds = ScriptedPlayer::testFrameNanoseconds;

    GameWorld()
    {
        // A start far from 0, so every timer made later reads forward from it.
        Platform::UseManualClock(1'000'000'000'000ull);
        InstallGame(folder.Path(), BRINDLE_GAME_FOLDER);
        folder.WriteFile("Quorvane/Brindlemoor/Brindlemoor.ini", "v_fullscreen 0\n");
    }
    ~GameWorld()
    {
        Platform::Test::SetForceFocus(false);
        Platform::RegistryTest::Reset();
        Platform::Test::ResetInput();
        Platform::UseRealClock();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Moves the game's clock on by one frame; every frame a test runs by hand starts with it.
    static void Step() { Platform::AdvanceManualClock(frameNanoseconds); }
    // One frame of the game at the fixed step (the window messages are the caller's).
    static void Tick(Petalwork::Game& game)
    {
        Step();
        game.Tick();
    }

    std::string UserRoot() const { return folder.Path() + "/Quorvane/Brindlemoor"; }
    std::string UserFile(const std::string& name) const { return TempFolder::ReadFile(UserRoot() + "/" + name); }

    TempFolder folder;
};
