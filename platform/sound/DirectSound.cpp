/*
 * Provides a DirectSound-style device and buffers on top of SDL audio. Every buffer of one device
 * shares a Core, and secondaries hold sample memory that duplicates share. All mutable state sits
 * behind core.mutex. The SDL callback takes that mutex and has Core::Mix sum each playing buffer
 * into floats, stepping through samples in 32.32 fixed point with linear interpolation, then clamp
 * to 16 bits. Lock hands out a copy of a region, which Unlock writes back under the mutex, so the
 * mixer only sees whole writes. Notify, Buffer3D and Listener live inside their Buffer and forward
 * Release to it. Many calls first ask TakeFault for a forced error.
 */
#include "platform/sound/DirectSound.h"

#include "platform/sound/SoundInternal.h"
#include "platform/os/ZeroedAllocator.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace Platform::SoundInternal {

using SoundTest::Operation;

// Zeroed samples; a buffer's pages are made as they are first written (a stream may never fill its buffer).
using SampleMemory = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

namespace {

constexpr uint32_t kDefaultRate = 22050;
constexpr uint32_t kDeviceFrames = 512; // frames per audio callback: about 23 ms at 22050 Hz

// Accepts only 8- or 16-bit, mono or stereo PCM whose block size matches; for example 16-bit
// stereo needs nBlockAlign 4. nAvgBytesPerSec is not checked.
bool ValidPcm(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

float Gain(int32_t hundredthsOfDecibel)
{
    // Converts hundredths of a decibel to amplitude as 10^(v/2000): -600 gives about 0.501. At or
    // below DSBVOLUME_MIN the result is exact silence.
    return hundredthsOfDecibel <= DSBVOLUME_MIN ? 0.0f : std::pow(10.0f, hundredthsOfDecibel / 2000.0f);
}

void AudioCallback(void* user, Uint8* stream, int length);

// Opens and starts the default output in the given mix format; SDL converts to what the card takes.
// Returns 0 when there is no device. Called without core.mutex: SDL takes its device lock here, and the
// audio callback takes core.mutex under that lock.
uint32_t OpenAudio(Core& core, uint32_t rate, uint32_t channels)
{
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(rate);
    // Signed 16-bit in host order, matching the int16_t samples Core::Mix writes.
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kDeviceFrames;
    want.callback = AudioCallback;
    want.userdata = &core;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Unpausing starts callbacks at once, so the callback may run before the caller stores the
    // device id.
    if (device)
        SDL_PauseAudioDevice(device, 0);
    return device;
}

} // namespace

class Buffer;

// Handed out by QueryInterface. Its Release forwards to the owning buffer, whose count includes
// the reference taken for it.
class Notify final : public IDirectSoundNotify {
public:
    explicit Notify(Buffer& owner) : owner(owner) {}
    uint32_t Release() override;
    int32_t SetNotificationPositions(uint32_t count, const DSBPOSITIONNOTIFY* positions) override;

private:
    Buffer& owner;
};

class Buffer3D final : public IDirectSound3DBuffer {
public:
    explicit Buffer3D(Buffer& owner) : owner(owner) {}
    uint32_t Release() override;
    int32_t SetPosition(float x, float y, float z, uint32_t apply) override;

    // deferred holds a position set with DS3D_DEFERRED until the listener's CommitDeferredSettings
    // copies it into position.
    float deferred[3] = {};
    float position[3] = {};

private:
    Buffer& owner;
};

class Listener final : public IDirectSound3DListener {
public:
    explicit Listener(Buffer& owner) : owner(owner) {}
    uint32_t Release() override;
    int32_t SetPosition(float x, float y, float z, uint32_t apply) override;
    int32_t SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, uint32_t apply) override;
    int32_t CommitDeferredSettings() override;
    void GetCommitted(float out[9]) const override;

    // Nine floats: position, front vector and top vector. SetOrientation writes from index 3, so
    // the defaults face +z with +y up.
    float deferred[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0};
    float committed[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0};

private:
    Buffer& owner;
};

// A primary or secondary buffer. The public methods lock core->mutex for state that the mixer also
// reads. Secondaries keep their play cursor, loop flag and notification list for MixInto.
class Buffer final : public IDirectSoundBuffer {
public:
    // Primary buffer.
    Buffer(std::shared_ptr<Core> core, uint32_t flags) : core(std::move(core)), primary(true), flags(flags)
    {
        // 22050 Hz 16-bit stereo: 4 bytes per frame, 88200 bytes per second.
        format = {WAVE_FORMAT_PCM, 2, kDefaultRate, kDefaultRate * 4, 4, 16, 0};
    }

    // Secondary buffer with its own sample memory, or sharing another's.
    Buffer(std::shared_ptr<Core> core, uint32_t flags, const WAVEFORMATEX& format,
           std::shared_ptr<SampleMemory> memory)
        : core(std::move(core)), primary(false), flags(flags), format(format), memory(std::move(memory))
    {
    }

    ~Buffer() override
    {
        // Unregistering under the mutex keeps the mixer from reaching a destroyed buffer. The
        // shared memory lives on while a duplicate holds it.
        std::lock_guard lock(core->mutex);
        if (primary)
            core->primary = nullptr;
        else
            std::erase(core->buffers, this);
    }

    uint32_t AddRef() override { return ++references; }

    uint32_t Release() override
    {
        // Only the caller that takes the count to zero deletes; the embedded interfaces share this
        // count.
        const uint32_t left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    int32_t QueryInterface(SoundInterface iid, void** out) override
    {
        if (!out)
            return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (const int32_t fault = TakeFault(Operation::QueryInterface))
            return fault;
        switch (iid) {
        case SoundInterface::Notify:
            // Notify needs a secondary with CTRLPOSITIONNOTIFY, a 3D buffer needs a secondary with
            // CTRL3D, and the listener needs a primary with CTRL3D.
            if (primary || !(flags & DSBCAPS_CTRLPOSITIONNOTIFY))
                return DSERR_NOINTERFACE;
            *out = static_cast<IDirectSoundNotify*>(&notify);
            break;
        case SoundInterface::Buffer3D:
            if (primary || !(flags & DSBCAPS_CTRL3D))
                return DSERR_NOINTERFACE;
            *out = static_cast<IDirectSound3DBuffer*>(&buffer3D);
            break;
        case SoundInterface::Listener3D:
            if (!primary || !(flags & DSBCAPS_CTRL3D))
                return DSERR_NOINTERFACE;
            *out = static_cast<IDirectSound3DListener*>(&listener);
            break;
        }
        // The returned interface holds a reference on this buffer, to be dropped through that
        // interface's Release.
        AddRef();
        return DS_OK;
    }

    int32_t GetStatus(uint32_t* status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        *status = 0;
        if (const int32_t fault = TakeFault(Operation::GetStatus))
            return fault;
        std::lock_guard lock(core->mutex);
        // The primary reports the test override if one is set. Otherwise it reports playing and
        // looping while any secondary plays, and 0 when none does.
        if (primary) {
            if (statusOverride) {
                *status = *statusOverride;
            } else {
                for (const Buffer* b : core->buffers)
                    if (b->playing)
                        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
            }
            return DS_OK;
        }
        // Lost outranks playing; LoseBuffersLocked also stops the buffer.
        if (lost)
            *status = DSBSTATUS_BUFFERLOST;
        else if (playing)
            *status = DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }

    int32_t Restore() override
    {
        if (const int32_t fault = TakeFault(Operation::Restore))
            return fault;
        std::lock_guard lock(core->mutex);
        if (primary) {
            // Only a lost override is cleared; other override values stay.
            if (statusOverride && (*statusOverride & DSBSTATUS_BUFFERLOST))
                statusOverride.reset();
        } else {
            // The samples zeroed on loss stay zero until the caller writes them again.
            lost = false;
        }
        RecordRestore();
        return DS_OK;
    }

    int32_t SetFormat(const WAVEFORMATEX* wanted) override
    {
        if (const int32_t fault = TakeFault(Operation::SetFormat))
            return fault;
        if (!primary)
            return DSERR_INVALIDCALL;
        if (!wanted || !ValidPcm(*wanted))
            return DSERR_BADFORMAT;
        // Stored even when the mix settings stay the same.
        format = *wanted;
        format.cbSize = 0;
        uint32_t device = 0;
        const uint32_t rate = wanted->nSamplesPerSec;
        const uint32_t channels = wanted->nChannels;
        {
            std::lock_guard lock(core->mutex);
            // An unchanged rate and channel count keeps the running device.
            if (core->mixRate == rate && core->mixChannels == channels)
                return DS_OK;
            core->mixRate = wanted->nSamplesPerSec;
            core->mixChannels = wanted->nChannels;
            device = core->audioDevice;
            // The id is cleared under the lock, so a concurrent SetFormat or Device::Release
            // cannot close the same device.
            core->audioDevice = 0;
        }
        if (!device)
            return DS_OK; // manual clock
        // Closed outside the mutex: closing waits for the callback, and the callback takes the
        // mutex.
        SDL_CloseAudioDevice(device); // waits for a running callback
        const uint32_t reopened = OpenAudio(*core, rate, channels);
        std::lock_guard lock(core->mutex);
        core->audioDevice = reopened;
        // With no reopened device, Core::Mix is no longer called from SDL.
        return reopened ? DS_OK : DSERR_GENERIC; // without a device the mix is silent from now on
    }

    int32_t Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
                 uint32_t lockFlags) override
    {
        // Outputs are cleared first, so every failure leaves them null or zero.
        if (part1)
            *part1 = nullptr;
        if (bytes1)
            *bytes1 = 0;
        if (part2)
            *part2 = nullptr;
        if (bytes2)
            *bytes2 = 0;
        if (const int32_t fault = TakeFault(Operation::Lock))
            return fault;
        if (primary)
            return DSERR_PRIOLEVELNEEDED;
        // Only flags of 0 are accepted, so a lock always names an explicit region.
        if (!part1 || !bytes1 || lockFlags != 0)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        const uint32_t length = static_cast<uint32_t>(memory->size());
        if (lost)
            return DSERR_BUFFERLOST;
        if (locked)
            return DSERR_INVALIDCALL;
        // A region may run past the end and wrap to the start, but it may not exceed the buffer.
        // With length 1000, offset 900 and 300 bytes, the first part is 100 bytes at 900 and the
        // second is 200 bytes at 0.
        if (offset >= length || bytes == 0 || bytes > length)
            return DSERR_INVALIDPARAM;
        const uint32_t first = std::min(bytes, length - offset);
        const uint32_t second = bytes - first;
        if (second && (!part2 || !bytes2))
            return DSERR_INVALIDPARAM;
        // Both parts are copied into one staging vector; part2 points into it right after part1.
        staging.assign(memory->begin() + offset, memory->begin() + offset + first);
        staging.insert(staging.end(), memory->begin(), memory->begin() + second);
        lockOffset = offset;
        // Only one lock per buffer can be open at a time.
        locked = true;
        *part1 = staging.data();
        *bytes1 = first;
        if (second) {
            *part2 = staging.data() + first;
            *bytes2 = second;
        }
        return DS_OK;
    }

    int32_t Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) override
    {
        // Even a forced failure ends the lock and frees the copy, so a later Lock is not refused.
        if (const int32_t fault = TakeFault(Operation::Unlock)) {
            std::lock_guard lock(core->mutex);
            locked = false;
            std::vector<uint8_t>().swap(staging);
            return fault;
        }
        std::lock_guard lock(core->mutex);
        // Only the pointer this buffer's Lock handed out ends the lock.
        if (!locked || part1 != staging.data())
            return DSERR_INVALIDPARAM;
        locked = false;
        // The copy a lock hands out goes with the unlock, whatever it answers: a static buffer is locked once,
        // whole, so keeping it would hold its samples twice for the buffer's life.
        const std::vector<uint8_t> copy = std::exchange(staging, {});
        const uint32_t length = static_cast<uint32_t>(memory->size());
        // lockOffset and the length are unchanged, so this recomputes the same split that Lock
        // made.
        const uint32_t first = std::min<uint32_t>(static_cast<uint32_t>(copy.size()), length - lockOffset);
        const uint32_t second = static_cast<uint32_t>(copy.size()) - first;
        // The caller may write back less than it locked but never more. Bytes past bytes1 and
        // bytes2 are dropped.
        if (bytes1 > first || bytes2 > second || (bytes2 && part2 != copy.data() + first))
            return DSERR_INVALIDPARAM;
        // A loss during the lock discards the written data.
        if (lost)
            return DSERR_BUFFERLOST;
        std::memcpy(memory->data() + lockOffset, copy.data(), bytes1);
        if (bytes2)
            std::memcpy(memory->data(), copy.data() + first, bytes2);
        return DS_OK;
    }

    int32_t Play(uint32_t, uint32_t, uint32_t playFlags) override
    {
        if (const int32_t fault = TakeFault(Operation::Play))
            return fault;
        std::lock_guard lock(core->mutex);
        if (lost)
            return DSERR_BUFFERLOST;
        // The primary accepts only looping play and changes no state.
        if (primary)
            return playFlags & DSBPLAY_LOOPING ? DS_OK : DSERR_INVALIDPARAM;
        playing = true;
        // Play resumes from the current frame; the first two arguments are ignored.
        looping = (playFlags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }

    int32_t Stop() override
    {
        if (const int32_t fault = TakeFault(Operation::Stop))
            return fault;
        std::lock_guard lock(core->mutex);
        // The cursor is kept, so the next Play resumes where playback stopped.
        playing = false;
        return DS_OK;
    }

    int32_t SetCurrentPosition(uint32_t position) override
    {
        if (const int32_t fault = TakeFault(Operation::SetCurrentPosition))
            return fault;
        if (primary)
            return DSERR_INVALIDCALL;
        std::lock_guard lock(core->mutex);
        if (lost)
            return DSERR_BUFFERLOST;
        if (position >= memory->size())
            return DSERR_INVALIDPARAM;
        // The byte offset is rounded down to a whole frame: with 4-byte frames, 1002 gives frame
        // 250, cursor 1000. Notifications at or before the new cursor will not fire.
        frame = position / format.nBlockAlign;
        fraction = 0;
        RewindNotifications();
        return DS_OK;
    }

    int32_t GetCurrentPosition(uint32_t* play, uint32_t* write) override
    {
        if (play)
            *play = 0;
        if (write)
            *write = 0;
        if (const int32_t fault = TakeFault(Operation::GetCurrentPosition))
            return fault;
        if (primary)
            return DSERR_INVALIDCALL;
        std::lock_guard lock(core->mutex);
        if (lost)
            return DSERR_BUFFERLOST;
        const uint32_t length = static_cast<uint32_t>(memory->size());
        // Example of the lead: 512 device frames, a buffer rate of 44100 and a mix rate of 22050
        // give 1024 frames. That is 4096 bytes with 4-byte frames, plus one frame, so 4100 bytes.
        const uint32_t playCursor = frame * format.nBlockAlign;
        // Data up to the end of the next callback's share is already committed.
        const uint64_t ahead =
            uint64_t(core->deviceFrames) * Rate() / core->mixRate * format.nBlockAlign + format.nBlockAlign;
        if (play)
            *play = playCursor;
        if (write)
            *write = playing && core->deviceFrames ? uint32_t((playCursor + ahead) % length) : playCursor;
        return DS_OK;
    }

    int32_t SetVolume(int32_t value) override
    {
        if (const int32_t fault = TakeFault(Operation::SetVolume))
            return fault;
        if (!(flags & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        // The value is only stored; MixInto turns it into gain on each callback.
        if (value < DSBVOLUME_MIN || value > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        volume = value;
        return DS_OK;
    }

    int32_t GetVolume(int32_t* value) override
    {
        if (!value)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        *value = volume;
        return DS_OK;
    }

    int32_t SetPan(int32_t value) override
    {
        if (!(flags & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        if (value < DSBPAN_LEFT || value > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        pan = value;
        return DS_OK;
    }

    int32_t GetPan(int32_t* value) override
    {
        if (!value)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        *value = pan;
        return DS_OK;
    }

    int32_t SetFrequency(uint32_t value) override
    {
        if (primary || !(flags & DSBCAPS_CTRLFREQUENCY))
            return DSERR_CONTROLUNAVAIL;
        // Rate() falls back to the format's rate whenever frequency is zero.
        if (value != DSBFREQUENCY_ORIGINAL && (value < DSBFREQUENCY_MIN || value > DSBFREQUENCY_MAX))
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        frequency = value;
        return DS_OK;
    }

    int32_t GetFrequency(uint32_t* value) override
    {
        if (!value)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        *value = Rate();
        return DS_OK;
    }

    // --- Mixer side; the caller holds core->mutex. ---

    uint32_t Rate() const { return frequency ? frequency : format.nSamplesPerSec; }

    // The next notification is the first whose offset lies beyond the play cursor.
    void RewindNotifications()
    {
        const uint32_t cursor = frame * format.nBlockAlign;
        nextNotification = 0;
        // An offset equal to the cursor counts as already passed.
        while (nextNotification < notifications.size() && notifications[nextNotification].dwOffset <= cursor)
            ++nextNotification;
    }

    void FireNotificationsUpTo(uint32_t cursor)
    {
        // Fires passed events in offset order. Advancing the index means none fires twice in one
        // lap.
        while (nextNotification < notifications.size() && notifications[nextNotification].dwOffset <= cursor)
            SetEvent(notifications[nextNotification++].hEventNotify);
    }

    void ReadFrame(uint32_t index, float& left, float& right) const
    {
        const uint8_t* p = memory->data() + size_t(index) * format.nBlockAlign;
        if (format.wBitsPerSample == 8) {
            // 8-bit samples are unsigned around 128, scaled by 256 into the 16-bit range: 0 maps
            // to -32768 and 255 maps to 32512.
            left = float((int(p[0]) - 128) * 256);
            right = format.nChannels == 2 ? float((int(p[1]) - 128) * 256) : left;
        } else {
            // Built from bytes as little-endian, independent of host order. Mono copies its one
            // channel to both sides.
            left = float(int16_t(uint16_t(p[0] | (p[1] << 8))));
            right = format.nChannels == 2 ? float(int16_t(uint16_t(p[2] | (p[3] << 8)))) : left;
        }
    }

    void MixInto(float* out, uint32_t frames, uint32_t mixRate, uint32_t mixChannels)
    {
        // A partial trailing frame is never played.
        const uint32_t total = static_cast<uint32_t>(memory->size() / format.nBlockAlign);
        if (!playing || lost || total == 0)
            return;
        const float gain = Gain(volume);
        // Pan lowers only the opposite side: pan 500 gives the left side 10^-0.25, about 0.562,
        // and keeps the right side full.
        const float leftGain = gain * (pan > 0 ? Gain(-pan) : 1.0f);
        const float rightGain = gain * (pan < 0 ? Gain(pan) : 1.0f);
        // Buffer frames per output frame in 32.32 fixed point. For example 11025 mixed at 22050
        // gives 2^31, half a frame each.
        const uint64_t step = (uint64_t(Rate()) << 32) / mixRate;
        for (uint32_t i = 0; i < frames && playing; ++i) {
            float l0, r0, l1, r1;
            ReadFrame(frame, l0, r0);
            // The second frame for interpolation wraps to 0 when looping, and otherwise repeats
            // the last frame.
            const uint32_t next = frame + 1 < total ? frame + 1 : (looping ? 0 : frame);
            ReadFrame(next, l1, r1);
            // fraction / 2^32 gives the interpolation weight t in [0, 1).
            const float t = float(double(fraction) / 4294967296.0);
            const float l = (l0 + (l1 - l0) * t) * leftGain;
            const float r = (r0 + (r1 - r0) * t) * rightGain;
            if (mixChannels == 2) {
                out[2 * i] += l;
                out[2 * i + 1] += r;
            } else {
                // A mono output gets the average of both sides.
                out[i] += (l + r) * 0.5f;
            }
            const uint64_t advanced = uint64_t(fraction) + step;
            fraction = uint32_t(advanced);
            // A large step can carry position past the end by more than one lap, so the loop below
            // may run several times.
            uint64_t position = uint64_t(frame) + (advanced >> 32);
            while (position >= total) {
                // Reaching the end fires every remaining notification, including offsets equal to
                // the buffer size.
                FireNotificationsUpTo(static_cast<uint32_t>(memory->size()));
                if (!looping) {
                    playing = false; // a one-shot buffer ends rewound
                    position = 0;
                    fraction = 0;
                    break;
                }
                position -= total;
                // Each new lap starts the list over, and notifications at offset 0 fire at once.
                nextNotification = 0;
                FireNotificationsUpTo(0);
            }
            frame = static_cast<uint32_t>(position);
            // After a one-shot ends, the list is rewound to cursor 0, so a replay fires the
            // notifications again.
            if (playing)
                FireNotificationsUpTo(frame * format.nBlockAlign);
            else
                RewindNotifications();
        }
    }

    std::shared_ptr<Core> core;
    const bool primary;
    const uint32_t flags;
    WAVEFORMATEX format{};
    std::shared_ptr<SampleMemory> memory; // secondaries only; shared by duplicates
    // Starts at 1 for the reference returned to the creator.
    std::atomic<uint32_t> references{1};

    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint32_t frame = 0;    // play cursor in frames
    uint32_t fraction = 0; // sub-frame position, 1/2^32 frames
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = DSBFREQUENCY_ORIGINAL;
    std::vector<DSBPOSITIONNOTIFY> notifications; // sorted by offset
    // Index of the first notification not yet fired on this lap.
    size_t nextNotification = 0;
    std::optional<uint32_t> statusOverride; // primary, from tests

    std::vector<uint8_t> staging; // the locked region's copy
    uint32_t lockOffset = 0;
    bool locked = false;

    // Members of the buffer, so their lifetime is exactly the buffer's.
    Notify notify{*this};
    Buffer3D buffer3D{*this};
    Listener listener{*this};
};

uint32_t Notify::Release() { return owner.Release(); }

int32_t Notify::SetNotificationPositions(uint32_t count, const DSBPOSITIONNOTIFY* positions)
{
    if (const int32_t fault = TakeFault(Operation::SetNotifications))
        return fault;
    if (count && !positions)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(owner.core->mutex);
    // The list cannot be replaced while the buffer plays.
    if (owner.playing)
        return DSERR_INVALIDCALL;
    // Built and checked apart from the live list, so a rejected call leaves the old list in place.
    // A count of 0 clears all positions.
    std::vector<DSBPOSITIONNOTIFY> list(positions, positions + count);
    for (const DSBPOSITIONNOTIFY& p : list)
        if (p.dwOffset > owner.memory->size() || !p.hEventNotify)
            return DSERR_INVALIDPARAM;
    // stable_sort keeps the caller's order among equal offsets, which is their firing order.
    std::stable_sort(list.begin(), list.end(),
                     [](const DSBPOSITIONNOTIFY& a, const DSBPOSITIONNOTIFY& b) { return a.dwOffset < b.dwOffset; });
    owner.notifications = std::move(list);
    owner.RewindNotifications();
    return DS_OK;
}

uint32_t Buffer3D::Release() { return owner.Release(); }

int32_t Buffer3D::SetPosition(float x, float y, float z, uint32_t apply)
{
    std::lock_guard lock(owner.core->mutex);
    // An immediate call sets position only; a deferred one waits in deferred for the listener's
    // commit.
    float* target = apply == DS3D_DEFERRED ? deferred : position;
    target[0] = x;
    target[1] = y;
    target[2] = z;
    return DS_OK;
}

uint32_t Listener::Release() { return owner.Release(); }

int32_t Listener::SetPosition(float x, float y, float z, uint32_t apply)
{
    std::lock_guard lock(owner.core->mutex);
    // deferred is always written, and committed as well when the call is immediate. A later commit
    // then cannot bring back older deferred values over an immediate setting.
    for (float* target : {deferred, apply == DS3D_DEFERRED ? deferred : committed}) {
        target[0] = x;
        target[1] = y;
        target[2] = z;
    }
    return DS_OK;
}

int32_t Listener::SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, uint32_t apply)
{
    std::lock_guard lock(owner.core->mutex);
    for (float* target : {deferred, apply == DS3D_DEFERRED ? deferred : committed}) {
        const float values[6] = {fx, fy, fz, tx, ty, tz};
        std::copy(values, values + 6, target + 3);
    }
    return DS_OK;
}

int32_t Listener::CommitDeferredSettings()
{
    if (const int32_t fault = TakeFault(Operation::CommitDeferred))
        return fault;
    std::lock_guard lock(owner.core->mutex);
    std::copy(deferred, deferred + 9, committed);
    // Copies the deferred position of every secondary on the core, including those without 3D
    // control.
    for (Buffer* b : owner.core->buffers)
        std::copy(b->buffer3D.deferred, b->buffer3D.deferred + 3, b->buffer3D.position);
    return DS_OK;
}

void Listener::GetCommitted(float out[9]) const
{
    std::lock_guard lock(owner.core->mutex);
    std::copy(committed, committed + 9, out);
}

void Core::Mix(int16_t* out, uint32_t frames)
{
    // Floats let overlapping buffers sum without wrapping; the clamp happens once, at the end.
    std::vector<float> sum(size_t(frames) * mixChannels, 0.0f);
    // Once the device is released, each callback writes silence.
    if (open)
        for (Buffer* b : buffers)
            b->MixInto(sum.data(), frames, mixRate, mixChannels);
    for (size_t i = 0; i < sum.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(sum[i]), -32768L, 32767L));
}

void LoseBuffersLocked(Core& core)
{
    // Every secondary on the core is marked lost and stopped, and its memory zeroed. Memory shared
    // by duplicates is zeroed for all of them.
    for (Buffer* b : core.buffers) {
        b->lost = true;
        b->playing = false;
        std::fill(b->memory->begin(), b->memory->end(), uint8_t(0));
    }
}

void SetPrimaryStatusLocked(Core& core, uint32_t status)
{
    // Does nothing when no primary exists.
    if (core.primary)
        core.primary->statusOverride = status;
}

namespace {

void AudioCallback(void* user, Uint8* stream, int length)
{
    Core& core = *static_cast<Core*>(user);
    std::lock_guard lock(core.mutex);
    // The byte count becomes frames at 2 bytes per channel: 2048 bytes of stereo is 512 frames.
    core.Mix(reinterpret_cast<int16_t*>(stream), uint32_t(length) / (2 * core.mixChannels));
}

class Device final : public IDirectSound {
public:
    explicit Device(std::shared_ptr<Core> core) : core(std::move(core)) {}

    uint32_t Release() override
    {
        const uint32_t left = --references;
        if (left == 0) {
            uint32_t device = 0;
            {
                std::lock_guard lock(core->mutex);
                // Clearing open silences the mix before the device is closed. Buffers still alive
                // keep the Core through their own shared_ptr.
                core->open = false;
                device = core->audioDevice;
                core->audioDevice = 0;
            }
            if (device)
                SDL_CloseAudioDevice(device); // waits for a running callback
            // Quits only the audio subsystem that DirectSoundCreate initialised for this device.
            if (core->audioInitialized)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            delete this;
        }
        return left;
    }

    int32_t SetCooperativeLevel(const void*, uint32_t level) override
    {
        if (const int32_t fault = TakeFault(Operation::CooperativeLevel))
            return fault;
        // Accepts levels DSSCL_NORMAL through 3 without acting on them; the window is ignored.
        return level >= DSSCL_NORMAL && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
    }

    int32_t CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override
    {
        if (!out)
            return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (const int32_t fault = TakeFault(Operation::CreateBuffer))
            return fault;
        if (outer)
            return DSERR_NOAGGREGATION;
        if (!desc)
            return DSERR_INVALIDPARAM;
        // Recorded before validation, so the flags of every request are recorded, rejected ones
        // too.
        RecordCreatedFlags(desc->dwFlags);
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // A primary takes no size or format, and a core has at most one.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
                return DSERR_INVALIDPARAM;
            std::lock_guard lock(core->mutex);
            if (core->primary)
                return DSERR_ALLOCATED;
            auto* buffer = new Buffer(core, desc->dwFlags);
            core->primary = buffer;
            *out = buffer;
            return DS_OK;
        }
        if (!desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        if (!ValidPcm(*desc->lpwfxFormat))
            return DSERR_BADFORMAT;
        // 3D buffers must be mono.
        if ((desc->dwFlags & DSBCAPS_CTRL3D) && desc->lpwfxFormat->nChannels != 1)
            return DSERR_INVALIDPARAM;
        // Silence: zero as allocated for 16-bit samples, 0x80 for 8-bit ones.
        auto memory = desc->lpwfxFormat->wBitsPerSample == 8
                          ? std::make_shared<SampleMemory>(desc->dwBufferBytes, uint8_t(0x80))
                          : std::make_shared<SampleMemory>(desc->dwBufferBytes);
        auto* buffer = new Buffer(core, desc->dwFlags, *desc->lpwfxFormat, std::move(memory));
        // No extra format bytes are kept, so the copied cbSize is zeroed.
        buffer->format.cbSize = 0;
        std::lock_guard lock(core->mutex);
        // The buffer starts stopped, so the mixer skips it until Play.
        core->buffers.push_back(buffer);
        *out = buffer;
        return DS_OK;
    }

    int32_t DuplicateSoundBuffer(IDirectSoundBuffer* source, IDirectSoundBuffer** out) override
    {
        if (!out)
            return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (const int32_t fault = TakeFault(Operation::DuplicateBuffer))
            return fault;
        // dynamic_cast rejects buffers from other implementations, and the core check rejects
        // buffers of another device.
        auto* original = dynamic_cast<Buffer*>(source);
        if (!original || original->primary || original->core != core)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(core->mutex);
        // The memory is shared, so writes through either buffer reach both. Volume, pan and
        // frequency are copied; cursor, play state and notifications start fresh.
        auto* copy = new Buffer(core, original->flags, original->format, original->memory);
        copy->volume = original->volume;
        copy->pan = original->pan;
        copy->frequency = original->frequency;
        core->buffers.push_back(copy);
        *out = copy;
        return DS_OK;
    }

private:
    std::shared_ptr<Core> core;
    std::atomic<uint32_t> references{1};
};

} // namespace
} // namespace Platform::SoundInternal

namespace Platform {

int32_t DirectSoundCreate(const void* guid, IDirectSound** out, void* outer)
{
    using namespace SoundInternal;
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (const int32_t fault = TakeFault(SoundTest::Operation::CreateDevice))
        return fault;
    // An environment value of "device" makes creation fail as if no driver were present.
    if (const char* env = std::getenv("BRINDLE_SOUND_FAULT"); env && std::strcmp(env, "device") == 0)
        return DSERR_NODRIVER;
    if (outer)
        return DSERR_NOAGGREGATION;
    // Only the default device is offered, so any guid is rejected.
    if (guid)
        return DSERR_INVALIDPARAM;
    auto core = std::make_shared<Core>();
    // Under the manual clock no SDL audio is opened, and deviceFrames is not set here.
    if (!ManualClock()) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return DSERR_NODRIVER;
        core->audioInitialized = true;
        core->deviceFrames = kDeviceFrames;
        // Opened before the core is locked (see OpenAudio); the callback may run before the id is stored.
        const uint32_t device = OpenAudio(*core, core->mixRate, core->mixChannels);
        if (!device) {
            // Undoes the subsystem start, so a failed creation leaves SDL as it was.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return DSERR_NODRIVER;
        }
        std::lock_guard lock(core->mutex);
        core->audioDevice = device;
    }
    SetNewest(core);
    *out = new Device(core);
    return DS_OK;
}

} // namespace Platform
