/*
 * Loads the resources of the stage's background: it reads the butterfly count range and placement
 * area from its background.ini, then loads each model named in the rest of the file into
 * backgroundModels, in file order. A file error is logged as fatal, and then the load time is
 * logged.
 */
#include "game/level/GameLogicData.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "framework/TextFileWords.h"
#include "game/bundle/ModelPlayer.h"

#include <chrono>

namespace Petalwork {

namespace {

constexpr uint32_t vertexColoursFlag = 0x20;

} // namespace

GameLogicData::GameLogicData(VantoranEngine::Engine& engine, const GameFramework::StageInfo& stage_)
    : DataKeeper(engine), stage(stage_)
{
}

GameLogicData::~GameLogicData()
{
    backgroundModels.clear();
}

std::string GameLogicData::FolderOf(int32_t background)
{
    // For background 3 this gives backgrounds\background_3\, so the ini is
    // data\backgrounds\background_3\background.ini.
    return "backgrounds\\background_" + std::to_string(background) + "\\";
}

void GameLogicData::LoadResources()
{
    const auto start = std::chrono::steady_clock::now();
    const std::string folder = FolderOf(stage.background);
    const std::string fileName = "data\\" + folder + "background.ini";
    try {
        std::unique_ptr<VantoranEngine::FileTextual> file = files->OpenTextual(fileName, false);
        // The file's first six values are read in this fixed order: minimum and maximum count,
        // then the area's minimum x and y and its maximum x and y.
        butterflyMinimum = file->ReadInt();
        butterflyMaximum = file->ReadInt();
        areaMinimumX = file->ReadFloat();
        areaMinimumY = file->ReadFloat();
        areaMaximumX = file->ReadFloat();
        areaMaximumY = file->ReadFloat();
        // The butterflies' count is minimum + r mod (maximum - minimum + 1): only a maximum one below the
        // minimum leaves nothing to divide by. Other odd ranges still give a count (a negative one none).
        if (static_cast<int64_t>(butterflyMaximum) - butterflyMinimum + 1 == 0)
            throw VantoranEngine::FileError("Incorrect butterfly counts in \"" + fileName + "\" file");
        std::string word;
        while (GameFramework::ReadNextWord(*file, word)) {
            VantoranEngine::Model* model = models->LoadDetachedModel(folder + "models\\" + word, vertexColoursFlag);
            ModelPlayer::PutInGuiClass(model);
            // Each model goes both into modelList and into backgroundModels, whose order sets the
            // order of the scene's depths.
            modelList.emplace_back(model);
            backgroundModels.push_back(model);
        }
    } catch (const VantoranEngine::FileError& error) {
        // Models loaded before the error stay in both lists.
        log->LogFatalError(error.message);
    }
    const std::chrono::duration<float> seconds = std::chrono::steady_clock::now() - start;
    log->LogMessage("Level resources loaded in " + VantoranEngine::FloatToString(seconds.count(), 6) + " s");
}

} // namespace Petalwork
