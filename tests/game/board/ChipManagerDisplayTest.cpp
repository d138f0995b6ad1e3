// The chip manager as the level builds it, over the global bundle's models and particle systems: a
// frozen chip's ice breaking where it was collected, the horn's particles going with the horn, and the
// overlay a bonus chip wears. Runs under the offscreen driver.

#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/bundle/ModelPlayer.h"
#include "tests/game/board/BoardEngineFixture.h"

#include "engine/core/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Random.h"
#include "engine/render/SpriteGroup.h"
#include "framework/ScoreKeeper.h"
#include "framework/StageInfo.h"
#include "QuietStandIns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Petalwork;
using BoardTests::Silent;
using BoardTests::NoGroups;
using P = ModelPlayer;

namespace {

// The chip's ice cubes as plain pointers, to see that the same cubes stay.
std::vector<VantoranEngine::Model*> IceOf(const ChipModels& models)
{
    std::vector<VantoranEngine::Model*> cubes;
    for (const VantoranEngine::OwnedModel& cube : models.ice)
        cubes.push_back(cube.get());
    return cubes;
}

struct OneBasket : ChipManagerLogic::HornBaskets {
    std::optional<uint64_t> HornTarget() override { return target; }
    int PickWantedKind(uint64_t) override { return wanted; }
    bool IsLeaving(uint64_t) override { return leaving; }
    std::optional<uint64_t> target = 1;
    int wanted = 2;
    bool leaving = false;
};

class ChipManagerDisplayTest : public BoardEngineFixture {
protected:
    static constexpr float dt = 1.0f / 30.0f;

    void SetUp() override
    {
        BoardEngineFixture::SetUp();
        VantoranEngine::RandomSeed = 11;
        stage.flowerKindCount = 5;
        stage.flowerKinds = {0, 1, 2, 3, 4};
        for (uint32_t id = 0; id < 6; ++id)
            score.SetPoints(id, 10);
        powerups = std::make_unique<PowerupManager>(sounds, 5.0f, 5.0f);
        chips = std::make_unique<ChipManager>(ChipManagerParts{*engine->modelManager, *engine->particleSystemManager,
                                                               *bundle, gui, stage, score, progress, *powerups, groups,
                                                               sounds, random, nullptr, nullptr});
        chips->phase = ChipManagerLogic::Phase::Play;
    }

    void TearDown() override
    {
        chips.reset();
        BoardEngineFixture::TearDown();
    }

    // A chip resting on the board, shown.
    ChipLogic& Make(BoardPoint at, unsigned kind)
    {
        ChipLogic& chip = chips->CreateChip(at, kind, false);
        chip.appearPhase = AppearPhase::Shown;
        chips->SetVisible(chip, true);
        return chip;
    }

    // One frame as the game runs it: the engine's frame start (at a frame time of dt), the rules, the
    // models, then the engine draws.
    void Step()
    {
        engine->Update();
        engine->timerManager->frameTime = dt;
        chips->Update(dt);
        chips->UpdateHints(dt);
        chips->FollowModels();
        engine->EndFrame();
    }

    GameFramework::StageInfo stage;
    GameFramework::ScoreKeeper score;
    LevelProgress progress{1000u, GameFramework::LevelKind::Points, 0};
    Silent sounds;
    NoGroups groups;
    EngineRandom random;
    std::unique_ptr<PowerupManager> powerups;
    std::unique_ptr<ChipManager> chips;
};

} // namespace

TEST_F(ChipManagerDisplayTest, ACollectedFrozenChipStaysWhileItsIceBreaksAndLeavesTheIceTrail)
{
    const BoardPoint at{400.0f, 300.0f};
    ChipLogic& logic = Make(at, 1);
    chips->SetFrozen(logic, true);
    Step();
    const ChipModels* models = chips->ModelsOf(logic);
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->ice.size(), 4u);
    const std::vector<VantoranEngine::Model*> cubes = IceOf(*models);
    for (const VantoranEngine::Model* cube : cubes) {
        ASSERT_NE(cube->animationControl, nullptr);
        EXPECT_TRUE(P::IsDrawn(cube));
        EXPECT_FALSE(cube->animationControl->play); // whole while frozen
    }

    logic.marked = true;
    chips->Collect(logic, false);
    Step();
    const Chip& chip = ChipManager::Of(logic);
    EXPECT_EQ(logic.state, ChipState::Idle);
    EXPECT_FALSE(logic.frozen);
    // The same cubes break where they are, once.
    ASSERT_EQ(IceOf(*models), cubes);
    for (const VantoranEngine::Model* cube : cubes) {
        EXPECT_TRUE(P::IsDrawn(cube));
        EXPECT_TRUE(cube->animationControl->play);
        EXPECT_FALSE(cube->animationControl->loop);
    }
    // The ice trail bursts at the chip, over the board.
    const VantoranEngine::ParticleSystem* trail = chip.GetTrail();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(bundle->iceParticles, nullptr);
    EXPECT_EQ(trail->descriptor.period, bundle->iceParticles->descriptor.period);
    EXPECT_EQ(trail->GetParticleCount(), bundle->iceParticles->GetParticleCount());
    EXPECT_FLOAT_EQ(trail->position.x, at.x);
    EXPECT_FLOAT_EQ(trail->position.y, at.y);
    EXPECT_TRUE(trail->emitting);
    ASSERT_NE(trail->spriteGroup, nullptr);
    EXPECT_TRUE(trail->spriteGroup->IsShown());
    ASSERT_NE(trail->spriteGroup->model, nullptr);
    EXPECT_LT(trail->spriteGroup->model->depth, chip.look.depth);

    // The break plays out and holds its last frame; the trail dies away; the chip stays where it was.
    int frames = 0;
    while (frames < 300 && (cubes[0]->animationControl->play || chip.GetTrail())) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 300);
    for (const VantoranEngine::Model* cube : cubes) {
        EXPECT_FALSE(cube->animationControl->play);
        EXPECT_EQ(cube->animationControl->currentFrame, cube->animationControl->frameCount - 1);
    }
    EXPECT_EQ(logic.state, ChipState::Idle);
    EXPECT_FALSE(logic.remove);
    EXPECT_EQ(logic.position.x, at.x);
    EXPECT_EQ(logic.position.y, at.y);
    EXPECT_TRUE(P::IsDrawn(models->main.get()));
}

TEST_F(ChipManagerDisplayTest, TheHornsParticlesGoWithTheHornWhileItIsShown)
{
    const VantoranEngine::Model* horn = chips->GetHorn();
    const VantoranEngine::ParticleSystem* particles = chips->GetHornParticles();
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(particles, nullptr);
    OneBasket basket;
    chips->SetHornBaskets(&basket);
    powerups->hornPending = true;

    // From its entry off the screen to its rest at its mouth's place, the particles are where the horn is
    // drawn in the same frame.
    std::vector<VantoranEngine::Vector3> places;
    for (int i = 0; i < 300 && !chips->HornLooping(); ++i) {
        Step();
        if (chips->HornShown()) {
            const VantoranEngine::BoundingBox box = P::Box(horn);
            EXPECT_FLOAT_EQ(particles->position.x, box.centre.x) << i;
            EXPECT_FLOAT_EQ(particles->position.y, box.centre.y) << i;
            places.push_back(particles->position);
        }
    }
    ASSERT_TRUE(chips->HornLooping());
    ASSERT_GE(places.size(), 2u);
    Step();
    const VantoranEngine::Vector3 rest = particles->position;
    EXPECT_GT(rest.x, 0.0f);
    EXPECT_LT(rest.x, 800.0f);
    EXPECT_GT(rest.y, 0.0f);
    EXPECT_LT(rest.y, 600.0f);
    EXPECT_NE(places.front().x, rest.x);
    EXPECT_TRUE(particles->emitting);
}

// A basket that wants nothing more lets the blowing loop run out at the horn's own speed; with no basket
// any more, or a leaving one, the loop ends at once.
TEST_F(ChipManagerDisplayTest, TheBlowingLoopRunsOutUnlessTheBasketLeavesOrIsGone)
{
    const VantoranEngine::Model* horn = chips->GetHorn();
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(horn->animationControl, nullptr);
    const float ownSpeed = bundle->hornAnimationModel->animationControl->speed;
    ASSERT_LT(ownSpeed, ChipManager::hornStopSpeed);
    struct Case {
        const char* name;
        int wanted;
        bool leaving;
        bool gone;
        float speed;
    };
    for (const Case& k : {Case{"wants nothing", -1, false, false, ownSpeed},
                          Case{"leaving", 2, true, false, ChipManager::hornStopSpeed},
                          Case{"gone", 2, false, true, ChipManager::hornStopSpeed}}) {
        OneBasket basket;
        chips->SetHornBaskets(&basket);
        powerups->hornPending = true;
        for (int i = 0; i < 300 && !chips->HornLooping(); ++i)
            Step();
        ASSERT_TRUE(chips->HornLooping()) << k.name;
        basket.wanted = k.wanted;
        basket.leaving = k.leaving;
        if (k.gone)
            basket.target.reset();
        chips->Update(dt);
        EXPECT_TRUE(P::IsCurrent(horn, 1)) << k.name;
        EXPECT_FALSE(horn->animationControl->loop) << k.name;
        EXPECT_FLOAT_EQ(horn->animationControl->speed, k.speed) << k.name;
        for (int i = 0; i < 300 && chips->HornShown(); ++i)
            Step();
        EXPECT_FALSE(chips->HornShown()) << k.name;
    }
}

TEST_F(ChipManagerDisplayTest, ABonusChipWearsItsKindsOverlayPlayingFromItsOwnRandomFrame)
{
    ChipLogic& a = Make({200.0f, 200.0f}, 0);
    ChipLogic& b = Make({250.0f, 200.0f}, 0);
    chips->SetBonus(a, BonusKind::BombVolume);
    chips->SetBonus(b, BonusKind::BombVolume);
    chips->FollowModels();
    const ChipModels* ma = chips->ModelsOf(a);
    const ChipModels* mb = chips->ModelsOf(b);
    ASSERT_NE(ma, nullptr);
    ASSERT_NE(mb, nullptr);
    ASSERT_NE(ma->bonus, nullptr);
    ASSERT_NE(mb->bonus, nullptr);
    const VantoranEngine::Model* volume = bundle->bonusChipModels[0];
    for (const VantoranEngine::Model* overlay : {ma->bonus.get(), mb->bonus.get()}) {
        EXPECT_EQ(overlay->name, volume->name);
        EXPECT_TRUE(P::IsDrawn(overlay));
        EXPECT_FLOAT_EQ(overlay->depth, Chip::bonusDepth);
        ASSERT_NE(overlay->animationControl, nullptr);
        EXPECT_TRUE(overlay->animationControl->play);
        EXPECT_TRUE(overlay->animationControl->loop);
        EXPECT_GE(overlay->animationControl->time, 0.0f);
        EXPECT_LT(overlay->animationControl->time, static_cast<float>(overlay->animationControl->frameCount));
    }
    // Two bonus chips made together do not pulse in step.
    EXPECT_NE(ma->bonus->animationControl->time, mb->bonus->animationControl->time);
    EXPECT_NEAR(ma->bonus->worldMatrix[3], 200.0f, 0.01f);
    EXPECT_NEAR(mb->bonus->worldMatrix[3], 250.0f, 0.01f);

    // Another kind replaces the overlay; no bonus removes it.
    chips->SetBonus(a, BonusKind::BombStar);
    chips->FollowModels();
    ASSERT_NE(ma->bonus, nullptr);
    EXPECT_EQ(ma->bonus->name, bundle->bonusChipModels[5]->name);
    chips->SetBonus(a, BonusKind::None);
    chips->FollowModels();
    EXPECT_EQ(ma->bonus, nullptr);
}
