/*
 * Runs a won level's closing tally. The constructor clones the basket, the carrier, the carrier's
 * particles and the decorative flowers, all hidden. AddBonus clones one item per kind, and Begin
 * shows the basket and plays the carrier's rise. Update then steps the phases, and StartAwards and
 * UpdateAwards carry them from the falling chips to the carrier's departure. Every clone comes
 * from the prototypes through the context's managers, at a depth offset from the basket's, an
 * item's or the last flower's depth, and the destructor hands each clone back to its manager.
 */
#include "game/level/LevelComplete.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/ProfileManager.h"
#include "game/board/Chip.h"
#include "game/bundle/GameData.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/ParticleBurst.h"
#include "game/board/model/ChipManagerLogic.h"

#include <algorithm>

namespace Petalwork {

using VantoranEngine::Model;
using VantoranEngine::ParticleSystem;
using P = ModelPlayer;

namespace {

// Offsets subtracted from a reference depth: a glow sits 0.001 and a trail 0.01 from its item,
// each further flower another 0.01 from the basket, and the order's and carrier's particles sit
// these amounts from their own references.
constexpr float glowInFront = 0.001f;
constexpr float trailInFront = 0.01f;
constexpr float flowerStep = 0.01f;
constexpr float particlesInFront = 0.01f;
constexpr float carrierParticlesInFront = 0.001f;

// Each helper here accepts a null system and then does nothing, so a missing prototype needs no
// check where they are called.
void SetSystemShown(ParticleSystem* system, bool shown)
{
    if (system && system->spriteGroup)
        system->spriteGroup->SetShown(shown);
}

void PlaceSystem(ParticleSystem* system, float x, float y)
{
    if (system)
        system->position = {x, y, 0.0f};
}

void SetEmitting(ParticleSystem* system, bool emitting)
{
    if (system)
        system->emitting = emitting ? 1 : 0;
}

// Plays range `id` once from its start at the model's own speed.
void PlayOnce(Model* model, int id)
{
    // With no model or no animation control the speed passed is 0.
    P::Play(model, id, model && model->animationControl ? model->animationControl->speed : 0.0f, false);
}

} // namespace

// Copies only pointers to the game data's shared resources. Each material array takes entries up
// to the shorter of the two lengths; the rest stay null, which AddBonus and StartAwards treat as
// having no material.
LevelCompletePrototypes LevelCompletePrototypes::From(const GameData& data, VantoranEngine::Camera* camera)
{
    LevelCompletePrototypes p;
    p.bonus = data.bonusModel;
    for (size_t i = 0; i < p.bonusMaterials.size() && i < data.bonusMaterials.size(); ++i)
        p.bonusMaterials[i] = data.bonusMaterials[i];
    p.glow = data.littleBasketParticles;
    p.trail = data.afterBonusFallParticles;
    p.panel = data.levelCompleteBasketModel;
    p.carrier = data.basketHelperModel;
    p.carrierParticles = data.bigBasketParticles;
    p.flowers.assign(data.levelCompleteFlowers.begin(), data.levelCompleteFlowers.end());
    p.order = data.orderModel;
    for (size_t i = 0; i < p.orderMaterials.size() && i < data.orderMaterials.size(); ++i)
        p.orderMaterials[i] = data.orderMaterials[i];
    p.orderParticles = data.orderParticles;
    p.camera = camera;
    return p;
}

LevelComplete::LevelComplete(const LevelCompleteContext& context_, const LevelCompletePrototypes& prototypes_,
                             const GameFramework::StageInfo& stage_, const GameFramework::LevelInfo& level_)
    : context(context_), prototypes(prototypes_), stage(stage_), level(level_)
{
    // The captions window has zero position and size and serves only as the target for caption
    // text.
    if (context.gui)
        captions = context.gui->CreateUntexturedWindow(VantoranEngine::GUIWindow::Tier20, {0.0f, 0.0f},
                                                       {0.0f, 0.0f}, context.panelLayer);
    panel = Clone(prototypes.panel, prototypes.panel ? prototypes.panel->depth : 0.0f);
    carrier = Clone(prototypes.carrier, prototypes.carrier ? prototypes.carrier->depth : 0.0f);
    // The carrier's frames 0-20 become its rising range and frames 20-40 its leaving range.
    P::AddRange(carrier, risingAnimation, 0, 20);
    P::AddRange(carrier, leavingAnimation, 20, 40);
    const float panelDepth = panel ? panel->depth : 0.0f;
    carrierParticles = CloneSystem(prototypes.carrierParticles, panelDepth - carrierParticlesInFront);
    for (size_t n = 0; n < prototypes.flowers.size(); ++n) {
        // One random draw is taken per flower before cloning, so it is consumed even when the
        // clone is null. The draw picks the flower kind by remainder: with kinds {2, 5, 7} and a
        // draw of 10, 10 % 3 = 1 gives kind 5.
        const uint32_t r = context.random.Next();
        // Flower n, counted from 0, lies at the panel depth minus 0.01 × (n + 1): with the basket
        // at 0.5 the first three flowers sit at 0.49, 0.48 and 0.47.
        Model* flower = Clone(prototypes.flowers[n], panelDepth - flowerStep * static_cast<float>(n + 1));
        if (flower && flower->shaderUser && !stage.flowerKinds.empty())
            flower->shaderUser->stageTime[0] = static_cast<float>(stage.flowerKinds[r % stage.flowerKinds.size()]);
        flowers.push_back(flower);
    }
}

LevelComplete::~LevelComplete()
{
    // Items go first, each with its model, glow and trail. The captions window is deleted last,
    // and only when both the GUI manager and the window exist.
    const VantoranEngine::ModelDeleter deleter(context.models);
    for (auto& item : items) {
        deleter.Delete(item->model);
        DeleteSystem(item->glow);
        DeleteSystem(item->trail);
    }
    items.clear();
    for (Model*& flower : flowers)
        deleter.Delete(flower);
    deleter.Delete(orderModel);
    DeleteSystem(orderParticles);
    DeleteSystem(carrierParticles);
    deleter.Delete(carrier);
    deleter.Delete(panel);
    if (context.gui && captions)
        context.gui->DeleteWindow(captions);
}

Model* LevelComplete::Clone(const Model* prototype, float depth)
{
    // Without a model manager nothing is cloned and callers get null; every clone starts hidden.
    if (!context.models)
        return nullptr;
    Model* model = P::CloneAt(*context.models, prototype, prototypes.camera, depth);
    P::SetDrawn(model, false);
    return model;
}

ParticleSystem* LevelComplete::CloneSystem(const ParticleSystem* prototype, float depth)
{
    // The clone starts hidden and not emitting. Its depth is written onto the sprite group's model
    // only when that model exists.
    if (!prototype || !context.particles)
        return nullptr;
    ParticleSystem* system = context.particles->CloneParticleSystem(*prototype);
    system->emitting = 0;
    SetSystemShown(system, false);
    if (system->spriteGroup && system->spriteGroup->model)
        system->spriteGroup->model->depth = depth;
    return system;
}

void LevelComplete::DeleteSystem(ParticleSystem*& system)
{
    // The caller's pointer is cleared even when there is no particle manager, so a second call
    // does nothing.
    if (system && context.particles)
        context.particles->DeleteParticleSystem(system);
    system = nullptr;
}

// Both thresholds are inclusive lower bounds. With silver 10 and gold 15, a sum of 9 gives copper,
// 10 to 14 give silver, and 15 or more give gold.
LevelComplete::Order LevelComplete::ChooseOrder(int32_t sum, int32_t silverThreshold, int32_t goldThreshold)
{
    if (sum < silverThreshold)
        return Order::Copper;
    if (sum < goldThreshold)
        return Order::Silver;
    return Order::Gold;
}

std::vector<BoardPoint> LevelComplete::Layout(size_t count)
{
    // Each layout is mirrored about x = 400. For example, three items get (316, 451), (400, 473)
    // and (484, 451).
    static const std::vector<BoardPoint> layouts[6] = {
        {{400, 473}},
        {{357, 468}, {443, 468}},
        {{316, 451}, {400, 473}, {484, 451}},
        {{281, 424}, {357, 468}, {443, 468}, {519, 424}},
        {{255, 390}, {316, 451}, {400, 473}, {484, 451}, {545, 390}},
        {{235, 350}, {281, 424}, {357, 468}, {443, 468}, {519, 424}, {565, 350}},
    };
    if (count == 0)
        return {};
    // Counts above six use the six-place layout, and StartAwards places and launches only as many
    // items as there are places.
    return layouts[std::min<size_t>(count, 6) - 1];
}

void LevelComplete::AddBonus(LevelBonusKind kind)
{
    // A kind already listed is ignored, so its item keeps its first place in the award order.
    for (const auto& item : items)
        if (item->kind == kind)
            return;
    auto item = std::make_unique<LevelBonus>();
    item->kind = kind;
    const size_t index = static_cast<size_t>(kind);
    item->model = Clone(prototypes.bonus, prototypes.bonus ? prototypes.bonus->depth : 0.0f);
    // The kind's value indexes the material array; when that material is null the clone keeps its
    // own.
    if (item->model && index < prototypes.bonusMaterials.size() && prototypes.bonusMaterials[index])
        item->model->SetShaderDescriptor(*prototypes.bonusMaterials[index]);
    const float depth = item->model ? item->model->depth : 0.0f;
    item->glow = CloneSystem(prototypes.glow, depth - glowInFront);
    item->trail = CloneSystem(prototypes.trail, depth - trailInFront);
    if (context.gui)
        item->caption = context.gui->GetTextManager()->GetText(LevelBonus::CaptionKey(kind));
    // Each item takes one random draw here, for its spin speed between the settings' minimum and
    // maximum. Its caption time starts at the settings' full value.
    item->spinSpeed = context.random.Range(context.settings.flyingSpin.minimum, context.settings.flyingSpin.maximum);
    item->captionTime = context.settings.bonusCaptionTime;
    items.push_back(std::move(item));
}

void LevelComplete::Begin()
{
    // Begin only starts the show. Update handles nothing beyond the flowers and captions until
    // `running` is set.
    phase = TallyPhase::CarrierRising;
    PlayOnce(carrier, risingAnimation);
    P::SetDrawn(panel, true);
    P::SetDrawn(carrier, true);
    // Places the basket and flowers on the carrier at once, before the first Update.
    FollowCarrier();
    context.sounds.PlaySound(SoundId::BasketAppear);
}

BoardPoint LevelComplete::CarrierPosition() const
{
    // Without a carrier the basket stays at (400, 280). Otherwise it takes the centre of the
    // carrier's box, which moves as the carrier animates.
    if (!carrier)
        return {400.0f, 280.0f};
    const auto centre = P::Box(carrier).centre;
    return {centre.x, centre.y};
}

void LevelComplete::FollowCarrier()
{
    const BoardPoint at = CarrierPosition();
    P::Place(panel, at.x, at.y);
    for (Model* flower : flowers)
        P::Place(flower, at.x, at.y);
    // The order model follows only once it is drawn, which UpdateAwards does after every caption
    // has faded.
    if (orderModel && P::IsDrawn(orderModel))
        P::Place(orderModel, at.x, at.y);
}

void LevelComplete::QueueCaptions()
{
    if (!captions || !context.gui)
        return;
    const VantoranEngine::GUIFont* font = context.gui->GetFontManager()->GetFont(captionFont);
    for (const auto& item : items) {
        if (!item->shown)
            continue;
        // Each caption is centred on its item: a 120-wide text in a size-20 font at (400, 473)
        // starts at (340, 463). Its opacity is its time left, clamped, so it fades over its last
        // second.
        const float width = font ? font->GetTextWidth(item->caption, VantoranEngine::fontOwnSize) : 0.0f;
        const float height = font ? font->size : 0.0f;
        const float opacity = std::clamp(item->captionTime, 0.0f, 1.0f);
        captions->AddText({item->x - width / 2.0f, item->y - height / 2.0f}, {1.0f, 1.0f, 1.0f, opacity},
                          VantoranEngine::textAtPosition, captionFont, item->caption, VantoranEngine::fontOwnSize);
    }
}

void LevelComplete::Update(float dt)
{
    // The flowers, the captions and this flag update on every call, even before `running` is set
    // or after `done`.
    flowersOn = context.counters.chipsArrived;
    if (flowersOn && nextFlower < flowers.size()) {
        flowerTimer += dt;
        // The timer must be strictly greater than the 0.05 s interval, and it restarts from zero,
        // dropping any excess. At 0.016 s a frame, a flower appears every fourth frame (0.064 s).
        if (flowerTimer > flowerInterval) {
            context.sounds.PlaySound(SoundId::FlowerAppear);
            P::SetDrawn(flowers[nextFlower++], true);
            flowerTimer = 0.0f;
        }
    }
    QueueCaptions();
    if (!running || done)
        return;
    switch (phase) {
    case TallyPhase::CarrierRising:
        FollowCarrier();
        if (P::HasEnded(carrier, risingAnimation))
            phase = TallyPhase::ChipsFalling;
        break;
    case TallyPhase::ChipsFalling:
        // The awards wait until the chip manager holds no chip at all.
        if (context.chips.chips.empty())
            StartAwards();
        break;
    case TallyPhase::Awards:
        UpdateAwards(dt);
        break;
    }
}

void LevelComplete::StartAwards()
{
    phase = TallyPhase::Awards;
    const GameFramework::LevelPosition position{level.stageIndex, level.levelIndex};
    if (context.profiles)
        context.profiles->SetLevelRecord(position, static_cast<int32_t>(items.size()));
    // On the stage's last level, the records of all its levels are summed to choose the order,
    // this level's new record included.
    if (static_cast<int32_t>(level.levelIndex) + 1 >= stage.levelCount) {
        int32_t sum = 0;
        for (int32_t l = 0; l < stage.levelCount; ++l)
            if (context.profiles)
                sum += context.profiles->GetLevelRecord({level.stageIndex, static_cast<uint32_t>(l)});
        order = ChooseOrder(sum, stage.silverThreshold, stage.goldThreshold);
        orderChosen = true;
        // The order goes 0.02 past the last flower's depth, or past the basket's depth when there
        // are no flowers or the last flower is null. Its particles sit 0.01 back from the order's
        // depth.
        const float lastFlowerDepth = flowers.empty() || !flowers.back() ? (panel ? panel->depth : 0.0f)
                                                                         : flowers.back()->depth;
        orderModel = Clone(prototypes.order, lastFlowerDepth + orderBehind);
        // The order's value indexes the three materials: copper 0, silver 1, gold 2.
        const auto* material = prototypes.orderMaterials[static_cast<size_t>(order)];
        if (orderModel && material)
            orderModel->SetShaderDescriptor(*material);
        orderParticles = CloneSystem(prototypes.orderParticles, lastFlowerDepth + orderBehind - particlesInFront);
    }
    const std::vector<BoardPoint> places = Layout(items.size());
    const GameSettings& s = context.settings;
    for (size_t i = 0; i < items.size() && i < places.size(); ++i) {
        LevelBonus& item = *items[i];
        item.x = places[i].x;
        item.y = places[i].y;
        P::Place(item.model, item.x, item.y);
        PlaceSystem(item.glow, item.x, item.y);
        PlaceSystem(item.trail, item.x, item.y);
        // Each item draws two fractions, for its flight distance and its rise within the settings'
        // ranges. Items left of x 400 fly left; the rest fly right.
        const float dx = s.tallyFlightDistance.minimum +
                         context.random.Range(0.0f, 1.0f) * (s.tallyFlightDistance.maximum - s.tallyFlightDistance.minimum);
        const float endX = item.x < 400.0f ? item.x - dx : item.x + dx;
        const float rise = s.tallyFlightRise.minimum +
                           context.random.Range(0.0f, 1.0f) * (s.tallyFlightRise.maximum - s.tallyFlightRise.minimum);
        // Example: an item at (316, 451) with distance 100 and rise 50 ends at x 216. Its curve
        // peaks at (266, 501), unless the settings' highest y is lower, and ends at y -60.
        const float topY = std::min(item.y + rise, s.tallyFlightHighestY);
        item.path = MakeCurvePath({item.x, item.y, 0.0f}, {(item.x + endX) / 2.0f, topY, 0.0f}, {endX, flightEndY, 0.0f});
        // Restart puts the control at the start of the path, and nothing advances it until closing
        // begins.
        item.control.path = item.path.get();
        item.control.Restart();
    }
}

void LevelComplete::UpdateAwards(float dt)
{
    const GameSettings& s = context.settings;
    // 1. The next item.
    if (itemTimer < 0.0f && shownCount < items.size()) {
        context.sounds.PlaySound(SoundId::AfterBonus);
        itemTimer = s.tallyInterval;
        LevelBonus& item = *items[shownCount++];
        P::SetDrawn(item.model, true);
        SetSystemShown(item.glow, true);
        SetEmitting(item.glow, true);
        item.shown = true;
    } else if (shownCount < items.size()) {
        itemTimer -= dt;
    }
    // 2. Captions rise.
    bool captionsOver = true;
    // Each shown caption rises at bonusCaptionRiseSpeed while its time lasts. The tally goes on
    // only when every item is shown and every caption time has reached 0 or less.
    for (auto& item : items) {
        if (item->shown && item->captionTime > 0.0f) {
            item->captionAge += dt;
            item->y += dt * s.bonusCaptionRiseSpeed;
            item->captionTime -= dt;
        }
        if (item->captionTime > 0.0f)
            captionsOver = false;
    }
    // 3. The order, then the flight and the leaving.
    if (shownCount < items.size() || !captionsOver) {
        // Until then the basket keeps following the carrier and nothing else moves.
        FollowCarrier();
        return;
    }
    // An order without its model is awarded all the same, with nothing drawn and nothing to wait for.
    if (orderChosen && !orderShown) {
        const BoardPoint at = CarrierPosition();
        P::SetDrawn(orderModel, true);
        P::Place(orderModel, at.x, at.y);
        PlayOnce(orderModel, 0);
        orderShown = true;
        context.sounds.PlaySound(SoundId::Order);
    }
    // Closing begins when there is no order or when the order's animation has ended. The particle
    // burst plays once, over the order model's box.
    if (!closing && (!orderChosen || P::HasEnded(orderModel, 0))) {
        closing = true;
        if (orderModel)
            ParticleBurst::Over(orderParticles, P::Box(orderModel));
    }
    if (closing) {
        // The flight speed grows with the time since closing began. With acceleration 200 and base
        // speed 100, each item moves 200 units a second after 0.5 s.
        flightSpeedTime += dt;
        bool flown = true;
        for (auto& item : items) {
            // Finished items are skipped; allFlown becomes true only on a call where every item
            // has finished.
            if (item->control.finished)
                continue;
            flown = false;
            item->control.Advance(dt * (s.tallyItemAcceleration * flightSpeedTime + s.tallyItemSpeed));
            item->spin += item->spinSpeed * dt;
            const auto& at = item->control.position;
            if (item->model) {
                // The world matrix is rebuilt from the base every frame: the accumulated spin
                // about Z first, then the move to the path's position.
                item->model->RestoreBaseMatrix();
                VantoranEngine::Matrix4 turn, move;
                VantoranEngine::MakeRotationZMatrix(turn, item->spin);
                VantoranEngine::MakeTranslationMatrix(move, {at.x, at.y, 0.0f});
                item->model->MultiplyWorldMatrix(turn);
                item->model->MultiplyWorldMatrix(move);
            }
            PlaceSystem(item->glow, at.x, at.y);
            PlaceSystem(item->trail, at.x, at.y);
            // The trail is shown and emitting from an item's first flight frame onward.
            SetSystemShown(item->trail, true);
            SetEmitting(item->trail, true);
        }
        allFlown = flown;
        // The carrier's leaving starts on the first closing frame, together with the flight, and
        // its particles start at the carrier's position.
        if (!carrierLeaving) {
            carrierLeaving = true;
            PlayOnce(carrier, leavingAnimation);
            context.sounds.PlaySound(SoundId::BasketFlyUp);
            const BoardPoint at = CarrierPosition();
            PlaceSystem(carrierParticles, at.x, at.y);
            SetSystemShown(carrierParticles, true);
            SetEmitting(carrierParticles, true);
        } else if (P::HasEnded(carrier, leavingAnimation)) {
            done = true;
            return;
        }
    }
    // Once the leaving has started, the carrier's particles follow the carrier each frame.
    FollowCarrier();
    if (carrierLeaving)
        PlaceSystem(carrierParticles, CarrierPosition().x, CarrierPosition().y);
}

} // namespace Petalwork
