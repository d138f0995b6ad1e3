/*
 * Puts the rules of CellManagerLogic on the engine's models: each cell hook the rules call is
 * passed to the board Cell through a downcast, and the selection and hover markers, cut rings and
 * tornado are placed, shown or hidden to match. A manager is built either from prebuilt cells and
 * markers handed in, or from the level's parts, in which case MakeOwn builds the cells' shared
 * context, MakeCells builds the cells on it, and Clone copies every model. Cloned models are held
 * in `owned` and deleted with the manager, after the cells are released.
 */
#include "game/board/CellManager.h"

#include "game/board/BasketProgress.h"
#include "game/board/BoardSettings.h"
#include "game/board/ChipManager.h"
#include "game/bundle/GameData.h"
#include "game/bundle/ModelPlayer.h"
#include "game/board/Scissors.h"

#include "engine/core/devices/Controls.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/gui/GUIManager.h"

#include "framework/StageInfo.h"

namespace Petalwork {

using P = ModelPlayer;

CellManager::CellManager(std::vector<std::unique_ptr<Cell>> cells_, const BoardLayout& layout,
                         const GameSettings& settings_, const GameFramework::StageInfo& stage_, bool relax,
                         ChipManagerLogic& chips_, LevelProgress& progress_, PowerupManager& powerups_,
                         ScoreGroups& groups_, SoundSink& sounds_, RandomSource& random_, Markers markers_)
    : CellManagerLogic(AsLogic(std::move(cells_)), layout, settings_, stage_, relax, chips_, progress_, powerups_,
                       groups_, sounds_, random_),
      markers(markers_)
{
    // Markers handed in start hidden; a null marker is skipped by Place.
    Place(markers.selection, nullptr);
    Place(markers.hover, nullptr);
}

// Delegating through MakeOwn lets the cells be built on the context before the base class is
// constructed; the Own object moves into `own` only afterwards. Because Own lives on the heap and
// only the pointer moves, the context keeps the address the cells were given.
CellManager::CellManager(const CellManagerParts& parts) : CellManager(parts, MakeOwn(parts)) {}

CellManager::CellManager(const CellManagerParts& parts, std::unique_ptr<Own> made)
    : CellManagerLogic(MakeCells(parts, *made), parts.layout, *parts.data.settings, parts.stage, parts.relax,
                       parts.chips, parts.progress, parts.powerups, parts.groups, parts.sounds, parts.random),
      own(std::move(made)), modelManager(&parts.models), camera(parts.camera), baskets(parts.baskets)
{
    // modelManager was set in the initializer list, so Clone works here; it returns null for a
    // null prototype.
    markers.selection = Clone(parts.data.cellSelectedBorderModel);
    markers.hover = Clone(parts.data.cellHotBorderModel);
    Place(markers.selection, nullptr);
    Place(markers.hover, nullptr);
    // Every ring is a hot-border clone that stays hidden until HighlightCut places it.
    for (VantoranEngine::Model*& ring : highlights) {
        ring = Clone(parts.data.cellHotBorderModel);
        P::SetDrawn(ring, false);
    }
    tornado = Clone(parts.data.tornadoAnimationModel);
    if (tornado) {
        P::AddRange(tornado, 0, 0, 35);
        P::AddRange(tornado, 1, 35, 50);
        // Kept so ShowTornado replays at the model's own speed; without an animation control it
        // stays 1.
        if (tornado->animationControl)
            tornadoSpeed = tornado->animationControl->speed;
        P::SetDrawn(tornado, false);
    }
    SetScissors(parts.scissors);
}

CellManager::~CellManager()
{
    // The cells use this manager's context: they go first.
    ReleaseCells();
    // Cloned models go here, after the cells, while the context in `own` is still alive.
    owned.clear();
}

std::unique_ptr<CellManager::Own> CellManager::MakeOwn(const CellManagerParts& parts)
{
    auto own = std::make_unique<Own>();
    // The context is built last because it is given these three fields of `own`.
    own->prototypes = MakeCellPrototypes(parts.data, parts.camera);
    own->timings = MakeCellTimings(*parts.data.settings);
    own->fragments = MakeFragmentSettings(*parts.data.settings);
    own->context = std::make_unique<CellContext>(CellContext{parts.models, parts.particles, own->prototypes,
                                                             own->timings, own->fragments, parts.sounds, parts.score,
                                                             parts.popups, parts.powerups,
                                                             parts.stage.powerupLifetime});
    return own;
}

std::vector<std::unique_ptr<CellLogic>> CellManager::MakeCells(const CellManagerParts& parts, Own& own)
{
    std::vector<std::unique_ptr<CellLogic>> result;
    // One cell per layout record, in layout order; an empty layout gives a manager with no cells.
    for (const BoardCell& record : parts.layout.cells) {
        auto cell = std::make_unique<Cell>(*own.context, record.centre, record.fileType, record.reserved);
        // The Cell constructor takes no line end, so it is copied afterwards.
        cell->lineEnd = record.lineEnd;
        result.push_back(std::move(cell));
    }
    return result;
}

std::vector<std::unique_ptr<CellLogic>> CellManager::AsLogic(std::vector<std::unique_ptr<Cell>> cells)
{
    std::vector<std::unique_ptr<CellLogic>> result;
    for (auto& cell : cells)
        result.push_back(std::move(cell));
    return result;
}

VantoranEngine::Model* CellManager::Clone(const VantoranEngine::Model* prototype)
{
    // The manager built from handed-in cells has no model manager, so every clone there is null.
    if (!prototype || !modelManager)
        return nullptr;
    VantoranEngine::Model* model = modelManager->CloneModel(prototype, camera, 0);
    model->depth = prototype->depth;
    P::KeepBase(model);
    // The ownership handle ties the clone's lifetime to this manager.
    owned.push_back(modelManager->Own(model));
    return model;
}

BoardInput CellManager::ReadInput(const VantoranEngine::Controls& controls, const VantoranEngine::GUIManager& gui)
{
    BoardInput input;
    const VantoranEngine::Vector2 cursor = gui.GetCursorPosition();
    input.cursor = {cursor.x, cursor.y};
    input.mouse1Pressed = controls.IsKeyPressed("MOUSE1");
    input.mouse1Down = controls.IsKeyDown("MOUSE1");
    input.mouse2Pressed = controls.IsKeyPressed("MOUSE2");
    // True while any key is either pressed this frame or held down.
    input.anyKey = controls.IsAnyKeyPressed() || controls.IsAnyKeyDown();
    return input;
}

void CellManager::PlaceAt(VantoranEngine::Model* model, BoardPoint at)
{
    P::Place(model, at.x, at.y);
    P::SetDrawn(model, true);
}

void CellManager::Place(VantoranEngine::Model* marker, const CellLogic* cell)
{
    // A null marker is ignored, a null cell hides the marker, and otherwise the marker is drawn at
    // the cell's centre.
    if (!marker)
        return;
    if (!cell) {
        P::SetDrawn(marker, false);
        return;
    }
    PlaceAt(marker, cell->centre);
}

bool CellManager::TileHolds(const CellLogic& cell, BoardPoint point) const
{
    const VantoranEngine::Model* tile = Of(cell).tile.get();
    if (!tile)
        return CellManagerLogic::TileHolds(cell, point);
    VantoranEngine::BoundingBox box;
    tile->ComputeBoundingBox(box, true);
    // The bounds are inclusive: for a box from (100, 200) to (150, 250), the point (150, 220) is
    // on the tile and (151, 220) is not.
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}

bool CellManager::ChipUnderCursor(const CellLogic& cell, BoardPoint point) const
{
    // An empty cell never has a chip under the cursor; otherwise the chip's own inset box decides.
    return cell.chip && ChipManager::Of(*cell.chip).HitTest(point);
}

void CellManager::SelectCell(CellLogic& cell)
{
    Of(cell).Select();
    Place(markers.selection, &cell);
}

void CellManager::DeselectCell(CellLogic& cell)
{
    Of(cell).Deselect();
    Place(markers.selection, nullptr);
}

void CellManager::PickUpPowerup(CellLogic& cell)
{
    // Without a powerup nothing happens and the pick-up count does not change.
    if (cell.powerup == PowerupKind::None)
        return;
    Of(cell).PickUpPowerup();
    ++powerupsPickedUp;
}

void CellManager::UpdateHover(bool locked, const BoardInput& input)
{
    // Hidden first, so the marker disappears when input is locked, the scissors are armed, or no
    // tile lies under the cursor.
    HideHover();
    if (locked || (scissors && scissors->armedMode != ScissorsLogic::ArmedMode::None))
        return;
    // Cells are searched in order, so where tiles overlap the earlier cell takes the hover.
    for (CellLogic* cell : cells) {
        if (cell->HasTile() && TileHolds(*cell, input.cursor)) {
            Place(markers.hover, cell);
            return;
        }
    }
}

void CellManager::HideCutHighlights()
{
    for (VantoranEngine::Model* ring : highlights)
        P::SetDrawn(ring, false);
}

void CellManager::HighlightCut(const std::vector<ChipLogic*>& area)
{
    // Only the first min(area size, ring count) chips get a ring; rings past the area size are not
    // changed here.
    for (size_t i = 0; i < area.size() && i < highlights.size(); ++i)
        PlaceAt(highlights[i], area[i]->position);
}

void CellManager::MarkUntouchedBaskets()
{
    if (baskets)
        baskets->MarkUntouchedBaskets();
}

void CellManager::ClearUntouchedMarks()
{
    if (baskets)
        baskets->ClearUntouchedMarks();
}

bool CellManager::TornadoAnimationEnded(int animation) const
{
    // Without a tornado model the rules' own answer is used.
    return tornado ? P::HasEnded(tornado, animation) : CellManagerLogic::TornadoAnimationEnded(animation);
}

void CellManager::ShowTornado(bool shown, int animation)
{
    if (!tornado)
        return;
    P::SetDrawn(tornado, shown);
    // Hiding only stops drawing; playback starts again, at the saved speed, each time the tornado
    // is shown.
    if (shown)
        P::Play(tornado, animation, tornadoSpeed, false);
}

} // namespace Petalwork
