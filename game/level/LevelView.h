#pragma once
// LevelView: what the in-level panel reads of the running level, and nothing else. The running level
// implements it; the panel holds it only between its Show and Hide and never changes what it reads.
//
// Rules:
// - A part the level does not have is null; the panel then shows nothing for it.
// - The three "this frame" questions answer for the level's last update (the panel runs before the level).

namespace Petalwork {

class BasketProgress;
class LevelProgress;
class ScoreManager;

class LevelView {
public:
    virtual const ScoreManager* Scores() const = 0;
    virtual const BasketProgress* Baskets() const = 0;
    virtual const LevelProgress* Progress() const = 0;
    // The bonus tally has begun to close.
    virtual bool TallyClosing() const = 0;
    virtual bool LifeGainedThisFrame() const = 0;
    virtual bool LifeLostThisFrame() const = 0;
    virtual bool NoMoreMovesThisFrame() const = 0;

protected:
    ~LevelView() = default;
};

} // namespace Petalwork
