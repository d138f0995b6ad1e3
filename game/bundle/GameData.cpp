/*
 * Loads and keeps the game's interface assets and settings. The constructor makes the panel's two
 * GUI windows; LoadResources then loads materials, models and particle systems in a fixed order
 * through small helpers that record each result (materials, modelList, particleSystemList) and
 * hand out its pointer, so later steps reuse earlier ones, such as the cell model cloned for its
 * borders or the atlases given to sheets. LoadSettings reads the two settings files into a
 * GameSettings through ordered slot lists and refuses values that would stall a motion. The
 * destructor deletes the two windows.
 */
#include "game/bundle/GameData.h"

#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/LevelKind.h"
#include "framework/TextFileWords.h"
#include "game/bundle/ModelPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <variant>

namespace Petalwork {

namespace {

// Model flags: the 3-D drawing bits a GUI prototype drops, and the GUI quads' bits it takes.
constexpr uint32_t vertexColoursFlag = 0x20;
// The panel layer's number is the depth distance from panelLayerBaseDepth divided by this,
// truncated: a distance of 0.025 gives layer 2.
constexpr float depthPerLayer = 0.01f;
// Height by which the level icon model is lifted once, after loading.
constexpr float levelIconHeight = 580.0f;

// Depths given to the loaded models; several models share one, such as chipDepth for the chip, the
// bonus chips and the life model.
constexpr float mainMenuDepth = -0.000055f;
constexpr float chipDepth = -0.010055f;
constexpr float basketDepth = -0.050055f;
constexpr float basketRopeDepth = -0.010055f;
constexpr float sheetDepth = -0.060055f;
constexpr float sheetEntryDepth = -0.070055f;
constexpr float basketCollectDepth = -0.030055f;
constexpr float effectSpriteDepth = -0.002055f;

// Positions of data\game.ini that drive a movement or an animation the game waits for: at 0 or below it
// would never end and the level would hang (the swap, the baskets' appear and end animations, their
// glide and fly-away, the panels' slide).
constexpr int positiveGamePositions[] = {18, 30, 32, 42, 44, 45};
// A broken tile's pieces fly at value 70 + value 71 x their own factor: either value may be 0 or below
// as long as every piece still flies forward, else its flight would never end.
constexpr int fragmentSpeedPosition = 70;
// These positions and those in the lists above count from 1, since value() in LoadSettings
// subtracts 1, and follow the order of GameSlots.
constexpr int fragmentSpreadPosition = 71;
// Start speed and acceleration of the falls and flights: either may be 0, but not both, and neither
// may be below 0 (the motion would stop or turn back part-way).
constexpr std::pair<int, int> speedPairs[] = {{1, 2}, {28, 29}, {56, 57}};

using SettingSlot = std::variant<float*, int32_t*>;

// The order of this list is the order the game settings file is read in: position N is the Nth
// entry, so position 18 is swapSpeed and 70 and 71 are fragmentSpeed and fragmentSpeedSpread.
// Inserting, removing or moving an entry shifts every later position and the checks that name
// them.
std::vector<SettingSlot> GameSlots(GameSettings& s)
{
    return {&s.chipFallStartSpeed, &s.chipFallAcceleration, &s.unused3, &s.unused4, &s.unused5, &s.unused6,
            &s.comboCaptionRiseSpeed, &s.comboCaptionStartAlpha, &s.comboCaptionFadePerSecond,
            &s.comboCaptionGrowthRate, &s.comboCaptionPosition.x, &s.comboCaptionPosition.y, &s.waveSpread,
            &s.layerRestoreWaveSpread, &s.waveDivisor, &s.fadeDuration, &s.crossFadeHalfDuration, &s.swapSpeed,
            &s.hintSwapBackSpeed, &s.unused20, &s.hoverZoomMaximum, &s.hoverScalePerUnit, &s.hintDelay,
            &s.moveEndDelay, &s.boardCentre.x, &s.boardCentre.y, &s.lineEffectSpeed, &s.flightStartSpeed,
            &s.flightAcceleration, &s.basketAppearAnimationSpeed, &s.basketWaitAnimationSpeed,
            &s.basketEndAnimationSpeed, &s.orderCountUpTime, &s.basketLabelDelay, &s.orderEntryDelay,
            &s.floatingTextStartAlpha, &s.floatingTextRiseSpeed, &s.floatingTextFadePerSecond,
            &s.firstBasketDelay, &s.tallyInterval, &s.hornFlowerInterval, &s.basketGlideSpeed,
            &s.hiddenPanelOffset, &s.panelSlideSpeed, &s.basketFlyAwaySpeed, &s.pausePowerupDuration,
            &s.doubleChipPowerupDuration, &s.quickBasketSecondsPerFlower, &s.quickGainThreshold,
            &s.extraBasketInterval, &s.goalCompleteDelay, &s.afterBonusEndDelay, &s.afterBonusStepInterval,
            &s.unused54, &s.unused55, &s.tallyItemSpeed, &s.tallyItemAcceleration, &s.bonusCaptionRiseSpeed,
            &s.bonusCaptionTime, &s.offBoardFlightDistance.minimum, &s.offBoardFlightDistance.maximum,
            &s.offBoardFlightRise.minimum, &s.offBoardFlightRise.maximum, &s.offBoardFlightHighestY,
            &s.tallyFlightDistance.minimum, &s.tallyFlightDistance.maximum, &s.tallyFlightRise.minimum,
            &s.tallyFlightRise.maximum, &s.tallyFlightHighestY, &s.fragmentSpeed, &s.fragmentSpeedSpread,
            &s.fragmentThrow.minimum, &s.fragmentThrow.maximum, &s.fragmentLift.minimum, &s.fragmentLift.maximum,
            &s.fragmentHighestY, &s.pointsPerExtraLife, &s.plantedBlinkInterval, &s.plantedBlinkCount,
            &s.flyingSpin.minimum, &s.flyingSpin.maximum, &s.fragmentSpin.minimum, &s.fragmentSpin.maximum,
            &s.shineWaveSpread, &s.shineHalfDuration, &s.idleShineDelay, &s.menuButtonPosition.x,
            &s.menuButtonPosition.y, &s.powerupBlinkPeriod, &s.powerupBlinkPeriods};
}

// Read the same way from the score settings file, after the game file has passed its checks.
std::vector<SettingSlot> ScoreSlots(GameSettings& s)
{
    return {&s.extraBasketBonus, &s.quickGainBonus, &s.unusedScore3, &s.quickBasketBonus, &s.basketEdgeBonus,
            &s.flowerComboBonus, &s.manyFlowersBonus};
}

// Fills each slot in list order, reading a float or an int by the pointer type the slot holds;
// nothing is caught here, so a FileError from opening or reading goes to the caller's handler.
void ReadSettingsFile(VantoranEngine::FileManager& files, const std::string& name,
                      const std::vector<SettingSlot>& slots)
{
    std::unique_ptr<VantoranEngine::FileTextual> file = files.OpenTextual(name, false);
    for (const SettingSlot& slot : slots) {
        if (float* const* value = std::get_if<float*>(&slot))
            **value = file->ReadFloat();
        else
            *std::get<int32_t*>(slot) = file->ReadInt();
    }
}

} // namespace

GameData::GameData(VantoranEngine::Engine& engine)
    : DataKeeper(engine), guiManager(engine.guiManager.get()), guiCamera(engine.guiManager->GetCamera())
{
    // GUI windows belong to the main thread: made here, before the worker loads the rest.
    panelRootWindow = guiManager->CreateUntexturedWindow(1, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr);
    panelLayerWindow = guiManager->CreateUntexturedWindow(1, {0.0f, 0.0f}, {0.0f, 0.0f}, panelRootWindow);
    // The layer comes from this window's own depth, so it is read after the window exists; see
    // depthPerLayer for the division.
    panelLayerWindow->SetLayer(
        static_cast<int32_t>(std::trunc(std::fabs(panelLayerBaseDepth - panelLayerWindow->depth) / depthPerLayer)));
}

GameData::~GameData()
{
    // The child window is deleted before its root, and a null pointer is skipped.
    if (panelLayerWindow)
        guiManager->DeleteWindow(panelLayerWindow);
    if (panelRootWindow)
        guiManager->DeleteWindow(panelRootWindow);
    // The settings are released here, before the other members and the DataKeeper base are
    // destroyed.
    settings.reset();
}

// A refused value is logged through LogFatalError and the settings are still returned, with the
// values read until then; the score file is not read in that case.
std::unique_ptr<GameSettings> GameData::LoadSettings(VantoranEngine::FileManager& files,
                                                    VantoranEngine::MessageManager& log)
{
    auto settings = std::make_unique<GameSettings>();
    try {
        std::vector<SettingSlot> gameSlots = GameSlots(*settings);
        ReadSettingsFile(files, gameSettingsFile, gameSlots);
        // Reads the float at a 1-based position of gameSlots; each checked position must hold a
        // float slot, since std::get throws std::bad_variant_access, not a FileError, for an int
        // slot.
        auto value = [&](int position) { return *std::get<float*>(gameSlots[static_cast<size_t>(position - 1)]); };
        auto refuse = [&](const std::string& what, const char* rule) {
            throw VantoranEngine::FileError(what + " of \"" + gameSettingsFile + "\" must " + rule);
        };
        // Written as !(x > 0) so that a NaN value is refused as well.
        for (int position : positiveGamePositions)
            if (!(value(position) > 0.0f))
                refuse("Value " + std::to_string(position), "be above 0");
        // Each start speed and acceleration is checked alone, then as a pair: 0 and 3 pass, while
        // 0 and 0 or -1 and 5 are refused.
        for (const auto& [speed, acceleration] : speedPairs) {
            for (int position : {speed, acceleration})
                if (!(value(position) >= 0.0f))
                    refuse("Value " + std::to_string(position), "not be below 0");
            if (value(speed) == 0.0f && value(acceleration) == 0.0f)
                refuse("Values " + std::to_string(speed) + " and " + std::to_string(acceleration), "not both be 0");
        }
        constexpr float spread = GameSettings::fragmentSpeedFactorSpread;
        // The speed is linear in the factor, so checking both ends of 1 ± spread covers every
        // piece: with values 2 and -3 and a spread of 0.5, factor 0.5 gives 0.5 and passes but
        // factor 1.5 gives -2.5 and is refused.
        for (float factor : {1.0f - spread, 1.0f + spread})
            if (!(value(fragmentSpeedPosition) + value(fragmentSpreadPosition) * factor > 0.0f))
                refuse("Values " + std::to_string(fragmentSpeedPosition) + " and " +
                           std::to_string(fragmentSpreadPosition),
                       "give every fragment a speed above 0");
        // Reached only when every game value passed its checks.
        ReadSettingsFile(files, scoreSettingsFile, ScoreSlots(*settings));
    } catch (const VantoranEngine::FileError& error) {
        log.LogFatalError(error.message);
    }
    return settings;
}

Model* GameData::GetOrderModel(int32_t index)
{
    // Clamps the index into the order materials, copper, silver and gold at 0, 1 and 2: -1 gives
    // copper and 5 gives gold. LoadResources must have filled them first.
    const size_t clamped = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(orderMaterials.size()) - 1));
    // There is one order model, so each call rebinds its shader and changes the model every
    // earlier caller holds.
    orderModel->SetShaderDescriptor(*orderMaterials[clamped]);
    return orderModel;
}

ShaderUser* GameData::LoadMaterial(const std::string& colour, uint32_t frames)
{
    std::string opacity = colour;
    // The opacity name is the colour name with _alpha inserted before its last four characters, so
    // gui\common\slider.jpg becomes gui\common\slider_alpha.jpg; the name must end in a
    // four-character extension such as .jpg.
    opacity.insert(opacity.size() - std::string(".jpg").size(), "_alpha");
    VantoranEngine::ShaderDescriptor descriptor;
    VantoranEngine::BuildGUIShaderDescriptor(descriptor, colour, opacity, frames);
    // Each material is recorded in materials and its pointer handed out, here and in LoadPair and
    // LoadAtlas.
    materials.push_back(shaders->GetShader(descriptor));
    return materials.back();
}

ShaderUser* GameData::LoadPair(const std::string& colour, const std::string& opacity)
{
    materials.push_back(shaders->GetShader(VantoranEngine::ShaderDescriptor::InitFromTextures(colour, opacity)));
    return materials.back();
}

ShaderUser* GameData::LoadAtlas(const std::string& colour, const std::string& opacity)
{
    materials.push_back(shaders->GetShader(VantoranEngine::ShaderDescriptor::InitFromTextureAtlas(0.0f, colour, opacity)));
    return materials.back();
}

Model* GameData::LoadModel(const std::string& file, float depth)
{
    // Each model is loaded detached with the vertex-colour flag and goes through Keep before its
    // depth is set.
    Model* model = Keep(models->LoadDetachedModel(file, vertexColoursFlag));
    model->depth = depth;
    return model;
}

Model* GameData::Keep(Model* model)
{
    // Keep is also used for the cell border clones and the flower house models, which do not go
    // through LoadModel.
    modelList.emplace_back(model);
    ModelPlayer::PutInGuiClass(model);
    return model;
}

ParticleSystem* GameData::LoadParticles(const std::string& name)
{
    // The name becomes particle systems\<name>.psf; each system uses the GUI camera and is
    // recorded in particleSystemList.
    ParticleSystem* system = particleSystems->LoadParticleSystem("particle systems\\" + name + ".psf", guiCamera);
    particleSystemList.emplace_back(system);
    // A system without a sprite group, or a group without a model, is kept as it is.
    if (system->spriteGroup) {
        system->spriteGroup->sortEnabled = 1;
        if (system->spriteGroup->model)
            ModelPlayer::PutInGuiClass(system->spriteGroup->model);
    }
    return system;
}

// Loads one side's basket models from gui\baskets\models\<side>\; the side's progress bar models
// are set later in LoadResources.
void GameData::LoadBaskets(const std::string& side, BasketModels& b)
{
    const std::string folder = "gui\\baskets\\models\\" + side + "\\";
    // Nine basket models, basket_0 to basket_8, at basketDepth.
    for (int n = 0; n <= 8; ++n)
        b.baskets.push_back(LoadModel(folder + "basket_" + std::to_string(n) + ".mlf", basketDepth));
    b.rope = LoadModel(folder + "rope.mlf", basketRopeDepth);
    b.wheels = LoadModel(folder + "wheels.mlf", basketRopeDepth);
    b.sheetSingle = LoadModel(folder + "sheet_single.mlf", sheetDepth);
    b.sheetDouble = LoadModel(folder + "sheet_double.mlf", sheetDepth);
    b.sheetTriple = LoadModel(folder + "sheet_triple.mlf", sheetDepth);
    // The six sheet entries are stored single, double, triple: entry k of a sheet with n entries
    // sits at n(n-1)/2 + k, so the triple sheet's second entry is at 3 + 1 = 4. The number sheets
    // below follow the same order.
    for (const char* sheet : {"sheet_single_flower_0", "sheet_double_flower_0", "sheet_double_flower_1",
                              "sheet_triple_flower_0", "sheet_triple_flower_1", "sheet_triple_flower_2"})
        b.flowerSheets.push_back(LoadModel(folder + sheet + ".mlf", sheetEntryDepth));
    for (const char* sheet : {"sheet_single_number_0", "sheet_double_number_0", "sheet_double_number_1",
                              "sheet_triple_number_0", "sheet_triple_number_1", "sheet_triple_number_2"})
        b.numberSheets.push_back(LoadModel(folder + sheet + ".mlf", sheetEntryDepth));
    b.helperBasketCollect = LoadModel(folder + "helper_basket_collect.mlf", basketCollectDepth);
}

// The order of the steps matters where one reuses another: the cell model is loaded before its
// clones, each atlas before the models given it, and both basket sides before their flower sheets
// take the small atlas.
void GameData::LoadResources()
{
    // Interface materials; the menu button's comes right after the game logo.
    windowMainMenuMaterial = LoadMaterial("gui\\common\\window_main_menu.jpg");
    profileWindowMaterial = LoadMaterial("gui\\main_menu\\profile_window.jpg");
    const std::string common = "gui\\common\\";
    windowSmallMaterial = LoadMaterial(common + "window_small.jpg");
    windowLargeMaterial = LoadMaterial(common + "window_large.jpg");
    windowMediumMaterial = LoadMaterial(common + "window_medium.jpg");
    buttonShortMaterial = LoadMaterial(common + "button_short.jpg", 4);
    buttonLongMaterial = LoadMaterial(common + "button_long.jpg", 3);
    buttonGlowMaterial = LoadMaterial(common + "button_glow.jpg", 3);
    checkBoxMaterial = LoadMaterial(common + "check_box.jpg", 6);
    editBoxMaterial = LoadMaterial(common + "edit_box.jpg");
    sliderMaterial = LoadMaterial(common + "slider.jpg");
    sliderThumbMaterial = LoadMaterial(common + "slider_toddler.jpg", 3);
    scrollMaterial = LoadMaterial(common + "scroll.jpg");
    scrollThumbMaterial = LoadMaterial(common + "slider_toddler.jpg", 3);
    scrollArrowTopMaterial = LoadMaterial(common + "scroll_arrow_top.jpg", 3);
    scrollArrowBottomMaterial = LoadMaterial(common + "scroll_arrow_bottom.jpg", 3);
    activeProfileFrameMaterial = LoadMaterial(common + "active_profile_frame.jpg");
    highScoresFrameMaterial = LoadMaterial(common + "high_scores_frame.jpg");

    const std::string mainMenu = "gui\\main_menu\\models\\";
    gameLogoModel = LoadModel(mainMenu + "game_logo.MLF", mainMenuDepth);
    menuButtonMaterial = LoadMaterial("gui\\game_panel\\menu_button.jpg", 3);
    helperLogoModel = LoadModel(mainMenu + "helper_logo.mlf", mainMenuDepth);
    helperMainModel = LoadModel(mainMenu + "helper_main.mlf", mainMenuDepth);
    helperProfileModel = LoadModel(mainMenu + "helper_profile.mlf", mainMenuDepth);

    // Cell materials for single, double and triple cells, at indices 0, 1 and 2.
    cellMaterials.push_back(LoadPair("cell\\cell_single.jpg", "cell\\cell_alpha.jpg"));
    cellMaterials.push_back(LoadPair("cell\\cell_double.jpg", "cell\\cell_double_alpha.jpg"));
    cellMaterials.push_back(LoadPair("cell\\cell_triple.jpg", "cell\\cell_triple_alpha.jpg"));
    for (const char* bonus : {"bomb_volume", "bomb_horizontal", "bomb_vertical", "bomb_cross",
                              "random_chip_destruction", "bomb_star"})
        bonusChipModels.push_back(LoadModel(std::string("chips\\bonuses\\models\\") + bonus + ".mlf", chipDepth));
    // Four ice cube models, ice_cube_0 to ice_cube_3.
    for (int n = 0; n <= 3; ++n)
        iceCubeModels.push_back(LoadModel("chips\\models\\ice_cube_" + std::to_string(n) + ".mlf", mainMenuDepth));
    chipModel = LoadModel("chips\\models\\chip.mlf", chipDepth);
    // A copy of the chip model's bounding box as loaded.
    chipBox = chipModel->boundingBox;

    // The same cell.mlf is loaded twice as separate models at different depths, so the shine takes
    // its own material without changing the plain cell.
    cellShineModel = LoadModel("cell\\models\\cell.mlf", -0.000655f);
    cellShineModel->SetShaderDescriptor(*LoadMaterial("cell\\cell_shine.jpg"));
    cellModel = LoadModel("cell\\models\\cell.mlf", -0.000155f);
    // The border models are clones of cellModel, so it must be loaded first; each goes through
    // Keep and then takes its own depth and material.
    cellSelectedBorderModel = Keep(models->CloneDetachedModel(cellModel));
    cellSelectedBorderModel->depth = -0.004055f;
    cellSelectedBorderModel->SetShaderDescriptor(
        *LoadPair("cell\\cell_border_selected.jpg", "cell\\cell_border_selected_alpha.jpg"));
    cellHotBorderModel = Keep(models->CloneDetachedModel(cellModel));
    cellHotBorderModel->depth = -0.003055f;
    cellHotBorderModel->SetShaderDescriptor(*LoadPair("cell\\cell_border_hot.jpg", "cell\\cell_border_hot_alpha.jpg"));

    // LoadSettings logs a refused value itself and still returns a settings object.
    settings = LoadSettings(*files, *log);
    chipFlowerAtlas = LoadAtlas("chips\\flowers.jpg", "chips\\flowers_alpha.jpg");
    LoadFlowerHouse();

    const std::string panel = "gui\\game_panel\\models\\";
    gamePanelModel = LoadModel(panel + "game_panel.mlf", -3.020055f);
    progressBarModel = LoadModel(panel + "progress_bar.mlf", -3.030055f);
    progressBarLineModel = LoadModel(panel + "progress_bar_line.mlf", -3.040055f);
    iconModel = LoadModel(panel + "icon.mlf", -3.040055f);
    iconFlowersModel = LoadModel(panel + "icon_flowers.mlf", -3.040055f);
    // The icon's flowers share the chip flower atlas loaded just above.
    iconFlowersModel->SetShaderDescriptor(*chipFlowerAtlas);
    // Indexed by the level kind.
    constexpr std::array<const char*, GameFramework::levelKindCount> goalIcons{
        "basket", "basket", "dollar", "stone", "bomb", "ice", "combo", "cell", "basket", "basket", "basket"};
    // One material per level kind in LevelKind's order, so goalIconMaterials[kind] is that kind's
    // icon; kinds that share a picture, such as the basket, each still load their own material.
    for (const char* icon : goalIcons)
        goalIconMaterials.push_back(LoadMaterial(std::string("gui\\game_panel\\icon_") + icon + ".jpg"));

    for (const char* effect : {"score", "bonus", "bomb", "line_center", "line", "discard_center", "discard"})
        effectParticleSystems.push_back(LoadParticles(effect));
    // Only the effect systems take effectSpriteDepth; the systems loaded below keep whatever depth
    // they were loaded with.
    for (ParticleSystem* effect : effectParticleSystems)
        if (effect->spriteGroup && effect->spriteGroup->model)
            effect->spriteGroup->model->depth = effectSpriteDepth;
    lifeGettingParticles = LoadParticles("life_getting");
    lifeLosingParticles = LoadParticles("life_losing");
    progressParticles = LoadParticles("progress");
    basketParticles = LoadParticles("basket");
    scoringSimpleParticles = LoadParticles("scoring_simple");
    scoringBombParticles = LoadParticles("scoring_bomb");
    scoringHornParticles = LoadParticles("scoring_horn");
    hornParticles = LoadParticles("horn");
    powerupParticles = LoadParticles("powerup");
    iceParticles = LoadParticles("ice");
    afterBonusParticles = LoadParticles("after_bonus");
    afterBonusFallParticles = LoadParticles("after_bonus_fall");
    powerupAppearParticles = LoadParticles("powerup_appear_particle");
    littleBasketParticles = LoadParticles("little_basket_partilce");
    stageScreenFlowerParticles = LoadParticles("stage_screen_flower_particle");
    bigBasketParticles = LoadParticles("big_basket_particle");
    // Three appear and three use systems, indexed 0 to 2.
    for (int n = 0; n <= 2; ++n)
        scissorsAppearParticles.push_back(LoadParticles("scissors_appear_" + std::to_string(n)));
    for (int n = 0; n <= 2; ++n)
        scissorsUseParticles.push_back(LoadParticles("scissors_use_" + std::to_string(n)));

    levelIconModel = LoadModel(panel + "level_icon.mlf", -2.006999f);
    VantoranEngine::Matrix4 lift;
    // The lift goes into the world matrix, which is then copied to baseMatrix, so the lifted pose
    // is the base.
    VantoranEngine::MakeTranslationMatrix(lift, {0.0f, levelIconHeight, 0.0f});
    levelIconModel->MultiplyWorldMatrix(lift);
    levelIconModel->baseMatrix = levelIconModel->worldMatrix;
    for (int n = 0; n <= 1; ++n) {
        const std::string stem = "gui\\game_panel\\level_icon_" + std::to_string(n);
        // level_icon_0 and level_icon_1, each with its own _alpha file.
        levelIconMaterials.push_back(LoadPair(stem + ".jpg", stem + "_alpha.jpg"));
    }
    lifeModel = LoadModel(panel + "life.mlf", chipDepth);
    levelCompleteBasketModel = LoadModel("gui\\level_complete\\basket_0\\basket_0.mlf", -2.005999f);
    // Both sides must be loaded before their flower sheets take the small flower atlas below.
    LoadBaskets("left", leftBaskets);
    LoadBaskets("right", rightBaskets);

    cellBonusModel = LoadModel("cell\\bonuses\\models\\cell_bonus.mlf", -2.004999f);
    cellBonusBorderModel = LoadModel("cell\\bonuses\\models\\cell_bonus_border.mlf", -0.000699f);
    // Cell bonus materials in the order horn, pause, tornado, x2, at indices 0 to 3.
    for (const char* bonus : {"horn", "pause", "tornado", "x2"})
        cellBonusMaterials.push_back(LoadMaterial(std::string("cell\\bonuses\\cell_bonus_") + bonus + ".jpg"));
    hornAnimationModel = LoadModel("cell\\bonuses\\models\\horn_anim.mlf", -2.007999f);
    tornadoAnimationModel = LoadModel("cell\\bonuses\\models\\tornado_anim.mlf", -2.005999f);

    const std::string levelComplete = "gui\\level_complete\\";
    bonusModel = LoadModel(levelComplete + "models\\bonus.mlf", -0.080055f);
    // The six bonus pictures share one opacity file, bonus_alpha.jpg; the three orders below share
    // order_alpha.jpg and are what GetOrderModel chooses from.
    for (const char* bonus : {"wings", "dollar", "bomb", "flowers", "baskets", "powerups"})
        bonusMaterials.push_back(LoadPair(levelComplete + "bonus_" + bonus + ".jpg", levelComplete + "bonus_alpha.jpg"));
    for (const char* order : {"copper", "silver", "gold"})
        orderMaterials.push_back(LoadPair(levelComplete + "order_" + order + ".jpg", levelComplete + "order_alpha.jpg"));
    orderModel = LoadModel(levelComplete + "models\\order.mlf", -0.080055f);
    orderParticles = LoadParticles("order_particle");

    smallFlowerAtlas = LoadAtlas("gui\\baskets\\flowers_small.jpg", "gui\\baskets\\flowers_small_alpha.jpg");
    // Only the flower sheets take the small atlas; the number sheets keep the material they were
    // loaded with.
    for (BasketModels* side : {&leftBaskets, &rightBaskets})
        for (Model* sheet : side->flowerSheets)
            sheet->SetShaderDescriptor(*smallFlowerAtlas);
    // Twenty-one flower models, flower_0 to flower_20.
    for (int n = 0; n <= 20; ++n)
        levelCompleteFlowers.push_back(
            LoadModel(levelComplete + "basket_0\\flower_" + std::to_string(n) + ".mlf", sheetEntryDepth));

    clockModel = LoadModel(panel + "clock.mlf", -0.010055f);
    clockShadowModel = LoadModel(panel + "clock_shadow.mlf", -0.020055f);
    clockArrowModel = LoadModel(panel + "clock_arrow.mlf", -0.030055f);
    // The basket sides' progress bar models are set here rather than in LoadBaskets.
    leftBaskets.progressBarLine = LoadModel("gui\\baskets\\models\\left\\progress_bar_line.mlf", -0.090055f);
    leftBaskets.progressBar = LoadModel("gui\\baskets\\models\\left\\progress_bar.mlf", -0.080055f);
    rightBaskets.progressBarLine = LoadModel("gui\\baskets\\models\\right\\progress_bar_line.mlf", -0.090055f);
    rightBaskets.progressBar = LoadModel("gui\\baskets\\models\\right\\progress_bar.mlf", -0.080055f);

    // Three glow models, one grey model, three scissors models indexed 0 to 2 and two line models.
    for (int n = 0; n <= 2; ++n)
        scissorsGlowModels.push_back(LoadModel(panel + "scissors_" + std::to_string(n) + "_glow.mlf", -0.010055f));
    scissorsGreyModels.push_back(LoadModel(panel + "scissors_0_grey.mlf", -0.020055f));
    for (int n = 0; n <= 2; ++n)
        scissorsModels.push_back(LoadModel(panel + "scissors_" + std::to_string(n) + ".mlf", -0.030055f));
    for (int n = 0; n <= 1; ++n)
        scissorsLineModels.push_back(LoadModel(panel + "scissors_" + std::to_string(n) + "_line.mlf", -0.040055f));

    const std::string stage = "gui\\stage_screen\\models\\";
    calendarModel = LoadModel(stage + "calendar.mlf", -0.010055f);
    juneModel = LoadModel(stage + "june.mlf", -0.020055f);
    crossModel = LoadModel(stage + "cross.mlf", -0.040055f);
    circleModel = LoadModel(stage + "circle.mlf", -0.050055f);
    buttonRightModel = LoadModel(stage + "button_right.mlf", -0.010055f);
    buttonLeftModel = LoadModel(stage + "button_left.mlf", -0.010055f);
    // Day numbers 1 to 30 are stored at indices 0 to 29.
    for (int n = 1; n <= 30; ++n)
        dayNumberModels.push_back(LoadModel(stage + std::to_string(n) + ".mlf", -0.030055f));
    // cellDestructionModels is filled by index, four entries 0 to 3.
    for (int n = 0; n <= 3; ++n)
        cellDestructionModels[static_cast<size_t>(n)] =
            LoadModel("cell\\models\\cell_destruction_" + std::to_string(n) + ".mlf", mainMenuDepth);
    basketHelperModel = LoadModel(levelComplete + "models\\basket_helper.mlf", -0.050055f);
    flowerScreenModel = LoadModel(stage + "flower_screen.mlf", -0.000699f);
    // The butterflies are loaded at depth 0.
    for (int n = 0; n <= 3; ++n)
        butterflyModels.push_back(LoadModel("backgrounds\\plants\\models\\butterfly_" + std::to_string(n) + ".mlf", 0.0f));
    stageDialogModel = LoadModel(stage + "dialog_window.mlf", -0.010055f);
}

void GameData::LoadFlowerHouse()
{
    // This local name hides the member, so the model manager is reached as this->models below.
    const std::string models = "backgrounds\\flower_house\\models\\";
    try {
        std::unique_ptr<VantoranEngine::FileTextual> file = files->OpenTextual(flowerHouseFile, false);
        std::string name;
        // The file is read in three blocks, each led by its count: scene model names; groups, each
        // a flower count, a value and that many flower numbers; flower model names, each followed
        // by its layer.
        const int32_t sceneCount = file->ReadInt();
        // A count beyond the end of the file stops at the end: the words there read as empty or 0.
        for (int32_t i = 0; i < sceneCount && !file->endOfFile; ++i) {
            GameFramework::ReadNextWord(*file, name);
            flowerHouseSceneModels.push_back(Keep(this->models->LoadDetachedModel(models + name, vertexColoursFlag)));
        }
        const int32_t groupCount = file->ReadInt();
        for (int32_t i = 0; i < groupCount && !file->endOfFile; ++i) {
            // A group cut short by the end of the file is still added, with the flowers read so
            // far.
            FlowerHouseGroup group;
            const int32_t count = file->ReadInt();
            group.value = file->ReadInt();
            for (int32_t j = 0; j < count && !file->endOfFile; ++j)
                group.flowers.push_back(file->ReadInt());
            flowerHouseGroups.push_back(std::move(group));
        }
        const int32_t flowerCount = file->ReadInt();
        for (int32_t i = 0; i < flowerCount && !file->endOfFile; ++i) {
            GameFramework::ReadNextWord(*file, name);
            // The flower model and its layer are pushed in the same pass, so index i of both lists
            // refers to the same flower.
            flowerHouseFlowerModels.push_back(Keep(this->models->LoadDetachedModel(models + name, vertexColoursFlag)));
            flowerHouseFlowerLayers.push_back(file->ReadInt());
        }
    } catch (const VantoranEngine::FileError& error) {
        // A FileError ends the read where it happened, keeping what was loaded so far, and is
        // logged.
        log->LogFatalError(error.message);
    }
    // Outside the try, so the stroke material is loaded even when reading the file fails.
    flowerHouseStrokeMaterial = LoadMaterial("backgrounds\\flower_house\\flower_house_flowers_stroke.jpg");
}

} // namespace Petalwork
