/*
 * Sets up a headless basket scene: `SetUp` seeds the random generator, fills the game settings and
 * builds the particle manager on the scene's services. It then writes each prototype as a model
 * file under data/ and loads it back as a detached model that this fixture owns. `Context` gathers
 * these pieces into the `BasketContext` that a basket is built from. Teardown runs in reverse
 * order: the sparkle first, then its manager, then the scene, and `ReleaseModels` deletes the
 * owned models.
 */
#pragma once
// The baskets' headless scene: the engine's model and particle services over the recording render
// stand-in (no OpenGL), prototypes written for the test (16-frame models whose boxes are set per frame,
// a one-shot sparkle), the game settings the baskets read, a sound recorder and the powerups. Frame()
// runs the model pass, which advances every drawn model's animation by the frame time.

#include "engine/render/Model.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Random.h"
#include "engine/render/SceneFixture.h"
#include "engine/render/SpriteGroupManager.h"
#include "game/board/Basket.h"
#include "game/board/EngineRandom.h"
#include "game/board/model/SoundRecorder.h"
#include "tools/formats/ModelWriter.h"
#include "tools/formats/ParticleWriter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BasketFixture : public SceneFixture {
protected:
    // The fixed step of every frame; `SetUp` gives it to the timers, so each `Frame()` advances
    // animations by 0.02 s.
    static constexpr float dt = 0.02f;

    void SetUp() override
    {
        SceneFixture::SetUp();
        // A fixed seed makes every run draw the same random sequence.
        VantoranEngine::RandomSeed = 0;
        timers.frameTime = dt;
        // Built on the scene's log, memory, files and timers and on `sprites`, which is declared
        // before `systems` so it is constructed first.
        systems = std::make_unique<VantoranEngine::ParticleSystemManager>(&log, &memory, &files, &timers, nullptr,
                                                                          &sprites);
        // These animation speeds match the 30 frames per second written into every prototype.
        settings.basketAppearAnimationSpeed = 30.0f;
        settings.basketWaitAnimationSpeed = 30.0f;
        settings.basketEndAnimationSpeed = 30.0f;
        settings.orderCountUpTime = 0.5f;
        settings.basketLabelDelay = 0.3f;
        settings.orderEntryDelay = 0.2f;
        settings.basketGlideSpeed = 300.0f;
        settings.basketFlyAwaySpeed = 30.0f;
        settings.hiddenPanelOffset = -150.0f;
        settings.panelSlideSpeed = 300.0f;
        settings.firstBasketDelay = 0.1f;
        settings.quickBasketSecondsPerFlower = 2.0f;
        settings.quickGainThreshold = 5;
        settings.extraBasketInterval = 0.1f;
        settings.afterBonusStepInterval = 0.1f;
        settings.extraBasketBonus = 250;
        settings.quickGainBonus = 400;
        settings.quickBasketBonus = 100;
        settings.basketEdgeBonus = 200;

        // Side 0 is the left conveyor at x 48 and side 1 the right at x 752; `away` points
        // outward, so a fly-away heads off the nearer edge.
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? 48.0f : 752.0f;
            const float away = side == 0 ? -100.0f : 100.0f;
            Petalwork::BasketSidePrototypes& p = side == 0 ? prototypes.left : prototypes.right;
            const std::string s = std::to_string(side);
            for (int list = 0; list < 3; ++list)
                p.bodies[list].push_back(Prototype("body" + s + std::to_string(list), 16, [x](int) {
                    return Box(x - 30, 0, x + 30, 60);
                }));
            for (int i = 0; i < 3; ++i)
                p.labels[i] = Prototype("label" + s + std::to_string(i), 16, [x](int) { return Box(x - 20, 0, x + 20, 20); });
            for (int i = 0; i < 6; ++i) {
                p.icons[i] = Prototype("icon" + s + std::to_string(i), 16, [x](int) { return Box(x - 5, 0, x + 5, 10); });
                p.sheets[i] = Prototype("sheet" + s + std::to_string(i), 16, [x](int) { return Box(x - 5, 0, x + 5, 10); });
            }
            // The fly-away box slides from x to x + away across its 16 frames; on the left, frame
            // 6 centres at 48 - 100 * 6 / 15 = 8.
            p.flyAway = Prototype("away" + s, 16, [x, away](int f) {
                const float c = x + away * static_cast<float>(f) / 15.0f;
                return Box(c - 10, 0, c + 10, 10);
            });
            for (int i = 0; i < 2; ++i)
                p.timer[i] = Prototype("timer" + s + std::to_string(i), 6, [x](int) { return Box(x - 30, -10, x + 30, 0); });
        }
        // A short sparkle with no floor and no gravity, so its particles only live out their 0.3 s
        // lifetimes.
        Formats::ParticleSystemFile f;
        f.period = 0.2f;
        for (int i = 0; i < 6; ++i)
            f.lifetime[i] = 0.3f;
        f.floorEnabled = 0;
        f.gravityEnabled = 0;
        Write("data/sparkle.psf", Formats::EncodeParticleSystem(f, 204));
        // Loaded by name from data/, where it was just written; the fixture keeps ownership in
        // `sparkle`.
        sparkle.reset(systems->LoadParticleSystem("sparkle.psf", nullptr));
        prototypes.sparkle = sparkle.get();
    }

    // Deletes the detached models this fixture loaded; clearing the list stops a second call from
    // deleting them twice.
    void ReleaseModels() override
    {
        for (VantoranEngine::Model* model : owned)
            delete model;
        owned.clear();
    }

    void TearDown() override
    {
        // The sparkle is released while the manager that loaded it still exists, and both are
        // released before the scene's services go.
        sparkle.reset();
        systems.reset();
        SceneFixture::TearDown();
    }

    static Formats::ModelBox Box(float x0, float y0, float x1, float y1) { return {{x0, y0, 0}, {x1, y1, 0}}; }

    // A vertex-animated quad of `frames` frames filling the given box in each frame.
    const VantoranEngine::Model* Prototype(const std::string& name, uint32_t frames,
                                           const std::function<Formats::ModelBox(int)>& box)
    {
        Formats::ModelFile file;
        file.flags = Formats::modelMorphFrames | Formats::modelTriangleList | Formats::modelActive;
        file.frameCount = frames;
        file.framesPerSecond = 30.0f;
        // Two triangles over the corners, in the order min-min, max-min, min-max, max-max, fill
        // the box.
        file.indices = {0, 1, 2, 2, 1, 3};
        file.vertexCount = 4;
        // Each frame adds its own four vertices and its box, so a 16-frame model holds 64 vertices
        // and 16 boxes.
        for (uint32_t f = 0; f < frames; ++f) {
            const Formats::ModelBox b = box(static_cast<int>(f));
            const float corners[4][2] = {{b.min[0], b.min[1]}, {b.max[0], b.min[1]}, {b.min[0], b.max[1]},
                                         {b.max[0], b.max[1]}};
            for (const auto& c : corners) {
                Formats::ModelVertex v;
                v.position = {c[0], c[1], 0};
                file.vertices.push_back(v);
            }
            file.boxes.push_back(b);
        }
        Write("data/" + name + ".mlf", Formats::EncodeModel(file));
        VantoranEngine::Model* model = models->LoadDetachedModel(name + ".mlf", 0);
        // The manual-depth flag is set after loading, on the loaded model.
        model->flags |= VantoranEngine::ModelFlag::manualDepth;
        owned.push_back(model);
        return model;
    }

    // One model pass: every drawn model's animation steps by the frame time.
    void Frame() { models->Render(); }

    // By default there is no relax mode and no wait before placing.
    Petalwork::BasketContext Context(bool relax = false, float placeWait = 0.0f)
    {
        return Petalwork::BasketContext{*models, *systems, prototypes, settings, sounds, powerups, random,
                                        {3, 9, 12, 0, 1}, 20.0f, 40.0f, placeWait, relax};
    }

    // An order entry whose count is both still to send and still to arrive.
    static Petalwork::BasketOrderEntry Entry(int kind, int count)
    {
        Petalwork::BasketOrderEntry e;
        e.flowerKind = kind;
        e.toSend = count;
        e.toArrive = count;
        return e;
    }

    VantoranEngine::SpriteGroupManager sprites{&log, &memory, nullptr, nullptr, nullptr};
    std::unique_ptr<VantoranEngine::ParticleSystemManager> systems;
    std::unique_ptr<VantoranEngine::ParticleSystem> sparkle;
    std::vector<VantoranEngine::Model*> owned;
    Petalwork::GameSettings settings;
    SoundRecorder sounds;
    // Takes `sounds` by reference; `sounds` is declared above it, so it is constructed first. The
    // two numbers are the pause and double-chip powerup durations.
    Petalwork::PowerupManager powerups{sounds, 10.0f, 15.0f};
    Petalwork::EngineRandom random;
    Petalwork::BasketPrototypes prototypes;
};
