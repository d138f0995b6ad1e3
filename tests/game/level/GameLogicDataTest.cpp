// The level's bundle and the stage background over a headless engine: the background file, its checks,
// the scene models and butterflies the background makes from it, their depths and their showing.

#include "game/level/GameLogicBackground.h"
#include "game/level/GameLogicData.h"

#include "engine/core/Error.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Random.h"
#include "engine/render/gui/GUIManager.h"
#include "framework/GUILoadingWindowBase.h"
#include "framework/HeadlessEngine.h"
#include "tools/formats/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Petalwork;

namespace {

class GameLogicDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Background 3 picks the folder background_3 that WriteBackground writes into. If the two
        // numbers differ, Load finds no file.
        stage.background = 3;
        // The background draws its butterflies from this vector. The fixture owns these two models
        // and deletes them itself.
        for (int i = 0; i < 2; ++i)
            butterflies.push_back(world.engine->modelManager->LoadDetachedModel("butterfly.mlf", 0));
    }
    void TearDown() override
    {
        // Each test destroys its backgrounds when their unique_ptrs go out of scope, before
        // TearDown runs, so the butterflies outlive every background that used them.
        for (VantoranEngine::Model* model : butterflies)
            delete model;
    }

    void WriteBackground(const std::string& text)
    {
        const std::string path = world.folder.Path() + "/data/backgrounds/background_3/background.ini";
        // An ASSERT inside a void helper only returns from the helper. A failed save leaves the
        // calling test running.
        ASSERT_TRUE(Formats::SaveFile(path, std::vector<uint8_t>(text.begin(), text.end())));
    }

    std::unique_ptr<GameLogicData> Load()
    {
        // Load reads the background file of the stage. It throws FatalError when the file is
        // missing or the count range is empty.
        auto data = std::make_unique<GameLogicData>(*world.engine, stage);
        data->Load();
        return data;
    }

    // The background keeps references to the data and to the butterfly vector, so both must
    // outlive it. Level is a default LevelInfo.
    std::unique_ptr<GameLogicBackground> Background(const GameLogicData& data)
    {
        return std::make_unique<GameLogicBackground>(level, data, *world.engine->modelManager,
                                                     world.engine->guiManager->GetCamera(), butterflies);
    }

    HeadlessEngine world;
    GameFramework::StageInfo stage;
    GameFramework::LevelInfo level;
    std::vector<VantoranEngine::Model*> butterflies;
};

} // namespace

TEST_F(GameLogicDataTest, ReadsTheCountsTheAreaAndOneModelPerWord)
{
    // The counts come first, then the area as minimum x, minimum y, maximum x, maximum y. Double
    // spaces and the blank line still split into exactly three model names.
    WriteBackground("1 3\n120 530 680 588.5\nsky.mlf  far.mlf\n\nnear.mlf\n");
    const auto data = Load();
    EXPECT_EQ(data->butterflyMinimum, 1);
    EXPECT_EQ(data->butterflyMaximum, 3);
    EXPECT_FLOAT_EQ(data->areaMinimumX, 120.0f);
    EXPECT_FLOAT_EQ(data->areaMinimumY, 530.0f);
    EXPECT_FLOAT_EQ(data->areaMaximumX, 680.0f);
    EXPECT_FLOAT_EQ(data->areaMaximumY, 588.5f);
    ASSERT_EQ(data->backgroundModels.size(), 3u); // missing files give box models
    EXPECT_EQ(data->modelList.size(), 3u);
    EXPECT_EQ(data->backgroundModels[0]->flags & 0xC00u, 0xC00u); // the GUI drawing class
    EXPECT_EQ(data->backgroundModels[0]->flags & 0x2C0u, 0u);
}

TEST_F(GameLogicDataTest, AMissingFileOrAnEmptyCountRangeIsFatal)
{
    // WriteBackground has not run yet, so the background file does not exist.
    EXPECT_THROW(Load(), VantoranEngine::FatalError);
    // A maximum one below the minimum leaves the count's range empty.
    for (const char* text : {"3 2 0 0 800 600", "0 -1 0 0 800 600"}) {
        WriteBackground(text);
        EXPECT_THROW(Load(), VantoranEngine::FatalError) << text;
    }
}

TEST_F(GameLogicDataTest, TheBackgroundPlacesItsButterfliesOverTheSceneInTheArea)
{
    // A count range of 2 to 2 pins the butterflies to exactly two, beside two scene models.
    WriteBackground("2 2 100 500 300 580 a.mlf b.mlf");
    const auto data = Load();
    // The count is taken after Load, so the difference measures only what the background adds.
    const size_t before = world.engine->modelManager->models.count;
    {
        // A fixed seed makes the random butterfly positions the same on every run.
        VantoranEngine::RandomSeed = 7;
        const auto background = Background(*data);
        ASSERT_EQ(background->sceneModels.size(), 2u);
        ASSERT_EQ(background->butterflyModels.size(), 2u);
        // The first butterfly takes the depth of the last scene model. Each further butterfly sits
        // 0.000001 lower: -0.000056, then -0.000057.
        EXPECT_FLOAT_EQ(background->sceneModels[1]->depth, -0.000056f);
        EXPECT_FLOAT_EQ(background->butterflyModels[0]->depth, -0.000056f);
        EXPECT_FLOAT_EQ(background->butterflyModels[1]->depth, -0.000057f);
        for (const VantoranEngine::OwnedModel& b : background->butterflyModels) {
            EXPECT_NE(b->flags & GameLogicBackground::butterflyFlag, 0u);
            // Elements 3 and 7 of the matrix are the x and y translation.
            const float x = b->worldMatrix.m[3];
            const float y = b->worldMatrix.m[7];
            // The area is half-open: x lies in [100, 300) and y in [500, 580).
            EXPECT_GE(x, 100.0f);
            EXPECT_LT(x, 300.0f);
            EXPECT_GE(y, 500.0f);
            EXPECT_LT(y, 580.0f);
        }
        // The four models are the two scene models plus the two butterflies.
        EXPECT_EQ(world.engine->modelManager->models.count, before + 4);
    }
    // Leaving the block destroys the background, which gives all four models back to the manager.
    EXPECT_EQ(world.engine->modelManager->models.count, before);
}

TEST_F(GameLogicDataTest, CountsComeFromTheRangeAndAnEmptySceneUsesTheBaseDepth)
{
    // `scene` is the expected number of scene models. `minimum` and `maximum` bound the butterfly
    // count drawn for that text.
    struct Case {
        const char* text;
        size_t scene;
        size_t minimum, maximum;
    };
    // Odd ranges keep the written formula: a negative count gives none, a maximum further below the
    // minimum still gives counts from the minimum up.
    for (const Case& c : {Case{"0 0 0 0 800 600 a.mlf", 1, 0, 0}, Case{"2 2 0 0 800 600", 0, 2, 2},
                          Case{"1 3 0 0 800 600", 0, 1, 3}, Case{"-1 2 0 0 800 600", 0, 0, 2},
                          Case{"-4 -6 0 0 800 600", 0, 0, 0}, Case{"3 1 0 0 800 600", 0, 3, 3},
                          Case{"5 2 0 0 800 600", 0, 5, 6}}) {
        WriteBackground(c.text);
        const auto data = Load();
        // Nineteen seeds rebuild the background each time, so the bounds are checked across many
        // random draws, not just one.
        for (uint32_t seed = 1; seed < 20; ++seed) {
            VantoranEngine::RandomSeed = seed;
            const auto background = Background(*data);
            EXPECT_EQ(background->sceneModels.size(), c.scene) << c.text;
            EXPECT_GE(background->butterflyModels.size(), c.minimum) << c.text;
            EXPECT_LE(background->butterflyModels.size(), c.maximum) << c.text;
            // With no scene models, the first butterfly starts at the base depth.
            if (c.scene == 0 && !background->butterflyModels.empty()) {
                EXPECT_FLOAT_EQ(background->butterflyModels[0]->depth, GameLogicBackground::firstDepth) << c.text;
            }
        }
    }
}

TEST_F(GameLogicDataTest, ShowingTwiceKeepsTheAnimationPhases)
{
    WriteBackground("1 1 0 0 800 600 a.mlf");
    const auto data = Load();
    const auto background = Background(*data);
    VantoranEngine::Model* scene = background->sceneModels[0].get();
    // A new background is built hidden: its scene model is not active.
    EXPECT_EQ(scene->flags & VantoranEngine::ModelFlag::active, 0u);
    background->SetVisible(true);
    EXPECT_NE(scene->flags & VantoranEngine::ModelFlag::active, 0u);
    EXPECT_NE(background->butterflyModels[0]->flags & VantoranEngine::ModelFlag::active, 0u);
    // The phase is moved off its start, so the check below can tell whether a second show restarts
    // the animation.
    scene->animationControl->time = 0.5f;
    background->SetVisible(true);
    EXPECT_FLOAT_EQ(scene->animationControl->time, 0.5f);
    background->SetVisible(false);
    EXPECT_EQ(scene->flags & VantoranEngine::ModelFlag::active, 0u);
    EXPECT_FALSE(background->IsVisible());
}

TEST_F(GameLogicDataTest, AFatalLoadOnTheLoadingWorkerReachesTheMainThread)
{
    // No background file: the load on the worker throws, the loading screen throws it again here.
    GameLogicData data(*world.engine, stage);
    // The loading window runs the data's Load on its worker thread.
    GameFramework::GUILoadingWindowBase loading(world.engine.get());
    loading.Show(&data);
    EXPECT_THROW(loading.RunLoading(), VantoranEngine::FatalError);
    // After the rethrow the window does not mark itself done.
    EXPECT_FALSE(loading.done);
}
