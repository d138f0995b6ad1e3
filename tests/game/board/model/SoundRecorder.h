#pragma once
// Recorders of the sounds the board's parts ask for, for the board's tests: SoundRecorder keeps every
// call of a LoopingSoundSink in order as text ("play 41"; build the text with Play, Stop, Loop and
// Unloop), RecordingSounds the ids a SoundSink plays.

#include "game/board/model/LoopingSoundSink.h"

#include <algorithm>
#include <string>
#include <vector>

struct SoundRecorder : Petalwork::LoopingSoundSink {
    void PlaySound(Petalwork::SoundId sound) override { calls.push_back(Play(sound)); }
    void StopSound(Petalwork::SoundId sound) override { calls.push_back(Stop(sound)); }
    void SetSoundLooping(Petalwork::SoundId sound, bool looping) override
    {
        calls.push_back(looping ? Loop(sound) : Unloop(sound));
    }

    static std::string Id(Petalwork::SoundId sound) { return std::to_string(static_cast<int>(sound)); }
    static std::string Play(Petalwork::SoundId sound) { return "play " + Id(sound); }
    static std::string Stop(Petalwork::SoundId sound) { return "stop " + Id(sound); }
    static std::string Loop(Petalwork::SoundId sound) { return "loop " + Id(sound); }
    static std::string Unloop(Petalwork::SoundId sound) { return "unloop " + Id(sound); }

    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }
    // How often the sound was played.
    int Plays(Petalwork::SoundId sound) const { return Count(Play(sound)); }

    std::vector<std::string> calls;
};

struct RecordingSounds : Petalwork::SoundSink {
    void PlaySound(Petalwork::SoundId sound) override { played.push_back(sound); }
    int Count(Petalwork::SoundId sound) const
    {
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }

    std::vector<Petalwork::SoundId> played; // in order
};
