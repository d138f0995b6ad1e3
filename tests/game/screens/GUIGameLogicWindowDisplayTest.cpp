// The in-level panel over a running level of the default data under the offscreen driver: the panel
// finds the level's parts, and a screenshot of a level in play shows the board, both conveyors and the
// panel (each region differs from the frame without it).

#include "game/screens/GUIGameLogicWindow.h"
#include "game/screens/LevelWindowSet.h"

#include "game/board/Basket.h"
#include "game/board/BasketProgress.h"
#include "game/board/CellManager.h"
#include "game/bundle/GameData.h"
#include "game/level/GameLogic.h"
#include "game/board/model/LevelProgress.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Model.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/LevelManager.h"
#include "framework/Profile.h"
#include "framework/ProfileManager.h"
#include "platform/d3d7/D3D7Test.h"
#include "platform/window/WindowTest.h"
#include "EngineTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace Petalwork;

namespace {

// Builds a full engine on the game's own data folder with the test render backend set to OpenGL, a
// Russian level list, one current profile and the panel. A GameLogic and its window set are made
// inside the test.
class GUIGameLogicWindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Undone in TearDown, along with the render test state reset here.
        Platform::Test::SetForceFocus(true);
        Platform::D3D7Test::Reset();
        Platform::D3D7Test::SetBackend(Platform::D3D7Test::Backend::OpenGL);
        // The user folder receives the screenshots that Shot reads back.
        engine = std::make_unique<VantoranEngine::Engine>(TestEngineDescriptor(BRINDLE_GAME_FOLDER, user.Path()));
        // An 800 by 600 GUI space, the units Difference converts from.
        engine->guiManager->GetCamera()->orthoWidth = 800.0f;
        engine->guiManager->GetCamera()->orthoHeight = 600.0f;
        // g_relax_mode is registered as a bool with default true, stored in relaxStorage. It is
        // unregistered in TearDown before the engine goes.
        engine->config->Register("0", "g_relax_mode", VantoranEngine::ConfigType::Bool, true, &relaxStorage, false);
        data = std::make_unique<GameData>(*engine);
        data->Load();
        levels = std::make_unique<LevelManager>(*engine, "ru");
        profiles = std::make_unique<ProfileManager>(*engine, nullptr, profileFolder.Path(), levels.get());
        GameFramework::ProfileBase* profile = profiles->CreateProfile(u"Player");
        // CreateProfile returns the base type; here it is a Profile, and its pending flag is
        // cleared before the profile is made current.
        static_cast<Profile*>(profile)->relaxQuestionPending = false;
        profiles->SetCurrentProfile(profile);
        // Made last, after the profiles it reads from.
        panel = std::make_unique<GUIGameLogicWindow>(profiles.get(), engine.get(), data.get());
    }

    void TearDown() override
    {
        // Users are released first: the panel, level and window set go before the profiles, levels
        // and data they hold pointers to, and all of them before the engine.
        panel.reset();
        level.reset();
        windows.reset();
        profiles.reset();
        levels.reset();
        data.reset();
        engine->config->Unregister("g_relax_mode");
        engine.reset();
        Platform::D3D7Test::Reset();
        Platform::Test::SetForceFocus(false);
    }

    // A tick as the game runs it: the panel before the level.
    void Frame()
    {
        // engine->Update comes first, then frameTime is overwritten with 0.05, so every tick
        // advances the same time however long it really took.
        engine->Update();
        engine->timerManager->frameTime = 0.05f;
        // The panel updates before the level's windows and the level, the order the game runs them
        // in. With no level yet, only the panel runs.
        panel->Update();
        if (level) {
            windows->Update();
            level->Update();
        }
        engine->EndFrame();
    }

    // The next frame is saved as "picture<n>.tga"; returns it.
    VantoranEngine::Image Shot(int n)
    {
        // Arms the screenshot command, so the frame below writes its capture to ScreenCaptures in
        // the user folder.
        engine->config->SetCommandReady("sc_take_screenshot", false);
        Frame();
        VantoranEngine::Image image;
        // The name is "picture00" plus the number, so Shot(1) reads picture001.tga; this only fits
        // single-digit numbers.
        const std::string name = "picture00" + std::to_string(n) + ".tga";
        EXPECT_TRUE(image.Load(engine->messageManager.get(), engine->memoryManager.get(), engine->fileManager.get(),
                               user / std::string("ScreenCaptures/") + name));
        return image;
    }

    // Mean absolute difference of two shots over a GUI rectangle (y up), per channel.
    static double Difference(const VantoranEngine::Image& a, const VantoranEngine::Image& b, float x0, float y0,
                             float x1, float y1)
    {
        // Scales GUI units to pixels. A 1024 by 768 image gives 1.28 on both axes, so the
        // rectangle from 250 to 550 covers pixels 320 to 704.
        const float sx = static_cast<float>(a.width) / 800.0f;
        const float sy = static_cast<float>(a.height) / 600.0f;
        double sum = 0.0;
        int count = 0;
        for (uint32_t y = static_cast<uint32_t>(y0 * sy); y < static_cast<uint32_t>(y1 * sy); ++y)
            for (uint32_t x = static_cast<uint32_t>(x0 * sx); x < static_cast<uint32_t>(x1 * sx); ++x) {
                // Only the three colour channels count, and each pixel adds 3 to count, so the
                // mean is per channel.
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(static_cast<int>(a.Pixel(x, y)[c]) - static_cast<int>(b.Pixel(x, y)[c]));
                count += 3;
            }
        // An empty rectangle, such as one that rounds to zero pixels, returns 0 instead of
        // dividing by zero.
        return count > 0 ? sum / count : 0.0;
    }

    TempFolder user;
    TempFolder profileFolder;
    // Storage the config writes g_relax_mode into.
    bool relaxStorage = false;
    std::unique_ptr<VantoranEngine::Engine> engine;
    std::unique_ptr<GameData> data;
    std::unique_ptr<LevelManager> levels;
    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<LevelWindowSet> windows;
    std::unique_ptr<GameLogic> level;
    std::unique_ptr<GUIGameLogicWindow> panel;
};

// Takes three screenshots: an empty frame, a level in play with the panel, and the same level with
// the panel hidden. Board and conveyor regions are compared with the empty frame, and panel
// regions with the panel-less frame.
TEST_F(GUIGameLogicWindowDisplayTest, ALevelInPlayShowsTheBoardBothConveyorsAndThePanel)
{
    const VantoranEngine::Image empty = Shot(0);

    // A level of two conveyors without tips.
    const GameFramework::LevelPosition position{3, 4};
    // The chosen position is checked to be a two-conveyor level, so a change in the data fails
    // here rather than in the pictures.
    ASSERT_EQ(levels->GetLevel(position).levelKind, GameFramework::LevelKind::TwoConveyors);
    windows = std::make_unique<LevelWindowSet>(*data, engine.get(), "ru");
    // The 2 is the lives count, matched by the two life icons expected below.
    level = std::make_unique<GameLogic>(levels->GetLevel(position), levels->GetStage(position.stage), 2, *engine,
                                        nullptr, *data, nullptr, profiles.get(), nullptr, *windows);
    panel->Show(level.get());
    // Allows up to 600 frames, 30 s at 0.05 s a frame, for both baskets to arrive, then 60 more, 3
    // s, for the panel's slide and the board to settle.
    for (int i = 0; i < 600 && level->GetBasketProgress().GetBaskets().size() < 2; ++i)
        Frame();
    for (int i = 0; i < 60; ++i)
        Frame();
    ASSERT_EQ(level->GetState(), GameFramework::LevelState::Playing);
    ASSERT_GE(level->GetBasketProgress().GetBaskets().size(), 2u);
    EXPECT_EQ(panel->GetSlideOffset(), 0.0f);
    EXPECT_TRUE(panel->GetRoot()->visible);
    EXPECT_EQ(panel->GetLifeIcons().size(), 2u);
    // Level 4 of its stage has four earlier levels counted as won.
    EXPECT_EQ(panel->GetLevelsWon(), 4u);
    const VantoranEngine::Image withPanel = Shot(1);

    // Each open entry's sheet shows the count it still shows, a tick for none left, centred on the sheet
    // and standing on its lower edge.
    struct Sheet {
        const VantoranEngine::Model* model;
        std::u16string text;
    };
    std::vector<Sheet> sheets;
    // Walks each basket's orders and sheets in step, up to the shorter list, skipping closed
    // orders and sheets not drawn. The first sheet kept gets a count of 0, expected as the tick
    // text "c"; every later one gets 12.
    for (const BasketProgress::Entry& entry : level->GetBasketProgress().GetBaskets())
        for (size_t i = 0; i < entry.basket->order.size() && i < entry.basket->GetSheets().size(); ++i) {
            BasketOrderEntry& order = entry.basket->order[i];
            const VantoranEngine::Model* sheet = entry.basket->GetSheets()[i].get();
            if (!order.open || (sheet->flags & VantoranEngine::ModelFlag::active) == 0)
                continue;
            order.shownCount = sheets.empty() ? 0 : 12;
            sheets.push_back({sheet, sheets.empty() ? u"c" : u"12"});
        }
    ASSERT_GE(sheets.size(), 2u);

    // The panel's goal text reads the level's goal.
    bool goalQueued = false;
    // One frame is written out by hand so the panel's texts can be read after its update and
    // before the level runs, in the same order as Frame.
    engine->Update();
    engine->timerManager->frameTime = 0.05f;
    panel->Update();
    const VantoranEngine::GUIWindow* counts = panel->GetBasketTextWindow();
    // Font 11 is not loaded here, so the width falls back to 0 and the text's left edge must sit
    // on the sheet's centre.
    const VantoranEngine::GUIFont* countFont = engine->guiManager->GetFontManager()->GetFont(11); // none loaded: 0 wide
    ASSERT_EQ(counts->GetTextCount(), sheets.size());
    for (uint32_t i = 0; i < counts->GetTextCount(); ++i) {
        const VantoranEngine::GUITextItem& item = counts->GetTextItem(i);
        VantoranEngine::BoundingBox box;
        sheets[i].model->ComputeBoundingBox(box, true);
        EXPECT_EQ(item.text, sheets[i].text);
        EXPECT_EQ(item.fontId, 11);
        const float width = countFont != nullptr ? countFont->GetTextWidth(item.text, VantoranEngine::fontOwnSize) : 0.0f;
        // For example, a width of 20 on a box from 100 to 140 needs x at 110, since 110 + 10
        // equals the centre 120.
        EXPECT_NEAR(item.position.x + width / 2.0f, (box.min.x + box.max.x) / 2.0f, 1e-3f);
        EXPECT_NEAR(item.position.y, box.min.y, 1e-3f);
    }
    // The goal window may hold other items, so any item matching the level's goal text counts.
    for (uint32_t i = 0; i < panel->GetGoalWindow()->GetTextCount(); ++i)
        goalQueued = goalQueued || panel->GetGoalWindow()->GetTextItem(i).text ==
                                       GUIGameLogicWindow::GoalText(GameFramework::LevelKind::TwoConveyors,
                                                                    level->GetLevelProgress().count,
                                                                    level->GetLevelProgress().goal);
    EXPECT_TRUE(goalQueued);
    windows->Update();
    level->Update();
    engine->EndFrame();

    panel->Hide();
    const VantoranEngine::Image withoutPanel = Shot(2);
    // Difference sizes its loops from the first image and reads both, so the shots must match in
    // size.
    ASSERT_EQ(withPanel.width, empty.width);

    // The board in the middle and both conveyors at the edges are drawn over the empty frame.
    EXPECT_GT(Difference(withPanel, empty, 250.0f, 200.0f, 550.0f, 400.0f), 10.0);
    EXPECT_GT(Difference(withPanel, empty, 0.0f, 100.0f, 100.0f, 500.0f), 10.0);
    EXPECT_GT(Difference(withPanel, empty, 700.0f, 100.0f, 800.0f, 500.0f), 10.0);
    // The panel's bottom bar and top strip go with it.
    EXPECT_GT(Difference(withPanel, withoutPanel, 200.0f, 0.0f, 600.0f, 40.0f), 5.0);
    EXPECT_GT(Difference(withPanel, withoutPanel, 450.0f, 565.0f, 680.0f, 595.0f), 5.0);
    std::string errors;
    // Collects every logged message containing "Error" so a failure prints them all.
    for (const auto& entry : engine->messageManager->GetEntries())
        if (entry.text.find("Error") != std::string::npos)
            errors += entry.text + "\n";
    EXPECT_EQ(errors, "");
}

} // namespace
