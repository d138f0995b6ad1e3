/*
 * Keeps the current profile's place and game state in step with play events, and holds the pending
 * stage change. Each event fetches the current profile from the profile manager and does nothing
 * when there is none. Positions are written through SetProfilePosition and UpdateBestPosition,
 * which save at once, and the level catalogue decides which level comes next and which is final.
 * StageWon records a change that MoveToNext or FinishStageChange later applies and DropStageChange
 * clears.
 */
#include "framework/PlayerProgress.h"

#include "framework/LevelManagerBase.h"
#include "framework/PlayerProgressInternal.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"

namespace GameFramework {

void SetProfilePosition(const LevelPosition& position, ProfileBase& profile)
{
    profile.currentPosition = position;
    profile.Save();
}

void UpdateBestPosition(const LevelPosition& position, bool completed, ProfileBase& profile)
{
    const LevelPosition& best = profile.bestPosition;
    // With best at {1,3}: {2,0} and {1,4} are beyond it, while {1,3} and {0,9} are not.
    const bool beyond = position.stage > best.stage || (position.stage == best.stage && position.level > best.level);
    // An equal position counts only with completed set, so revisiting the best level never clears
    // gameCompleted, while moving beyond it sets the flag to `completed`.
    if (beyond || (IsSamePosition(position, best) && completed)) {
        profile.bestPosition = position;
        profile.gameCompleted = completed;
        profile.Save();
    }
}

PlayerProgress::PlayerProgress(ProfileManagerBase& profiles_, const LevelManagerBase& levels_)
    : profiles(profiles_), levels(levels_)
{
}

ProfileBase* PlayerProgress::Current() const
{
    return profiles.GetCurrentProfile();
}

void PlayerProgress::StartNewGame()
{
    if (ProfileBase* profile = Current())
        profile->Reset();
}

void PlayerProgress::ChooseNewGame()
{
    // Reset changes only lives and score; the position is set to the default one below.
    StartNewGame();
    if (ProfileBase* profile = Current())
        SetProfilePosition({}, *profile); // a failed save is logged; the reset profile plays on in memory
}

void PlayerProgress::GiveUpSavedGame()
{
    DropSavedGame();
    StartNewGame();
}

void PlayerProgress::LevelLost()
{
    DropSavedGame();
}

void PlayerProgress::DropSavedGame()
{
    if (ProfileBase* profile = Current()) {
        profile->savedGame = false;
        profile->Save();
    }
}

void PlayerProgress::Restart(int32_t lives)
{
    if (ProfileBase* profile = Current())
        profile->livesCarried = lives;
}

void PlayerProgress::LevelWon(const LevelPosition& won, int32_t lives, int32_t score)
{
    ProfileBase* profile = Current();
    if (profile == nullptr)
        return;
    // NextLevelPosition hands back its input for the final level, which is how `final` is found
    // below.
    const LevelPosition next = levels.NextLevelPosition(won);
    SetProfilePosition(next, *profile);
    const bool final = IsSamePosition(next, won); // no further level in the game
    // At the final level, next equals won, so the game is marked completed when won is at or
    // beyond the best position.
    UpdateBestPosition(next, final, *profile);
    profile->livesCarried = lives;
    profile->totalScore += score;
    profile->savedGame = !final;
    // This save also carries the lives, score and saved-game flag set just above.
    profile->Save();
}

void PlayerProgress::StageWon(const LevelPosition& won, const LevelPosition& next)
{
    ProfileBase* profile = Current();
    if (profile == nullptr)
        return;
    // gameComplete is only ever set here, never cleared; DropStageChange(true) or SetStageChange
    // resets it.
    if (levels.IsFinalLevel(next) && IsSamePosition(profile->bestPosition, next) && profile->gameCompleted)
        stageChange.gameComplete = true;
    SetProfilePosition(won, *profile);
    // The best position goes back to won even when it lay further on; MoveToNext later raises it
    // to the pending position.
    profile->bestPosition = won;
    profile->gameCompleted = false;
    profile->Save();
    stageChange.next = next;
    stageChange.pending = true;
}

void PlayerProgress::MoveTo(const LevelPosition& position)
{
    if (ProfileBase* profile = Current())
        SetProfilePosition(position, *profile);
}

void PlayerProgress::MoveToNext()
{
    if (ProfileBase* profile = Current()) {
        SetProfilePosition(stageChange.next, *profile);
        // The change stays pending here; FinishStageChange clears it after this call.
        UpdateBestPosition(stageChange.next, levels.IsFinalLevel(stageChange.next), *profile);
    }
}

void PlayerProgress::FinishStageChange()
{
    MoveToNext();
    stageChange.pending = false;
}

void PlayerProgress::DropStageChange(bool ended)
{
    stageChange.pending = false;
    if (ended)
        stageChange.gameComplete = false;
}

void PlayerProgress::SetStageChange(const LevelPosition& next, bool gameComplete)
{
    stageChange = {true, next, gameComplete};
}

} // namespace GameFramework
