// The options and the in-level menu with a real sound player: the volumes following the sliders, done,
// defaults and cancel (the cancelled volumes gone for good), the slider's sample while its thumb is held,
// and the in-level menu's full-screen box and buttons.

#include "game/screens/GUIGameLogicMenuWindow.h"
#include "game/screens/GUIOptionsWindow.h"

#include "DialogFixture.h"
#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"
#include "engine/core/sound/Sound.h"
#include "engine/render/gui/GUISlider.h"
#include "framework/SoundPlayer.h"
#include "tools/formats/OggWriter.h"

#include <cmath>

using namespace VantoranEngine;
using Petalwork::GUIGameLogicMenuWindow;
using Petalwork::GUIOptionsWindow;

namespace {

// The command the options code fires when a video setting changes. SetUp registers it and TearDown
// unregisters it. A test learns whether it was fired from IsCommandReady: the tests read false as
// fired and true as not fired.
constexpr const char* updateCommand = "g_update_video_mode";

class GUIOptionsWindowTest : public DialogFixture {
protected:
    // Writes one second of tone (22050 mono samples at 22050 Hz, amplitude 0.3) as Ogg Vorbis into
    // the test data, so the slider sample that SetUp registers loads a real sound file.
    void PrepareMoreData() override
    {
        std::vector<float> samples(22050);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        const std::vector<uint8_t> ogg = Formats::EncodeOggVorbis(samples, 1, 22050, 0.1f, 7);
        data.WriteFile("data/audio/menu/volume_slider.ogg", std::string(ogg.begin(), ogg.end()));
    }

    // The player's volumes 0.4 and 0.6 show up as slider positions 400 and 600 (volume times
    // 1000). The profile keeps its own 0.5, so a test can tell whether the window wrote to it.
    void SetUp() override
    {
        DialogFixture::SetUp();
        config = engine->config.get();
        config->Register("", updateCommand, ConfigType::Command, false, nullptr, false);
        config->Register("1", "g_high_quality", ConfigType::Bool, true, &highQuality, false);
        config->Register("0", "g_relax_mode", ConfigType::Bool, true, &relaxMode, false);
        RunClockPastStart();
        // The two numbers given here, 0.9 and 0.8, are the values the defaults button later
        // yields: sound 0.8 and music 0.9.
        player = std::make_unique<GameFramework::SoundPlayer>(*engine, 0.9f, 0.8f);
        // The test stops here if there is no sound manager, since every test below needs a
        // playable slider sample.
        ASSERT_NE(engine->soundManager, nullptr) << "the dummy audio driver gives a sound device";
        player->RegisterSound(1, GameFramework::ToInt(GameFramework::SoundId::VolumeSlider),
                              "audio\\menu\\volume_slider.ogg", true);
        player->SetSoundVolume(0.4f);
        player->SetMusicVolume(0.6f);
        profiles->SetCurrentProfile(profiles->CreateProfile(u"Anna"));
    }

    // The player is released before the fixture's own teardown, and the three names are
    // unregistered so the next test can register them again.
    void TearDown() override
    {
        player.reset();
        for (const char* name : {updateCommand, "g_high_quality", "g_relax_mode"})
            config->Unregister(name);
        DialogFixture::TearDown();
    }

    // The 11 updated frames let the show transition finish before a test clicks or reads the
    // controls.
    std::unique_ptr<GUIOptionsWindow> MakeShownOptions()
    {
        auto options = std::make_unique<GUIOptionsWindow>(engine.get(), *gameData, layer, player.get(), profiles.get());
        options->Show();
        Frames(11, [&options] { options->Update(); });
        return options;
    }

    // A tolerance is used because the volumes are derived from slider positions, for example 250
    // giving 0.25.
    void ExpectVolumes(float sound, float music) const
    {
        EXPECT_NEAR(player->GetSoundVolume(), sound, 1e-4f);
        EXPECT_NEAR(player->GetMusicVolume(), music, 1e-4f);
    }

    Config* config = nullptr;
    bool highQuality = true;
    bool relaxMode = false;
    std::unique_ptr<GameFramework::SoundPlayer> player;
};

TEST_F(GUIOptionsWindowTest, SlidersMoveTheVolumesAndCancelPutsBothBackForGood)
{
    std::unique_ptr<GUIOptionsWindow> options = MakeShownOptions();
    auto update = [&options] { options->Update(); };
    EXPECT_EQ(options->GetSoundSlider()->position, 400);
    EXPECT_EQ(options->GetMusicSlider()->position, 600);
    options->GetSoundSlider()->SetPosition(250);
    options->GetMusicSlider()->SetPosition(900);
    // One update pushes the new slider positions into the player: 250 gives 0.25 and 900 gives
    // 0.9.
    Frame(update);
    ExpectVolumes(0.25f, 0.9f);

    Click(options->GetCancelButton(), update);
    Frame(update, [&] { EXPECT_EQ(options->result, GUIOptionsWindow::Close); });
    options->Hide();
    Frames(12, update); // the whole fade-out
    // Both volumes are back to what the player held before the window opened.
    ExpectVolumes(0.4f, 0.6f);
    EXPECT_EQ(options->GetSoundSlider()->position, 400);
    EXPECT_EQ(options->GetMusicSlider()->position, 600);
    // Only the first four characters are compared, so the check holds however many digits the
    // config writes.
    EXPECT_EQ(config->GetValueText("g_sound_volume").substr(0, 4), "0.40");
    EXPECT_EQ(profiles->GetCurrentProfile()->soundVolume, 0.5f); // the profile never saw the change
}

TEST_F(GUIOptionsWindowTest, DefaultsSetTheControlsAndVolumesAndCancelUndoesThem)
{
    // Relax mode is switched on before showing, so the box starts checked and the defaults must
    // clear it.
    config->SetValueText("g_relax_mode", "1");
    std::unique_ptr<GUIOptionsWindow> options = MakeShownOptions();
    auto update = [&options] { options->Update(); };
    EXPECT_TRUE(options->GetRelaxBox()->checked);
    Click(options->GetDefaultsButton(), update);
    // Defaults gives no result, so the window stays open.
    Frame(update, [&] { EXPECT_EQ(options->result, GUIOptionsWindow::None); });
    ExpectVolumes(0.8f, 0.9f);
    EXPECT_EQ(options->GetSoundSlider()->position, 800);
    EXPECT_EQ(options->GetMusicSlider()->position, 900);
    EXPECT_TRUE(options->GetFullscreenBox()->checked);
    EXPECT_FALSE(options->GetRelaxBox()->checked);
    EXPECT_TRUE(options->IsShown());

    Click(options->GetCancelButton(), update);
    Frame(update);
    options->Hide();
    Frames(12, update);
    ExpectVolumes(0.4f, 0.6f);
    EXPECT_EQ(config->GetValueText("g_relax_mode"), "1");
    // Still ready means the cancel did not fire a video-mode update.
    EXPECT_TRUE(config->IsCommandReady(updateCommand));
}

TEST_F(GUIOptionsWindowTest, DoneAppliesTheChoicesAndStoresTheVolumesInTheProfile)
{
    // The value is set to "0" so the check after Done shows that Done wrote "1".
    config->SetValueText("g_high_quality", "0");
    std::unique_ptr<GUIOptionsWindow> options = MakeShownOptions();
    auto update = [&options] { options->Update(); };
    options->GetSoundSlider()->SetPosition(250);
    options->GetRelaxBox()->checked = true;
    options->GetFullscreenBox()->checked = false;
    Click(options->GetDoneButton(), update);
    Frame(update, [&] { EXPECT_EQ(options->result, GUIOptionsWindow::Close); });
    EXPECT_EQ(config->GetValueText("g_high_quality"), "1");
    EXPECT_EQ(config->GetValueText("g_relax_mode"), "1");
    // The comparison is done in lower case so that an "X" or "x" separator both match.
    EXPECT_EQ(ToLowerCopy(config->GetValueText("v_mode")), "800x600x32");
    EXPECT_EQ(config->GetValueText("v_fullscreen"), "0");

    // A cancel click in the same fade-out changes nothing any more.
    options->Hide();
    Click(options->GetCancelButton(), update);
    Frames(12, update);
    ExpectVolumes(0.25f, 0.6f);
    // A fresh manager reads the user folder from disk, which proves Done saved the volumes there
    // and not only in memory.
    Petalwork::ProfileManager reloaded(*engine, nullptr, user.Path(), nullptr);
    ASSERT_NE(reloaded.GetCurrentProfile(), nullptr);
    EXPECT_FLOAT_EQ(reloaded.GetCurrentProfile()->soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(reloaded.GetCurrentProfile()->musicVolume, 0.6f);
}

TEST_F(GUIOptionsWindowTest, HeldSoundThumbKeepsTheSamplePlayingUntilReleased)
{
    std::unique_ptr<GUIOptionsWindow> options = MakeShownOptions();
    auto update = [&options] { options->Update(); };
    const Vector2 track = CentreOf(options->GetSoundSlider());
    // The pointer goes to the centre of the track, where the thumb is at position 400. It is
    // pressed for three frames and then released.
    MoveTo(track.x, track.y);
    Frame(update);
    Platform::Test::InjectMouseButton(0, true);
    Frames(3, update);
    EXPECT_TRUE(options->GetSoundSlider()->GetThumb()->pressed);
    EXPECT_EQ(player->GetSoundState(GameFramework::SoundId::VolumeSlider), Sound::Playing);
    Platform::Test::InjectMouseButton(0, false);
    Frames(2, update);
    EXPECT_NE(player->GetSoundState(GameFramework::SoundId::VolumeSlider), Sound::Playing);
}

TEST_F(GUIOptionsWindowTest, InLevelMenuAppliesFullScreenAtOnceAndReturnWins)
{
    GUIGameLogicMenuWindow menu(engine.get(), *gameData, player.get(), profiles.get());
    auto update = [&menu] { menu.Update(); };
    // Even before Show, the menu's frame sits at y 120 on the panel layer.
    EXPECT_FLOAT_EQ(menu.GetFrame()->position.y, 120.0f);
    EXPECT_EQ(menu.GetFrame()->GetParent(), gameData->panelLayerWindow);
    menu.Show();
    Frames(11, update);
    EXPECT_EQ(menu.GetSoundSlider()->position, 400);
    const bool wasFullscreen = menu.GetFullscreenBox()->checked;

    Click(menu.GetFullscreenBox(), update);
    Frame(update);
    EXPECT_NE(menu.GetFullscreenBox()->checked, wasFullscreen);
    // The click fired the update at once. The test re-arms the command, and three more frames
    // leave it ready, so the update fired only once.
    EXPECT_FALSE(config->IsCommandReady(updateCommand));
    config->SetCommandReady(updateCommand, true);
    Frames(3, update);
    EXPECT_TRUE(config->IsCommandReady(updateCommand)); // fired once
    EXPECT_TRUE(menu.IsShown());

    struct Case {
        bool leave, back;
        int32_t result;
    };
    using Menu = GUIGameLogicMenuWindow;
    // With Leave and Return both clicked in the same frame, the result is Return.
    for (const Case& c :
         {Case{true, false, Menu::Leave}, Case{false, true, Menu::Return}, Case{true, true, Menu::Return}}) {
        // The clicked flags are set inside the frame, just before Update reads them.
        Frame([&] {
            menu.GetLeaveButton()->clicked = c.leave;
            menu.GetReturnButton()->clicked = c.back;
            menu.Update();
        }, [&] { EXPECT_EQ(menu.result, c.result); });
    }

    // Hiding stores the volumes the player left in the profile.
    menu.GetMusicSlider()->SetPosition(150);
    Frame(update);
    menu.Hide();
    EXPECT_FLOAT_EQ(profiles->GetCurrentProfile()->musicVolume, 0.15f);
}

} // namespace
