// A cell's models over the default data: layers that break into flying fragments, a line head that
// loses its tile with its layers, the selection highlight, and a powerup's badge that blinks and goes.

#include "BoardScene.h"
#include "game/board/Cell.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/SoundRecorder.h"

#include "framework/ScoreKeeper.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Random.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/gui/GUITextManager.h"

#include <gtest/gtest.h>

using namespace Petalwork;
using VantoranEngine::Model;

namespace {

// A missing model counts as not drawn, as does one whose active flag is clear.
bool Drawn(const VantoranEngine::OwnedModel& model)
{
    return model && (model->flags & VantoranEngine::ModelFlag::active) != 0;
}

class CellDisplayTest : public BoardScene {
protected:
    void SetUp() override
    {
        BoardScene::SetUp();
        // A fixed seed makes the fragments' random throws the same on every run.
        VantoranEngine::RandomSeed = 5;
        // Points of 50 and 300 with multiplier 2 give the totals checked below: 2 * 50 * 2 for two
        // broken layers and 300 * 2 for a picked-up powerup.
        score.SetPoints(static_cast<uint32_t>(ScoreEvent::LayerBroken), 50);
        score.SetPoints(static_cast<uint32_t>(ScoreEvent::PowerupPickedUp), 300);
        score.multiplier = 2;
        // One material per tile type, each a texture with an alpha picture. The single type uses
        // the plain cell_alpha.jpg.
        for (int i = 0; i < 3; ++i)
            materials[i] = VantoranEngine::ShaderDescriptor::InitFromTextures(
                std::string("cell\\cell_") + (i == 0 ? "single" : i == 1 ? "double" : "triple") + ".jpg",
                std::string("cell\\cell_") + (i == 0 ? "" : i == 1 ? "double_" : "triple_") + "alpha.jpg");
        prototypesOfCells.tile = Prototype("cell\\models\\cell.mlf", -0.000155f);
        prototypesOfCells.shine = Prototype("cell\\models\\cell.mlf", -0.000655f);
        for (int i = 0; i < 3; ++i)
            prototypesOfCells.materials[i] = &materials[i];
        for (int k = 0; k < 4; ++k)
            prototypesOfCells.fragments[k] =
                Prototype("cell\\models\\cell_destruction_" + std::to_string(k) + ".mlf", -0.000055f);
        prototypesOfCells.powerup = Prototype("cell\\bonuses\\models\\cell_bonus.mlf", -2.004999f);
        prototypesOfCells.powerupBorder = Prototype("cell\\bonuses\\models\\cell_bonus_border.mlf", -0.000699f);
        // The fixture owns the sparkle system and releases it in TearDown before BoardScene tears
        // down the particle manager.
        sparkle.reset(particles->LoadParticleSystem("particle systems\\powerup.psf", nullptr));
        prototypesOfCells.sparkle = sparkle.get();
        prototypesOfCells.camera = gui;
        timings.fade = 0.25f;
        timings.crossFade = 0.125f;
        timings.shine = 0.25f;
        timings.blinkPeriod = 0.5f;
        timings.blinkCount = 2;
        fragments.speed = 250.0f;
        fragments.speedSpread = 100.0f;
        fragments.throwMinimum = 20.0f;
        fragments.throwMaximum = 120.0f;
        fragments.liftMinimum = 40.0f;
        fragments.liftMaximum = 140.0f;
        fragments.topLimit = 650.0f;
        fragments.spinMinimum = 2.0f;
        fragments.spinMaximum = 6.0f;
        // Made here, not as a member initializer, because it needs the models and particles that
        // BoardScene::SetUp creates.
        context.reset(new CellContext{*models, *particles, prototypesOfCells, timings, fragments, sounds, score,
                                      popups, powerups, 2.0f});
    }

    void TearDown() override
    {
        sparkle.reset();
        BoardScene::TearDown();
    }

    std::unique_ptr<Cell> Make(TileType type)
    {
        // The cell is placed at the middle of the 800 x 600 board.
        auto cell = std::make_unique<Cell>(*context, BoardPoint{400, 300}, type, 0);
        cell->StartAppear(0.0f);
        // Ten 0.05 s steps make 0.5 s, twice the 0.25 s fade, so the appearance has finished.
        for (int i = 0; i < 10; ++i)
            cell->Update(0.05f, false);
        return cell;
    }

    // The number of models listed in the model manager. Tests compare it before and after to see
    // what a cell added or removed.
    size_t Listed() const { return models->models.count; }

    std::array<VantoranEngine::ShaderDescriptor, 3> materials;
    CellPrototypes prototypesOfCells;
    std::unique_ptr<VantoranEngine::ParticleSystem> sparkle;
    CellTimings timings;
    FragmentSettings fragments;
    RecordingSounds sounds;
    GameFramework::ScoreKeeper score;
    VantoranEngine::GUITextManager texts{&log, &memory, &files};
    ScoreManager popups{texts, PopupSettings{}};
    PowerupManager powerups{sounds, 10.0f, 15.0f};
    std::unique_ptr<CellContext> context; // made once the scene's managers exist
};

} // namespace

TEST_F(CellDisplayTest, LayersBreakIntoFragmentsThatFlyOffAndGo)
{
    auto cell = Make(TileType::Triple);
    // A triple tile carries two layers above its tile model.
    ASSERT_EQ(cell->layers.size(), 2u);
    EXPECT_TRUE(Drawn(cell->tile));
    EXPECT_TRUE(Drawn(cell->layers[1]));
    const size_t before = Listed();

    ASSERT_TRUE(cell->BreakLayer());
    EXPECT_EQ(cell->type, TileType::Double);
    ASSERT_EQ(cell->layers.size(), 1u);
    // The remaining layer sits at the first-layer depth.
    EXPECT_FLOAT_EQ(cell->layers[0]->depth, Cell::firstLayerDepth);
    EXPECT_EQ(cell->FlyingPieces(), 1u);
    EXPECT_EQ(Listed(), before - 1 + 4); // the upper layer went, four fragments came
    ASSERT_TRUE(cell->BreakLayer());
    EXPECT_TRUE(cell->layers.empty());
    EXPECT_FALSE(cell->BreakLayer());
    EXPECT_EQ(sounds.played, (std::vector<SoundId>{SoundId::BreakCell, SoundId::BreakCell}));
    // Two breaks at 50 points each, doubled by the multiplier: 200.
    EXPECT_EQ(score.total, 2 * 50 * 2);

    // Up to 400 steps of 0.05 s (20 s) for the fragments to leave the board and be removed.
    for (int i = 0; i < 400 && cell->FlyingPieces() > 0; ++i)
        cell->Update(0.05f, false);
    EXPECT_EQ(cell->FlyingPieces(), 0u);
    // Two fewer than at the start: both layer models are gone, along with every fragment.
    EXPECT_EQ(Listed(), before - 2);

    // The cross-fade of a board repair brings both layers back.
    cell->StartCrossFade(0.0f);
    // Twenty 0.05 s steps give 1 s, well past the 0.125 s cross-fade.
    for (int i = 0; i < 20; ++i)
        cell->Update(0.05f, false);
    EXPECT_EQ(cell->layers.size(), 2u);
    EXPECT_EQ(Listed(), before);
}

TEST_F(CellDisplayTest, LineHeadLosesItsTileAndLayerModels)
{
    const size_t empty = Listed();
    auto head = Make(TileType::Triple);
    EXPECT_GT(Listed(), empty);
    // Removing the tile drops the tile model and the layer models together, back to the count from
    // before the cell was made.
    head->RemoveTileModels();
    EXPECT_FALSE(head->HasTile());
    EXPECT_EQ(head->tile, nullptr);
    EXPECT_TRUE(head->layers.empty());
    EXPECT_EQ(Listed(), empty);
    head->StartAppear(0.0f);
    // With no tile, restoring and appearing again bring no layers back.
    head->RestoreLayers();
    head->Update(0.05f, false);
    EXPECT_TRUE(head->layers.empty());
}

TEST_F(CellDisplayTest, SelectionHighlightsTheTile)
{
    auto cell = Make(TileType::Single);
    cell->Select();
    // Selection shows through stage 0's time: 1 when selected, 0 when not.
    EXPECT_EQ(cell->tile->shaderUser->stageTime[0], 1.0f);
    cell->Deselect();
    EXPECT_EQ(cell->tile->shaderUser->stageTime[0], 0.0f);
}

TEST_F(CellDisplayTest, PowerupBadgeBlinksThenGoesAndPickingUpActivatesIt)
{
    auto cell = Make(TileType::Single);
    const size_t before = Listed();
    cell->SetPowerup(PowerupKind::Pause);
    // The badge and its border add two models.
    EXPECT_EQ(Listed(), before + 2);
    EXPECT_EQ(sounds.played.back(), SoundId::PowerupAppear);
    EXPECT_TRUE(Drawn(cell->powerupModels[0]));
    int toggles = 0;
    bool wasDrawn = true;
    // Steps of 0.0625 s give eight per 0.5 s blink period. The 40-step limit (2.5 s) is more than
    // two blinks need.
    for (int i = 0; i < 40 && cell->powerup != PowerupKind::None; ++i) {
        cell->Update(0.0625f, false);
        // A toggle is counted each time the badge's drawn state changes while the badge still
        // exists.
        if (cell->powerupModels[0] && Drawn(cell->powerupModels[0]) != wasDrawn) {
            wasDrawn = !wasDrawn;
            ++toggles;
        }
    }
    EXPECT_EQ(cell->powerup, PowerupKind::None);
    EXPECT_GT(toggles, 0);
    EXPECT_EQ(Listed(), before);
    EXPECT_EQ(score.total, 0); // expiring is silent

    cell->SetPowerup(PowerupKind::DoubleChip);
    // Picking up the powerup turns double chip on, scores 300 times the multiplier and adds one
    // caption.
    cell->PickUpPowerup();
    EXPECT_EQ(cell->powerup, PowerupKind::None);
    EXPECT_TRUE(powerups.doubleChipOn);
    EXPECT_EQ(score.total, 300 * 2);
    EXPECT_EQ(popups.powerupCaptions.size(), 1u);
    EXPECT_EQ(Listed(), before);
    // The powerup has already been cleared, so a second pick-up changes neither the score nor the
    // captions.
    cell->PickUpPowerup(); // nothing left to pick up
    EXPECT_EQ(score.total, 300 * 2);
    EXPECT_EQ(popups.powerupCaptions.size(), 1u);
}
