#pragma once
// Where a particle effect's particles are born, as the level and the screens' tests check it: a system
// emits at its position plus a random point of its emitter box, so the region is that box moved by the
// position, whatever the two are on their own.

#include "engine/render/BoundingBox.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

inline void ExpectBurstOver(const VantoranEngine::ParticleSystem& system, const VantoranEngine::BoundingBox& box)
{
    constexpr float tolerance = 1e-3f;
    EXPECT_NE(system.emitting, 0);
    EXPECT_NEAR(system.position.x + system.emitterBox.worldMin.x, box.worldMin.x, tolerance);
    EXPECT_NEAR(system.position.y + system.emitterBox.worldMin.y, box.worldMin.y, tolerance);
    EXPECT_NEAR(system.position.x + system.emitterBox.worldMax.x, box.worldMax.x, tolerance);
    EXPECT_NEAR(system.position.y + system.emitterBox.worldMax.y, box.worldMax.y, tolerance);
}
