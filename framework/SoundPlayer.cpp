/*
 * Sends the game's sounds and music to the engine. Each sound id owns several SoundEntry voices,
 * each with its own Sound made from one file, and starts and stops go through the sound manager's
 * command queue. Music tracks are owned by `tracks` and put on channels by pointer in `channels`;
 * play, pause and stop calls set a track's fade state and speed, and Update advances every track
 * by one step. The two volumes are config variables registered in the constructor and unregistered
 * in the destructor; the setters clamp them and push them to the tracks or to every non-stream
 * sound.
 */
#include "framework/SoundPlayer.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/core/sound/Sound.h"
#include "engine/core/sound/SoundManager.h"
#include "framework/MusicTrack.h"
#include "framework/SoundEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace GameFramework {

using VantoranEngine::Sound;

namespace {

constexpr const char* musicVolumeName = "g_music_volume";
constexpr const char* soundVolumeName = "g_sound_volume";
// Decimals used when a default volume is turned into config text.
constexpr int volumeDecimals = 6;

// Values at or beyond a bound snap to it: 1.3 gives 1, -0.2 gives 0.
float ClampVolume(float volume)
{
    if (volume >= 1.0f)
        return 1.0f;
    if (volume <= 0.0f)
        return 0.0f;
    return volume;
}

} // namespace

SoundPlayer::SoundPlayer(VantoranEngine::Engine& engine, float defaultMusicVolume, float defaultSoundVolume)
    : SoundPlayer(*engine.config, engine.soundManager.get(), *engine.timerManager, defaultMusicVolume,
                  defaultSoundVolume)
{
}

SoundPlayer::SoundPlayer(VantoranEngine::Config& config, VantoranEngine::SoundManager* soundManager,
                         VantoranEngine::TimerManager& timerManager, float defaultMusicVolume,
                         float defaultSoundVolume)
    : config(&config), soundManager(soundManager), timerManager(&timerManager)
{
    // Each registration ties a saved float variable to the member it names, with the default given
    // as text.
    config.Register(VantoranEngine::FloatToString(defaultMusicVolume, volumeDecimals), musicVolumeName,
                    VantoranEngine::ConfigType::Float, true, &musicVolume, false);
    config.Register(VantoranEngine::FloatToString(defaultSoundVolume, volumeDecimals), soundVolumeName,
                    VantoranEngine::ConfigType::Float, true, &soundVolume, false);
    // Clamps whatever the registered variables hold; no tracks exist yet, so only the stored
    // values change.
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
}

SoundPlayer::~SoundPlayer()
{
    // `channels` holds raw pointers into `tracks`, so it is emptied before the tracks are
    // destroyed.
    channels.clear();
    if (soundManager)
        for (const auto& voice : voices)
            soundManager->DestroySound(voice->sound);
    voices.clear();
    tracks.clear(); // each track hands its stream back
    config->Unregister(musicVolumeName);
    config->Unregister(soundVolumeName);
}

void SoundPlayer::RegisterSound(int32_t voiceCount, int32_t soundId, const std::string& file, bool looped)
{
    if (!soundManager)
        return;
    // Each voice gets its own Sound from the same file and starts at the current sound volume; a
    // count of zero or less registers none.
    for (int32_t i = 0; i < voiceCount; ++i) {
        auto voice = std::make_unique<SoundEntry>();
        voice->soundId = soundId;
        voice->file = file;
        voice->sound = soundManager->CreateSound(file);
        voice->looped = looped;
        voice->sound->SetLooped(looped);
        voice->sound->SetVolume(soundVolume);
        voices.push_back(std::move(voice));
    }
}

void SoundPlayer::RegisterMusic(int32_t trackId, const std::string& file, bool looped)
{
    if (!soundManager)
        return;
    auto track = std::make_unique<MusicTrack>(soundManager, timerManager, file, looped, trackId);
    // A new track starts at the current music volume.
    track->volume = musicVolume;
    track->ApplyVolume();
    tracks.push_back(std::move(track));
}

void SoundPlayer::PlaySound(int32_t soundId)
{
    if (!soundManager)
        return;
    const float now = timerManager->mainTimer->GetTime();
    SoundEntry* chosen = nullptr;
    for (const auto& voice : voices) {
        if (voice->soundId != soundId)
            continue;
        // Any voice of the id started within the interval drops the whole request; fabs also
        // counts a start lying after `now`.
        if (std::fabs(now - voice->lastStart) < minimumRestartInterval)
            return;
        // Otherwise the voice with the oldest start wins: voices started at 1.0 and 3.0 with now
        // at 5.0 give the first.
        if (!chosen || voice->lastStart < chosen->lastStart)
            chosen = voice.get();
    }
    if (!chosen)
        return;
    // A looped voice that still sounds is only kept.
    if (!chosen->looped || chosen->sound->GetState() != Sound::Playing)
        soundManager->QueueCommand(VantoranEngine::SoundCommand::Play, chosen->sound);
    // The start time moves on even when a looped voice was only kept playing, so it also blocks
    // restarts for the interval.
    chosen->lastStart = now;
}

void SoundPlayer::StopSound(int32_t soundId)
{
    if (!soundManager)
        return;
    for (const auto& voice : voices)
        if (voice->soundId == soundId)
            soundManager->QueueCommand(VantoranEngine::SoundCommand::Stop, voice->sound);
}

void SoundPlayer::SetSoundLooping(int32_t soundId, bool looped)
{
    // No soundManager check is needed: without one RegisterSound adds no voices, so the loop finds
    // nothing.
    for (const auto& voice : voices) {
        if (voice->soundId != soundId)
            continue;
        voice->looped = looped;
        voice->sound->SetLooped(looped);
    }
}

int32_t SoundPlayer::GetSoundState(int32_t soundId) const
{
    if (!soundManager)
        return Sound::Stopped;
    // Only the first registered voice of the id is asked.
    for (const auto& voice : voices)
        if (voice->soundId == soundId)
            return voice->sound->GetState();
    return Sound::Stopped;
}

void SoundPlayer::PlayMusic(int32_t trackId, int32_t channel, float fadeInSpeed)
{
    if (!soundManager)
        return;
    MusicTrack* track = nullptr;
    auto found = channels.find(channel);
    // The same track already on the channel is left alone while playing; paused or stopped, it
    // restarts below with a fade-in from silence.
    if (found != channels.end() && found->second->trackId == trackId) {
        track = found->second;
        if (track->stream->GetState() == Sound::Playing)
            return;
    } else {
        track = FindMusicTrack(trackId);
        if (!track)
            return;
        // The old track is marked to fade out and stop at replacedTrackFadeSpeed and leaves the
        // channel; it stays in `tracks`, so Update carries its fade on.
        if (found != channels.end()) {
            found->second->fadeState = MusicFadeState::FadingOutToStop;
            found->second->fadeSpeed = replacedTrackFadeSpeed;
            found->second = track;
        } else {
            channels[channel] = track;
        }
    }
    // Level 0 is applied before Play so the track starts silent; Play runs with the state Steady,
    // and FadingIn with the given speed is set only after it.
    track->fadeLevel = 0.0f;
    track->ApplyVolume();
    track->fadeState = MusicFadeState::Steady;
    track->Play();
    track->fadeState = MusicFadeState::FadingIn;
    track->fadeSpeed = fadeInSpeed;
}

void SoundPlayer::FadeMusic(int32_t channel, bool pause, bool fade, float fadeSpeed)
{
    MusicTrack* track = soundManager ? FindMusicChannel(channel) : nullptr;
    if (!track)
        return;
    const int32_t state = track->stream->GetState();
    if (pause) {
        // Pausing needs a playing stream; a paused one is left as it is.
        if (GetMusicState(channel) == Sound::Paused || state != Sound::Playing)
            return;
        if (fade) {
            // A track already fading out to stop keeps that fade rather than turning it into a
            // pause.
            if (track->fadeState == MusicFadeState::FadingOutToStop)
                return;
            track->fadeState = MusicFadeState::FadingOutToPause;
            track->fadeSpeed = fadeSpeed;
        } else if (track->fadeState == MusicFadeState::FadingOutToStop) {
            // An immediate pause of a track fading out to stop ends it instead of pausing it.
            track->Stop();
        } else {
            track->stream->Pause();
        }
        return;
    }
    // Resuming needs a paused stream; a faded resume climbs from level 0, an immediate one goes
    // straight to level 1.
    if (GetMusicState(channel) == Sound::Playing || state != Sound::Paused)
        return;
    if (fade) {
        track->fadeLevel = 0.0f;
        track->ApplyVolume();
        track->Play();
        track->fadeState = MusicFadeState::FadingIn;
        track->fadeSpeed = fadeSpeed;
    } else {
        track->fadeLevel = 1.0f;
        track->ApplyVolume();
        track->Play();
    }
}

void SoundPlayer::FadeAll(bool pause, bool fade, float fadeSpeed)
{
    // Each channel's track is handled by FadeMusic with the same arguments.
    for (const auto& [channel, track] : channels)
        FadeMusic(channel, pause, fade, fadeSpeed);
    if (!soundManager || !pause || fade)
        return;
    // A pause at once (focus loss, device reset) may be followed by no tick at all for a long while, so
    // a track replaced on its channel and still fading out would go on sounding at its level while all
    // else is silent. It was on its way out: it stops, as a channel's own track fading out to stop does.
    // A faded pause leaves it to its fade, which the same ticks carry on.
    for (const auto& track : tracks) {
        if (track->fadeState != MusicFadeState::FadingOutToStop || track->stream->GetState() != Sound::Playing)
            continue;
        // Tracks still on a channel were already handled by FadeMusic above; only those off every
        // channel are stopped here.
        const bool onChannel =
            std::ranges::any_of(channels, [&track](const auto& entry) { return entry.second == track.get(); });
        if (!onChannel)
            track->Stop();
    }
}

void SoundPlayer::StopMusic(int32_t channel, float fadeOutSpeed)
{
    MusicTrack* track = soundManager ? FindMusicChannel(channel) : nullptr;
    if (!track || GetMusicState(channel) == Sound::Stopped)
        return;
    // A paused track stops at once, a playing one fades out at the given speed.
    if (track->stream->GetState() == Sound::Paused) {
        track->stream->Stop();
        return;
    }
    track->fadeState = MusicFadeState::FadingOutToStop;
    track->fadeSpeed = fadeOutSpeed;
}

void SoundPlayer::StopAllMusic(float fadeOutSpeed)
{
    for (const auto& [channel, track] : channels)
        StopMusic(channel, fadeOutSpeed);
}

int32_t SoundPlayer::GetMusicState(int32_t channel) const
{
    MusicTrack* track = soundManager ? FindMusicChannel(channel) : nullptr;
    if (!track || !track->soundManager)
        return Sound::Stopped;
    const int32_t state = track->stream->GetState();
    // Any state other than playing or paused reads as stopped.
    return state == Sound::Playing || state == Sound::Paused ? state : int32_t(Sound::Stopped);
}

MusicTrack* SoundPlayer::FindMusicChannel(int32_t channel) const
{
    auto found = channels.find(channel);
    return found == channels.end() ? nullptr : found->second;
}

MusicTrack* SoundPlayer::FindMusicTrack(int32_t trackId) const
{
    for (const auto& track : tracks)
        if (track->trackId == trackId)
            return track.get();
    return nullptr;
}

void SoundPlayer::SetMusicVolume(float volume)
{
    if (!soundManager)
        return;
    musicVolume = ClampVolume(volume);
    for (const auto& track : tracks) {
        track->volume = musicVolume;
        track->ApplyVolume();
    }
}

void SoundPlayer::SetSoundVolume(float volume)
{
    if (!soundManager)
        return;
    soundVolume = ClampVolume(volume);
    // Every sound the manager holds gets the sound volume except music streams, which keep the
    // music volume; each sound is checked against every track.
    for (Sound* sound : soundManager->GetSounds()) {
        bool isStream = false;
        for (const auto& track : tracks)
            isStream = isStream || track->stream == sound;
        if (!isStream)
            sound->SetVolume(soundVolume);
    }
}

float SoundPlayer::GetDefaultMusicVolume() const
{
    // Reads back the default text given at registration, the constructor's value written with six
    // decimals; atof gives 0 for text it cannot parse.
    return static_cast<float>(std::atof(config->GetDefaultText(musicVolumeName).c_str()));
}

float SoundPlayer::GetDefaultSoundVolume() const
{
    return static_cast<float>(std::atof(config->GetDefaultText(soundVolumeName).c_str()));
}

void SoundPlayer::Update()
{
    if (!soundManager)
        return;
    // Each track takes one fade step, in registration order, off-channel tracks included.
    for (const auto& track : tracks)
        track->Update();
}

} // namespace GameFramework
