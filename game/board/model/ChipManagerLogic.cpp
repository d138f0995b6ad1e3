/*
 * Runs the chip manager's board rules over a list of chips that it owns in creation order. Update
 * drives each frame in a fixed order: wave phases, the repair whirl, the horn, doubling, the spawn
 * clocks, then each chip's own step and the deletion of finished chips. Collect is the central
 * path: it scores a marked chip and fires its bonus through Explode, which collects further chips
 * by calling Collect again. The chip then becomes a new bonus, thaws in place, or starts its
 * flight. Here the virtual hooks are empty or keep counts only. The board counts stonesOnBoard and
 * frozenOnBoard are kept by Collect, ChangeKind and SetFrozen.
 */
#include "game/board/model/ChipManagerLogic.h"

#include "framework/ScoreKeeper.h"
#include "framework/StageInfo.h"

#include <algorithm>
#include <cmath>

namespace Petalwork {

namespace {

// Straight-line distance used by the waves, the whirl and the volume bomb; for example (0,0) to
// (3,4) gives 5.
float Distance(BoardPoint a, BoardPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Label handed to groups.ShowBonus when the many-flowers bonus is paid.
constexpr const char* manyFlowersKey = "MANY_FLOWERS_BONUS";

} // namespace

// Every collaborator is held by reference, so each must outlive the manager; the spawn clocks
// start at the stage's intervals.
ChipManagerLogic::ChipManagerLogic(const GameSettings& settings_, const GameFramework::StageInfo& stage_,
                                   GameFramework::ScoreKeeper& score_, LevelProgress& progress_,
                                   PowerupManager& powerups_, ScoreGroups& groups_, SoundSink& sounds_,
                                   RandomSource& random_)
    : stoneTimer(stage_.stoneInterval), frozenTimer(stage_.frozenInterval), settings(settings_), stage(stage_),
      score(score_), progress(progress_), powerups(powerups_), groups(groups_), sounds(sounds_), random(random_)
{
}

ChipManagerLogic::~ChipManagerLogic() = default;

ChipLogic& ChipManagerLogic::CreateChip(BoardPoint position, unsigned flowerKind, bool horn)
{
    // The chip receives the count before it is raised, so the first chip made gets 0.
    chips.push_back(MakeChip(position, flowerKind, creationCount, horn));
    ++creationCount;
    // The reference stays valid when the vector grows later, because the chip lives behind its
    // unique_ptr and does not move.
    return *chips.back();
}

void ChipManagerLogic::Update(float dt)
{
    // With an empty list std::all_of is true, so an appear or disappear wave over no chips
    // finishes on the next frame.
    if (phase == Phase::Appearing) {
        if (std::all_of(chips.begin(), chips.end(), [](const auto& c) { return c->appearPhase == AppearPhase::Shown; }))
            phase = Phase::Play;
    } else if (phase == Phase::Disappearing) {
        if (std::all_of(chips.begin(), chips.end(), [](const auto& c) { return c->appearPhase == AppearPhase::Gone; }))
            phase = Phase::Gone;
    }
    // The whirl advances in every phase, not only in Play.
    if (whirlActive)
        RunRepairWhirl(dt);
    if (phase == Phase::Play) {
        RunHorn(dt);
        StartDoublingAll();
        // A zero interval means no spawns of that kind, so its clock stays still. The clocks are
        // not reset here and can go below zero.
        if (stage.stoneInterval != 0.0f)
            stoneTimer -= dt;
        if (stage.frozenInterval != 0.0f)
            frozenTimer -= dt;
    }
    // Recomputed every frame over all chips, including those deleted in this same frame.
    allIdle = true;
    const bool playing = phase == Phase::Play;
    for (auto& chip : chips) {
        UpdateChip(*chip, playing, dt);
        allIdle = allIdle && chip->state == ChipState::Idle;
        // ChipDeleted sees the chip before its pointer is reset. Slots are only nulled inside the
        // loop, so no element shifts while the loop walks the list.
        if (chip->remove) {
            ChipDeleted(*chip);
            chip.reset();
        }
    }
    // Compacts the nulled slots and keeps creation order.
    chips.erase(std::remove(chips.begin(), chips.end(), nullptr), chips.end());
}

void ChipManagerLogic::StartAppear(BoardPoint point)
{
    phase = Phase::Appearing;
    waveCentre = point;
    // The radius is the largest chip distance plus 1 and never below 1, so the division below
    // cannot be by zero and every delay stays under waveSpread. For example, distances 0 and 9
    // give a radius of 10 and delays of 0 and 0.9 × waveSpread.
    waveRadius = 1.0f;
    for (const auto& chip : chips)
        waveRadius = std::max(waveRadius, Distance(chip->position, point) + 1.0f);
    for (const auto& chip : chips)
        StartChipAppear(*chip, Distance(chip->position, point) * settings.waveSpread / waveRadius);
    WaveHint(true);
}

void ChipManagerLogic::StartDisappear(BoardPoint point)
{
    phase = Phase::Disappearing;
    waveCentre = point;
    waveRadius = 1.0f;
    for (const auto& chip : chips)
        waveRadius = std::max(waveRadius, Distance(chip->position, point) + 1.0f);
    // A divisor of 0 in the settings would make every delay infinite: the wave then runs unscaled.
    const float divisor = settings.waveDivisor > 0.0f ? settings.waveDivisor : 1.0f;
    // A waveDivisor of 2 halves every delay, so the chips vanish twice as fast as they appear.
    for (const auto& chip : chips)
        StartChipDisappear(*chip, Distance(chip->position, point) * settings.waveSpread / (divisor * waveRadius));
    WaveHint(false);
}

void ChipManagerLogic::StartRepairWhirl(BoardPoint centre, WhirlResolver& resolver)
{
    waveCentre = centre;
    // waveRadius is deliberately left as it is; the whirl's growth below is scaled by it.
    whirlRadius = 0.0f;
    whirlActive = true;
    // Only the pointer is stored: the resolver must live until the whirl ends.
    whirlResolver = &resolver;
}

void ChipManagerLogic::RunRepairWhirl(float dt)
{
    const float spread = settings.layerRestoreWaveSpread > 0.0f ? settings.layerRestoreWaveSpread : 1.0f;
    // The whirl reaches waveRadius after `spread` seconds. For example, with waveRadius 10, spread
    // 2 and dt 0.5, the radius grows by 2.5 each frame and reaches 10 on the fourth frame.
    whirlRadius += dt * waveRadius / spread;
    bool done = true;
    settled = true;
    for (const auto& chip : chips) {
        // The whirled flag makes each chip whirl once, and the check requires the chip to be idle.
        // A chip sitting exactly on the centre is reached on the first frame with dt above zero.
        if (chip->state == ChipState::Idle && !chip->whirled && Distance(chip->position, waveCentre) < whirlRadius) {
            chip->state = ChipState::Whirl;
            chip->whirled = true;
            StartWhirl(*chip);
        }
        // The whirl ends only when every chip has been reached and is idle again; an empty list
        // ends it at once.
        done = done && chip->state == ChipState::Idle && chip->whirled;
        settled = settled && (chip->state == ChipState::Idle || chip->state == ChipState::Selected);
    }
    if (!done)
        return;
    for (const auto& chip : chips)
        EndWhirl(*chip);
    whirlActive = false;
    if (whirlResolver)
        whirlResolver->ResolveAfterWhirl();
}

void ChipManagerLogic::RunHorn(float dt)
{
    if (powerups.hornPending) {
        // Resetting to 0 makes the first flower come one frame after the loop starts: 0 counts
        // down to below zero, and the next frame sends.
        hornTimer = 0.0f;
        // A horn that is already out swallows the new activation.
        if (HornShown()) {
            powerups.hornPending = false;
        } else if (hornBaskets) {
            hornTarget = hornBaskets->HornTarget();
            // With no target the activation stays pending and is tried again next frame.
            if (hornTarget) {
                powerups.hornPending = false;
                ShowHorn(true);
                StartHornAnimation(0, false);
            }
        }
    }
    if (!HornShown())
        return;
    // Target is cleared whenever there are no baskets, so further down a set target always has a
    // non-null hornBaskets.
    if (hornTarget && (!hornBaskets || hornBaskets->HornTarget() != hornTarget))
        hornTarget.reset();
    // In this class a non-looped animation ends as soon as it starts, so the entry becomes the
    // blowing loop within the same frame.
    if (HornAnimationEnded(0)) {
        StartHornAnimation(1, true);
        if (!hornTarget && hornBaskets)
            hornTarget = hornBaskets->HornTarget();
    }
    if (HornLooping()) {
        const bool noBasket = !hornTarget || hornBaskets->IsLeaving(*hornTarget);
        const int kind = noBasket ? -1 : hornBaskets->PickWantedKind(*hornTarget);
        if (noBasket) {
            StopHornLoop(true); // no basket, or a leaving one: the horn goes at once
        } else if (kind < 0) {
            StopHornLoop(false); // the basket wants nothing more: the loop runs out
        } else if (hornTimer >= 0.0f) {
            hornTimer -= dt;
        } else {
            // The flower is created marked and collected at once, so it goes straight into its
            // flight with the horn trail.
            ChipLogic& flower = CreateChip(hornMouth, static_cast<unsigned>(kind), true);
            flower.marked = true;
            Collect(flower, false);
            SetVisible(flower, true);
            sounds.PlaySound(SoundId::HornFlowerAppear);
            hornTimer = settings.hornFlowerInterval;
        }
    }
    if (HornAnimationEnded(1)) {
        hornTarget.reset();
        StartHornAnimation(2, false);
    }
    if (HornAnimationEnded(2))
        ShowHorn(false);
    if (HornShown())
        FollowHorn();
}

void ChipManagerLogic::StartHornAnimation(int animation, bool loop)
{
    hornAnimation = animation;
    // Without a model only the loop lasts.
    hornPlaying = loop;
}

void ChipManagerLogic::StopHornLoop(bool)
{
    // Without a model there is nothing left of the loop to run out.
    hornPlaying = false;
}

void ChipManagerLogic::StartDoublingAll()
{
    if (!powerups.doubleChipJustStarted)
        return;
    // Clears the one-shot flag so doubling starts only once per activation. Chips already in
    // flight are skipped.
    powerups.doubleChipJustStarted = false;
    for (const auto& chip : chips)
        if (chip->state != ChipState::Flight)
            StartDoubling(*chip);
}

int ChipManagerLogic::AddEvent(ChipLogic& chip, CollectEvent event)
{
    // Points are looked up by the event's index and added both to the chip and to the running
    // total.
    const int32_t points = score.GetPoints(static_cast<uint32_t>(event));
    chip.points += points;
    score.total += points;
    return points;
}

void ChipManagerLogic::CountGoal(LevelKind goalKind, uint32_t n)
{
    // Goals of another kind, or goals already met, are left alone.
    if (progress.goalKind == goalKind && !progress.done)
        progress.Add(n);
}

void ChipManagerLogic::Collect(ChipLogic& chip, bool duplicate)
{
    if (!chip.marked)
        return;
    // The counters rise for copies as well, since they are raised before duplicate is checked.
    ++collected;
    if (chip.frozen)
        ++frozenCollected;
    if (chip.IsStone())
        ++stonesCollected;
    // Setting Flight before the bonus fires keeps the chip from being chosen again by any Explode,
    // which only takes idle chips.
    chip.state = ChipState::Flight;
    if (chip.bonusToCreate == BonusKind::None && !chip.frozen)
        FindBasket(chip);
    if (powerups.doubleChipOn && !duplicate) {
        ChipLogic& copy = CreateChip(chip.position, chip.flowerKind, false);
        SetVisible(copy, true);
        copy.marked = true;
        // The copy is collected with duplicate true, so it makes no copy of its own and the
        // recursion stops there.
        Collect(copy, true);
    }
    // Cleared before the events, so chip.points ends up holding this collection's points only.
    chip.points = 0;
    AddEvent(chip, CollectEvent::Chip);
    switch (chip.bonus) {
    case BonusKind::None: CollectPlain(chip); break;
    case BonusKind::BombVolume:
        AddEvent(chip, CollectEvent::LineOrVolumeBomb);
        ExplodeVolumeBomb(chip);
        break;
    case BonusKind::BombHorizontal:
        AddEvent(chip, CollectEvent::LineOrVolumeBomb);
        ExplodeHorizontalBomb(chip);
        break;
    case BonusKind::BombVertical:
        AddEvent(chip, CollectEvent::LineOrVolumeBomb);
        ExplodeVerticalBomb(chip);
        break;
    case BonusKind::BombCross:
    case BonusKind::BombStar:
        AddEvent(chip, CollectEvent::CrossBomb);
        ExplodeCrossBomb(chip);
        break;
    case BonusKind::RandomChipDestruction:
        AddEvent(chip, CollectEvent::RandomDestruction);
        DestroyRandomChips(chip);
        break;
    }
    // A chip due to become a bonus stays on the board, idle and unmarked. It skips the trail, the
    // goals and the stone event.
    if (chip.bonusToCreate != BonusKind::None) {
        chip.marked = false;
        chip.state = ChipState::Idle;
        SetBonus(chip, chip.bonusToCreate);
        chip.bonusToCreate = BonusKind::None;
        PlayEffect(BoardEffect::Bonus, chip.position, nullptr);
        return;
    }
    // Priority: ice over bomb, bomb over horn, horn over simple.
    TrailKind trail = TrailKind::Simple;
    if (chip.frozen) {
        AddEvent(chip, CollectEvent::Frozen);
        trail = TrailKind::Ice;
    } else if (chip.collectedByBonus) {
        trail = TrailKind::Bomb;
    } else if (chip.hornChip) {
        trail = TrailKind::Horn;
    }
    CountForScissors(chip);
    CountGoal(LevelKind::TargetFlowers, chip.flowerKind);
    if (chip.IsStone())
        AddEvent(chip, CollectEvent::Stone);
    // A copy was never on the board: it lowers no board count and advances no stone or ice goal.
    if (!duplicate) {
        if (chip.IsStone()) {
            --stonesOnBoard;
            CountGoal(LevelKind::Stones, 1);
        }
        if (chip.frozen) {
            // The chip stays on the board without its ice; the ice breaks where it is.
            chip.marked = false;
            chip.state = ChipState::Idle;
            ThawIce(chip);
            CountGoal(LevelKind::Frozen, 1);
            return;
        }
    }
    StartFlight(chip, trail);
    // Unmarking makes any later Collect of the same chip a no-op.
    chip.marked = false;
}

template <typename Choose>
std::vector<ChipLogic*> ChipManagerLogic::Explode(ChipLogic& bomb, bool collectMarked, bool skipMarked, Choose choose)
{
    groups.BeginGroup();
    groups.AddChip(bomb);
    std::vector<ChipLogic*> chosen;
    std::vector<ChipLogic*> victims;
    for (const auto& chip : chips) {
        // Only idle, drawn chips other than the bomb itself can be chosen. A victim already in
        // flight is never taken twice.
        if (chip.get() == &bomb || chip->state != ChipState::Idle || !IsVisible(*chip) || !choose(*chip))
            continue;
        // With skipMarked, marked chips are left out of the group and of the result.
        if (skipMarked && chip->marked)
            continue;
        chosen.push_back(chip.get());
        groups.AddChip(*chip);
        // A nested bomb may see an earlier victim still idle but marked. It groups that chip but,
        // unless collectMarked is set, leaves its collection to the outer loop. Once collected,
        // the victim is unmarked, so the outer Collect returns early.
        if (!chip->marked || collectMarked) {
            chip->marked = true;
            victims.push_back(chip.get());
        }
    }
    groups.EndGroup();
    // Victims are collected only after the group is closed and the scan is done; chips appended by
    // Collect do not disturb the scan.
    for (ChipLogic* victim : victims) {
        victim->collectedByBonus = true;
        Collect(*victim, false);
    }
    return chosen;
}

void ChipManagerLogic::FinishEffect(ChipLogic& bomb)
{
    lastBonusPosition = bomb.position;
    // Called once per bomb; the cross bomb runs Explode twice but counts as one effect.
    ++bonusEffectsThisMove;
    ++bonusEffectsInLevel;
    CountGoal(LevelKind::BonusEffects, 1);
}

void ChipManagerLogic::CollectPlain(ChipLogic& chip)
{
    PlayEffect(BoardEffect::Score, chip.position, nullptr);
}

void ChipManagerLogic::ExplodeVolumeBomb(ChipLogic& bomb)
{
    const BoardPoint at = bomb.position;
    // Distance strictly below 100 from the bomb.
    Explode(bomb, false, true, [at](const ChipLogic& c) { return Distance(c.position, at) < volumeRadius; });
    PlayEffect(BoardEffect::Bomb, at, nullptr);
    FinishEffect(bomb);
}

void ChipManagerLogic::LineEffects(ChipLogic& bomb, const std::vector<ChipLogic*>& chosen, bool horizontal,
                                   LineOrder order)
{
    // The extremes start at the bomb, so an empty side aims at the bomb itself.
    BoardPoint low = bomb.position;
    BoardPoint high = bomb.position;
    for (const ChipLogic* c : chosen) {
        if (horizontal ? c->position.x < low.x : c->position.y < low.y)
            low = c->position;
        if (horizontal ? c->position.x > high.x : c->position.y > high.y)
            high = c->position;
    }
    const bool lowFirst = order == LineOrder::LowFirst;
    PlayEffect(BoardEffect::Line, bomb.position, lowFirst ? &low : &high);
    PlayEffect(BoardEffect::Line, bomb.position, lowFirst ? &high : &low);
}

void ChipManagerLogic::ExplodeHorizontalBomb(ChipLogic& bomb)
{
    const BoardPoint at = bomb.position;
    const auto chosen =
        Explode(bomb, false, false, [at](const ChipLogic& c) { return std::fabs(c.position.y - at.y) < lineHalfWidth; });
    PlayEffect(BoardEffect::LineCentre, at, nullptr);
    LineEffects(bomb, chosen, true, LineOrder::LowFirst);
    FinishEffect(bomb);
}

void ChipManagerLogic::ExplodeVerticalBomb(ChipLogic& bomb)
{
    const BoardPoint at = bomb.position;
    const auto chosen =
        Explode(bomb, false, false, [at](const ChipLogic& c) { return std::fabs(c.position.x - at.x) < lineHalfWidth; });
    PlayEffect(BoardEffect::LineCentre, at, nullptr);
    // Least y first, as the vertical bomb aims them (the cross bomb's column aims the other way).
    LineEffects(bomb, chosen, false, LineOrder::LowFirst);
    FinishEffect(bomb);
}

void ChipManagerLogic::ExplodeCrossBomb(ChipLogic& bomb)
{
    const BoardPoint at = bomb.position;
    // The row's victims are collected before the column is scanned.
    const auto row =
        Explode(bomb, false, false, [at](const ChipLogic& c) { return std::fabs(c.position.y - at.y) < lineHalfWidth; });
    const auto column =
        Explode(bomb, false, false, [at](const ChipLogic& c) { return std::fabs(c.position.x - at.x) < lineHalfWidth; });
    PlayEffect(BoardEffect::LineCentre, at, nullptr);
    LineEffects(bomb, row, true, LineOrder::LowFirst);
    LineEffects(bomb, column, false, LineOrder::HighFirst);
    FinishEffect(bomb);
}

void ChipManagerLogic::DestroyRandomChips(ChipLogic& bomb)
{
    const unsigned kind = bomb.flowerKind;
    // Chooses every drawn idle chip of the bomb's flower kind, and collects it even when it is
    // already marked.
    const auto chosen = Explode(bomb, true, false, [kind](const ChipLogic& c) { return c.flowerKind == kind; });
    for (const ChipLogic* c : chosen)
        PlayEffect(BoardEffect::Discard, c->position, nullptr);
    PlayEffect(BoardEffect::DiscardCentre, bomb.position, nullptr);
    FinishEffect(bomb);
}

void ChipManagerLogic::CollectIdleChips()
{
    // The count is fixed beforehand, so copies appended by double-chip are not visited. Indexing
    // survives reallocation where iterators would not.
    const size_t count = chips.size();
    for (size_t i = 0; i < count && i < chips.size(); ++i) {
        ChipLogic& chip = *chips[i];
        if (chip.state != ChipState::Idle)
            continue;
        chip.marked = true;
        Collect(chip, false);
    }
}

void ChipManagerLogic::RetireAll()
{
    // With n=0 the loop is skipped, so there is no division by zero.
    const size_t n = chips.size();
    for (size_t i = 0; i < n; ++i)
        Retire(*chips[i], -0.010055f - static_cast<float>(i) * 0.01f / static_cast<float>(n));
}

void ChipManagerLogic::AwardManyChipsBonus()
{
    // Three or more effects in the move pay the bonus.
    if (bonusEffectsThisMove > 2) {
        groups.ShowBonus(lastBonusPosition, manyFlowersKey, settings.manyFlowersBonus, false);
        score.total += settings.manyFlowersBonus;
    }
    // Cleared here so that a later move end without new effects never pays it again.
    bonusEffectsThisMove = 0;
}

void ChipManagerLogic::ChangeKind(ChipLogic& chip, unsigned flowerKind, bool show)
{
    const bool wasStone = chip.IsStone();
    chip.flowerKind = flowerKind;
    // The count changes only when a kind change crosses between stone and non-stone.
    if (wasStone != chip.IsStone())
        stonesOnBoard += chip.IsStone() ? 1 : -1;
    if (show)
        RefreshPicture(chip);
}

void ChipManagerLogic::SetVisible(ChipLogic&, bool) {}

bool ChipManagerLogic::IsVisible(const ChipLogic&) const
{
    // Every chip therefore counts as drawn for Explode.
    return true;
}

void ChipManagerLogic::RefreshPicture(ChipLogic&) {}

void ChipManagerLogic::SetBonus(ChipLogic& chip, BonusKind kind)
{
    chip.bonus = kind;
}

void ChipManagerLogic::SetFrozen(ChipLogic& chip, bool flag)
{
    // Setting the same value twice leaves the count unchanged.
    if (chip.frozen)
        --frozenOnBoard;
    chip.frozen = flag;
    if (flag)
        ++frozenOnBoard;
}

void ChipManagerLogic::ShowHint(ChipLogic&, ChipLogic&) {}

void ChipManagerLogic::WaveHint(bool) {}

void ChipManagerLogic::EndWhirl(ChipLogic& chip)
{
    chip.state = ChipState::Idle;
    chip.whirled = false;
    RefreshPicture(chip);
}

void ChipManagerLogic::StartDoubling(ChipLogic&) {}

// The depth is ignored here; the chip only changes state.
void ChipManagerLogic::Retire(ChipLogic& chip, float)
{
    chip.state = ChipState::Retired;
    chip.retireRising = true;
}

void ChipManagerLogic::FindBasket(ChipLogic&) {}

void ChipManagerLogic::StartFlight(ChipLogic&, TrailKind) {}

void ChipManagerLogic::ThawIce(ChipLogic& chip)
{
    // The qualified call bypasses any override of SetFrozen and always runs this class's count
    // keeping.
    ChipManagerLogic::SetFrozen(chip, false);
}

void ChipManagerLogic::CountForScissors(ChipLogic&) {}

void ChipManagerLogic::PlayEffect(BoardEffect, BoardPoint, const BoardPoint*) {}

void ChipManagerLogic::ChipDeleted(ChipLogic&) {}

} // namespace Petalwork
