/*
 * Keeps the list of profiles and the manager file shared by games. LoadAll lists the *.prf files,
 * loads each through the game's LoadProfile and sorts them, and only then reads the manager file
 * through Read, which picks the current profile by name, so the profiles must be listed first.
 * Create, delete, rename and a fresh file each end in Save, which writes through the virtual
 * Write. Names pass through NormaliseName and are compared lower-cased; ClearRecords, MoveRecords,
 * Read and Write are the virtual points where a game adds records of its own.
 */
#include "framework/ProfileManagerBase.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FileBinary.h"
#include "engine/core/files/FileManager.h"
#include "framework/VolumeControl.h"

#include <algorithm>

namespace GameFramework {

namespace {

// The least bytes a kept record takes: two numbers, an empty text's count byte, a number.
constexpr uint32_t minKeptRecordSize = 4 + 4 + 1 + 4;

} // namespace

ProfileManagerBase::ProfileManagerBase(VantoranEngine::MessageManager* log_, VantoranEngine::FileManager* files_,
                                       VolumeControl* volumes_, std::string userRoot_)
    : log(log_), files(files_), volumes(volumes_), file(files_, fileMagic, fileVersion), userRoot(std::move(userRoot_))
{
}

ProfileManagerBase::~ProfileManagerBase()
{
    file.CloseQuietly();
}

std::string ProfileManagerBase::GetPath() const
{
    return userRoot + "\\usersdata\\profiles.pmf";
}

std::u16string ProfileManagerBase::NormaliseName(const std::u16string& name)
{
    // A name still longer than FileBinary can store once trimmed becomes empty, which every caller
    // refuses just like a blank name.
    std::u16string trimmed = VantoranEngine::TrimCopyWide(name);
    if (trimmed.size() > VantoranEngine::FileBinary::maxStringLength)
        return {};
    return trimmed;
}

void ProfileManagerBase::ApplyProfileVolumes()
{
    if (!current || !volumes)
        return;
    volumes->SetMusicVolume(current->musicVolume);
    volumes->SetSoundVolume(current->soundVolume);
}

void ProfileManagerBase::StoreProfileVolumes(ProfileBase& profile)
{
    // Without volumes the profile keeps the volumes it already had, but it is still saved.
    if (volumes) {
        profile.musicVolume = volumes->GetMusicVolume();
        profile.soundVolume = volumes->GetSoundVolume();
    }
    profile.Save();
}

void ProfileManagerBase::LoadAll()
{
    std::vector<std::string> found;
    files->ListFiles(ProfileBase::ProfilesFolder(userRoot), found, "*.prf");
    for (const std::string& path : found) {
        // LoadProfile takes a bare file name, so everything up to the last slash or backslash is
        // cut off; "a\\b/c.prf" gives "c.prf".
        const size_t slash = path.find_last_of("\\/");
        const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        try {
            profiles.push_back(LoadProfile(fileName));
        } catch (const VantoranEngine::FatalError&) {
            throw;
        } catch (const VantoranEngine::Error&) {
            // Already in the log; the file stays on disk.
        }
    }
    // Sorting before the manager file is read makes profiles.front() below the first profile by
    // lower-cased name.
    SortProfiles();

    // A first run has no manager file yet; one that is there but cannot be read (an empty one too) is said
    // so.
    if (!file.Load(GetPath(), [this](VersionedFile& in) { Read(in); }, log, VersionedFile::Absent::Quiet)) {
        // Read may have set current before the load failed, so both current and the records are
        // reset before a fresh file is written.
        current = nullptr;
        ClearRecords();
        Save();
    }
    // Also covers a manager file naming a profile that is no longer listed, since Read then leaves
    // current null.
    if (!current && !profiles.empty()) {
        current = profiles.front().get();
        Save();
    }
}

void ProfileManagerBase::ClearRecords()
{
    keptRecords.clear();
}

void ProfileManagerBase::MoveRecords(const std::u16string&, const std::u16string&)
{
}

void ProfileManagerBase::SortProfiles()
{
    // stable_sort keeps profiles whose lower-cased names are equal in their present order;
    // lower-cased copies are made at each comparison.
    std::stable_sort(profiles.begin(), profiles.end(), [](const auto& a, const auto& b) {
        return VantoranEngine::ToLowerCopyWide(a->name) < VantoranEngine::ToLowerCopyWide(b->name);
    });
}

ProfileBase* ProfileManagerBase::FindProfile(const std::u16string& name) const
{
    const std::u16string wanted = VantoranEngine::ToLowerCopyWide(NormaliseName(name));
    if (wanted.empty())
        return nullptr;
    for (const auto& profile : profiles)
        if (VantoranEngine::ToLowerCopyWide(profile->name) == wanted)
            return profile.get();
    return nullptr;
}

ProfileBase* ProfileManagerBase::CreateProfile(const std::u16string& name)
{
    const std::u16string trimmed = NormaliseName(name);
    if (trimmed.empty())
        return nullptr;
    // An existing profile of that name is returned unchanged and nothing is saved.
    if (ProfileBase* existing = FindProfile(trimmed))
        return existing;
    std::unique_ptr<ProfileBase> profile = NewProfile(trimmed);
    // StoreProfileVolumes also saves the new profile's own file before it is listed.
    StoreProfileVolumes(*profile);
    ProfileBase* made = profile.get();
    profiles.push_back(std::move(profile));
    SortProfiles();
    Save();
    return made;
}

void ProfileManagerBase::DeleteProfile(const std::u16string& name)
{
    ProfileBase* profile = FindProfile(name);
    if (!profile)
        return;
    profile->DeleteFile();
    const auto it = std::find_if(profiles.begin(), profiles.end(), [&](const auto& p) { return p.get() == profile; });
    // Ownership is moved out before the erase so the object stays alive while `current` is
    // compared with it, and it is destroyed only once current no longer points at it.
    std::unique_ptr<ProfileBase> removed = std::move(*it);
    profiles.erase(it);
    if (current == profile)
        current = profiles.empty() ? nullptr : profiles.front().get();
    removed.reset();
    Save();
}

bool ProfileManagerBase::RenameProfile(const std::u16string& newName, const std::u16string& oldName)
{
    const std::u16string trimmed = NormaliseName(newName);
    // Any profile holding the name refuses it, the renamed one too: renaming "bob" to "Bob" fails
    // because FindProfile("Bob") finds bob.
    if (trimmed.empty() || FindProfile(trimmed))
        return false;
    ProfileBase* profile = FindProfile(oldName);
    if (!profile)
        return false;
    // The exact old name is copied before Rename, and the new one is read back from the profile,
    // so MoveRecords gets what Rename stored.
    const std::u16string before = profile->name;
    profile->Rename(trimmed);
    MoveRecords(before, profile->name);
    SortProfiles();
    Save();
    return true;
}

bool ProfileManagerBase::Save()
{
    return file.Save(GetPath(), [this](VersionedFile& out) { Write(out); }, log);
}

void ProfileManagerBase::Write(VersionedFile& out)
{
    // No current profile is written as an empty name, which Read maps back to null.
    out.WriteWide(current ? current->name : std::u16string());
    out.WriteU32(static_cast<uint32_t>(keptRecords.size()));
    for (const ManagerKeptRecord& record : keptRecords) {
        out.WriteI32(record.first);
        out.WriteI32(record.second);
        out.WriteWide(record.text);
        out.WriteI32(record.last);
    }
}

void ProfileManagerBase::Read(VersionedFile& in)
{
    const std::u16string name = in.ReadWide();
    current = name.empty() ? nullptr : FindProfile(name);
    const uint32_t count = in.ReadU32();
    // The count is checked against the least size of a record, 4 + 4 + 1 + 4 = 13 bytes, before
    // that many records are allocated.
    in.CheckCount(count, minKeptRecordSize);
    std::vector<ManagerKeptRecord> records(count);
    for (ManagerKeptRecord& record : records) {
        record.first = in.ReadI32();
        record.second = in.ReadI32();
        record.text = in.ReadWide();
        record.last = in.ReadI32();
    }
    // keptRecords is replaced only after every record has been read.
    keptRecords = std::move(records);
}

} // namespace GameFramework
