#pragma once
// ModelPlayer: the few things the level's parts and the screens do to an engine model: clone it at a
// depth, show or hide it (the manager's active flag, which is also what lets its animation advance), put
// it in the GUI drawing class, place it at its base matrix moved by an offset, tint it, and play,
// restart, stop or test one of its animation ranges. Every function accepts a null
// model (a part whose prototype is missing) and a model without animation.
//
// "Animation k has ended" means k is the current range and it no longer plays: a looping range never
// ends, and a hidden model's animation never advances.

#include "engine/render/BoundingBox.h"
#include "game/board/model/BasketLogic.h"

namespace VantoranEngine {
class Camera;
class Model;
class ModelManager;
struct Color;
} // namespace VantoranEngine

namespace Petalwork {

class ModelPlayer {
public:
    // The range id of all the model's frames, the one a model plays until it is given ranges of its own.
    static constexpr int wholeModel = -1;

    // A clone of `prototype` listed with `models` in `camera` at `depth`, its current matrix kept as its
    // base; null without a prototype. The caller owns it (delete through the manager's deleter).
    static VantoranEngine::Model* CloneAt(VantoranEngine::ModelManager& models, const VantoranEngine::Model* prototype,
                                          VantoranEngine::Camera* camera, float depth);
    // The same at the prototype's own depth.
    static VantoranEngine::Model* CloneAtOwnDepth(VantoranEngine::ModelManager& models,
                                                  const VantoranEngine::Model* prototype,
                                                  VantoranEngine::Camera* camera);
    static void SetDrawn(VantoranEngine::Model* model, bool drawn);
    static bool IsDrawn(const VantoranEngine::Model* model);
    // Out of the lit, depth-tested scene, drawn back to front by the depth its owner writes.
    static void PutInGuiClass(VantoranEngine::Model* model);
    // Base matrix, then a scale by (scale, scale, 1), a turn by `angle` about z (radians) and a translation
    // by (x, y, 0), in that order; a scale of 1 and an angle of 0 are skipped.
    static void Place(VantoranEngine::Model* model, float x, float y, float angle = 0.0f, float scale = 1.0f);
    static void SetColour(VantoranEngine::Model* model, const BasketColour& colour);
    static void Tint(VantoranEngine::Model* model, const VantoranEngine::Color& colour);
    // Takes the model's current matrix as its base matrix.
    static void KeepBase(VantoranEngine::Model* model);

    static void AddRange(VantoranEngine::Model* model, int id, unsigned first, unsigned last);
    // Plays range `id` from its start.
    static void Play(VantoranEngine::Model* model, int id, float speed, bool loop);
    // Makes `id` the current range at its start without playing it.
    static void Select(VantoranEngine::Model* model, int id);
    // Range `id` from its start, once, playing or held at its first frame; the speed stays.
    static void Restart(VantoranEngine::Model* model, int id, bool playing);
    static bool IsCurrent(const VantoranEngine::Model* model, int id);
    static bool IsPlaying(const VantoranEngine::Model* model, int id);
    static bool HasEnded(const VantoranEngine::Model* model, int id);
    static bool IsLooping(const VantoranEngine::Model* model, int id);
    // Position within the current range, 0 .. 1 of its length.
    static void SetPosition(VantoranEngine::Model* model, float fraction);
    // The model's world box; an empty box at the origin without a model.
    static VantoranEngine::BoundingBox Box(const VantoranEngine::Model* model);
    // The world box a vertex-animated model will have once the engine's model pass of this frame has
    // stepped its animation by the frame time; the current box of any other model, and of a hidden one.
    static VantoranEngine::BoundingBox NextBox(const VantoranEngine::Model* model);
};

} // namespace Petalwork
