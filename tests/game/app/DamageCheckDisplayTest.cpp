// The render stand-in's damage tracking on the real game: every presented frame of the game's own scenes
// is compared, byte for byte, with the same frame drawn whole as it comes (the stand-in's check mode) - the
// welcome dialog, the main menu with its overlay, the intro comics, a level played to its win (moves,
// falls, particles, the won tally), a stage's last level into the flower house, and a switch to full
// screen and back.

#include "game/app/Game.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "framework/GameLogicBase.h"
#include "game/board/model/LevelProgress.h"
#include "game/level/GameLogic.h"
#include "platform/d3d7/D3D7Test.h"

#include "tests/game/app/GameWorld.h"
#include "tools/machineplayer/ScriptedPlayer.h"

#include <gtest/gtest.h>

using namespace Petalwork;
namespace T = Platform::D3D7Test;

namespace {

// Fails with the counts when a compared frame differed; at least `frames` must have been compared.
void ExpectSameFrames(int frames)
{
    const T::DamageCheck check = T::GetDamageCheck();
    EXPECT_GE(check.frames, frames);
    EXPECT_EQ(check.mismatches, 0) << "of " << check.frames << " frames";
    EXPECT_GT(check.windowFrames, 0); // a present that stops going through the window's image skips them
    EXPECT_EQ(check.windowMismatches, 0) << "of " << check.windowFrames << " window images";
    EXPECT_GT(check.partialPresents + check.emptyPresents, 0);
}

} // namespace

TEST(DamageCheck, EveryFrameOfTheGamesScenesIsTheFrameDrawnWhole)
{
    GameWorld world;
    T::SetDamageTracking(true);
    T::SetDamageCheck(true);
    {
        ScriptedPlayer player{true};
        ASSERT_TRUE(player.StartNewGame(u"Mira")) << player.failure;
        ExpectSameFrames(50);

        // The first level, played to its win.
        ASSERT_TRUE(player.StartLevel()) << player.failure;
        ASSERT_TRUE(player.PassLevelDialogs()) << player.failure;
        ScriptedPlayer::LevelRun run;
        ASSERT_TRUE(player.PlayToWin(run)) << player.failure;
        EXPECT_GT(run.moves, 0);
        ASSERT_TRUE(player.CloseWonLevel()) << player.failure;
        ExpectSameFrames(200);

        // The stage's last level, its goal moved to its last step, then the flower house.
        ASSERT_TRUE(player.StandAt({0, 4}, 1000)) << player.failure;
        ASSERT_TRUE(player.StartLevel()) << player.failure;
        ASSERT_TRUE(player.PassLevelDialogs()) << player.failure;
        LevelProgress& progress = player.Level()->GetLevelProgress();
        progress.count = progress.goal - 1;
        ASSERT_TRUE(player.PlayToWin(run)) << player.failure;
        ASSERT_TRUE(player.CloseWonLevel()) << player.failure;
        ASSERT_TRUE(player.PassStageChange()) << player.failure;
        ExpectSameFrames(300);

        // Full screen and back: the back buffer is made again at each switch.
        VantoranEngine::Config& config = *player.game->engine->config;
        for (const char* fullscreen : {"1", "0"}) {
            ASSERT_TRUE(config.SetValueText("v_fullscreen", fullscreen));
            config.SetCommandReady("g_update_video_mode", false);
            for (int i = 0; i < 30; ++i) player.Tick();
        }
        ExpectSameFrames(360);
    }
    T::SetDamageCheck(false);
}
