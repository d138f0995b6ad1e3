#pragma once
// LevelWindows: the windows a running level asks for (its tips, the relax-mode question and the order
// tips) and whose answers it waits on. Their owner, the game object, makes, runs, shows and deletes them;
// the level only asks here and reads the answers back.
//
// Rules:
// - The level opens them when it is built and closes them when it is destroyed; they live no longer.
// - The owner runs them once a frame, just before the level.
// - The relax and order questions are asked only when Open asked for that window (HasRelaxQuestion,
//   HasOrderTips); the tips always exist between Open and Close.

#include "framework/LevelInfo.h"

namespace Petalwork {

class LevelWindows {
public:
    // The tips of `level`; the relax-mode question and the order tips when asked for.
    virtual void Open(const GameFramework::LevelInfo& level, bool relaxQuestion, bool orderTips) = 0;
    virtual void Close() = 0;

    virtual void ShowTips(bool shown) = 0;
    virtual bool TipsShown() const = 0;
    virtual bool TipsFinished() const = 0;

    virtual bool HasRelaxQuestion() const = 0;
    virtual void AskRelaxQuestion() = 0;
    virtual bool RelaxQuestionShown() const = 0;
    // Drawn, or still fading out.
    virtual bool RelaxQuestionOnScreen() const = 0;
    virtual bool RelaxQuestionAnswered() const = 0;
    // The answer was yes (a restart in relax mode).
    virtual bool RelaxAnswerIsYes() const = 0;

    virtual bool HasOrderTips() const = 0;
    virtual void BeginOrderTips() = 0;
    virtual bool OrderTipsBegun() const = 0;
    virtual bool OrderTipsFinished() const = 0;
    // Drawn, or still fading out.
    virtual bool OrderTipsOnScreen() const = 0;

protected:
    ~LevelWindows() = default;
};

} // namespace Petalwork
