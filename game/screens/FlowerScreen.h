#pragma once
// FlowerScreen: a screen's own flower-screen model, which closes over the screen with flowers
// (animation 0, frames 0-15) and opens again (animation 1, frames 15-30). The level-complete and
// stage-complete overlays clone the bundle's model; the level-loading screen reads the file itself.
//
// Rules:
// - The model is drawn in the GUI class at the depth its owner gives (the overlays': -1000, over the
//   board and panel) and starts hidden.
// - A model whose frames the engine does not play (the box that stands in for a missing file, or no
//   prototype at all) ends each animation at once, so its owner never waits on it.
// - Main thread only.

#include "engine/render/ModelDeleter.h"

#include <string>

namespace VantoranEngine {
class Engine;
class Model;
} // namespace VantoranEngine

namespace GameFramework {
class SoundPlayer;
}

namespace Petalwork {

class FlowerScreen {
public:
    static constexpr int appearAnimation = 0;    // frames 0-15: closes over the screen
    static constexpr int disappearAnimation = 1; // frames 15-30: opens again
    static constexpr float depth = -1000.0f;     // the overlays'

    // A clone of `prototype` at the overlays' depth; no model without a prototype.
    FlowerScreen(VantoranEngine::Engine* engine, const VantoranEngine::Model* prototype);
    // The model in `fileName` (the engine's box when the file is missing) at `modelDepth`.
    FlowerScreen(VantoranEngine::Engine* engine, const std::string& fileName, float modelDepth);
    ~FlowerScreen();

    FlowerScreen(const FlowerScreen&) = delete;
    FlowerScreen& operator=(const FlowerScreen&) = delete;

    void SetDrawn(bool drawn);
    bool IsDrawn() const;
    // Plays the animation once from its first frame.
    void Play(int animation);
    // Shows the screen and plays its appearing animation with the appearing sound (none without a player).
    void Appear(GameFramework::SoundPlayer* soundPlayer);
    int GetCurrentAnimation() const { return current; }
    bool IsPlaying() const;
    // The animation is the one last played and plays no longer.
    bool HasEnded(int animation) const { return current == animation && !IsPlaying(); }
    VantoranEngine::Model* GetModel() const { return model.get(); }

private:
    FlowerScreen(VantoranEngine::OwnedModel model, float modelDepth);

    VantoranEngine::OwnedModel model; // null without prototype
    int current = appearAnimation;
};

} // namespace Petalwork
