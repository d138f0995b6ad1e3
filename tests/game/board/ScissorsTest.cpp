#include "BasketFixture.h"

#include "framework/ScoreKeeper.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/Scissors.h"

#include <gtest/gtest.h>

using Petalwork::ModelPlayer;
using Petalwork::PanelState;
using Petalwork::Scissors;
using Petalwork::SoundId;
using Petalwork::ScissorsInput;

namespace {

struct RecordingCursor : Petalwork::CursorControl {
    // Appends every resource the panel sets, in call order, so a test can compare the whole
    // sequence at once.
    void SetProgramCursor(int32_t resource) override { ids.push_back(resource); }
    std::vector<int32_t> ids;
};

class ScissorsTest : public BasketFixture {
protected:
    void SetUp() override
    {
        BasketFixture::SetUp();
        // Three pairs side by side on the panel, 40 units wide each.
        for (int i = 0; i < 3; ++i) {
            // Pair boxes span x 500 to 540, 550 to 590 and 600 to 640, with y 20 to 60. The tests'
            // clicks at x 520, 570 and 620 therefore hit the first, second and third pair.
            const float x = 500.0f + 50.0f * static_cast<float>(i);
            const std::string n = std::to_string(i);
            prototypes.scissors[i] = Prototype("scissors" + n, 6, [x](int) { return Box(x, 20, x + 40, 60); });
            prototypes.glows[i] = Prototype("glow" + n, 1, [x](int) { return Box(x, 20, x + 40, 60); });
        }
        for (int i = 0; i < 2; ++i)
            prototypes.lines[i] = Prototype("line" + std::to_string(i), 6, [](int) { return Box(0, 0, 10, 2); });
        // The grey box covers the same area as the first pair's box.
        prototypes.grey = Prototype("grey", 1, [](int) { return Box(500, 20, 540, 60); });
        for (int i = 0; i < 3; ++i) {
            prototypes.appear[i] = sparkle.get();
            prototypes.use[i] = sparkle.get();
        }
        // Going by the tests, the first earned pair adds 450 to the total, and all three pairs
        // together add 450 + 900 + 1800.
        score.SetPoints(15, 450);
        score.SetPoints(16, 900);
        score.SetPoints(17, 1800);
        context = std::make_unique<Petalwork::ScissorsContext>(
            Petalwork::ScissorsContext{*models, *systems, prototypes, settings, sounds, score, cursor});
    }

    std::unique_ptr<Scissors> Make(std::vector<int32_t> thresholds)
    {
        auto s = std::make_unique<Scissors>(*context, thresholds);
        // Shown at offset 0 skips the slide-in, so input is taken from the first update and the
        // boxes sit at their prototype positions.
        s->slide.state = PanelState::Shown;
        s->slide.offset = 0.0f;
        return s;
    }

    void Click(Scissors& s, bool left, Petalwork::BoardPoint at)
    {
        ScissorsInput input;
        input.mouse1Pressed = left;
        // Each click presses exactly one of the two buttons; a right click is the one that
        // disarms.
        input.mouse2Pressed = !left;
        input.cursor = at;
        s.Update(dt, input);
        Frame();
    }

    Petalwork::ScissorsPrototypes prototypes;
    GameFramework::ScoreKeeper score;
    RecordingCursor cursor;
    std::unique_ptr<Petalwork::ScissorsContext> context;
};

} // namespace

TEST_F(ScissorsTest, NoThresholdsShowNothing)
{
    // With no thresholds, neither the grey placeholder nor any pair appears, however many chips
    // are counted, and a click on the first pair's area sets no cursor.
    auto s = Make({});
    for (int i = 0; i < 30; ++i)
        s->CountChip(false);
    Click(*s, true, {520, 40});
    EXPECT_FALSE(ModelPlayer::IsDrawn(s->grey));
    EXPECT_FALSE(ModelPlayer::IsDrawn(s->pairModels[0]));
    EXPECT_EQ(s->pairs, 0u);
    EXPECT_TRUE(cursor.ids.empty());
}

TEST_F(ScissorsTest, EarningAPairShowsItWithItsSoundAndEffect)
{
    // With thresholds of 20, the 20th chip earns the first pair and 20 more earn the second. The
    // panel's x of 520 is the middle of the first box.
    auto s = Make({20, 20});
    EXPECT_TRUE(ModelPlayer::IsDrawn(s->grey));
    EXPECT_EQ(s->position.x, 520.0f);
    for (int i = 0; i < 19; ++i)
        s->CountChip(false);
    EXPECT_TRUE(ModelPlayer::IsDrawn(s->lines[0])); // progress shows
    s->CountChip(false);
    EXPECT_EQ(s->pairs, 1u);
    EXPECT_EQ(score.total, 450);
    EXPECT_EQ(sounds.calls.back(), SoundRecorder::Play(SoundId::ScissorsAppear0));
    EXPECT_FALSE(ModelPlayer::IsDrawn(s->grey));
    EXPECT_TRUE(ModelPlayer::IsDrawn(s->pairModels[0]));
    EXPECT_EQ(s->appearEffects[0]->emitting, 1);
    EXPECT_FLOAT_EQ(s->appearEffects[0]->position.y, 40.0f + 22.2f);
    for (int i = 0; i < 20; ++i)
        s->CountChip(false);
    EXPECT_EQ(sounds.calls.back(), SoundRecorder::Play(SoundId::ScissorsAppear1));
    EXPECT_TRUE(ModelPlayer::IsDrawn(s->pairModels[1]));
}

TEST_F(ScissorsTest, ClickingTheTopPairArmsAndDisarmsTheCursor)
{
    // A threshold of 1 means each chip earns a pair. Only the latest pair arms, and the cursor
    // changes alternate between the armed resource and the plain one.
    auto s = Make({1, 1, 1});
    s->CountChip(false);
    s->CountChip(false);
    ASSERT_EQ(s->pairs, 2u);
    Click(*s, true, {520, 40}); // the first pair is not the top one
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::None);
    Click(*s, true, {570, 40});
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::TwoPairs);
    Click(*s, true, {570, 40});
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::None);
    Click(*s, true, {570, 40});
    Click(*s, false, {100, 100}); // a right click anywhere disarms
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::None);
    EXPECT_EQ(cursor.ids, (std::vector<int32_t>{109, 1000, 109, 1000}));
    s->CountChip(false);
    Click(*s, true, {620, 40});
    EXPECT_EQ(cursor.ids.back(), 110);
}

TEST_F(ScissorsTest, ACutsChipsMayEarnAPairWhichTheUseShowsAndDisarmSpendsWithTheOthers)
{
    // Two chips per pair: four chips give two pairs, and chips counted while armed still earn the
    // third. Disarm zeroes the pairs and the chip count but leaves threePairs set.
    auto s = Make({2, 2, 2});
    for (int i = 0; i < 4; ++i)
        s->CountChip(false);
    ASSERT_EQ(s->pairs, 2u);
    Click(*s, true, {570, 40});
    ASSERT_EQ(s->armedMode, Scissors::ArmedMode::TwoPairs);
    for (int i = 0; i < 2; ++i) // the cut's chips complete the third pair
        s->CountChip(false);
    EXPECT_EQ(s->pairs, 3u);
    EXPECT_EQ(score.total, 450 + 900 + 1800);
    EXPECT_TRUE(s->threePairs);
    EXPECT_EQ(s->appearEffects[2]->emitting, 1);
    s->Use({300, 300});
    EXPECT_EQ(sounds.calls.back(), SoundRecorder::Play(SoundId::ScissorsUse2));
    EXPECT_EQ(s->useEffects[2]->emitting, 1);
    EXPECT_FLOAT_EQ(s->useEffects[2]->position.x, 300.0f);
    s->ResetCursor();
    s->Disarm();
    EXPECT_EQ(s->pairs, 0u);
    EXPECT_EQ(s->chipCount, 0u);
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::None);
    EXPECT_EQ(cursor.ids.back(), 1000);
    EXPECT_TRUE(ModelPlayer::IsDrawn(s->grey));
    EXPECT_FALSE(ModelPlayer::IsDrawn(s->pairModels[2]));
    EXPECT_TRUE(s->threePairs);
}

TEST_F(ScissorsTest, PausingSlidesThePanelOutAndStopsInput)
{
    // Forty updates are enough to slide fully out to offset -150. While hidden, clicks at either
    // the shifted or the original box arm nothing, and sliding back in returns the box to x 500.
    auto s = Make({1});
    s->CountChip(false);
    s->slide.state = PanelState::SlidingOut;
    for (int i = 0; i < 40; ++i)
        s->Update(dt, {});
    EXPECT_EQ(s->slide.state, PanelState::Hidden);
    EXPECT_EQ(s->slide.offset, -150.0f);
    Click(*s, true, {520 + 150, 40}); // where the pair is drawn now
    Click(*s, true, {520, 40});
    EXPECT_EQ(s->armedMode, Scissors::ArmedMode::None); // hidden: no input
    s->slide.state = PanelState::SlidingIn;
    for (int i = 0; i < 40; ++i)
        s->Update(dt, {});
    EXPECT_EQ(s->slide.state, PanelState::Shown);
    const auto box = ModelPlayer::Box(s->pairModels[0]);
    EXPECT_FLOAT_EQ(box.worldMin.x, 500.0f);
}
