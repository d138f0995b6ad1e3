// The bonus tally of a stage's last level with the default data's models and particle systems: the
// order's particles burst over the order itself.

#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/level/LevelComplete.h"
#include "game/bundle/ModelPlayer.h"

#include "tests/game/board/BoardEngineFixture.h"
#include "tests/game/board/BurstRegion.h"
#include "engine/core/TimerManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "framework/ScoreKeeper.h"
#include "game/board/QuietStandIns.h"

using namespace Petalwork;
using BoardTests::Silent;
using BoardTests::NoGroups;

namespace {

// Runs the bonus tally of a one-level stage to its close on the real engine, with the bundle's
// models and particle systems, and checks that the order model and its particle system both exist
// and that the particles burst over the model's box. The chip manager and the tally context are
// built from the stack objects declared before them, so their order of declaration matters.
class LevelCompleteDisplayTest : public BoardEngineFixture {};

TEST_F(LevelCompleteDisplayTest, TheOrderParticlesBurstOverTheOrder)
{
    Silent sounds;
    NoGroups popups;
    ChipSettings chipSettings;
    ChipCounters counters;
    ChipContext chipContext{chipSettings, sounds, counters, nullptr, nullptr, {0, 1, 2}, {}, {}, nullptr};
    GameFramework::StageInfo stage;
    stage.levelCount = 1;
    stage.flowerKinds = {0, 1, 2};
    GameFramework::LevelInfo level; // the stage's only level: the tally awards an order
    GameFramework::ScoreKeeper score;
    LevelProgress progress{100u, GameFramework::LevelKind::Points, 0};
    PowerupManager powerups{sounds, 5.0f, 5.0f};
    EngineRandom random;
    const GameSettings& settings = *bundle->settings;
    ChipManager chips{chipContext, settings, stage, score, progress, powerups, popups, sounds, random,
                      nullptr,     nullptr,  {},    nullptr};
    const LevelCompletePrototypes prototypes = LevelCompletePrototypes::From(*bundle, gui);
    const LevelCompleteContext context{engine->modelManager.get(), engine->particleSystemManager.get(), nullptr,
                                       nullptr, settings, sounds, random, chips, counters, nullptr};
    LevelComplete tally(context, prototypes, stage, level);
    // Begin is called with running already set, the same order the other tally tests use.
    tally.running = true;
    tally.Begin();
    // 2000 frames of 0.05 s give the tally up to 100 seconds; the loop stops on the first frame
    // that sets closing, so the check sees the particles as that frame leaves them.
    for (int i = 0; i < 2000 && !tally.closing; ++i) {
        engine->Update();
        // Set before the tally's Update, so anything reading the timer this frame sees the same
        // 0.05 s step.
        engine->timerManager->frameTime = 0.05f;
        tally.Update(0.05f);
        engine->EndFrame();
    }
    ASSERT_TRUE(tally.closing);
    // ASSERT rather than EXPECT: the last line dereferences both the model and the particles.
    ASSERT_NE(tally.OrderModel(), nullptr);
    ASSERT_NE(tally.OrderParticles(), nullptr);
    ExpectBurstOver(*tally.OrderParticles(), ModelPlayer::Box(tally.OrderModel()));
}

} // namespace
