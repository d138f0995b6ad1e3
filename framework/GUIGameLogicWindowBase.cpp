/*
 * In-level panel: Show records the level and the profile current at that moment, Hide drops both,
 * and SetActive stores the play flag.
 */
#include "framework/GUIGameLogicWindowBase.h"

#include "framework/ProfileManagerBase.h"

namespace GameFramework {

GUIGameLogicWindowBase::GUIGameLogicWindowBase(VantoranEngine::Engine* engine, ProfileManagerBase* profiles)
    : GUIResultWindowBase(engine),
      profiles(profiles)
{
}

void GUIGameLogicWindowBase::Show(GameLogicBase* shownLevel)
{
    GUIResultWindowBase::Show();
    level = shownLevel;
    profile = profiles->GetCurrentProfile();
}

void GUIGameLogicWindowBase::Hide()
{
    GUIResultWindowBase::Hide();
    // Cleared so no stale level or profile pointer outlives the shown period.
    level = nullptr;
    profile = nullptr;
}

void GUIGameLogicWindowBase::SetActive(bool flag)
{
    active = flag;
}

} // namespace GameFramework
