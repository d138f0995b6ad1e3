/*
 * Reads the game's stage and level catalogue from text files and checks every value as it reads.
 * ReadStage takes a stage's numbers from its stage-list line, then the five data-file names that
 * follow, opening each file in turn, and ends with the stage-screen text file. ReadLevel takes a
 * level's numbers and two words from its list line, then reads the tip file when one is named.
 * Range errors go through CheckRange and Fail. Every tip material that is requested is recorded in
 * tipMaterials, so that both the constructor's failure path and the destructor can release it.
 */
#include "framework/LevelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/TextFileWords.h"

#include <algorithm>
#include <cstdint>

namespace Petalwork {

using GameFramework::LevelInfo;
using GameFramework::ReadNextWord;
using GameFramework::StageInfo;
using GameFramework::TextPage;
using GameFramework::TipPage;
using VantoranEngine::FileTextual;

namespace {

// The upper bound of a stage's flower kind count, checked in ReadFlowerFile.
constexpr int32_t maxFlowerKinds = 10;   // kind 10 is the stone
// Valid flower frames run from 0 to atlasFrames - 1, that is 0 to 31.
constexpr int32_t atlasFrames = 32;      // frames of the chip atlas
constexpr int32_t stoneFrame = 6;        // the stone's picture in the atlas
// Caps the order size limit together with the stage's flower kind count; see ReadStage.
constexpr int32_t maxOrderSize = 3;      // icon models exist for three order entries
constexpr int32_t maxScissorsThresholds = 3;

// Reads `count` lines of wide words; a file that ends early gives fewer lines (they would read empty).
TextPage ReadLines(FileTextual& file, int32_t count)
{
    // The loop stops at the end of the file or on a failed token, so a page can hold fewer than
    // count lines. A count of zero or less gives an empty page.
    TextPage lines;
    std::u16string line;
    for (int32_t i = 0; i < count && !file.endOfFile; ++i) {
        if (!file.ReadTextToken(line))
            break;
        lines.push_back(line);
    }
    return lines;
}

std::vector<TextPage> ReadPages(FileTextual& file)
{
    std::vector<TextPage> pages;
    // The page count comes first in the file, and each page's line count comes just before that
    // page's lines.
    const int32_t count = file.ReadInt();
    for (int32_t i = 0; i < count && !file.endOfFile; ++i)
        pages.push_back(ReadLines(file, file.ReadInt()));
    return pages;
}

} // namespace

LevelManager::LevelManager(VantoranEngine::MessageManager* log, VantoranEngine::FileManager* files,
                           VantoranEngine::ShaderManager* shaders_, const std::string& languageCode_)
    : LevelManagerBase(log, files), shaders(shaders_), languageCode(languageCode_)
{
    // The destructor does not run when a constructor throws, so materials already requested during
    // Load are released here before the exception goes on.
    try {
        Load();
    } catch (...) {
        ReleaseTipMaterials();
        throw;
    }
}

LevelManager::LevelManager(VantoranEngine::Engine& engine, const std::string& languageCode_)
    : LevelManager(engine.messageManager.get(), engine.fileManager.get(), engine.shaderManager.get(), languageCode_)
{
}

LevelManager::~LevelManager()
{
    ReleaseTipMaterials();
}

void LevelManager::ReleaseTipMaterials()
{
    // Materials are recorded only when shaders is non-null, so with no material manager the vector
    // stays empty and shaders is never dereferenced.
    for (VantoranEngine::ShaderUser* material : tipMaterials)
        shaders->ReleaseShader(material);
    // Clearing the vector makes a second call release nothing twice.
    tipMaterials.clear();
}

std::string LevelManager::StageFileName(uint32_t stage) const
{
    // For example, stage 3 gives "stage3.ini".
    return "stage" + std::to_string(stage) + ".ini";
}

std::unique_ptr<StageInfo> LevelManager::CreateStage()
{
    return std::make_unique<StageInfo>();
}

std::unique_ptr<LevelInfo> LevelManager::CreateLevel()
{
    return std::make_unique<LevelInfo>();
}

void LevelManager::ReadStage(StageInfo& stage, FileTextual& list, const std::string& path)
{
    stage.levelCount = 0;
    // These reads must follow the columns of the stage-list line in order, because each one takes
    // the next value.
    stage.background = list.ReadInt();
    stage.basketPlaces = list.ReadInt();
    stage.spawnInterval = list.ReadFloat();
    stage.orderSizeLimit = list.ReadInt();
    stage.startSpeed = list.ReadFloat();
    stage.endSpeed = list.ReadFloat();
    stage.speedPerBasket = list.ReadFloat();
    stage.placeWait = list.ReadFloat();
    stage.stonesAtStart = list.ReadInt();
    stage.maxStones = list.ReadInt();
    stage.stoneInterval = list.ReadFloat();
    stage.frozenAtStart = list.ReadInt();
    stage.maxFrozen = list.ReadInt();
    stage.frozenInterval = list.ReadFloat();

    // Each file is read completely before the next word is taken.
    const auto dataFile = [&](const char* role) {
        // For example, the word spring gives "data\levels\spring.ini". stagesRead grows only at
        // the end of ReadStageText, so stagesRead + 1 is the 1-based number of the stage being
        // read.
        const std::string word = ReadNextWord(list);
        if (word.empty())
            Fail(path, "stage " + std::to_string(stagesRead + 1) + " names no " + role + " file");
        return "data\\levels\\" + word + ".ini";
    };
    // The five names are taken from the list in this order. The flower file must come before the
    // check below, because that check needs flowerKindCount.
    ReadFlowerFile(stage, dataFile("flower"));
    ReadOptionsFile(stage, dataFile("options"));
    ReadThirdFile(stage, dataFile("third"));
    ReadOrdersFile(stage, dataFile("orders"));
    ReadScissorsFile(stage, dataFile("scissors"));
    // For example, with 2 flower kinds the limit must be 1 or 2; with 5 flower kinds it must be 1
    // to 3.
    CheckRange(path, "the order size limit", stage.orderSizeLimit, 1,
               std::min(maxOrderSize, stage.flowerKindCount));
    ReadStageText(stage);
}

void LevelManager::ReadFlowerFile(StageInfo& stage, const std::string& path)
{
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.flowerKindCount = file->ReadInt();
    CheckRange(path, "the flower kind count", stage.flowerKindCount, 1, maxFlowerKinds);
    for (int32_t i = 0; i < stage.flowerKindCount; ++i) {
        const int32_t frame = file->ReadInt();
        CheckRange(path, "flower frame " + std::to_string(i), frame, 0, atlasFrames - 1);
        // A frame inside the atlas range is still rejected when it is the stone's picture.
        if (frame == stoneFrame)
            Fail(path, "flower frame " + std::to_string(i) + " is the stone's frame " + std::to_string(stoneFrame));
        stage.flowerKinds.push_back(frame);
    }
}

void LevelManager::ReadOptionsFile(StageInfo& stage, const std::string& path)
{
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.powerupIntervalMin = file->ReadFloat();
    stage.powerupIntervalMax = file->ReadFloat();
    stage.powerupLifetime = file->ReadFloat();
    // One flag per kind, in kind order.
    for (int kind = static_cast<int>(GameFramework::firstPowerupKind);
         kind <= static_cast<int>(GameFramework::lastPowerupKind); ++kind)
        if (file->ReadInt() != 0)
            stage.powerupKinds.push_back(static_cast<GameFramework::PowerupKind>(kind));
    stage.volumeBombsAllowed = file->ReadInt() != 0;
    stage.lineBombsAllowed = file->ReadInt() != 0;
    stage.randomDestructionAllowed = file->ReadInt() != 0;
}

void LevelManager::ReadThirdFile(StageInfo& stage, const std::string& path)
{
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.keptFloat = file->ReadFloat();
    // Fills every element of keptInts in array order, one integer each.
    for (int32_t& value : stage.keptInts)
        value = file->ReadInt();
}

void LevelManager::ReadOrdersFile(StageInfo& stage, const std::string& path)
{
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.silverThreshold = file->ReadInt();
    stage.goldThreshold = file->ReadInt();
}

void LevelManager::ReadScissorsFile(StageInfo& stage, const std::string& path)
{
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.scissorsThresholdCount = file->ReadInt();
    // A count of 0 means no thresholds. Each threshold read after it must be at least 1.
    CheckRange(path, "the scissors threshold count", stage.scissorsThresholdCount, 0, maxScissorsThresholds);
    for (int32_t i = 0; i < stage.scissorsThresholdCount; ++i) {
        const int32_t threshold = file->ReadInt();
        CheckRange(path, "scissors threshold " + std::to_string(i), threshold, 1, INT32_MAX);
        stage.scissorsThresholds.push_back(threshold);
    }
}

void LevelManager::ReadStageText(StageInfo& stage)
{
    // The number here is zero-based: the first stage with language code "ru" reads
    // "data\gui\stage_screen\text\ru\text0.ini".
    const std::string path = "data\\gui\\stage_screen\\text\\" + languageCode + "\\text" +
                             std::to_string(stagesRead) + ".ini";
    std::unique_ptr<FileTextual> file = OpenText(path);
    stage.introPages = ReadPages(*file);
    stage.outroPages = ReadPages(*file);
    // FitTextPage returns the number of lines it dropped. When that is non-zero, the warning names
    // the page from 1.
    for (std::vector<TextPage>* pages : {&stage.introPages, &stage.outroPages})
        for (size_t p = 0; p < pages->size(); ++p)
            if (const size_t dropped = GameFramework::FitTextPage((*pages)[p]))
                log->LogWarning("\"" + path + "\" file: " + (pages == &stage.introPages ? "intro" : "outro") +
                                " page " + std::to_string(p + 1) + " " + GameFramework::ShortenedPageNote(dropped));
    // The counter advances only after the text file is read, so the messages above, and the file
    // name, refer to the current stage.
    ++stagesRead;
}

void LevelManager::ReadLevel(LevelInfo& level, FileTextual& list, const std::string& path)
{
    level.goalCount = list.ReadInt();
    // The kind is kept as a raw integer so that its range can be checked below, after the cast.
    const int32_t kind = list.ReadInt();
    level.levelKind = static_cast<GameFramework::LevelKind>(kind);
    level.levelTime = list.ReadFloat();
    level.parTime = list.ReadFloat();
    level.orderEntryMin = list.ReadInt();
    level.orderEntryMax = list.ReadInt();
    level.boardName = ReadNextWord(list);
    const std::string tipName = ReadNextWord(list);

    // Numbers the level from 1 in every message about it.
    const std::string which = "level " + std::to_string(level.levelIndex + 1) + ": ";
    // A goal of 0 is met by the first counting event; the layer kind takes its goal from the board. A
    // negative goal would read as a goal no level can reach.
    if (level.levelKind != GameFramework::LevelKind::Layers)
        CheckRange(path, which + "the goal count", level.goalCount, 0, INT32_MAX);
    CheckRange(path, which + "the level kind", kind, 0, GameFramework::ToInt(GameFramework::lastLevelKind));
    if (level.orderEntryMin > level.orderEntryMax)
        Fail(path, which + "the order entry minimum is above its maximum");
    // An order entry of no flowers could never be filled, and the basket's timer divides by its flowers.
    if (HasBaskets(level.levelKind) && level.orderEntryMin < 1)
        Fail(path, which + "the order entry minimum must be at least 1 for a level with baskets");
    // Written as !(levelTime > 0) so that a NaN level time is rejected along with zero and
    // negative ones.
    if (HasClock(level.levelKind) && !(level.levelTime > 0.0f))
        Fail(path, which + "the level time must be above 0 for a level with a clock");

    // The word "empty" means the level has no tips, and its tip list stays empty.
    if (tipName != "empty")
        ReadTips(level, tipName);
}

void LevelManager::ReadTips(LevelInfo& level, const std::string& tipName)
{
    const std::string path = "data\\gui\\tip_window\\text\\" + languageCode + "\\" + tipName + ".ini";
    std::unique_ptr<FileTextual> file = OpenText(path);
    const int32_t pageCount = file->ReadInt();
    // Stops early at the end of the file, so a file can give fewer pages than pageCount.
    for (int32_t i = 0; i < pageCount && !file->endOfFile; ++i) {
        TipPage page;
        file->ReadTextToken(page.title);
        page.pictureX = file->ReadFloat();
        page.pictureY = file->ReadFloat();
        const std::string colour = ReadNextWord(*file);
        const std::string opacity = ReadNextWord(*file);
        // Without a shader manager, the colour and opacity words are still read so the file stays
        // aligned, but the page gets no material.
        if (shaders) {
            VantoranEngine::ShaderDescriptor descriptor;
            VantoranEngine::BuildSimpleGUIShaderDescriptor(descriptor, "gui\\tip_window\\" + colour,
                                                           "gui\\tip_window\\" + opacity);
            page.material = shaders->GetShader(descriptor);
            // Each requested material is recorded once, which matches the single release for it in
            // ReleaseTipMaterials.
            tipMaterials.push_back(page.material);
        }
        page.textX = file->ReadFloat();
        page.textY = file->ReadFloat();
        // Each tip page's line count is read just before its lines.
        page.lines = ReadLines(*file, file->ReadInt());
        level.tips.push_back(std::move(page));
    }
}

} // namespace Petalwork
