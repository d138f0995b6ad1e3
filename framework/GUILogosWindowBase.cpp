/*
 * Builds the logos window base around the engine, keeping the engine's message manager and timer
 * manager for the game window.
 */
#include "framework/GUILogosWindowBase.h"

#include "engine/core/Engine.h"

namespace GameFramework {

GUILogosWindowBase::GUILogosWindowBase(VantoranEngine::Engine* engine)
    : GUIResultWindowBase(engine),
      log(engine->messageManager.get()),
      timers(engine->timerManager.get())
{
}

} // namespace GameFramework
