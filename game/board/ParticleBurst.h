#pragma once
// ParticleBurst: the one way the level and the screens start a particle effect over something they show
// (a flower being planted, the stage's order, the progress bar). A system emits each particle at its
// position plus a random point of its emitter box, so the emitter box must be given relative to that
// position: a box in world units around a position already at its centre lands at twice the centre.
//
// Rules:
// - The system sits at the box's centre in the screen plane (x, y, z 0) and its emitter box is the
//   world box taken around that point, so every particle starts inside the given box.
// - Depths stay the caller's: each effect has its own place in front of its model.
// - Main thread only.

namespace VantoranEngine {
class BoundingBox;
class ParticleSystem;
} // namespace VantoranEngine

namespace Petalwork {

class ParticleBurst {
public:
    // Shows the system's sprite group, places it over `worldBox` (a model's world box) and starts it
    // emitting. Nothing without a system.
    static void Over(VantoranEngine::ParticleSystem* system, const VantoranEngine::BoundingBox& worldBox);
};

} // namespace Petalwork
