/*
 * Stores one player's profile in a versioned binary file and reads it back. Load and Save give the
 * VersionedFile a callback into Read or Write, which walk the fields in the same fixed order,
 * ending with the volumes. Any field added to one of them must be added to the other at the same
 * place, or older files read shifted. Create fills in defaults, picks an unused file name from the
 * name's letters plus random digits, and saves at once.
 */
#include "framework/ProfileBase.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FileManager.h"
#include "engine/render/Random.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cmath>

namespace GameFramework {

namespace {

// A volume as the sliders hold it, 0..1; a value no slider can give (out of range, not a number) is
// clamped, or the middle for a NaN.
float ReadVolume(VersionedFile& in)
{
    const float volume = in.ReadF32();
    // The NaN test comes first because std::clamp hands a NaN back unchanged; other values are
    // clamped, so 1.7 reads as 1.0 and -0.2 as 0.0.
    if (std::isnan(volume))
        return 0.5f;
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

ProfileBase::ProfileBase(VantoranEngine::MessageManager* log_, VantoranEngine::FileManager* files_,
                         std::string userRoot_)
    : log(log_), files(files_), file(files_, fileMagic, fileVersion), userRoot(std::move(userRoot_))
{
}

ProfileBase::~ProfileBase()
{
    file.CloseQuietly();
}

void ProfileBase::Reset()
{
    livesCarried = 3;
    totalScore = 0;
}

std::string ProfileBase::ProfilesFolder(const std::string& root)
{
    return root + "\\usersdata\\profiles";
}

std::string ProfileBase::GetPath() const
{
    return ProfilesFolder(userRoot) + "\\" + fileName;
}

void ProfileBase::Load(const std::string& fileName_)
{
    fileName = fileName_;
    // A loaded profile is never marked new, even when loading fails.
    newProfile = false;
    if (!file.Load(GetPath(), [this](VersionedFile& in) { Read(in); }, log, VersionedFile::Absent::Logged)) {
        // keptRecords is emptied before the empty-message Error is thrown; the failure itself was
        // logged by file.Load.
        keptRecords.clear();
        throw VantoranEngine::Error("");
    }
}

void ProfileBase::Create(const std::u16string& name_)
{
    name = VantoranEngine::TrimCopyWide(name_);
    musicVolume = 0.5f;
    soundVolume = 0.5f;
    currentPosition = {};
    bestPosition = {};
    gameCompleted = false;
    savedGame = false;
    newProfile = true;
    Reset();
    // ChooseFileName works from the trimmed name, so it must follow the trim above; Save needs
    // fileName to build its path.
    fileName = ChooseFileName();
    Save();
}

std::string ProfileBase::FileNameBase(const std::u16string& name)
{
    // "Anna-Lee 2" gives "annalee"; a name without any letters a to z gives an empty base.
    const std::string narrow = VantoranEngine::ToLowerCopy(VantoranEngine::WideToMultiByte(name));
    std::string base;
    for (char c : narrow)
        if (c >= 'a' && c <= 'z')
            base += c;
    return base;
}

std::string ProfileBase::ChooseFileName() const
{
    const std::string base = FileNameBase(name);
    const std::string folder = ProfilesFolder(userRoot) + "\\";
    std::string stem;
    for (int attempt = 0; attempt < fileNameTries; ++attempt) {
        stem = base;
        // Base "annalee" (7 letters) becomes "annalee_" plus 8 random digits, 16 characters in
        // all; a base of 15 or more letters gets no suffix, so every try tests the same stem.
        if (stem.size() < fileNameLength - 1) {
            stem += '_';
            while (stem.size() < fileNameLength)
                stem += static_cast<char>('0' + VantoranEngine::Random() % 10);
        }
        if (!files->Exists(folder + stem + ".prf"))
            return stem + ".prf";
    }
    // Every try was taken (always so for a second long name with the same letters): count on.
    for (uint32_t counter = 1;; ++counter) {
        // The counter follows the last stem tried, as "<stem>_1.prf", then "_2", and so on until a
        // name is free.
        const std::string candidate = stem + "_" + std::to_string(counter) + ".prf";
        if (!files->Exists(folder + candidate))
            return candidate;
    }
}

bool ProfileBase::Save()
{
    // The result is file.Save's; Create and Rename do not look at it.
    return file.Save(GetPath(), [this](VersionedFile& out) { Write(out); }, log);
}

bool ProfileBase::Rename(const std::u16string& name_)
{
    std::u16string trimmed = VantoranEngine::TrimCopyWide(name_);
    // An empty trimmed name is refused before anything changes.
    if (trimmed.empty())
        return false;
    name = std::move(trimmed);
    Save();
    return true;
}

void ProfileBase::DeleteFile()
{
    Platform::DeleteFile(GetPath());
}

void ProfileBase::Write(VersionedFile& out)
{
    // This order is the file layout and must match Read field by field.
    out.WriteWide(name);
    out.WriteI32(livesCarried);
    out.WriteI32(totalScore);
    out.WriteI32(static_cast<int32_t>(currentPosition.stage));
    out.WriteI32(static_cast<int32_t>(currentPosition.level));
    out.WriteI32(static_cast<int32_t>(bestPosition.stage));
    out.WriteI32(static_cast<int32_t>(bestPosition.level));
    out.WriteBool(gameCompleted);
    // Each kept record is written as its three values after this count.
    out.WriteU32(static_cast<uint32_t>(keptRecords.size()));
    for (const ProfileKeptRecord& record : keptRecords)
        for (int32_t value : record.values)
            out.WriteI32(value);
    out.WriteBool(savedGame);
    WriteVolumes(out);
}

void ProfileBase::Read(VersionedFile& in)
{
    // Names enter trimmed and never empty; a file holding anything else was damaged.
    name = VantoranEngine::TrimCopyWide(in.ReadWide());
    // A name that is empty once trimmed makes Load fail like any other damaged file.
    if (name.empty())
        in.ThrowFormatError();
    livesCarried = in.ReadI32();
    totalScore = in.ReadI32();
    // Positions are stored as signed values; a negative one turns into a very large unsigned one,
    // which ProfileManager::LoadProfile then resets because it lies outside the catalogue.
    currentPosition.stage = static_cast<uint32_t>(in.ReadI32());
    currentPosition.level = static_cast<uint32_t>(in.ReadI32());
    bestPosition.stage = static_cast<uint32_t>(in.ReadI32());
    bestPosition.level = static_cast<uint32_t>(in.ReadI32());
    gameCompleted = in.ReadBool();
    const uint32_t count = in.ReadU32();
    // Each record takes 12 bytes, so a count larger than the rest of the file can hold is refused
    // before assign allocates.
    in.CheckCount(count, sizeof(ProfileKeptRecord::values));
    keptRecords.assign(count, {});
    for (ProfileKeptRecord& record : keptRecords)
        for (int32_t& value : record.values)
            value = in.ReadI32();
    savedGame = in.ReadBool();
    ReadVolumes(in);
}

void ProfileBase::WriteVolumes(VersionedFile& out)
{
    out.WriteF32(musicVolume);
    out.WriteF32(soundVolume);
}

void ProfileBase::ReadVolumes(VersionedFile& in)
{
    musicVolume = ReadVolume(in);
    soundVolume = ReadVolume(in);
}

} // namespace GameFramework
