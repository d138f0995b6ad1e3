#pragma once
// Base of the in-level panel. Window contract as in GUILogosWindowBase.h. While shown it keeps the running
// level and the profile that plays it; the game object makes it inactive while the level is paused behind
// another window.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class GameLogicBase;
class ProfileBase;
class ProfileManagerBase;

class GUIGameLogicWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Pause = 1,
        Menu = 2,  // the in-level menu
    };

    GUIGameLogicWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles);

    // Keeps the running level and the profile manager's current profile.
    virtual void Show(GameLogicBase* level);
    // Forgets both.
    void Hide() override;
    // false while the level is paused behind another window, true in play.
    virtual void SetActive(bool active);

    ProfileManagerBase* profiles;
    ProfileBase* profile = nullptr; // not owned
    GameLogicBase* level = nullptr; // not owned
    bool active = false;

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
