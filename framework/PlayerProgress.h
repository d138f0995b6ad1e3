#pragma once
// PlayerProgress: the one writer of the current player's place in the game: the profile's current and best
// positions, the lives and score a game carries, whether there is a saved game to continue, and the stage
// change that the first win of a stage's last level leaves pending for the stage screen. The game object
// owns it; the screens ask it instead of writing the profile or each other's fields.
//
// Rules:
// - Every write goes to the profile manager's current profile; without a current profile nothing is
//   written. Writes are saved as they are made, except the lives and score StartNewGame sets (also at the
//   end of GiveUpSavedGame) and the lives a restart carries: those reach the file with the next save.
// - The pending stage change is the game's, not the profile's: it is not saved, and the stage screen drops
//   it when it closes.
// - Main thread only.

#include "framework/LevelPosition.h"

#include <cstdint>

namespace GameFramework {

class LevelManagerBase;
class ProfileBase;
class ProfileManagerBase;

class PlayerProgress {
public:
    // The stage change under way: the screen shows the outro and moves the player on to `next`.
    struct StageChange {
        bool pending = false;
        LevelPosition next;
        bool gameComplete = false; // the change ends the game (the game-complete text follows)
    };

    PlayerProgress(ProfileManagerBase& profiles, const LevelManagerBase& levels);

    // A new game from the main menu, without a saved game to continue: lives and score as a new game
    // starts them.
    void StartNewGame();
    // The continue dialog's new game, as the click lands: StartNewGame at the first level, saved.
    void ChooseNewGame();
    // The game object acting on that choice: no saved game to continue (saved), then StartNewGame.
    void GiveUpSavedGame();
    // A lost level: there is no saved game to continue any more.
    void LevelLost();
    // The level is played again from its start; `lives` are carried into it.
    void Restart(int32_t lives);
    // A won level: the player moves on to the next level (the best position with it, completed when there
    // is no further level), carries `lives` and adds `score`, and the game stays saved unless it is over.
    void LevelWon(const LevelPosition& won, int32_t lives, int32_t score);
    // The first win of a stage's last level, after LevelWon: the player stays on the won level (its best
    // position, the game not completed) and the change to `next` waits for the stage screen.
    void StageWon(const LevelPosition& won, const LevelPosition& next);
    // The current position := position (a stage chosen on the calendar, a step back, the game's end).
    void MoveTo(const LevelPosition& position);
    // The pending change's position becomes the current one and, when beyond it, the best one; the change
    // stays pending.
    void MoveToNext();
    // MoveToNext, and the change is over.
    void FinishStageChange();
    // The stage screen closes: no change is pending any more; `ended` also forgets the game's end.
    void DropStageChange(bool ended);
    // A stage change as a won stage leaves it (tests start the stage screen from here).
    void SetStageChange(const LevelPosition& next, bool gameComplete);

    const StageChange& GetStageChange() const { return stageChange; }

private:
    ProfileBase* Current() const;
    // No saved game to continue any more, saved.
    void DropSavedGame();

    ProfileManagerBase& profiles;
    const LevelManagerBase& levels;
    StageChange stageChange;
};

} // namespace GameFramework
