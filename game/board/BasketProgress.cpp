/*
 * Runs the level's baskets and clock once per frame: Update advances the clock first and then, by
 * the level kind, either the conveyor pass or the places pass, each of which deletes baskets that
 * have flown away, moves or times the rest and finally decides whether one basket spawns. Baskets
 * live in one vector in spawn order and are reached from outside by handles, whose slot is
 * recycled through freeSlots and whose generation is bumped on deletion, so Find returns null for
 * an old handle. Chip collection calls FindBasketFor when a chip is collected and ScoreBasket when
 * it lands; the horn reads GetHornTarget and PickWantedKind; a won level's end runs
 * StartAfterBonus, then AwardExtraBasketBonus each frame until IsExtraBonusDone.
 */
#include "game/board/BasketProgress.h"

#include "engine/core/StringUtils.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUITextManager.h"
#include "framework/ScoreKeeper.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/BasketPlaces.h"
#include "game/board/model/LevelProgress.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

using VantoranEngine::Model;
using P = ModelPlayer;
using GameFramework::LevelKind;

namespace {

// Each spawn sits one step lower than the one before: the first basket (basketsSpawned 1) gets
// -0.000055 - (1 + 3) × 0.01 = -0.040055, the second -0.050055.
constexpr float basketDepthBase = -0.000055f;
constexpr float basketDepthStep = 0.01f;
// Black at 0.3 alpha, given to the third clock model.
constexpr BasketColour shadowColour{0.0f, 0.0f, 0.0f, 0.3f};

bool NearEntry(const Basket& basket, float entryX)
{
    // Straight-line distance from the conveyor's start (entryX, conveyorStartY): a left basket at
    // (48, 120) is hypot(48, 60) ≈ 76.8 from (0, 60), under 100, so the left start still counts as
    // occupied.
    return std::hypot(basket.position.x - entryX, basket.position.y - Basket::conveyorStartY) <
           BasketProgress::entryDistance;
}

} // namespace

// Copies the stage and level, builds the context every basket shares from the stage's flower
// kinds, speeds and place wait, and gives the clock a flag that is true only when the level kind
// has a clock and relax mode is off.
BasketProgress::BasketProgress(const BasketProgressContext& context_, const GameFramework::StageInfo& stage_,
                               const GameFramework::LevelInfo& level_)
    : mode(level_.levelKind), relaxMode(context_.relaxMode),
      slide(context_.settings.hiddenPanelOffset, context_.settings.panelSlideSpeed),
      firstBasketDelay(context_.settings.firstBasketDelay), context(context_), stage(stage_), level(level_),
      basketContext{context_.models,
                    context_.particles,
                    context_.prototypes,
                    context_.settings,
                    context_.sounds,
                    context_.powerups,
                    context_.random,
                    std::vector<int>(stage_.flowerKinds.begin(), stage_.flowerKinds.end()),
                    stage_.startSpeed,
                    stage_.endSpeed,
                    stage_.placeWait,
                    context_.relaxMode},
      clock(context_.sounds, context_.score, level_.levelTime, context_.settings.afterBonusStepInterval,
            HasClock(mode) && !context_.relaxMode),
      scoring(context_.settings)
{
    if (HasConveyors(mode)) {
        // Two conveyors use all four belt models, rope and wheels per side; one conveyor only the
        // first two, the left ones.
        const size_t count = mode == LevelKind::TwoConveyors ? 4 : 2;
        for (size_t i = 0; i < count; ++i) {
            belts[i] = ClonePanelModel(context.panel.belts[i]);
            if (belts[i] && belts[i]->animationControl) {
                // Belts loop their animation for as long as they exist.
                belts[i]->animationControl->loop = 1;
                belts[i]->animationControl->play = 1;
            }
        }
    } else if (!relaxMode) {
        // Non-conveyor kinds get the three clock models at the fixed clock point; in relax mode
        // they stay null.
        for (size_t i = 0; i < clockModels.size(); ++i) {
            clockModels[i] = ClonePanelModel(context.panel.clock[i]);
            if (Model* model = clockModels[i]) {
                VantoranEngine::Matrix4 at;
                VantoranEngine::MakeTranslationMatrix(at, {clockX, clockY, 0.0f});
                model->SetWorldMatrix(at);
                P::KeepBase(model);
            }
        }
        P::SetColour(clockModels[2], shadowColour);
    }
}

// Panel models go first; the time-warning sound is stopped and the after-bonus sound's looping
// switched off whether or not either was playing.
BasketProgress::~BasketProgress()
{
    for (Model*& model : belts)
        DeletePanelModel(model);
    for (Model*& model : clockModels)
        DeletePanelModel(model);
    context.sounds.StopSound(SoundId::TimeIsEnding);
    baskets.clear();
    context.sounds.SetSoundLooping(SoundId::AfterBonusTime, false);
}

Model* BasketProgress::ClonePanelModel(const Model* prototype)
{
    // Cloned at the prototype's own depth under the GUI camera and drawn at once.
    Model* model = P::CloneAtOwnDepth(context.models, prototype, context.prototypes.camera);
    P::SetDrawn(model, true);
    return model;
}

void BasketProgress::DeletePanelModel(Model*& model)
{
    context.models.Deleter().Delete(model);
}

bool BasketProgress::HasFailed() const
{
    return failed && !context.goal.done;
}

void BasketProgress::Update(float dt, bool hold)
{
    // The places pass does not advance the slide itself; it relies on UpdateClock doing it here.
    UpdateClock(dt, hold);
    if (HasConveyors(mode))
        UpdateConveyors(dt, hold);
    else if (HasPlaces(mode))
        UpdatePlaces(dt, hold);
}

void BasketProgress::UpdateClock(float dt, bool hold)
{
    if (!HasClock(mode))
        return;
    slide.Update(dt);
    if (relaxMode)
        return;
    // The countdown runs only while time remains, the panel is fully shown and the level is
    // neither failed nor won; Countdown returning true marks the time-out failure, with `hold`
    // passed on to it.
    if (clock.timeLeft > 0.0f && slide.state == PanelState::Shown && !failed && !context.goal.done &&
        clock.Countdown(dt, hold))
        failed = true;
    // After-bonus and warning update every frame, outside the countdown's conditions.
    clock.UpdateAfterBonus(dt);
    for (size_t i = 0; i < clockModels.size(); ++i) {
        Model* model = clockModels[i];
        // The clock follows the panel with the negated offset on y, where belts take it on x.
        P::Place(model, 0.0f, -slide.offset);
        if (i > 0 && model && model->animationControl) {
            auto& a = *model->animationControl;
            // The arrow and shadow never play: stopping the animation and setting its time from
            // the elapsed fraction makes them show progress, e.g. 61 frames at half the time gives
            // time 30.
            a.currentId = -1;
            a.play = 0;
            a.time = static_cast<float>(a.frameCount == 0 ? 0 : a.frameCount - 1) * clock.ElapsedFraction();
        }
    }
    clock.UpdateWarning(dt);
    // The dial takes the warning colour each frame.
    P::SetColour(clockModels[0], clock.warningColour);
}

void BasketProgress::PlaceBelts()
{
    for (size_t i = 0; i < belts.size(); ++i)
        P::Place(belts[i], i < 2 ? slide.offset : -slide.offset, 0.0f);
}

void BasketProgress::DeleteFinishedBaskets()
{
    for (auto it = baskets.begin(); it != baskets.end();) {
        if (it->basket->HasFlownAway()) {
            // DeleteBasket runs before erase so the slot and generation are updated while the
            // entry still holds its handle; erase returns the next entry, so none is skipped.
            DeleteBasket(*it);
            it = baskets.erase(it);
        } else {
            ++it;
        }
    }
}

void BasketProgress::DeleteBasket(Entry& entry)
{
    // A horn target on this basket is dropped so GetHornTarget looks for a new one.
    if (hornTarget && hornTarget->id == entry.handle.id && hornTarget->generation == entry.handle.generation)
        hornTarget.reset();
    // Bumping the generation makes every handle still held for this slot miss in Find, which
    // compares id and generation.
    ++generations[entry.handle.id];
    freeSlots.push_back(entry.handle.id);
    entry.basket.reset();
}

bool BasketProgress::CanSpawn() const
{
    // No spawn after winning or failing, nor until the first-basket delay has counted down to 0 or
    // below.
    return !context.goal.done && !failed && firstBasketDelay <= 0.0f;
}

void BasketProgress::UpdateConveyors(float dt, bool hold)
{
    slide.Update(dt);
    PlaceBelts();
    // While hidden or held, the belts still follow the slide but baskets, spawn timer, scoring and
    // the first-basket delay stay frozen.
    if (slide.state == PanelState::Hidden || hold)
        return;
    spawnTimer -= dt;
    scoring.Advance(dt);
    DeleteFinishedBaskets();

    const bool two = mode == LevelKind::TwoConveyors;
    // The penalty grows with every basket present, leaving ones included: 4 baskets at
    // speedPerBasket 5 give 20.
    const float penalty = stage.speedPerBasket * static_cast<float>(baskets.size());
    bool leftFree = true, rightFree = true;
    for (size_t i = 0; i < baskets.size(); ++i) {
        Basket& basket = *baskets[i].basket;
        const Basket* ahead = nullptr;
        // Walks back from i to the nearest earlier basket; on one conveyor that is simply the
        // previous entry, on two it must share the side.
        for (size_t j = i; j-- > 0;)
            if (!two || baskets[j].basket->left == basket.left) {
                ahead = baskets[j].basket.get();
                break;
            }
        const float offset = basket.left ? slide.offset : -slide.offset;
        basket.UpdateMotion(ahead, penalty, context.goal.done, offset, dt);
        // Before the goal is done, a basket reaching its conveyor's end fails the level, or in
        // relax mode leaves unfilled; a leaving basket never triggers this.
        if (!context.goal.done && basket.reachedEnd && !basket.leaving) {
            if (relaxMode)
                basket.FlyAway(false);
            else
                failed = true;
        }
        // A start is occupied while a basket of that side is within entryDistance of x 0 (left) or
        // 800 (right).
        if (basket.left && leftFree && NearEntry(basket, 0.0f))
            leftFree = false;
        if (!basket.left && rightFree && NearEntry(basket, 800.0f))
            rightFree = false;
    }
    if (firstBasketDelay > 0.0f)
        firstBasketDelay -= dt;

    unsigned leftCount = 0, rightCount = 0, active = 0;
    for (const Entry& entry : baskets) {
        (entry.basket->left ? leftCount : rightCount) += 1;
        active += entry.basket->leaving ? 0 : 1;
    }
    // A negative place count counts as 0.
    const auto places = static_cast<unsigned>(std::max(stage.basketPlaces, 0));
    const bool anyFree = two ? (leftFree || rightFree) : leftFree;
    // An empty board spawns as soon as CanSpawn holds, whatever the timer, starts and places say;
    // otherwise the interval must have run out with a free start and fewer non-leaving baskets
    // than places.
    if (!CanSpawn() || !((spawnTimer <= 0.0f && anyFree && active < places) || baskets.empty()))
        return;
    // The interval restarts even when the chosen side is not free and nothing spawns below.
    spawnTimer = stage.spawnInterval;
    if (!two) {
        SpawnBasket(true);
    } else if (leftCount < rightCount) {
        if (leftFree)
            SpawnBasket(true);
    } else if (rightFree) {
        SpawnBasket(false);
    }
}

void BasketProgress::UpdatePlaces(float dt, bool hold)
{
    if (slide.state == PanelState::Hidden || hold)
        return;
    spawnTimer -= dt; // no use on places, kept for the record
    scoring.Advance(dt);
    DeleteFinishedBaskets();

    const bool two = mode == LevelKind::TwoColumns;
    bool near[2] = {false, false}; // [left, right]
    for (const Entry& entry : baskets)
        if (entry.basket->IsLeavingNearPlace())
            near[two && !entry.basket->left ? 1 : 0] = true;

    bool moving = false;
    bool missed[2] = {false, false}; // a basket of that side ran out of time in this pass
    for (const Entry& entry : baskets) {
        Basket& basket = *entry.basket;
        const size_t side = two && !basket.left ? 1 : 0;
        // A basket whose time ran out gives up its place at once, so the baskets after it start gliding in
        // this same pass and hold the spawn below (two columns: its own column only).
        if (basket.UpdateState(basket.left ? slide.offset : -slide.offset, near[side], context.goal.done, dt)) {
            CompactSide(basket.left, two);
            missed[side] = true;
        }
        // Any basket still gliding before the goal is done holds this frame's spawn.
        if (!context.goal.done && basket.IsGliding())
            moving = true;
    }
    if (firstBasketDelay > 0.0f)
        firstBasketDelay -= dt;

    unsigned active[2] = {0, 0};
    unsigned present[2] = {0, 0}; // leaving ones included
    for (const Entry& entry : baskets) {
        const size_t side = two && !entry.basket->left ? 1 : 0;
        ++present[side];
        if (!entry.basket->leaving)
            ++active[side];
    }
    // A side is free when no leaving basket is near its places and one of its places is empty. The note of
    // leaving baskets was taken before the pass, so a basket that missed in it counts as near too: the last
    // basket of a column has no glide after it to hold the spawn, and a new one would appear on the spot
    // it is flying away from.
    const bool leftFree = !near[0] && !missed[0] && active[0] < static_cast<unsigned>(PlaceCount(true));
    const bool rightFree = two && !near[1] && !missed[1] && active[1] < static_cast<unsigned>(PlaceCount(false));
    const auto places = static_cast<unsigned>(std::max(stage.basketPlaces, 0));
    // The total of non-leaving baskets over both columns is checked against the stage's places; an
    // empty board again spawns regardless.
    const bool wanted = (active[0] + active[1] < places && (leftFree || rightFree) && !moving) || baskets.empty();
    if (!CanSpawn() || !wanted)
        return;
    if (!two) {
        SpawnBasket(true);
        return;
    }
    // The side is chosen as on two conveyors: the emptier side, the right on a tie; when the chosen
    // column is not free no basket comes this frame (the other column is not taken instead).
    const bool left = present[0] < present[1];
    if (left ? leftFree : rightFree)
        SpawnBasket(left);
}

int BasketProgress::PlaceCount(bool left) const
{
    // Two columns split the places evenly: 5 places give 2 per column and the fifth is never used.
    // One column puts them all on the left and none on the right.
    const int total = std::max(stage.basketPlaces, 0);
    if (mode == LevelKind::TwoColumns)
        return total / 2;
    return left ? total : 0;
}

void BasketProgress::SpawnBasket(bool left)
{
    const int kinds = std::max<int>(static_cast<int>(stage.flowerKinds.size()), 1);
    // The catalogue keeps 1 <= E <= min(3, n) and 1 <= min <= max; clamped again so no draw divides by 0.
    const int limit = std::clamp(stage.orderSizeLimit, 1, std::min(3, kinds));
    // Entry count drawn uniformly in 1..limit: limit 3 gives Next() % 3 + 1.
    const int entries = 1 + static_cast<int>(context.random.Next() % static_cast<uint32_t>(limit));
    ++basketsSpawned;

    uint32_t slot;
    // The most recently freed slot is reused first; a new slot starts at generation 1.
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(generations.size());
        generations.push_back(1);
    }
    const float depth = basketDepthBase - static_cast<float>(basketsSpawned + 3) * basketDepthStep;
    auto basket = std::make_unique<Basket>(basketContext, entries - 1, depth, HasPlaces(mode), left);

    // Kinds are drawn without replacement, so no order holds a kind twice; each entry takes two
    // draws, the kind and then its count.
    std::vector<int> candidates;
    for (int k = 0; k < kinds; ++k)
        candidates.push_back(k);
    const int minimum = std::max(level.orderEntryMin, 1);
    const int maximum = std::max(level.orderEntryMax, minimum);
    std::vector<BasketOrderEntry> order;
    for (int e = 0; e < entries && !candidates.empty(); ++e) {
        const size_t r = context.random.Next() % candidates.size();
        // Count drawn uniformly in minimum..maximum: 2 and 4 draw Next() % 3, giving 2, 3 or 4.
        const int count = minimum + static_cast<int>(context.random.Next() %
                                                     static_cast<uint32_t>(maximum - minimum + 1));
        BasketOrderEntry entry;
        entry.flowerKind = candidates[r];
        entry.toSend = count;
        entry.toArrive = count;
        order.push_back(entry);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(r));
    }
    basket->SetOrder(std::move(order));

    if (HasPlaces(mode)) {
        const bool two = mode == LevelKind::TwoColumns;
        // Takes the lowest place number of its column no other basket holds; one column ignores
        // sides.
        for (int p = 0; p < PlaceCount(left); ++p) {
            const bool taken = std::any_of(baskets.begin(), baskets.end(), [&](const Entry& e) {
                return e.basket->place == p && (!two || e.basket->left == left);
            });
            if (!taken) {
                basket->place = p;
                basket->SetPosition(BasketPlaces::Position(p, std::max(stage.basketPlaces, 0), left));
                break;
            }
        }
    }
    // The handle pairs the slot with its current generation, so it matches until DeleteBasket
    // bumps it.
    baskets.push_back({std::move(basket), {slot, generations[slot]}});
}

void BasketProgress::CompactPlaces()
{
    if (mode == LevelKind::TwoColumns) {
        CompactSide(true, true);
        CompactSide(false, true);
    } else if (mode == LevelKind::Places) {
        CompactSide(true, false);
    }
}

// Renumbers the side's placed baskets 0, 1, 2 in spawn order; once one number changes, every later
// basket glides too, even if its number already matched. E.g. places 0, 2, 3 become 0, 1, 2, with
// the last two gliding.
void BasketProgress::CompactSide(bool left, bool bySide)
{
    std::vector<Basket*> placed;
    for (const Entry& entry : baskets)
        if (entry.basket->place >= 0 && (!bySide || entry.basket->left == left))
            placed.push_back(entry.basket.get());
    bool moving = false;
    for (size_t k = 0; k < placed.size(); ++k) {
        Basket& basket = *placed[k];
        if (!moving && basket.place == static_cast<int>(k))
            continue;
        moving = true;
        basket.place = static_cast<int>(k);
        basket.GlideTo(BasketPlaces::Position(basket.place, std::max(stage.basketPlaces, 0), basket.left));
    }
}

Basket* BasketProgress::Find(BasketHandle handle) const
{
    for (const Entry& entry : baskets)
        if (entry.handle.id == handle.id && entry.handle.generation == handle.generation)
            return entry.basket.get();
    return nullptr;
}

std::optional<BasketHandle> BasketProgress::FindBasketFor(unsigned kind)
{
    for (const Entry& entry : baskets) {
        Basket& basket = *entry.basket;
        // Spawn order decides which basket a chip goes to; leaving baskets are passed over.
        if (basket.leaving || !basket.TakeChip(kind))
            continue;
        // A basket untouched before this resolution that now has nothing left to send gets the
        // quick-gain seal.
        if (basket.untouchedMark && !basket.HasChipsToSend())
            basket.quickGainSeal = true;
        return entry.handle;
    }
    return std::nullopt;
}

float BasketProgress::BasketDepth(BasketHandle handle) const
{
    const Basket* basket = Find(handle);
    return basket ? basket->Depth() : 0.0f;
}

std::optional<BoardPoint> BasketProgress::BasketPosition(BasketHandle handle) const
{
    const Basket* basket = Find(handle);
    if (!basket)
        return std::nullopt;
    return basket->position;
}

float BasketProgress::TextWidth(const std::u16string& text) const
{
    return context.captionFont ? context.captionFont->GetTextWidth(text, VantoranEngine::fontOwnSize) : 0.0f;
}

float BasketProgress::LineHeight() const
{
    return context.lineFont ? context.lineFont->size : 0.0f;
}

float BasketProgress::CaptionX(const std::u16string& text, bool left) const
{
    const float width = TextWidth(text);
    // Centres the caption so its outer edge is captionMargin from its side's screen edge: a
    // 200-wide caption is centred at 110 on the left and at 800 - 10 - 100 = 690 on the right;
    // without a font the width is 0.
    return left ? width * 0.5f + captionMargin : 800.0f - captionMargin - width * 0.5f;
}

void BasketProgress::ScoreBasket(BasketHandle handle, unsigned kind)
{
    // A basket that is leaving still counts the chips sent to it while it was waiting, and the last one
    // fills it; a basket already filled takes nothing more.
    Basket* basket = Find(handle);
    if (!basket || !basket->HasChipsToArrive())
        return;
    // Only a landing for which ArriveChip reports true goes on to scoring.
    if (!basket->ArriveChip(kind))
        return;

    // Popups start at the height of the body's box centre.
    const float y = P::Box(basket->GetBody()).centre.y;
    const BasketBonus bonus = scoring.Score(*basket, basket->IsInEndAnimation());
    std::u16string caption;
    const auto add = [&](const std::u16string& text) { caption += text + u", "; };
    if (bonus.quickBasket)
        add(context.texts.GetText("QUICK_BASKET_BONUS"));
    if (bonus.edge)
        add(context.texts.GetText("BASKET_EDGE_BONUS"));
    if (bonus.combo != 0)
        add(context.texts.GetText("BASKET_COMBO_BONUS") + u" x" + VantoranEngine::UIntToWideString(bonus.combo));
    if (bonus.quickGain)
        add(context.texts.GetText("QUICK_GAIN_BONUS"));
    if (!caption.empty()) {
        // Drops the final ", " left by the last add.
        caption.resize(caption.size() - 2);
        const float x = CaptionX(caption, basket->left);
        context.popups.ShowText({x, y}, caption);
        context.popups.ShowText({x, y - LineHeight()}, u"+" + VantoranEngine::IntToWideString(bonus.points));
        // Bonus points are added only when some named bonus made the caption non-empty.
        context.score.total += bonus.points;
    }
    if (bonus.Any())
        context.sounds.PlaySound(SoundId::BasketBonus);

    // The filled-basket points are added on every fill, bonus or not.
    context.score.total += context.score.GetPoints(basketFilledEvent);
    basket->FlyAway(true);
    // The goal counts a basket only when its kind is this level kind.
    if (HasBaskets(mode) && context.goal.goalKind == mode && !context.goal.done)
        context.goal.Add(1);
    // The filled basket is leaving, so the others close up behind it.
    CompactPlaces();
}

void BasketProgress::MarkUntouchedBaskets()
{
    for (const Entry& entry : baskets)
        if (entry.basket->AllEntriesUntouched())
            entry.basket->untouchedMark = true;
}

void BasketProgress::ClearUntouchedMarks()
{
    for (const Entry& entry : baskets)
        entry.basket->untouchedMark = false;
}

namespace {

// Whether the horn can send the basket a flower now: an open entry still waits for chips.
bool WantsHornFlowers(const Basket& basket)
{
    return !basket.leaving && std::any_of(basket.order.begin(), basket.order.end(),
                                          [](const BasketOrderEntry& e) { return e.open && e.toSend > 0; });
}

} // namespace

std::optional<BasketHandle> BasketProgress::GetHornTarget()
{
    // The stored target stays until its basket is deleted, even when it leaves or wants nothing more:
    // the horn blowing for it then ends instead of going on to another basket.
    if (hornTarget)
        return hornTarget;
    // The oldest basket, in spawn order, that still wants flowers becomes the stored target.
    for (const Entry& entry : baskets)
        if (WantsHornFlowers(*entry.basket)) {
            hornTarget = entry.handle;
            return hornTarget;
        }
    return std::nullopt;
}

int BasketProgress::PickWantedKind(BasketHandle handle) const
{
    const Basket* basket = Find(handle);
    return basket && !basket->leaving ? basket->PickWantedKind() : -1;
}

std::optional<uint64_t> BasketProgress::HornTarget()
{
    const auto target = GetHornTarget();
    if (!target)
        return std::nullopt;
    return Pack(*target);
}

int BasketProgress::PickWantedKind(uint64_t target)
{
    // Forwards to the const overload after unpacking slot and generation.
    return static_cast<const BasketProgress&>(*this).PickWantedKind(Unpack(target));
}

bool BasketProgress::IsLeaving(uint64_t target)
{
    const Basket* basket = Find(Unpack(target));
    // A gone basket counts as leaving.
    return !basket || basket->leaving;
}

void BasketProgress::StartAfterBonus()
{
    clock.StartAfterBonus();
}

void BasketProgress::AwardExtraBasketBonus(float dt)
{
    // Awards at most one basket per call: nothing while any basket leaves, then nothing until
    // extraBonusTimer runs out, then the first uncounted basket in spawn order. With interval 0.5
    // and three baskets, the bonuses come at once, after about 0.5 s and after about 1 s.
    if (std::any_of(baskets.begin(), baskets.end(), [](const Entry& e) { return e.basket->leaving; }))
        return;
    if (extraBonusTimer > 0.0f) {
        extraBonusTimer -= dt;
        return;
    }
    for (const Entry& entry : baskets) {
        Basket& basket = *entry.basket;
        if (basket.extraBonusCounted)
            continue;
        basket.extraBonusCounted = true;
        const std::u16string caption = context.texts.GetText("EXTRA_BASKET_BONUS");
        const float x = CaptionX(caption, basket.left);
        context.popups.ShowText({x, basket.position.y}, caption);
        // The "+N" line goes one line height below the caption's y here, while ScoreBasket puts it
        // one line above.
        context.popups.ShowText({x, basket.position.y + LineHeight()},
                                u"+" + VantoranEngine::IntToWideString(context.settings.extraBasketBonus));
        context.score.total += context.settings.extraBasketBonus;
        context.sounds.PlaySound(SoundId::AfterBonusBasket);
        extraBonusTimer = context.settings.extraBasketInterval;
        return;
    }
}

bool BasketProgress::IsExtraBonusDone() const
{
    // A leaving basket is about to go and is never counted.
    return std::all_of(baskets.begin(), baskets.end(),
                       [](const Entry& e) { return e.basket->extraBonusCounted || e.basket->leaving; });
}

bool BasketProgress::IsSettled() const
{
    // Baskets gliding or on the board count as settled; only a running fly-away does not.
    return std::none_of(baskets.begin(), baskets.end(), [](const Entry& e) { return e.basket->IsFlyingAway(); });
}

void BasketProgress::Reset()
{
    // Deleting through DeleteBasket frees every slot and bumps its generation, so handles held by
    // flying chips or the horn go stale.
    for (Entry& entry : baskets)
        DeleteBasket(entry);
    baskets.clear();
    hornTarget.reset();
    spawnTimer = 0.0f;
    context.goal.Reset();
    clock.Reset();
    basketsSpawned = 0;
    failed = false;
    // The dial's colour is set again from the reset clock's warning colour.
    P::SetColour(clockModels[0], clock.warningColour);
}

} // namespace Petalwork
