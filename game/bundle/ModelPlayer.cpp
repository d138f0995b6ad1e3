/*
 * Thin static helpers over the engine's Model fields that the level parts and screens share. Each
 * one first checks the model pointer, and each animation helper also checks the animation control,
 * so a part whose prototype is missing simply does nothing. The animation helpers write the
 * player's fields (currentId, time, speed, loop, play) directly and leave the stepping to the
 * engine. Place, KeepBase and the clone functions share one convention: a model's base matrix is
 * its resting pose, and every placement starts again from it.
 */
#include "game/bundle/ModelPlayer.h"

#include "engine/render/AnimationControl.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>

namespace Petalwork {

using VantoranEngine::Model;

Model* ModelPlayer::CloneAt(VantoranEngine::ModelManager& models, const Model* prototype,
                            VantoranEngine::Camera* camera, float depth)
{
    if (!prototype)
        return nullptr;
    // The depth is set and the base matrix is kept only after cloning, so a later Place starts
    // from the clone's own starting matrix.
    Model* model = models.CloneModel(prototype, camera, 0);
    model->depth = depth;
    KeepBase(model);
    return model;
}

Model* ModelPlayer::CloneAtOwnDepth(VantoranEngine::ModelManager& models, const Model* prototype,
                                    VantoranEngine::Camera* camera)
{
    // A null prototype gets depth 0 here, but CloneAt returns null for it anyway.
    return CloneAt(models, prototype, camera, prototype ? prototype->depth : 0.0f);
}

void ModelPlayer::SetDrawn(Model* model, bool drawn)
{
    if (!model)
        return;
    if (drawn)
        model->flags |= VantoranEngine::ModelFlag::active;
    else
        model->flags &= ~VantoranEngine::ModelFlag::active;
}

bool ModelPlayer::IsDrawn(const Model* model)
{
    return model && (model->flags & VantoranEngine::ModelFlag::active);
}

void ModelPlayer::PutInGuiClass(Model* model)
{
    namespace ModelFlag = VantoranEngine::ModelFlag;
    if (!model)
        return;
    // Lighting and depth testing are switched off so that the order among GUI models comes only
    // from the depth each owner writes (manualDepth, drawn back to front).
    model->flags &= ~(ModelFlag::lit | ModelFlag::depthTest | ModelFlag::frontToBack);
    model->flags |= ModelFlag::backToFront | ModelFlag::manualDepth;
}

void ModelPlayer::Place(Model* model, float x, float y, float angle, float scale)
{
    if (!model)
        return;
    // Restoring the base first means repeated calls do not pile up: placing at (10, 0) twice
    // leaves the model at 10, not 20.
    model->RestoreBaseMatrix();
    if (scale != 1.0f) {
        VantoranEngine::Matrix4 m;
        VantoranEngine::SetIdentityMatrix(m);
        // Only the x and y diagonal entries are scaled, so z keeps a scale of 1.
        m[0] = scale;
        m[5] = scale;
        model->MultiplyWorldMatrix(m);
    }
    if (angle != 0.0f) {
        VantoranEngine::Matrix4 r;
        VantoranEngine::MakeRotationZMatrix(r, angle);
        model->MultiplyWorldMatrix(r);
    }
    VantoranEngine::Matrix4 t;
    VantoranEngine::MakeTranslationMatrix(t, {x, y, 0.0f});
    model->MultiplyWorldMatrix(t);
}

void ModelPlayer::SetColour(Model* model, const BasketColour& c)
{
    // BasketColour's four channels are copied into the engine colour in r, g, b, a order.
    if (model && model->vertexBuffer)
        model->vertexBuffer->SetColor({c.r, c.g, c.b, c.a});
}

void ModelPlayer::Tint(Model* model, const VantoranEngine::Color& colour)
{
    if (model && model->vertexBuffer)
        model->vertexBuffer->SetColor(colour);
}

void ModelPlayer::KeepBase(Model* model)
{
    // Place later restores this matrix, so calling KeepBase after moving a model makes that
    // position its new resting pose.
    if (model)
        model->baseMatrix = model->worldMatrix;
}

void ModelPlayer::AddRange(Model* model, int id, unsigned first, unsigned last)
{
    if (model && model->animationControl)
        model->animationControl->AddAnimation(id, first, last);
}

void ModelPlayer::Play(Model* model, int id, float speed, bool loop)
{
    if (!model || !model->animationControl)
        return;
    auto& a = *model->animationControl;
    a.currentId = id;
    // Resetting time to 0 starts the range from its first frame, even if it is already the current
    // range.
    a.time = 0.0f;
    a.speed = speed;
    a.loop = loop ? 1 : 0;
    a.play = 1;
}

void ModelPlayer::Select(Model* model, int id)
{
    if (!model || !model->animationControl)
        return;
    auto& a = *model->animationControl;
    a.currentId = id;
    a.time = 0.0f;
    // Speed and loop are left as they were; only the range and the start position change.
    a.play = 0;
}

void ModelPlayer::Restart(Model* model, int id, bool playing)
{
    if (!model || !model->animationControl)
        return;
    auto& a = *model->animationControl;
    a.currentId = id;
    a.time = 0.0f;
    // Loop is always cleared, so a range restarted here runs once and then reaches HasEnded.
    a.loop = 0;
    a.play = playing ? 1 : 0;
}

bool ModelPlayer::IsCurrent(const Model* model, int id)
{
    return model && model->animationControl && model->animationControl->currentId == id;
}

bool ModelPlayer::IsPlaying(const Model* model, int id)
{
    // IsCurrent has already checked the model and its control, so dereferencing here is guarded.
    return IsCurrent(model, id) && model->animationControl->play;
}

bool ModelPlayer::HasEnded(const Model* model, int id)
{
    // A missing model or one without animation has nothing to wait for.
    if (!model || !model->animationControl)
        return true;
    // If another range is current, this returns false even when nothing is playing.
    return IsCurrent(model, id) && !model->animationControl->play;
}

bool ModelPlayer::IsLooping(const Model* model, int id)
{
    return IsPlaying(model, id) && model->animationControl->loop;
}

void ModelPlayer::SetPosition(Model* model, float fraction)
{
    if (!model || !model->animationControl)
        return;
    auto& a = *model->animationControl;
    const auto it = a.animations.find(a.currentId);
    if (it == a.animations.end())
        return;
    // The length is last minus first in frames, and it is 0 when first exceeds last. For example,
    // range 15..30 gives 15, so a fraction of 0.5 sets time to 7.5. A range id that was never
    // added is ignored.
    const float length = static_cast<float>(it->second.last - std::min(it->second.first, it->second.last));
    a.time = std::clamp(fraction, 0.0f, 1.0f) * length;
}

VantoranEngine::BoundingBox ModelPlayer::Box(const Model* model)
{
    return model ? model->boundingBox : VantoranEngine::BoundingBox{};
}

VantoranEngine::BoundingBox ModelPlayer::NextBox(const Model* model)
{
    using VantoranEngine::ModelFlag::active;
    using VantoranEngine::ModelFlag::morphFrames;
    // Only visible models with morph frames are stepped by the model pass. Every other model keeps
    // its current box.
    if (!model || !model->animationControl || (model->flags & (active | morphFrames)) != (active | morphFrames) ||
        model->frameBoxes.empty())
        return Box(model);
    // The same step and blend the model pass makes, on a copy of the player.
    VantoranEngine::AnimationControl next(*model->animationControl);
    // The copy is stepped so that the real player does not advance twice in one frame.
    next.Update();
    const size_t last = model->frameBoxes.size() - 1;
    VantoranEngine::BoundingBox box;
    // Frame indices past the recorded boxes are clamped to the last one.
    VantoranEngine::LerpBoundingBox(box, model->frameBoxes[std::min<size_t>(next.currentFrame, last)],
                                    model->frameBoxes[std::min<size_t>(next.nextFrame, last)], next.blend);
    // The blended local box is brought into world space by the model's world matrix before its
    // bounds are recomputed.
    VantoranEngine::MultiplyMatrices(box.transform, model->worldMatrix, box.transform);
    box.Update(true);
    return box;
}

} // namespace Petalwork
