#include "BasketFixture.h"
#include "QuietStandIns.h"

#include "engine/render/gui/GUITextManager.h"
#include "framework/ScoreKeeper.h"
#include "game/board/BasketProgress.h"
#include "game/board/ChipManager.h"
#include "game/board/EngineRandom.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/ScoreManager.h"
#include "game/board/model/LevelProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using Petalwork::Basket;
using Petalwork::BasketHandle;
using GameFramework::LevelKind;
using Petalwork::BasketProgress;
using Petalwork::PanelState;
using Petalwork::SoundId;

using BoardTests::NoGroups;

namespace {

class BasketProgressTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        stage.flowerKinds = {3, 9, 12, 0, 1};
        stage.flowerKindCount = 5;
        stage.basketPlaces = 3;
        stage.spawnInterval = 1.0f;
        stage.orderSizeLimit = 3;
        stage.startSpeed = 20.0f;
        stage.endSpeed = 40.0f;
        stage.speedPerBasket = 1.0f;
        level.levelTime = 60.0f;
        level.orderEntryMin = 2;
        level.orderEntryMax = 4;
        level.goalCount = 5;
        score.SetPoints(BasketProgress::basketFilledEvent, 500);
        texts.AddText("QUICK_BASKET_BONUS", u"Quick");
        texts.AddText("BASKET_EDGE_BONUS", u"Edge");
        texts.AddText("EXTRA_BASKET_BONUS", u"Extra");
    }

    void TearDown() override
    {
        chips.reset();
        progress.reset();
        BasketFixture::TearDown();
    }

    BasketProgress& Make(LevelKind kind, bool relax = false)
    {
        progress.reset(); // before what it refers to
        level.levelKind = kind;
        goal = std::make_unique<Petalwork::LevelProgress>(5u, kind, 0);
        context = std::make_unique<Petalwork::BasketProgressContext>(Petalwork::BasketProgressContext{
            *models, *systems, prototypes, panel, settings, sounds, score, popups, powerups, *goal, random, texts,
            nullptr, nullptr, relax});
        progress = std::make_unique<BasketProgress>(*context, stage, level);
        progress->slide.state = PanelState::Shown;
        progress->slide.offset = 0.0f;
        return *progress;
    }

    void Run(int frames, bool hold = false)
    {
        for (int i = 0; i < frames; ++i) {
            progress->Update(dt, hold);
            Frame();
        }
    }

    // A place mode whose `places` places are all taken by baskets whose clocks run; no basket misses by
    // itself meanwhile. Check HasFilledPlaces after it.
    BasketProgress& MakeFilledPlaces(LevelKind kind, int places)
    {
        stage.basketPlaces = places;
        stage.placeWait = 10.0f;
        BasketProgress& p = Make(kind);
        p.firstBasketDelay = 0.0f;
        for (int i = 0; i < 300 && !HasFilledPlaces(places); ++i)
            Run(1);
        return p;
    }

    bool HasFilledPlaces(int places) const
    {
        const auto& baskets = progress->GetBaskets();
        bool ticking = baskets.size() == static_cast<size_t>(places);
        for (const auto& e : baskets)
            ticking = ticking && e.basket->timerLeft < e.basket->timerTotal;
        return ticking;
    }

    // Frames until every entry of every basket is open.
    void OpenAll()
    {
        for (int i = 0; i < 200; ++i) {
            bool all = true;
            for (const auto& e : progress->GetBaskets())
                for (const auto& entry : e.basket->order)
                    all = all && entry.open;
            if (all)
                return;
            Run(1);
        }
        FAIL() << "entries never opened";
    }

    // Sends and lands every chip the basket wants.
    void Fill(const BasketProgress::Entry& e)
    {
        const BasketHandle handle = e.handle;
        std::vector<int> kinds;
        for (const auto& entry : e.basket->order)
            for (int i = 0; i < entry.toSend; ++i)
                kinds.push_back(entry.flowerKind);
        for (int kind : kinds)
            progress->ScoreBasket(handle, static_cast<unsigned>(kind));
    }

    // The level's chip manager over these baskets (no models).
    Petalwork::ChipManager& Chips()
    {
        chipSettings.flightSpeed = 400.0f;
        chipSettings.flightAcceleration = 400.0f;
        chipContext = std::make_unique<Petalwork::ChipContext>(
            Petalwork::ChipContext{chipSettings, sounds, counters, progress.get(), nullptr, {3, 9, 12, 0, 1}, {}, {}});
        chips = std::make_unique<Petalwork::ChipManager>(*chipContext, settings, stage, score, *goal, powerups, groups,
                                                         sounds, random, nullptr, nullptr,
                                                         Petalwork::ChipManager::TrailPrototypes{}, progress.get());
        chips->SetHornBaskets(progress.get());
        return *chips;
    }

    // Frames of baskets and chips until no chip is left, at most `frames`.
    void Fly(int frames = 500)
    {
        for (int i = 0; i < frames && !chips->chips.empty(); ++i) {
            progress->Update(dt, false);
            chips->Update(dt);
            Frame();
        }
    }

    Petalwork::ChipLogic& Collect(unsigned kind)
    {
        Petalwork::ChipLogic& chip = chips->CreateChip({400.0f, 300.0f}, kind, false);
        chip.marked = true;
        chips->Collect(chip, false);
        return chip;
    }

    Petalwork::ChipSettings chipSettings;
    Petalwork::ChipCounters counters;
    std::unique_ptr<Petalwork::ChipContext> chipContext;
    NoGroups groups;
    Petalwork::EngineRandom random;
    GameFramework::StageInfo stage;
    GameFramework::LevelInfo level;
    GameFramework::ScoreKeeper score;
    VantoranEngine::GUITextManager texts{&log, &memory, &files};
    Petalwork::PopupSettings popupSettings;
    Petalwork::ScoreManager popups{texts, popupSettings};
    Petalwork::ConveyorPrototypes panel;
    std::unique_ptr<Petalwork::LevelProgress> goal;
    std::unique_ptr<Petalwork::BasketProgressContext> context;
    std::unique_ptr<BasketProgress> progress;
    std::unique_ptr<Petalwork::ChipManager> chips; // after the baskets it flies to
};

} // namespace

TEST_F(BasketProgressTest, SpawnsAfterTheFirstDelayWithDistinctKindsAndCountsInRange)
{
    BasketProgress& p = Make(LevelKind::Conveyor);
    Run(4); // first-basket delay 0.1 s
    EXPECT_TRUE(p.GetBaskets().empty());
    Run(2);
    ASSERT_EQ(p.GetBaskets().size(), 1u);
    for (int spawn = 0; spawn < 20; ++spawn) {
        Make(LevelKind::Conveyor);
        progress->firstBasketDelay = 0.0f;
        Run(1);
        ASSERT_EQ(progress->GetBaskets().size(), 1u);
        const Basket& b = *progress->GetBaskets()[0].basket;
        EXPECT_GE(b.GetEntryCount(), 1);
        EXPECT_LE(b.GetEntryCount(), 3);
        std::set<int> kinds;
        for (const auto& entry : b.order) {
            kinds.insert(entry.flowerKind);
            EXPECT_GE(entry.flowerKind, 0);
            EXPECT_LT(entry.flowerKind, 5);
            EXPECT_GE(entry.toSend, 2);
            EXPECT_LE(entry.toSend, 4);
        }
        EXPECT_EQ(kinds.size(), b.order.size());
    }
}

TEST_F(BasketProgressTest, ConveyorSpawnsEverySpawnIntervalWhileTheEntryIsFree)
{
    stage.startSpeed = stage.endSpeed = 100.0f; // clear of the entry within the interval
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    ASSERT_EQ(p.GetBaskets().size(), 1u);
    Run(40); // 0.8 s: the interval of 1 s has not passed
    EXPECT_EQ(p.GetBaskets().size(), 1u);
    Run(15);
    EXPECT_EQ(p.GetBaskets().size(), 2u);
    EXPECT_EQ(p.basketsSpawned, 2u);
}

TEST_F(BasketProgressTest, TwoConveyorsPutBasketsOnBothSides)
{
    BasketProgress& p = Make(LevelKind::TwoConveyors);
    p.firstBasketDelay = 0.0f;
    stage.spawnInterval = 0.2f;
    Run(1);
    ASSERT_EQ(p.GetBaskets().size(), 1u);
    EXPECT_FALSE(p.GetBaskets()[0].basket->left); // as many left as right: the right side
    Run(200);
    int left = 0, right = 0;
    for (const auto& e : p.GetBaskets())
        (e.basket->left ? left : right) += 1;
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    for (const auto& e : p.GetBaskets())
        EXPECT_EQ(e.basket->position.x, e.basket->left ? 48.0f : 752.0f);
}

TEST_F(BasketProgressTest, PlacesFillFromTheTopAndCompactAfterAFill)
{
    BasketProgress& p = Make(LevelKind::Places);
    p.firstBasketDelay = 0.0f;
    Run(200);
    ASSERT_EQ(p.GetBaskets().size(), 3u); // P = 3 places
    const float rows[] = {388.0f, 300.0f, 212.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.GetBaskets()[i].basket->place, i);
        EXPECT_EQ(p.GetBaskets()[i].basket->position.y, rows[i]);
    }
    OpenAll();
    Fill(p.GetBaskets()[0]);
    EXPECT_EQ(goal->count, 1u);
    EXPECT_EQ(p.GetBaskets()[0].basket->place, -1);
    EXPECT_EQ(p.GetBaskets()[1].basket->place, 0); // moved up
    EXPECT_TRUE(p.GetBaskets()[1].basket->IsGliding());
    Run(100);
    EXPECT_EQ(p.GetBaskets()[0].basket->position.y, 388.0f);
    EXPECT_EQ(p.GetBaskets().size(), 3u); // the new one took the last place
    EXPECT_EQ(p.GetBaskets()[2].basket->place, 2);
}

TEST_F(BasketProgressTest, TwoColumnsUseHalfThePlacesOnEachSide)
{
    stage.basketPlaces = 4;
    BasketProgress& p = Make(LevelKind::TwoColumns);
    p.firstBasketDelay = 0.0f;
    Run(300);
    ASSERT_EQ(p.GetBaskets().size(), 4u);
    std::set<std::pair<bool, int>> places;
    for (const auto& e : p.GetBaskets()) {
        places.insert({e.basket->left, e.basket->place});
        EXPECT_EQ(e.basket->position.y, e.basket->place == 0 ? 432.0f : 344.0f); // rows 0 and 1
    }
    EXPECT_EQ(places.size(), 4u);
}

// Two columns choose the side as two conveyors do (the side with fewer baskets, the right on a tie) and
// spawn nothing while the chosen column is not free, even when the other one is.
TEST_F(BasketProgressTest, TwoColumnsWaitForTheChosenSide)
{
    stage.basketPlaces = 4;
    const auto leave = [](Basket& b) { b.FlyAway(false); };
    const struct {
        const char* what;
        // Spawns right, left, right in turn; `setUp` then sends some of them away.
        std::function<void(const std::vector<BasketProgress::Entry>&, const std::function<void()>&)> setUp;
        size_t spawnsBefore;
    } cases[] = {
        {"a tie picks the right, where a basket just left",
         [&](const auto& b, const auto&) { leave(*b[0].basket); }, 2},
        {"fewer on the left picks the left, where a basket just left",
         [&](const auto& b, const auto& away) {
             leave(*b[2].basket);
             away(); // the right one is gone from its place, not yet from the vector
             leave(*b[1].basket);
         },
         3},
    };
    for (const auto& c : cases) {
        BasketProgress& p = Make(LevelKind::TwoColumns);
        p.firstBasketDelay = 0.0f;
        for (size_t i = 0; i < c.spawnsBefore; ++i)
            Run(1);
        ASSERT_EQ(p.GetBaskets().size(), c.spawnsBefore) << c.what;
        EXPECT_FALSE(p.GetBaskets()[0].basket->left) << c.what;
        EXPECT_TRUE(p.GetBaskets()[1].basket->left) << c.what;
        c.setUp(p.GetBaskets(), [&] {
            for (int i = 0; i < 20; ++i)
                Frame(); // the model pass alone: the fly-away moves on, nothing spawns
        });
        Run(1);
        EXPECT_EQ(p.GetBaskets().size(), c.spawnsBefore) << c.what;
        EXPECT_EQ(p.basketsSpawned, c.spawnsBefore) << c.what;
    }
}

TEST_F(BasketProgressTest, FindBasketForTakesOpenEntriesInSpawnOrderAndSealsAQuickGain)
{
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    const auto& e = p.GetBaskets()[0];
    const int kind = e.basket->order[0].flowerKind;
    EXPECT_FALSE(p.FindBasketFor(static_cast<unsigned>(kind))); // not open yet
    OpenAll();
    p.MarkUntouchedBaskets();
    EXPECT_TRUE(e.basket->untouchedMark);
    std::vector<int> kinds;
    for (const auto& entry : e.basket->order)
        for (int i = 0; i < entry.toSend; ++i)
            kinds.push_back(entry.flowerKind);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const auto handle = p.FindBasketFor(static_cast<unsigned>(kinds[i]));
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->id, e.handle.id);
        EXPECT_EQ(e.basket->quickGainSeal, i + 1 == kinds.size());
    }
    EXPECT_FALSE(p.FindBasketFor(static_cast<unsigned>(kind))); // nothing left to send
    p.ClearUntouchedMarks();
    EXPECT_FALSE(e.basket->untouchedMark);
}

TEST_F(BasketProgressTest, ScoringAFilledBasketPaysItsBonusesWithCaptionsBesideItsSide)
{
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    OpenAll();
    const auto& e = p.GetBaskets()[0];
    const BasketHandle handle = e.handle;
    Fill(e); // quick: alive well within the flowers x 2 s
    EXPECT_EQ(score.total, 100 + 500);
    EXPECT_EQ(p.QuickBaskets(), 1u);
    EXPECT_EQ(goal->count, 1u);
    EXPECT_TRUE(e.basket->leaving);
    ASSERT_EQ(popups.floatingTexts.size(), 2u);
    EXPECT_EQ(popups.floatingTexts[0].text, u"Quick");
    EXPECT_EQ(popups.floatingTexts[1].text, u"+100");
    EXPECT_EQ(popups.floatingTexts[0].position.x, 10.0f); // no font: width 0
    EXPECT_EQ(sounds.Plays(SoundId::BasketBonus), 1);
    EXPECT_EQ(sounds.Plays(SoundId::CollectBasket), 1);
    p.ScoreBasket(handle, 0); // a filled basket takes nothing more
    EXPECT_EQ(score.total, 600);
    EXPECT_EQ(goal->count, 1u);

    // A goal of another kind does not count baskets.
    Make(LevelKind::TwoConveyors);
    goal->goalKind = LevelKind::Conveyor;
    progress->firstBasketDelay = 0.0f;
    Run(1);
    OpenAll();
    Fill(progress->GetBaskets()[0]);
    EXPECT_EQ(goal->count, 0u);
    ASSERT_FALSE(popups.floatingTexts.empty());
    EXPECT_EQ(popups.floatingTexts.back().position.x, 790.0f); // the right side
}

TEST_F(BasketProgressTest, ALeavingBasketStillCountsItsChipsAndTheLastFillsIt)
{
    BasketProgress& p = Make(LevelKind::Conveyor, true);
    p.firstBasketDelay = 0.0f;
    Run(1);
    OpenAll();
    const auto& e = p.GetBaskets()[0];
    Basket& basket = *e.basket;
    std::vector<unsigned> kinds;
    for (const auto& entry : basket.order)
        for (int i = 0; i < entry.toSend; ++i)
            kinds.push_back(static_cast<unsigned>(entry.flowerKind));
    for (unsigned kind : kinds)
        ASSERT_TRUE(p.FindBasketFor(kind));
    // Every chip is on its way when the basket leaves (in relax mode, at the conveyor's end).
    basket.FlyAway(false);
    for (int i = 0; i < 20; ++i)
        Frame(); // its flight carries it away from where it stood
    ASSERT_FALSE(basket.IsLeavingNearPlace());
    ASSERT_FALSE(basket.HasFlownAway());

    const int waiting = basket.order[0].toArrive;
    p.ScoreBasket(e.handle, kinds[0]);
    EXPECT_EQ(basket.order[0].toArrive, waiting - 1);
    EXPECT_EQ(basket.order[0].shownCount, waiting - 1);
    for (size_t i = 1; i < kinds.size(); ++i) {
        EXPECT_EQ(goal->count, 0u);
        p.ScoreBasket(e.handle, kinds[i]);
    }
    EXPECT_EQ(goal->count, 1u);
    EXPECT_GE(score.total, 500);
    EXPECT_EQ(sounds.Plays(SoundId::CollectBasket), 1);
    EXPECT_FALSE(basket.IsLeavingNearPlace()); // filled on its way out, it flies on
}

// A chip flies to where the basket stands (its side's x, its height on the conveyor or its place), not to
// the centre of its body, which lies 30 units higher in these models.
TEST_F(BasketProgressTest, AFlyingChipAimsAtTheBasketsPosition)
{
    struct Case {
        LevelKind kind;
        float x;
        float placeY; // 0: on a conveyor
    };
    for (const Case& k : {Case{LevelKind::Conveyor, 48.0f, 0.0f}, Case{LevelKind::TwoConveyors, 752.0f, 0.0f},
                          Case{LevelKind::Places, 48.0f, 388.0f}, Case{LevelKind::TwoColumns, 752.0f, 388.0f}}) {
        BasketProgress& p = Make(k.kind);
        p.firstBasketDelay = 0.0f;
        Run(20);
        ASSERT_FALSE(p.GetBaskets().empty());
        const BasketProgress::Entry& e = p.GetBaskets()[0];
        const float y = k.placeY != 0.0f ? k.placeY : e.basket->ConveyorY();
        EXPECT_GT(y, Basket::conveyorStartY) << static_cast<int>(k.kind);
        const auto at = p.BasketPosition(e.handle);
        ASSERT_TRUE(at);
        EXPECT_FLOAT_EQ(at->x, k.x) << static_cast<int>(k.kind);
        EXPECT_FLOAT_EQ(at->y, y) << static_cast<int>(k.kind);
    }
}

TEST_F(BasketProgressTest, HandlesOfDeletedBasketsFindNothing)
{
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    OpenAll();
    const BasketHandle old = p.GetBaskets()[0].handle;
    const int kind = p.GetBaskets()[0].basket->order[0].flowerKind;
    ASSERT_TRUE(p.FindBasketFor(static_cast<unsigned>(kind)));
    ASSERT_TRUE(p.BasketPosition(old));
    EXPECT_TRUE(p.GetHornTarget());
    p.Reset(); // a lost life deletes every basket
    EXPECT_FALSE(p.BasketPosition(old));
    EXPECT_FALSE(p.GetHornTarget());
    p.ScoreBasket(old, static_cast<unsigned>(kind));
    EXPECT_EQ(score.total, 0);
    Run(1);
    ASSERT_EQ(p.GetBaskets().size(), 1u);
    const BasketHandle reused = p.GetBaskets()[0].handle;
    EXPECT_EQ(reused.id, old.id); // the slot is reused with a new generation
    EXPECT_NE(reused.generation, old.generation);
    EXPECT_FALSE(p.BasketPosition(old));
    EXPECT_EQ(p.PickWantedKind(old), -1);
}

// The stored target is kept while it wants nothing more and while it leaves (the horn blowing for it
// then ends); only once its basket is deleted does the next basket that wants flowers become the target.
TEST_F(BasketProgressTest, HornKeepsItsStoredTargetUntilItsBasketIsDeleted)
{
    stage.spawnInterval = 0.1f;
    stage.startSpeed = stage.endSpeed = 200.0f;
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(100);
    ASSERT_GE(p.GetBaskets().size(), 2u);
    OpenAll();
    const auto first = p.GetHornTarget();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, p.GetBaskets()[0].handle.id);
    EXPECT_GE(p.PickWantedKind(*first), 0);
    const auto order = p.GetBaskets()[0].basket->order;
    for (const auto& entry : order)
        for (int i = 0; i < entry.toSend; ++i)
            p.FindBasketFor(static_cast<unsigned>(entry.flowerKind));
    const auto same = [&](const std::optional<BasketHandle>& h) {
        return h && h->id == first->id && h->generation == first->generation;
    };
    EXPECT_TRUE(same(p.GetHornTarget())); // every chip it needs is on the way
    EXPECT_EQ(p.PickWantedKind(*first), -1);
    EXPECT_FALSE(p.IsLeaving(BasketProgress::Pack(*first)));

    p.GetBaskets()[0].basket->FlyAway(false);
    EXPECT_TRUE(same(p.GetHornTarget()));
    EXPECT_TRUE(p.IsLeaving(BasketProgress::Pack(*first)));
    for (int i = 0; i < 500 && p.Find(*first); ++i)
        Run(1);
    ASSERT_FALSE(p.Find(*first));
    EXPECT_TRUE(p.IsLeaving(BasketProgress::Pack(*first))); // gone
    const auto next = p.GetHornTarget();
    ASSERT_TRUE(next);
    EXPECT_NE(next->id, first->id);
    EXPECT_GE(p.PickWantedKind(*next), 0);
}

TEST_F(BasketProgressTest, AConveyorEndFailsTheLevelOrInRelaxModeSendsTheBasketAway)
{
    stage.startSpeed = stage.endSpeed = 400.0f;
    stage.spawnInterval = 100.0f;
    for (bool relax : {false, true}) {
        BasketProgress& p = Make(LevelKind::Conveyor, relax);
        p.firstBasketDelay = 0.0f;
        for (int i = 0; i < 500 && !p.failed && !(relax && !p.GetBaskets().empty() && p.GetBaskets()[0].basket->leaving); ++i)
            Run(1);
        EXPECT_EQ(p.failed, !relax);
        EXPECT_EQ(p.HasFailed(), !relax);
        if (relax) {
            EXPECT_EQ(sounds.Plays(SoundId::HaventTimeToCollectBasket), 1);
        } else {
            goal->Add(5); // the goal completed in the same frame wins
            EXPECT_FALSE(p.HasFailed());
        }
    }
}

TEST_F(BasketProgressTest, ClockCountsDownOnlyWhileItMayAndFailsAtZero)
{
    level.levelTime = 1.0f;
    BasketProgress& p = Make(LevelKind::Points);
    Run(10, true);
    EXPECT_FLOAT_EQ(p.Clock().timeLeft, 1.0f); // held by the tip
    p.slide.state = PanelState::SlidingOut;
    Run(10);
    EXPECT_FLOAT_EQ(p.Clock().timeLeft, 1.0f); // the panel is moving
    p.slide.state = PanelState::SlidingIn;
    Run(60);
    EXPECT_TRUE(p.failed);
    EXPECT_EQ(p.Clock().timeLeft, 0.0f);
    EXPECT_TRUE(p.GetBaskets().empty()); // this kind has no baskets
    EXPECT_EQ(sounds.Plays(SoundId::TimeIsEnding), 1);

    p.Reset();
    EXPECT_FALSE(p.failed);
    EXPECT_FLOAT_EQ(p.Clock().timeLeft, 1.0f);
    EXPECT_TRUE(p.Clock().warningPlayed);
    Run(10);
    EXPECT_EQ(sounds.Plays(SoundId::TimeIsEnding), 1);

    Make(LevelKind::Points);
    goal->Add(5);
    Run(10);
    EXPECT_FLOAT_EQ(progress->Clock().timeLeft, 1.0f); // a done goal stops the clock

    Make(LevelKind::Points, true);
    Run(100);
    EXPECT_FALSE(progress->failed); // relax mode: no clock
    EXPECT_TRUE(progress->AfterBonusDone());
}

// The looped warning goes on through the goal and the after-bonus (a goal done before it first sounds
// does not keep it quiet); a lost life's reset and the level's end stop it.
TEST_F(BasketProgressTest, TheTimeWarningLoopsUntilResetOrTheEndOfTheLevel)
{
    const std::string stop = SoundRecorder::Stop(SoundId::TimeIsEnding);
    for (const bool goalFirst : {false, true}) {
        sounds.calls.clear();
        level.levelTime = goalFirst ? 10.0f : 20.1f;
        BasketProgress& p = Make(LevelKind::Points);
        if (goalFirst)
            goal->Add(5);
        Run(10);
        EXPECT_EQ(sounds.Plays(SoundId::TimeIsEnding), 1) << goalFirst;
        goal->Add(5);
        Run(10);
        p.StartAfterBonus();
        for (int i = 0; i < 500 && !p.AfterBonusDone(); ++i)
            Run(1);
        ASSERT_TRUE(p.AfterBonusDone());
        Run(10);
        EXPECT_EQ(sounds.Count(stop), 0) << goalFirst;
        p.Reset();
        EXPECT_EQ(sounds.Count(stop), 1) << goalFirst;
        progress.reset();
        EXPECT_EQ(sounds.Count(stop), 2) << goalFirst;
    }
}

TEST_F(BasketProgressTest, ExtraBasketBonusCountsEveryBasketAndEndsWhenOneLeavesMidway)
{
    stage.spawnInterval = 0.1f;
    stage.startSpeed = stage.endSpeed = 200.0f;
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(100);
    const size_t present = p.GetBaskets().size();
    ASSERT_GE(present, 3u);
    OpenAll();
    goal->Add(5);
    EXPECT_FALSE(p.IsExtraBonusDone());
    p.AwardExtraBasketBonus(dt); // counts the first basket
    EXPECT_EQ(score.total, 250);
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusBasket), 1);
    // A chip still in flight fills the counted basket: it leaves and is deleted.
    Fill(p.GetBaskets()[0]);
    int frames = 0;
    while (!p.IsExtraBonusDone() && frames++ < 1000) {
        p.AwardExtraBasketBonus(dt);
        Run(1);
    }
    EXPECT_TRUE(p.IsExtraBonusDone());
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusBasket), static_cast<int>(present));
    EXPECT_TRUE(p.IsSettled());
}

TEST_F(BasketProgressTest, AfterBonusRunsOnTheClockOnceTheGoalIsDone)
{
    level.levelTime = 12.0f;
    BasketProgress& p = Make(LevelKind::Points);
    EXPECT_FALSE(p.AfterBonusDone());
    goal->Add(5);
    p.StartAfterBonus();
    EXPECT_TRUE(p.AfterBonusRunning());
    for (int i = 0; i < 200 && !p.AfterBonusDone(); ++i)
        Run(1);
    EXPECT_TRUE(p.AfterBonusDone());
    EXPECT_EQ(p.AfterBonusShown(), 100u); // 12 s: two steps of 5
    EXPECT_EQ(score.total, 20);
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusTime), 1);
    EXPECT_EQ(sounds.Count(SoundRecorder::Unloop(SoundId::AfterBonusTime)), 1);

    BasketProgress& conveyor = Make(LevelKind::Conveyor); // no clock: nothing to count, no looping sound
    EXPECT_TRUE(conveyor.AfterBonusDone());
    conveyor.StartAfterBonus();
    EXPECT_EQ(sounds.Plays(SoundId::AfterBonusTime), 1);
}

TEST_F(BasketProgressTest, AMissedBasketLeavesItsPlaceAndTheOthersMoveUp)
{
    stage.placeWait = 0.2f;
    BasketProgress& p = Make(LevelKind::Places);
    p.firstBasketDelay = 0.0f;
    for (int i = 0; i < 100 && p.GetBaskets().size() < 3; ++i)
        Run(1);
    ASSERT_EQ(p.GetBaskets().size(), 3u);
    const BasketHandle first = p.GetBaskets()[0].handle;
    bool left = false;
    for (int i = 0; i < 500 && !left; ++i) {
        Run(1);
        const Basket* b = p.Find(first);
        left = !b || b->leaving;
    }
    EXPECT_TRUE(left);
    EXPECT_GE(sounds.Plays(SoundId::HaventTimeToCollectBasket), 1);
    EXPECT_FALSE(p.failed); // a missed basket is no failure; the clock decides
    bool compacted = false;
    for (const auto& e : p.GetBaskets())
        compacted = compacted || (e.handle.id != first.id && e.basket->place == 0);
    EXPECT_TRUE(compacted);
}

// A basket whose own time runs out gives up its place during the frame's pass over the baskets: the ones
// after it start gliding in that pass and take that frame's step, and no basket comes in that frame
// towards the places they take.
TEST_F(BasketProgressTest, NoBasketComesInTheFrameOfAMissWhileTheOthersGlide)
{
    const struct {
        LevelKind kind;
        int places;
        size_t glider; // a basket that moves up after the first one missed
    } cases[] = {
        {LevelKind::Places, 3, 1},
        {LevelKind::TwoColumns, 4, 2}, // spawned right, left, right, left: the second right one
    };
    for (const auto& c : cases) {
        BasketProgress& p = MakeFilledPlaces(c.kind, c.places);
        const auto& baskets = p.GetBaskets();
        ASSERT_TRUE(HasFilledPlaces(c.places)) << static_cast<int>(c.kind);
        const Petalwork::BoardPoint from = baskets[c.glider].basket->position;
        baskets[0].basket->timerLeft = 0.001f; // runs out in the next frame
        Run(1);
        EXPECT_TRUE(baskets[0].basket->leaving);
        EXPECT_TRUE(baskets[c.glider].basket->IsGliding()) << static_cast<int>(c.kind);
        const Petalwork::BoardPoint to = baskets[c.glider].basket->position;
        EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), settings.basketGlideSpeed * dt, 0.001f)
            << static_cast<int>(c.kind) << ": one frame's step of the glide";
        EXPECT_EQ(baskets.size(), static_cast<size_t>(c.places)) << static_cast<int>(c.kind);
        EXPECT_EQ(p.basketsSpawned, static_cast<unsigned>(c.places)) << static_cast<int>(c.kind);
        Run(200); // the others have arrived and the missed one is gone: its place is refilled
        EXPECT_EQ(p.basketsSpawned, static_cast<unsigned>(c.places) + 1) << static_cast<int>(c.kind);
    }
}

// The last basket of a column starts no glide when it misses: nothing may come in on the place it flies
// away from, in the frame of the miss or while it is still near, and its place is refilled after that.
// On two columns the miss holds its own column only: a free place on the other column, chosen as the
// emptier side, gets its basket in the frame of the miss.
TEST_F(BasketProgressTest, NoBasketComesOnThePlaceTheLastBasketOfAColumnIsLeaving)
{
    const struct {
        LevelKind kind;
        int places;
        size_t last;    // the newest basket of its column
        bool otherFree; // the other column's newest basket has left its place before the miss
    } cases[] = {
        {LevelKind::Places, 3, 2, false},
        {LevelKind::Places, 1, 0, false}, // a lone basket
        {LevelKind::TwoColumns, 4, 2, false}, // spawned right, left, right, left: the second right one
        {LevelKind::TwoColumns, 4, 3, true},  // the second left one; a tie of baskets picks the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " with " << c.places << " places, last "
                                        << c.last);
        BasketProgress& p = MakeFilledPlaces(c.kind, c.places);
        const auto& baskets = p.GetBaskets();
        ASSERT_TRUE(HasFilledPlaces(c.places));
        const bool left = baskets[c.last].basket->left;
        if (c.otherFree) {
            Basket& other = *baskets[c.last - 1].basket;
            ASSERT_NE(other.left, left);
            other.FlyAway(false);
            for (int i = 0; i < 20; ++i)
                Frame(); // the model pass alone: it flies clear of its place, nothing spawns
            ASSERT_FALSE(other.IsLeavingNearPlace());
        }
        const unsigned spawned = p.basketsSpawned + (c.otherFree ? 1 : 0); // by the end of the miss frame
        const BasketHandle last = baskets[c.last].handle;
        baskets[c.last].basket->timerLeft = 0.001f; // runs out in the next frame
        Run(1);
        ASSERT_NE(p.Find(last), nullptr);
        EXPECT_TRUE(p.Find(last)->leaving);
        EXPECT_EQ(p.basketsSpawned, spawned) << "in the frame of the miss";
        if (c.otherFree) {
            EXPECT_NE(baskets.back().basket->left, left) << "the other column's basket";
        }
        int nearFrames = 0;
        for (const Basket* b = p.Find(last); b && b->IsLeavingNearPlace() && nearFrames < 500; b = p.Find(last)) {
            Run(1);
            ++nearFrames;
            ASSERT_EQ(p.basketsSpawned, spawned) << "while the leaving basket is near, frame " << nearFrames;
        }
        EXPECT_GT(nearFrames, 0); // the fly-away starts near its place
        for (int i = 0; i < 300 && p.basketsSpawned == spawned; ++i)
            Run(1);
        EXPECT_EQ(p.basketsSpawned, spawned + 1) << "the place is refilled once the leaving basket is away";
    }
}

TEST_F(BasketProgressTest, CollectedChipsFlyIntoTheBasketThatWantsThemAndFillIt)
{
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    OpenAll();
    Petalwork::ChipManager& manager = Chips();
    const Basket& basket = *p.GetBaskets()[0].basket;
    std::vector<unsigned> kinds;
    for (const auto& entry : basket.order)
        for (int i = 0; i < entry.toSend; ++i)
            kinds.push_back(static_cast<unsigned>(entry.flowerKind));
    const float depth = basket.Depth();
    const Petalwork::ChipLogic& first = Collect(kinds.front());
    EXPECT_FLOAT_EQ(Petalwork::ChipManager::Of(first).look.depth, depth + Petalwork::ChipManager::overBasket);
    for (size_t i = 1; i < kinds.size(); ++i)
        Collect(kinds[i]);
    EXPECT_FALSE(basket.HasChipsToSend()); // every chip reserved its place
    // A kind nobody wants flies off the board, under every basket, and is counted on the conveyor.
    const unsigned unwanted = 4u;
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), unwanted), 0);
    Collect(unwanted);
    EXPECT_EQ(p.offBoardFlights, 1u);
    Fly();
    EXPECT_TRUE(manager.chips.empty());
    EXPECT_EQ(goal->count, 1u); // one filled basket towards the level's goal
    EXPECT_TRUE(p.GetBaskets()[0].basket->leaving);
    EXPECT_GE(score.total, 500);
}

// A leaving basket still counts the chip (see above), but one chip fills no order: neither case scores.
TEST_F(BasketProgressTest, AChipFlyingToABasketThatLeavesOrIsGoneFillsNoOrder)
{
    for (const bool deleted : {false, true}) {
        BasketProgress& p = Make(LevelKind::Conveyor);
        p.firstBasketDelay = 0.0f;
        Run(1);
        OpenAll();
        Petalwork::ChipManager& manager = Chips();
        const int kind = p.GetBaskets()[0].basket->order[0].flowerKind;
        Collect(static_cast<unsigned>(kind));
        chips->Update(dt);
        if (deleted)
            p.Reset(); // a lost life deletes every basket under the flying chip
        else
            p.GetBaskets()[0].basket->FlyAway(false); // it leaves while the chip is on its way
        Fly();
        EXPECT_TRUE(manager.chips.empty()) << deleted;
        EXPECT_EQ(goal->count, 0u) << deleted;
        EXPECT_EQ(score.total, 0) << deleted; // no basket points (the chip events are worth nothing here)
    }
}

// One horn fills one basket: it waits for an open entry, blows for that basket until it wants nothing
// more and then goes, though the next basket wants flowers; a second horn while that basket still stands
// finds it wanting nothing (or leaving) and goes without a flower.
TEST_F(BasketProgressTest, TheHornWaitsForAnOpenEntryThenFillsThatBasketOnly)
{
    stage.spawnInterval = 0.1f;
    stage.startSpeed = stage.endSpeed = 200.0f;
    settings.hornFlowerInterval = 0.05f;
    BasketProgress& p = Make(LevelKind::Conveyor);
    p.firstBasketDelay = 0.0f;
    Run(1);
    ASSERT_FALSE(p.GetBaskets().empty());
    Petalwork::ChipManager& manager = Chips();
    powerups.hornPending = true;
    manager.Update(dt); // the basket's entries have not opened yet
    EXPECT_TRUE(powerups.hornPending);
    EXPECT_FALSE(manager.HornShown());
    Run(60);
    ASSERT_GE(p.GetBaskets().size(), 2u);
    OpenAll();
    const Basket& basket = *p.GetBaskets()[0].basket;
    const Basket& next = *p.GetBaskets()[1].basket;
    const auto nextOrder = next.order;
    for (int i = 0; i < 3 && manager.chips.empty(); ++i)
        manager.Update(dt);
    EXPECT_FALSE(powerups.hornPending);
    ASSERT_EQ(manager.chips.size(), 1u);
    const Petalwork::ChipLogic& flower = *manager.chips[0];
    EXPECT_TRUE(flower.hornChip);
    EXPECT_EQ(flower.state, Petalwork::ChipState::Flight);
    const auto wanted = std::find_if(basket.order.begin(), basket.order.end(),
                                     [&](const auto& e) { return e.flowerKind == static_cast<int>(flower.flowerKind); });
    ASSERT_NE(wanted, basket.order.end());

    const auto nextUntouched = [&] {
        for (size_t i = 0; i < nextOrder.size(); ++i)
            if (next.order[i].toSend != nextOrder[i].toSend)
                return false;
        return true;
    };
    for (int i = 0; i < 1000 && manager.HornShown(); ++i)
        manager.Update(dt);
    EXPECT_FALSE(manager.HornShown());
    EXPECT_FALSE(basket.HasChipsToSend());
    EXPECT_TRUE(nextUntouched());

    const unsigned made = manager.creationCount;
    powerups.hornPending = true;
    manager.Update(dt);
    EXPECT_FALSE(powerups.hornPending); // it came out for the stored basket
    for (int i = 0; i < 100 && manager.HornShown(); ++i)
        manager.Update(dt);
    EXPECT_FALSE(manager.HornShown());
    EXPECT_EQ(manager.creationCount, made);
    EXPECT_TRUE(nextUntouched());
}
