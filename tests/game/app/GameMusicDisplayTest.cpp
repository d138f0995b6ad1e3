// The game's own steps of the screen flow on the real game object: the menu background, menu music, level
// music by the stage's parity, and a level entered again while its track is still fading out.

#include "game/app/Game.h"

#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIFlowerHouse.h"
#include "game/screens/GUIMenuWindow.h"

#include "engine/core/sound/Sound.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/DataKeeper.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LevelManagerBase.h"
#include "framework/MusicTrack.h"
#include "framework/SoundPlayer.h"
#include "GameWorld.h"

#include <gtest/gtest.h>

using GameFramework::MusicFadeState;
using Petalwork::Game;

namespace {

// Each test builds a fresh game in the constructor. The GameWorld member is declared before the
// game, so it is constructed first; the destructor resets the game explicitly before the world
// goes.
class GameMusic : public ::testing::Test {
protected:
    GameMusic() { game = std::make_unique<Game>("Brindlemoor", "Quorvane"); }
    ~GameMusic() override { game.reset(); }

    // The track id on a channel, or -1.
    int32_t OnChannel(int32_t channel) const
    {
        // FindMusicChannel gives null for a channel with no track, which OnChannel reports as -1.
        const GameFramework::MusicTrack* track = game->soundPlayer->FindMusicChannel(channel);
        return track != nullptr ? track->trackId : -1;
    }
    // FadeOf dereferences the channel without a null check, so it is only called on channels that
    // a preceding step has filled.
    MusicFadeState FadeOf(int32_t channel) const { return game->soundPlayer->FindMusicChannel(channel)->fadeState; }

    GameWorld world;
    std::unique_ptr<Game> game;
};

TEST_F(GameMusic, LevelMusicFollowsTheStageParityAndReplacesTheMenuMusic)
{
    // Every case below relies on a live sound manager; the ASSERT stops the test at once if there
    // is none.
    ASSERT_NE(game->soundPlayer->soundManager, nullptr);
    const struct {
        uint32_t stage;
        int32_t track;
    } cases[] = {{0, 1}, {1, 2}, {4, 1}, {7, 2}};
    for (const auto& c : cases) {
        // Each case starts with the menu music, track 0, on channel 0. The level call must then
        // fade that out while it fades in the stage's track on channel 1.
        game->PlayMenuMusic();
        EXPECT_EQ(OnChannel(0), 0);
        game->PlayLevelMusic(c.stage);
        EXPECT_EQ(OnChannel(1), c.track) << c.stage;
        EXPECT_EQ(FadeOf(1), MusicFadeState::FadingIn);
        EXPECT_EQ(FadeOf(0), MusicFadeState::FadingOutToStop);
    }
}

TEST_F(GameMusic, TheNextLevelOfAStageKeepsItsTrackPlaying)
{
    // Stage 2 is even, so track 1 lands on channel 1. Forcing it to Steady at full level lets the
    // second call, on the same stage, show that the track is left as it is instead of fading in
    // again.
    game->PlayLevelMusic(2);
    GameFramework::MusicTrack* track = game->soundPlayer->FindMusicChannel(1);
    track->fadeState = MusicFadeState::Steady;
    track->fadeLevel = 1.0f;
    game->PlayLevelMusic(2);
    EXPECT_EQ(track->fadeState, MusicFadeState::Steady);
    EXPECT_FLOAT_EQ(track->fadeLevel, 1.0f);
}

TEST_F(GameMusic, ReenteringALevelWhileItsTrackFadesOutStillGivesItMusic)
{
    game->PlayLevelMusic(0);
    game->PlayMenuMusic(); // leaving the level: its track fades out to stop
    ASSERT_EQ(FadeOf(1), MusicFadeState::FadingOutToStop);
    // Channel 1 is fading out to stop at this point, so playing the same level has to turn it back
    // into a fade-in of track 1.
    game->PlayLevelMusic(0);
    EXPECT_EQ(OnChannel(1), 1);
    EXPECT_EQ(FadeOf(1), MusicFadeState::FadingIn);
}

} // namespace

namespace {

TEST_F(GameMusic, TransitionsStartTheMenuMusicAndTheStageJingle)
{
    game->logosWindow = std::make_unique<GameFramework::GUILogosWindowBase>(game->engine.get());
    game->logosWindow->Show();
    game->logosWindow->result = GameFramework::GUILogosWindowBase::Ended;
    // The logos window's Ended result moves the flow on, and that transition starts the menu music
    // as track 0 on channel 0.
    game->ProcessTransitions();
    EXPECT_EQ(OnChannel(0), 0);

    // Behind the stage screen the menu music is kept going.
    game->soundPlayer->StopAllMusic(1.0f);
    game->ClearResults();
    game->startGameLogicWindow = std::make_unique<GameFramework::GUIStartGameLogicWindowBase>(game->engine.get());
    game->startGameLogicWindow->Show(GameFramework::GUIStartGameLogicWindowBase::Mode::NewGame);
    // Channel 0 is stopped by hand, so the check below shows the transition itself restarting it
    // as Playing.
    game->soundPlayer->FindMusicChannel(0)->Stop();
    game->ProcessTransitions();
    EXPECT_EQ(game->soundPlayer->GetMusicState(0), VantoranEngine::Sound::Playing);
    game->startGameLogicWindow->Hide();

    // The last level of a stage ends with the jingle.
    const GameFramework::LevelPosition last{0, game->levels->GetLevelCount(0) - 1};
    game->level = std::make_unique<GameFramework::GameLogicBase>(
        *game->engine, game->soundPlayer.get(), &game->levels->GetStage(0), &game->levels->GetLevel(last), 3);
    game->levelCompleteWindow = std::make_unique<GameFramework::GUILevelCompleteWindowBase>(game->engine.get());
    game->levelCompleteWindow->Show();
    game->levelCompleteWindow->result = GameFramework::GUILevelCompleteWindowBase::GoOn;
    game->ProcessTransitions();
    EXPECT_EQ(OnChannel(3), 3);
    EXPECT_EQ(FadeOf(3), MusicFadeState::FadingIn);
    EXPECT_EQ(FadeOf(0), MusicFadeState::FadingOutToStop);
    // The level is released here, before the fixture resets the game.
    game->level.reset();
}

} // namespace

namespace {

TEST_F(GameMusic, StartUpLoadingBuildsTheFlowerHouseAndTheTitleLogoBeforeTheDialogs)
{
    // Loading the data and marking the loading window Loaded lets a single transition pass build
    // the flower house and the title logo, hide the loading window and show the welcome dialog.
    game->gameData->Load();
    game->loadingWindow->Show(game->gameData.get());
    game->loadingWindow->result = GameFramework::GUILoadingWindowBase::Loaded;
    game->ProcessTransitions();
    ASSERT_NE(game->flowerHouse, nullptr);
    ASSERT_NE(game->titleLogo, nullptr);
    EXPECT_FALSE(game->loadingWindow->shown);
    // The menu background is up behind the first dialog, which hangs under the flower house.
    EXPECT_TRUE(game->flowerHouse->GetRootWindow()->visible);
    ASSERT_TRUE(game->welcomeWindow->shown);
    const auto* welcome = dynamic_cast<const Petalwork::GUIMenuWindow*>(game->welcomeWindow.get());
    ASSERT_NE(welcome, nullptr);
    // The dialog sits under the flower house because its frame is parented to the flower house's
    // dialog layer.
    EXPECT_EQ(welcome->GetFrame()->GetParent(), game->flowerHouse->GetDialogLayer());
}

} // namespace
