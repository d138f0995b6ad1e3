/*
 * Tests the sound player over real engine services in a scratch folder. Two one-second WAV files
 * are written there, a SoundManager runs on a SoundSystem_DS7, and time is moved by hand. Sound
 * tests set the main timer with At, request plays, then read the manager's queued Play commands
 * through QueuedPlays, which also runs the queue. Music tests move fades with Ticks: each player
 * Update moves a fade by the fixed 0.1-second frame time times the fade speed, so at speed 0.5 a
 * fade needs 20 ticks to go from 0 to 1. Each test builds its own PlayerWorld.
 */
#include "framework/MusicTrack.h"
#include "framework/SoundEntry.h"
#include "framework/SoundPlayer.h"

#include "engine/core/Config.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/sound/Sound.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundSystem_DS7.h"
#include "platform/os/Clock.h"
#include "platform/sound/SoundTest.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace VantoranEngine;
using GameFramework::MusicFadeState;
using GameFramework::MusicTrack;
using GameFramework::SoundPlayer;

namespace {

// A mono 16-bit WAV of `frames` samples of a quiet square wave.
std::string Wav(uint32_t frames)
{
    // Both lambdas copy a value's bytes in memory order into a string of 4 or 2 bytes.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string samples;
    // The sample flips sign every 20 frames, between 1000 and -1000, giving the square wave.
    for (uint32_t i = 0; i < frames; ++i)
        samples += u16(static_cast<uint16_t>((i / 20) % 2 ? 1000 : -1000));
    // The header follows the PCM WAV layout: the RIFF size is 36 plus the data bytes, then a
    // 16-byte fmt chunk with format 1, one channel, 22050 Hz, 44100 bytes per second, 2-byte
    // frames of 16 bits, then the data chunk. At this rate Wav(22050) is one second long.
    return "RIFF" + u32(36 + static_cast<uint32_t>(samples.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(22050) + u32(44100) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(samples.size())) + samples;
}

// The engine's sound services over a scratch folder, the mixer on its manual clock, the main timer on a
// clock the test sets.
struct PlayerWorld {
    explicit PlayerWorld(bool withSound = true)
    {
        // The sound backend and both clocks are set before any engine object is made, so every
        // service starts on the manual clocks.
        Platform::SoundTest::Reset();
        Platform::SoundTest::SetManualClock(true);
        Platform::UseManualClock(1'000'000'000);
        folder.WriteFile("data/a.wav", Wav(22050));
        folder.WriteFile("data/b.wav", Wav(22050));
        log = std::make_unique<MessageManager>("", "player-test", "Player test", false, false);
        memory = std::make_unique<MemoryManager>(log.get());
        files = std::make_unique<FileManager>(log.get(), memory.get(), folder.Path(), "");
        config = std::make_unique<Config>(log.get(), memory.get(), files.get(), "player-test", folder.Path(), "",
                                          false, false, false);
        timers = std::make_unique<TimerManager>();
        // The player's fades step by this frame time on each Update. At 0.1, speed 1.0 fades
        // through the full range in ten ticks.
        timers->frameTime = 0.1f;
        // Without sound, `manager` stays null and the player is built with a null manager, which
        // the no-device test relies on.
        if (withSound) {
            system = std::make_unique<SoundSystem_DS7>(log.get(), memory.get(), files.get(), nullptr, nullptr, false);
            manager = std::make_unique<SoundManager>(memory.get(), files.get(), log.get(), system.get());
        }
        player = std::make_unique<SoundPlayer>(*config, manager.get(), *timers, 1.0f, 1.0f);
    }
    ~PlayerWorld()
    {
        // The player goes first because it uses the manager, and the manager goes before the
        // system it was built on. The real clock and the sound backend are restored only after
        // that.
        player.reset();
        manager.reset();
        system.reset();
        Platform::UseRealClock();
        Platform::SoundTest::Reset();
    }

    // Sets the time that PlaySound compares against a voice's last start.
    void At(float seconds) { timers->mainTimer->SetTime(seconds); }
    // The sounds the queue plays, in order, as voice numbers of the player's list; then the queue runs.
    std::vector<int> QueuedPlays()
    {
        std::vector<int> plays;
        // Each queued Play command is matched to a voice by its sound pointer. Update(true) then
        // runs and empties the queue, so the next call sees only commands queued since.
        for (const SoundCommand* command : manager->GetQueue())
            for (size_t i = 0; i < player->voices.size(); ++i)
                if (command->kind == SoundCommand::Play && player->voices[i]->sound == command->sound)
                    plays.push_back(static_cast<int>(i));
        manager->Update(true);
        return plays;
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            player->Update();
    }

    TempFolder folder;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<MemoryManager> memory;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<Config> config;
    std::unique_ptr<TimerManager> timers;
    std::unique_ptr<SoundSystem_DS7> system;
    std::unique_ptr<SoundManager> manager;
    std::unique_ptr<SoundPlayer> player;
};

} // namespace

TEST(SoundPlayer, RequestsWithinTwoHundredthsOfASecondOfAStartAreDropped)
{
    struct Case {
        float secondRequest;
        std::vector<int> plays;
    };
    // A second request at the same time, 15 ms later or 15 ms earlier is dropped. At 25 ms later
    // it goes to voice 1, because the window applies on both sides of the start.
    for (const Case& c : {Case{1.0f, {0}}, Case{1.015f, {0}}, Case{1.025f, {0, 1}}, Case{0.985f, {0}}}) {
        PlayerWorld w;
        // Sound 8 gets two voices, which become list entries 0 and 1.
        w.player->RegisterSound(2, 8, "a.wav", false);
        w.At(1.0f);
        w.player->PlaySound(8);
        w.At(c.secondRequest);
        w.player->PlaySound(8);
        EXPECT_EQ(w.QueuedPlays(), c.plays) << "second request at " << c.secondRequest;
    }
}

TEST(SoundPlayer, AFourthRequestOnThreeVoicesRestartsTheOldest)
{
    PlayerWorld w;
    w.player->RegisterSound(3, 10, "a.wav", false);
    w.player->RegisterSound(1, 11, "b.wav", false);
    // Four requests 0.1 s apart are all outside the drop window. They take voices 0, 1 and 2, then
    // restart voice 0. Sound 11's voice 3 is never touched.
    for (int i = 0; i < 4; ++i) {
        w.At(1.0f + 0.1f * static_cast<float>(i));
        w.player->PlaySound(10);
    }
    EXPECT_EQ(w.QueuedPlays(), (std::vector<int>{0, 1, 2, 0}));
    w.player->PlaySound(12); // no voices: nothing
    EXPECT_TRUE(w.manager->GetQueue().empty());
    EXPECT_EQ(w.player->GetSoundState(12), Sound::Stopped);
}

TEST(SoundPlayer, APlayingLoopedVoiceIsKeptButItsStartIsRefreshed)
{
    PlayerWorld w;
    w.player->RegisterSound(1, 22, "a.wav", true);
    EXPECT_TRUE(w.player->voices[0]->sound->looped);
    w.At(1.0f);
    w.player->PlaySound(22);
    EXPECT_EQ(w.QueuedPlays(), std::vector<int>{0});
    EXPECT_EQ(w.player->GetSoundState(22), Sound::Playing);
    w.At(2.0f);
    // The looped voice is still playing, so no new Play is queued; only lastStart moves to 2.0.
    w.player->PlaySound(22);
    EXPECT_TRUE(w.QueuedPlays().empty());
    EXPECT_FLOAT_EQ(w.player->voices[0]->lastStart, 2.0f);
    w.player->StopSound(22);
    ASSERT_EQ(w.manager->GetQueue().size(), 1u);
    EXPECT_EQ(w.manager->GetQueue()[0]->kind, SoundCommand::Stop);
    w.manager->Update(true);
    EXPECT_EQ(w.player->GetSoundState(22), Sound::Stopped);
}

TEST(SoundPlayer, MusicFadesInOverOneOverSpeedSecondsOfFrameTime)
{
    PlayerWorld w;
    w.player->RegisterMusic(0, "a.wav", true);
    MusicTrack* track = w.player->FindMusicTrack(0);
    // Speed 0.5 gives 0.05 per tick. After 19 ticks the level is 0.95 and the fade is still going;
    // the 20th tick reaches 1.0 and the fade stops.
    w.player->PlayMusic(0, 0, 0.5f);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Playing);
    EXPECT_FLOAT_EQ(track->fadeLevel, 0.0f);
    w.Ticks(19);
    EXPECT_EQ(track->fadeState, MusicFadeState::FadingIn);
    w.Ticks(1);
    EXPECT_EQ(track->fadeState, MusicFadeState::Steady);
    EXPECT_FLOAT_EQ(track->fadeLevel, 1.0f);
    EXPECT_FLOAT_EQ(track->stream->volume, 1.0f);
    // The same track again while it plays: nothing changes.
    w.player->PlayMusic(0, 0, 0.5f);
    EXPECT_FLOAT_EQ(track->fadeLevel, 1.0f);
}

namespace {

// Track 1 has played two seconds on channel 1 when track 2 takes the channel; `replaced` has faded out
// for `ticksAfter` frames since.
struct ChangeOfMusic {
    MusicTrack* replaced;
    MusicTrack* current;
};

// Twenty ticks at speed 0.5 bring track 1 to full level before track 2 takes channel 1.
ChangeOfMusic StartChangeOfMusic(PlayerWorld& w, int ticksAfter)
{
    w.player->RegisterMusic(1, "a.wav", true);
    w.player->RegisterMusic(2, "b.wav", true);
    const ChangeOfMusic change{w.player->FindMusicTrack(1), w.player->FindMusicTrack(2)};
    w.player->PlayMusic(1, 1, 0.5f);
    w.Ticks(20);
    w.player->PlayMusic(2, 1, 0.5f);
    w.Ticks(ticksAfter);
    return change;
}

} // namespace

TEST(SoundPlayer, AnotherTrackOnABusyChannelFadesTheOldOneOutOffTheChannel)
{
    PlayerWorld w;
    const auto [first, second] = StartChangeOfMusic(w, 0);
    EXPECT_EQ(w.player->FindMusicChannel(1), second);
    EXPECT_EQ(first->fadeState, MusicFadeState::FadingOutToStop);
    // The replaced track loses 0.1 per tick from 1.0. After 9 ticks it is at 0.1 and still
    // playing. Tick 10 brings it to 0, and tick 11 takes it below 0, which stops it.
    w.Ticks(9); // one second at speed 1.0
    EXPECT_EQ(first->stream->GetState(), Sound::Playing);
    w.Ticks(2);
    EXPECT_EQ(first->stream->GetState(), Sound::Stopped);
    EXPECT_EQ(second->stream->GetState(), Sound::Playing);
}

// Pausing all music at once (focus loss, device reset) in the middle of a change of music leaves nothing
// sounding: the track replaced on its channel, still fading out, stops; resuming fades in only the
// channel's own track.
TEST(SoundPlayer, PausingAllAtOnceStopsATrackFadingOutOffItsChannel)
{
    PlayerWorld w;
    const auto [replaced, current] = StartChangeOfMusic(w, 2);
    // Pauses at once with no fade. Resuming with a fade starts the channel's track from 0 at speed
    // 0.5, so 21 ticks bring it to full.
    w.player->FadeAll(true, false, 0.5f);
    EXPECT_EQ(w.player->GetMusicState(1), Sound::Paused);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Stopped);
    w.player->FadeAll(false, true, 0.5f);
    EXPECT_EQ(w.player->GetMusicState(1), Sound::Playing);
    EXPECT_EQ(current->fadeState, MusicFadeState::FadingIn);
    EXPECT_FLOAT_EQ(current->fadeLevel, 0.0f);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Stopped);
    w.Ticks(21);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Stopped);
    EXPECT_EQ(current->fadeState, MusicFadeState::Steady);
    EXPECT_FLOAT_EQ(current->fadeLevel, 1.0f);
}

// A faded pause leaves the replaced track to its own fade, which the same ticks carry to its end.
TEST(SoundPlayer, PausingAllWithAFadeLeavesATrackFadingOutOffItsChannelToItsFade)
{
    PlayerWorld w;
    const auto [replaced, current] = StartChangeOfMusic(w, 2);
    // After its two ticks the replaced track is at 0.8 and keeps its own fade. Seven more ticks
    // take it to 0.1, and two more take it past 0, where it stops.
    w.player->FadeAll(true, true, 0.5f);
    EXPECT_EQ(current->fadeState, MusicFadeState::FadingOutToPause);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Playing);
    EXPECT_EQ(replaced->fadeState, MusicFadeState::FadingOutToStop);
    EXPECT_FLOAT_EQ(replaced->fadeLevel, 0.8f);
    w.Ticks(7);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Playing);
    w.Ticks(2);
    EXPECT_EQ(replaced->stream->GetState(), Sound::Stopped);
    EXPECT_EQ(replaced->fadeState, MusicFadeState::Steady);
}

TEST(SoundPlayer, PauseResumeAndStopFollowTheTrackState)
{
    PlayerWorld w;
    w.player->RegisterMusic(0, "a.wav", true);
    MusicTrack* track = w.player->FindMusicTrack(0);
    w.player->PlayMusic(0, 0, 1.0f);
    // Ten ticks at speed 1.0 bring the track to full. The faded pause then needs ten ticks to
    // reach 0 and an eleventh to pause.
    w.Ticks(10);
    w.player->FadeMusic(0, true, true, 1.0f);
    EXPECT_EQ(track->fadeState, MusicFadeState::FadingOutToPause);
    w.Ticks(11);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Paused);
    // Resuming without a fade puts the level straight back to 1.0.
    w.player->FadeMusic(0, false, false, 1.0f);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Playing);
    EXPECT_FLOAT_EQ(track->fadeLevel, 1.0f);
    w.player->FadeMusic(0, true, false, 1.0f);
    w.player->StopMusic(0, 0.1f); // a paused track stops at once, whatever the speed
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Stopped);
    w.player->FadeMusic(0, false, true, 1.0f); // a stopped track is not resumed
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Stopped);
    EXPECT_EQ(w.player->GetMusicState(5), Sound::Stopped); // no track on the channel
}

// Asking for the track a channel already plays changes nothing, also while it fades out to stop: it
// stops all the same, and only a stopped track starts again, from silence.
TEST(SoundPlayer, TheSameTrackAskedForWhileFadingOutToStopStillStops)
{
    PlayerWorld w;
    w.player->RegisterMusic(0, "a.wav", true);
    MusicTrack* track = w.player->FindMusicTrack(0);
    w.player->PlayMusic(0, 0, 1.0f);
    w.Ticks(10);
    w.player->StopMusic(0, 1.0f);
    // Three ticks of the stop fade leave 0.7. The new request keeps that fade. Seven more ticks
    // reach 0 and the eighth stops the track, which stays assigned to channel 0. Only the next
    // request restarts it, from 0.
    w.Ticks(3);
    w.player->PlayMusic(0, 0, 0.5f);
    EXPECT_EQ(track->fadeState, MusicFadeState::FadingOutToStop);
    EXPECT_NEAR(track->fadeLevel, 0.7f, 1e-5f);
    w.Ticks(8);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Stopped);
    EXPECT_EQ(w.player->FindMusicChannel(0), track);
    w.player->PlayMusic(0, 0, 0.5f);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Playing);
    EXPECT_EQ(track->fadeState, MusicFadeState::FadingIn);
    EXPECT_FLOAT_EQ(track->fadeLevel, 0.0f);
}

// A fade out that lands exactly on 0 ends only on the next tick, when the level falls below 0.
TEST(SoundPlayer, AFadeOutLandingOnZeroEndsOnTheNextTick)
{
    for (const bool pause : {false, true}) {
        PlayerWorld w;
        // A frame time of 0.5 makes speed 2.0 reach full level in one tick. A fade at speed 1.0
        // then loses 0.5 per tick and lands on exactly 0 after two.
        w.timers->frameTime = 0.5f;
        w.player->RegisterMusic(0, "a.wav", true);
        MusicTrack* track = w.player->FindMusicTrack(0);
        w.player->PlayMusic(0, 0, 2.0f);
        w.Ticks(1);
        ASSERT_EQ(track->fadeState, MusicFadeState::Steady);
        if (pause)
            w.player->FadeMusic(0, true, true, 1.0f);
        else
            w.player->StopMusic(0, 1.0f);
        w.Ticks(2);
        EXPECT_EQ(track->fadeLevel, 0.0f) << pause;
        EXPECT_EQ(w.player->GetMusicState(0), Sound::Playing) << pause;
        EXPECT_NE(track->fadeState, MusicFadeState::Steady) << pause;
        w.Ticks(1);
        EXPECT_EQ(w.player->GetMusicState(0), pause ? Sound::Paused : Sound::Stopped) << pause;
        EXPECT_EQ(track->fadeState, MusicFadeState::Steady) << pause;
        EXPECT_EQ(track->fadeLevel, 0.0f) << pause;
    }
}

TEST(SoundPlayer, VolumesAreClampedStoredAndAppliedToSoundsButNotStreams)
{
    PlayerWorld w;
    w.player->RegisterSound(2, 1, "a.wav", false);
    w.player->RegisterMusic(0, "b.wav", true);
    // -0.2 is clamped to 0 and applied to every voice's sound. The music stream keeps its own
    // volume of 1.0.
    w.player->SetSoundVolume(-0.2f);
    EXPECT_FLOAT_EQ(w.player->soundVolume, 0.0f);
    EXPECT_FLOAT_EQ(w.player->voices[1]->sound->volume, 0.0f);
    EXPECT_FLOAT_EQ(w.player->FindMusicTrack(0)->stream->volume, 1.0f);
    // 1.5 is clamped to 1. The later 0.25 reaches the stream and is stored in the config as text;
    // the default from the constructor stays 1.0.
    w.player->SetMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(w.player->musicVolume, 1.0f);
    w.player->SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(w.player->FindMusicTrack(0)->stream->volume, 0.25f);
    EXPECT_EQ(w.config->GetValueText("g_music_volume"), "0.250000");
    EXPECT_FLOAT_EQ(w.player->GetDefaultMusicVolume(), 1.0f);
}

TEST(SoundPlayer, WithoutASoundDeviceEverythingIsSilentAndNothingIsStored)
{
    // With no manager, registering stores no voice or track, every call is a no-op, states read
    // Stopped and the music volume does not change.
    PlayerWorld w(false);
    w.player->RegisterSound(3, 8, "a.wav", false);
    w.player->RegisterMusic(0, "a.wav", true);
    EXPECT_TRUE(w.player->voices.empty());
    EXPECT_TRUE(w.player->tracks.empty());
    w.player->PlaySound(8);
    w.player->PlayMusic(0, 0, 0.5f);
    w.player->FadeAll(true, false, 0.5f);
    w.player->Update();
    EXPECT_EQ(w.player->GetSoundState(8), Sound::Stopped);
    EXPECT_EQ(w.player->GetMusicState(0), Sound::Stopped);
    const float before = w.player->musicVolume;
    w.player->SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(w.player->musicVolume, before);
}

TEST(SoundPlayer, TheVolumeVariablesAreUnregisteredWithThePlayer)
{
    PlayerWorld w;
    w.player->SetSoundVolume(0.5f);
    // Destroying the player leaves the config holding the last text, "0.500000".
    w.player.reset();
    EXPECT_EQ(w.config->GetValueText("g_sound_volume"), "0.500000"); // the kept text
    float storage = 0.0f;
    // Registering again takes the kept text over the "1.000000" given here, so `storage` reads
    // 0.5.
    w.config->Register("1.000000", "g_sound_volume", ConfigType::Float, true, &storage, false);
    EXPECT_FLOAT_EQ(storage, 0.5f);
    // `storage` is destroyed before `w`, so it is unregistered to leave the config no pointer to
    // it.
    w.config->Unregister("g_sound_volume");
}
