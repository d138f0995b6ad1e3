#pragma once
// One frame of the game as the program runs it: the window's messages first, then the game's tick. What the
// tools that drive the real game share.

#include "game/app/Game.h"
#include "platform/window/WindowApi.h"

inline void PumpAndTick(Petalwork::Game& game)
{
    Platform::MSG message;
    while (Platform::PeekMessageA(&message, nullptr, 0, 0, Platform::PM_REMOVE)) {
        Platform::TranslateMessage(&message);
        Platform::DispatchMessageA(&message);
    }
    game.Tick();
}
