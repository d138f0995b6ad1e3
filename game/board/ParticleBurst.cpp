/*
 * Starts a particle system over a world box: it shows the system's sprites, moves the system to
 * the box's centre in the screen plane and turns emission on.
 */
#include "game/board/ParticleBurst.h"

#include "engine/render/BoundingBox.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteGroup.h"

namespace Petalwork {

void ParticleBurst::Over(VantoranEngine::ParticleSystem* system, const VantoranEngine::BoundingBox& worldBox)
{
    if (system == nullptr)
        return;
    if (system->spriteGroup != nullptr)
        system->spriteGroup->SetShown(true);
    const VantoranEngine::Vector3 at{worldBox.centre.x, worldBox.centre.y, 0.0f};
    system->position = at;
    // The emitter box is the world box minus the position. For example, the box (100, 50)-(140,
    // 70) puts the system at (120, 60) with an emitter box of (-20, -10)-(20, 10).
    system->emitterBox = VantoranEngine::BoundingBox::FromCorners(worldBox.worldMin - at, worldBox.worldMax - at);
    system->emitting = 1;
}

} // namespace Petalwork
