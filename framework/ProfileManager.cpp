/*
 * A game-side profile manager: it makes Profile objects and adds to the manager's file a list of
 * per-level values keyed by stage, level and profile name. The constructor loads everything at
 * once. LoadProfile resets positions that lie outside the level catalogue. Level records follow a
 * profile when its name moves to another and are dropped when it is deleted. SetLevelRecord and
 * GetLevelRecord look them up under the current profile's name.
 */
#include "framework/ProfileManager.h"

#include "engine/core/Engine.h"
#include "framework/LevelManagerBase.h"
#include "framework/Profile.h"

#include <algorithm>

namespace Petalwork {

using GameFramework::LevelPosition;
using GameFramework::ProfileBase;
using GameFramework::VersionedFile;

namespace {

// The least bytes a level record takes: stage, level, an empty name's count byte, value.
constexpr uint32_t minLevelRecordSize = 4 + 4 + 1 + 4;

} // namespace

ProfileManager::ProfileManager(VantoranEngine::MessageManager* log, VantoranEngine::FileManager* files,
                               GameFramework::VolumeControl* volumes, std::string userRoot,
                               const GameFramework::LevelManagerBase* catalogue_)
    : ProfileManagerBase(log, files, volumes, std::move(userRoot)), catalogue(catalogue_)
{
    // catalogue is already set by the initializer list when LoadAll runs.
    LoadAll();
}

ProfileManager::ProfileManager(VantoranEngine::Engine& engine, GameFramework::VolumeControl* volumes,
                               std::string userRoot, const GameFramework::LevelManagerBase* catalogue_)
    : ProfileManager(engine.messageManager.get(), engine.fileManager.get(), volumes, std::move(userRoot), catalogue_)
{
}

ProfileManager::~ProfileManager() = default;

std::unique_ptr<ProfileBase> ProfileManager::LoadProfile(const std::string& fileName)
{
    auto profile = std::make_unique<Profile>(log, files, userRoot, fileName, stageCount);
    // A damaged or outdated file must not send the game to a level that does not exist.
    if (catalogue) {
        // Without a catalogue, positions are kept as read.
        if (!catalogue->Contains(profile->currentPosition))
            profile->currentPosition = {};
        if (!catalogue->Contains(profile->bestPosition))
            profile->bestPosition = {};
    }
    return profile;
}

std::unique_ptr<ProfileBase> ProfileManager::NewProfile(const std::u16string& name)
{
    return std::make_unique<Profile>(log, files, userRoot, name, stageCount);
}

void ProfileManager::Write(VersionedFile& out)
{
    // The base part comes first and the level records after it; Read takes them in the same order.
    ProfileManagerBase::Write(out);
    out.WriteU32(static_cast<uint32_t>(levelRecords.size()));
    for (const LevelRecord& record : levelRecords) {
        out.WriteI32(record.stage);
        out.WriteI32(record.level);
        out.WriteWide(record.profileName);
        out.WriteI32(record.value);
    }
}

void ProfileManager::Read(VersionedFile& in)
{
    ProfileManagerBase::Read(in);
    const uint32_t count = in.ReadU32();
    // Each record takes at least 13 bytes, so a count larger than the rest of the file could hold
    // is refused before anything is allocated.
    in.CheckCount(count, minLevelRecordSize);
    // Records are read into a local vector and moved in only at the end, so a read that fails
    // partway leaves levelRecords as it was.
    std::vector<LevelRecord> records(count);
    for (LevelRecord& record : records) {
        record.stage = in.ReadI32();
        record.level = in.ReadI32();
        record.profileName = in.ReadWide();
        record.value = in.ReadI32();
    }
    levelRecords = std::move(records);
}

void ProfileManager::ClearRecords()
{
    ProfileManagerBase::ClearRecords();
    levelRecords.clear();
}

void ProfileManager::DeleteProfile(const std::u16string& name)
{
    // A later profile of the same name must not inherit the records.
    if (const ProfileBase* profile = FindProfile(name)) {
        // The stored name is copied before the profile is deleted below, and records are matched
        // on it rather than on the argument.
        const std::u16string exact = profile->name;
        std::erase_if(levelRecords, [&](const LevelRecord& record) { return record.profileName == exact; });
    }
    ProfileManagerBase::DeleteProfile(name);
}

void ProfileManager::MoveRecords(const std::u16string& from, const std::u16string& to)
{
    // Records left under the new name by a profile that is gone must not stand in front of the moved ones.
    std::erase_if(levelRecords, [&](const LevelRecord& record) { return record.profileName == to; });
    for (LevelRecord& record : levelRecords)
        if (record.profileName == from)
            record.profileName = to;
}

size_t ProfileManager::FindRecord(const LevelPosition& position) const
{
    // Without a current profile, size() is returned, which callers read as not found.
    if (!current)
        return levelRecords.size();
    for (size_t i = 0; i < levelRecords.size(); ++i) {
        const LevelRecord& record = levelRecords[i];
        if (static_cast<uint32_t>(record.stage) == position.stage &&
            static_cast<uint32_t>(record.level) == position.level && record.profileName == current->name)
            return i;
    }
    return levelRecords.size();
}

void ProfileManager::SetLevelRecord(const LevelPosition& position, int32_t value)
{
    if (!current)
        return;
    const size_t index = FindRecord(position);
    // Only the first match is updated; a file holding duplicates keeps the later ones unchanged.
    if (index < levelRecords.size())
        levelRecords[index].value = value;
    else
        levelRecords.push_back({static_cast<int32_t>(position.stage), static_cast<int32_t>(position.level),
                                current->name, value});
    // Every change saves the whole manager file at once.
    Save();
}

int32_t ProfileManager::GetLevelRecord(const LevelPosition& position) const
{
    const size_t index = FindRecord(position);
    // 0 both when no record exists and when there is no current profile.
    return index < levelRecords.size() ? levelRecords[index].value : 0;
}

} // namespace Petalwork
