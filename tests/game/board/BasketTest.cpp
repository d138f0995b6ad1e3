/*
 * Tests a conveyor basket by stepping its UpdateMotion and UpdateState frame by frame, with the
 * fixture's Frame between steps. It checks the timing of the body, label and entry appearance, the
 * conveyor speed and penalty, the freeze cases, queuing behind another basket, the end-of-conveyor
 * animations, the fixed-place timer and the fly-away. Each basket keeps a reference to a context
 * held in the contexts vector, so that context must outlive the basket. Tests read the basket's
 * public fields, such as order, reachedEnd, blinkToggle, timerLeft, place and leaving, next to
 * ModelPlayer queries of its models.
 */
#include "BasketFixture.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteGroup.h"
#include "game/bundle/ModelPlayer.h"

#include <gtest/gtest.h>

using Petalwork::Basket;
using Petalwork::ModelPlayer;
using Petalwork::SoundId;

namespace {

class BasketTest : public BasketFixture {
protected:
    std::unique_ptr<Basket> Make(bool fixed = false, bool left = true, float placeWait = 0.0f)
    {
        // The context is stored before the basket is built because Basket keeps a reference to it.
        // The vector keeps it alive past the returned basket.
        contexts.push_back(std::make_unique<Petalwork::BasketContext>(Context(false, placeWait)));
        auto basket = std::make_unique<Basket>(*contexts.back(), 1, -0.05f, fixed, left);
        // The two entries are what GetEntryCount and order[0] and order[1] see below. Their second
        // numbers add up to the three flowers that the fixed-place test multiplies by its wait: 3
        // x 0.5 = 1.5 s.
        basket->SetOrder({Entry(1, 2), Entry(3, 1)});
        return basket;
    }

    // Conveyor frames until `done` holds (or the limit); the time it took.
    float RunMotion(Basket& basket, const std::function<bool()>& done, int limit = 2000)
    {
        // The condition is checked before each step, so one that already holds gives 0. If it
        // never holds, the result is limit * dt, which shows up as a timing mismatch.
        int n = 0;
        while (!done() && n < limit) {
            // No basket ahead, no penalty, no goal and a zero offset, so only the basket's own
            // motion runs.
            basket.UpdateMotion(nullptr, 0.0f, false, 0.0f, dt);
            Frame();
            ++n;
        }
        return static_cast<float>(n) * dt;
    }

    // Baskets made by a test are deleted before the fixture's members.
    std::vector<std::unique_ptr<Petalwork::BasketContext>> contexts;
};

} // namespace

TEST_F(BasketTest, AppearanceRunsBodyLabelAndEntriesInTurn)
{
    auto basket = Make();
    ASSERT_EQ(basket->GetEntryCount(), 2);
    EXPECT_TRUE(ModelPlayer::IsDrawn(basket->GetBody()));
    EXPECT_FALSE(ModelPlayer::IsDrawn(basket->GetLabel()));
    EXPECT_TRUE(ModelPlayer::IsDrawn(basket->GetSheets()[0].get())); // sheets from the moment the order is set
    EXPECT_FALSE(ModelPlayer::IsDrawn(basket->GetIcons()[0].get()));

    // Body appear: 4 frames at 30 per second; label after 0.3 s; label appear 2 frames; entries 0.2 s apart.
    const float waiting = RunMotion(*basket, [&] { return ModelPlayer::IsLooping(basket->GetBody(), 1); });
    EXPECT_NEAR(waiting, 0.1f, 2 * dt);
    const float label = RunMotion(*basket, [&] { return ModelPlayer::IsDrawn(basket->GetLabel()); });
    EXPECT_NEAR(label, 0.3f, 2 * dt);
    // The label's two-frame appear lasts one 1/30 s interval, and the first entry then waits the
    // 0.2 s gap. The extra frame of tolerance covers both.
    const float first = RunMotion(*basket, [&] { return basket->order[0].open; });
    EXPECT_NEAR(first, 1.0f / 30.0f + 0.2f, 3 * dt);
    EXPECT_FALSE(basket->order[1].open);
    EXPECT_TRUE(ModelPlayer::IsDrawn(basket->GetIcons()[0].get()));
    const float second = RunMotion(*basket, [&] { return basket->order[1].open; });
    EXPECT_NEAR(second, 0.2f, 2 * dt);
    // The 50-frame limit stops a stalled icon animation from spinning the loop for long.
    RunMotion(*basket, [&] { return ModelPlayer::IsLooping(basket->GetIcons()[1].get(), 1); }, 50);
    EXPECT_TRUE(ModelPlayer::IsLooping(basket->GetLabel(), 1));
    EXPECT_TRUE(ModelPlayer::IsLooping(basket->GetSheets()[1].get(), 1));
}

TEST_F(BasketTest, ConveyorSpeedRunsFromStartToEndSpeedMinusThePenalty)
{
    auto basket = Make();
    basket->UpdateMotion(nullptr, 0.0f, false, 0.0f, 0.1f);
    // The conveyor starts at y 60 and moves at the 20 units per second start speed: 60 + 20 * 0.1
    // = 62.
    EXPECT_NEAR(basket->ConveyorY(), 60.0f + 20.0f * 0.1f, 1e-3f); // start speed at the start
    // Midway the speed is halfway between start and end speed.
    auto mid = Make();
    // Small 0.01 s steps let y stop just past 280, near the middle of the 60..500 run.
    while (mid->ConveyorY() < 280.0f)
        mid->UpdateMotion(nullptr, 0.0f, false, 0.0f, 0.01f);
    const float y = mid->ConveyorY();
    mid->UpdateMotion(nullptr, 0.0f, false, 0.0f, 0.1f);
    // The fraction of the 440-unit run already covered; the speed goes from 20 to 40 across it. At
    // y 280 this gives 0.5, a speed of 30 and a 3-unit step in 0.1 s.
    const float along = (y - 60.0f) / 440.0f;
    EXPECT_NEAR(mid->ConveyorY() - y, (20.0f + 20.0f * along) * 0.1f, 1e-2f);
    // A penalty at or above the speed holds it.
    const float before = mid->ConveyorY();
    // A penalty of 100 is above any speed on the run (at most 40), so the basket holds its y. x
    // stays at 48, the left-side position.
    mid->UpdateMotion(nullptr, 100.0f, false, 0.0f, 0.1f);
    EXPECT_EQ(mid->ConveyorY(), before);
    EXPECT_EQ(mid->position.x, 48.0f);
}

TEST_F(BasketTest, PauseGoalAndPanelFreezeTheConveyorButNotTheAppearance)
{
    struct Case {
        bool pause, goal;
        float offset;
    };
    // The three cases are the pause powerup on, the goal flag set, and a negative offset; each one
    // alone must freeze the conveyor.
    for (const Case c : {Case{true, false, 0.0f}, Case{false, true, 0.0f}, Case{false, false, -10.0f}}) {
        auto basket = Make();
        powerups.pauseOn = c.pause;
        for (int i = 0; i < 60; ++i) {
            basket->UpdateMotion(nullptr, 0.0f, c.goal, c.offset, dt);
            Frame();
        }
        EXPECT_EQ(basket->ConveyorY(), 60.0f);
        EXPECT_TRUE(ModelPlayer::IsDrawn(basket->GetLabel())); // the choreography went on
        // powerups belongs to the fixture and is shared by every case, so pause is cleared before
        // the next basket.
        powerups.pauseOn = false;
    }
}

TEST_F(BasketTest, ABasketQueuesWhileItsBoxTouchesTheOneAhead)
{
    auto ahead = Make();
    auto behind = Make();
    Frame();
    for (int i = 0; i < 10; ++i) {
        ahead->UpdateMotion(nullptr, 0.0f, false, 0.0f, dt);
        behind->UpdateMotion(ahead.get(), 0.0f, false, 0.0f, dt);
        Frame();
    }
    EXPECT_GT(ahead->ConveyorY(), 60.0f);
    EXPECT_EQ(behind->ConveyorY(), 60.0f); // boxes 60 high overlap
    // Both boxes are 60 high and behind sits at 60, so once ahead passes 120 they stop touching.
    // 125 leaves a small margin.
    while (ahead->ConveyorY() < 125.0f) {
        ahead->UpdateMotion(nullptr, 0.0f, false, 0.0f, dt);
        behind->UpdateMotion(ahead.get(), 0.0f, false, 0.0f, dt);
        Frame();
    }
    EXPECT_GT(behind->ConveyorY(), 60.0f); // moved once they separated
}

TEST_F(BasketTest, AtTheConveyorEndTheEndAnimationsRunAndTheLabelBlinks)
{
    auto basket = Make();
    RunMotion(*basket, [&] { return basket->order[1].open; });
    // Up to 3000 frames, since the conveyor run takes much longer than the appearance.
    const float t = RunMotion(*basket, [&] { return basket->reachedEnd; }, 3000);
    EXPECT_TRUE(basket->reachedEnd);
    EXPECT_LT(t, 60.0f);
    // Animation 2 playing on the label and the first sheet marks the end animations.
    EXPECT_TRUE(ModelPlayer::IsCurrent(basket->GetLabel(), 2));
    EXPECT_TRUE(ModelPlayer::IsCurrent(basket->GetSheets()[0].get(), 2));
    const bool toggle = basket->blinkToggle;
    for (int i = 0; i < 6; ++i) // 2 phase units per second: a flip within 0.6 s
        basket->UpdateMotion(nullptr, 0.0f, false, 0.0f, 0.1f);
    EXPECT_NE(basket->blinkToggle, toggle);
}

TEST_F(BasketTest, FixedPlaceTimerWaitsForChipsInFlightThenLeavesWithTheMissSound)
{
    // A fixed basket on the left whose place wait is 0.5 s per flower.
    auto basket = Make(true, true, 0.5f); // 3 flowers x 0.5 s
    EXPECT_FLOAT_EQ(basket->timerTotal, 1.5f);
    basket->place = 0;
    int n = 0;
    // During the appearance UpdateState must not report a miss. The n++ < 500 guard stops the loop
    // if the entry never opens.
    while (!basket->order[0].open && n++ < 500) {
        EXPECT_FALSE(basket->UpdateState(0.0f, false, false, dt));
        Frame();
    }
    // Kind 1 is in the order, so a chip can be taken; that chip stays in flight until ArriveChip.
    ASSERT_TRUE(basket->TakeChip(1)); // one chip on its way
    bool missed = false;
    for (int i = 0; i < 200 && !missed; ++i) {
        missed = basket->UpdateState(0.0f, false, false, dt);
        Frame();
    }
    EXPECT_FALSE(missed);
    // With a chip still in flight the timer stops at its first step past zero instead of running
    // on.
    EXPECT_LE(basket->timerLeft, 0.0f);
    EXPECT_GE(basket->timerLeft, -dt); // pinned while it waits
    EXPECT_EQ(sounds.Plays(SoundId::HaventTimeToCollectBasket), 0);
    // Once the last chip lands, the next UpdateState reports the miss, sets leaving, clears place
    // to -1 and plays the miss sound once.
    basket->ArriveChip(1);
    EXPECT_TRUE(basket->UpdateState(0.0f, false, false, dt));
    EXPECT_TRUE(basket->leaving);
    EXPECT_EQ(basket->place, -1);
    EXPECT_EQ(sounds.Plays(SoundId::HaventTimeToCollectBasket), 1);
}

TEST_F(BasketTest, FlyAwayCarriesTheBasketSidewaysAndEnds)
{
    // Run for both sides, since the exit direction depends on left.
    for (bool left : {true, false}) {
        auto basket = Make(false, left);
        Frame();
        // A collected fly-away plays CollectBasket and starts the sparkle emitting.
        basket->FlyAway(true);
        EXPECT_EQ(sounds.calls.back(), SoundRecorder::Play(SoundId::CollectBasket));
        ASSERT_NE(basket->GetSparkle(), nullptr);
        EXPECT_EQ(basket->GetSparkle()->emitting, 1);
        EXPECT_TRUE(basket->IsLeavingNearPlace());
        int n = 0;
        while (!basket->HasFlownAway() && n++ < 500) {
            basket->UpdateMotion(nullptr, 0.0f, false, 0.0f, dt);
            Frame();
        }
        EXPECT_TRUE(basket->HasFlownAway());
        EXPECT_FALSE(basket->IsLeavingNearPlace()); // 100 units away by now
        basket->UpdateMotion(nullptr, 0.0f, false, 0.0f, dt); // follows the helper's last step
        const auto box = ModelPlayer::Box(basket->GetBody());
        // The body ends 100 units past its side's x: 48 - 100 on the left, 752 + 100 on the right.
        EXPECT_NEAR(box.centre.x, left ? 48.0f - 100.0f : 752.0f + 100.0f, 1.0f) << left;
        EXPECT_EQ(basket->ConveyorY(), 60.0f); // a leaving basket no longer rides
    }
    // A missed fly-away plays the miss sound instead and leaves the sparkle off.
    auto missed = Make();
    missed->FlyAway(false);
    EXPECT_EQ(sounds.calls.back(), SoundRecorder::Play(SoundId::HaventTimeToCollectBasket));
    EXPECT_EQ(missed->GetSparkle()->emitting, 0);
}
