/*
 * Loads a catalogue of stages and their levels from text files and answers position questions over
 * it. Load reads the stage list first, making each record through the derived CreateStage and
 * filling it with ReadStage. It then opens one level list per stage, making each level with
 * CreateLevel and stamping its indexes before ReadLevel fills the rest. A file that cannot be
 * opened, a count below 1, or a list that ends before its count is reached goes to the log's fatal
 * path. GetLevelCount gives 0 outside the catalogue, so Contains, IsFinalLevel and
 * NextLevelPosition need no bounds check of their own.
 */
#include "framework/LevelManagerBase.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"

namespace GameFramework {

using VantoranEngine::FileTextual;

LevelManagerBase::LevelManagerBase(VantoranEngine::MessageManager* log_, VantoranEngine::FileManager* files_)
    : log(log_), files(files_)
{
}

LevelManagerBase::~LevelManagerBase() = default;

void LevelManagerBase::Load()
{
    // Clearing both first makes a second Load replace the catalogue rather than add to it.
    stages.clear();
    levels.clear();
    {
        const std::string path = stageListName;
        std::unique_ptr<FileTextual> list = OpenText(path);
        // ReadCount refuses counts below 1, so the catalogue holds at least one stage and every
        // stage at least one level.
        const int32_t stageCount = ReadCount(*list, path, "stage count");
        for (int32_t i = 0; i < stageCount; ++i) {
            // A record that would start past the end of the file means the count cannot be trusted.
            if (list->endOfFile)
                Fail(path, "it holds fewer than " + std::to_string(stageCount) + " stages");
            stages.push_back(CreateStage());
            // The base ReadStage only stores 0 in levelCount; the real count is written once the
            // stage's own level list is read below.
            ReadStage(*stages.back(), *list, path);
        }
    }

    uint32_t levelTotal = 0;
    // The outer vector is sized up front so that levels[i] exists for each stage before its list
    // is read.
    levels.resize(stages.size());
    for (uint32_t i = 0; i < stages.size(); ++i) {
        // With the base StageFileName, stage 2 opens "data\levels\stage2\levels_info.ini".
        const std::string path = "data\\levels\\" + StageFileName(i);
        std::unique_ptr<FileTextual> list = OpenText(path);
        const int32_t levelCount = ReadCount(*list, path, "level count");
        // This overwrites the 0 from ReadStage; the loop below either adds exactly levelCount
        // records or fails, so this count and levels[i].size() agree.
        stages[i]->levelCount = levelCount;
        for (int32_t j = 0; j < levelCount; ++j) {
            if (list->endOfFile)
                Fail(path, "it holds fewer than " + std::to_string(levelCount) + " levels");
            std::unique_ptr<LevelInfo> level = CreateLevel();
            // The indexes are set before ReadLevel, so a derived reader already sees where the
            // record sits.
            level->stageIndex = i;
            level->levelIndex = static_cast<uint32_t>(j);
            levels[i].push_back(std::move(level));
            ReadLevel(*levels[i].back(), *list, path);
        }
        levelTotal += static_cast<uint32_t>(levelCount);
    }
    log->LogMessage("\nLevel Manager: Found " + std::to_string(stages.size()) + " stages with " +
                    std::to_string(levelTotal) + " levels...");
}

std::string LevelManagerBase::StageFileName(uint32_t stage) const
{
    return "stage" + std::to_string(stage) + "\\levels_info.ini";
}

void LevelManagerBase::ReadStage(StageInfo& stage, FileTextual&, const std::string&)
{
    stage.levelCount = 0;
}

void LevelManagerBase::ReadLevel(LevelInfo&, FileTextual&, const std::string&)
{
}

uint32_t LevelManagerBase::GetLevelCount(uint32_t stage) const
{
    // A stage outside the catalogue gives 0 instead of throwing, which is what makes Contains
    // false for it.
    return stage < levels.size() ? static_cast<uint32_t>(levels[stage].size()) : 0;
}

const LevelInfo& LevelManagerBase::GetLevel(const LevelPosition& position) const
{
    // at() throws std::out_of_range for a position outside the catalogue; callers check Contains
    // first.
    return *levels.at(position.stage).at(position.level);
}

bool LevelManagerBase::Contains(const LevelPosition& position) const
{
    // With stage 1 holding 5 levels, {1,4} is inside and {1,5} is not; any stage past the last has
    // count 0, so none of its levels are inside.
    return position.level < GetLevelCount(position.stage);
}

bool LevelManagerBase::IsFinalLevel(const LevelPosition& position) const
{
    // The empty check keeps stages.size() - 1 from wrapping around. With 3 stages and 10 levels in
    // the last, only {2,9} is final.
    return !stages.empty() && position.stage == stages.size() - 1 &&
           position.level + 1 == GetLevelCount(position.stage);
}

LevelPosition LevelManagerBase::NextLevelPosition(const LevelPosition& position) const
{
    // With stages of 5 and 4 levels: {0,2} gives {0,3}, {0,4} gives {1,0}, and the final {1,3}
    // gives itself, as does any position in a stage past the last.
    if (position.level + 1 < GetLevelCount(position.stage))
        return {position.stage, position.level + 1};
    if (IsFinalLevel(position) || position.stage + 1 >= stages.size())
        return position;
    return {position.stage + 1, 0};
}

std::unique_ptr<FileTextual> LevelManagerBase::OpenText(const std::string& path)
{
    try {
        // Only FileError is caught; its message goes straight to the fatal path.
        return files->OpenTextual(path, false);
    } catch (const VantoranEngine::FileError& error) {
        log->LogFatalError(error.message);
    }
}

void LevelManagerBase::Fail(const std::string& path, const std::string& what) const
{
    log->LogFatalError("Incorrect \"" + path + "\" file: " + what);
}

void LevelManagerBase::CheckRange(const std::string& path, const std::string& name, int32_t value, int32_t low,
                                  int32_t high) const
{
    if (value < low || value > high)
        Fail(path, name + " is " + std::to_string(value) + ", allowed " + std::to_string(low) + " to " +
                       std::to_string(high));
}

int32_t LevelManagerBase::ReadCount(FileTextual& file, const std::string& path, const std::string& name)
{
    // A file that has already ended reads 0 here, which the check below turns into an error.
    const int32_t count = file.ReadInt();
    if (count < 1)
        Fail(path, name + " is " + std::to_string(count) + ", at least 1 is needed");
    return count;
}

} // namespace GameFramework
