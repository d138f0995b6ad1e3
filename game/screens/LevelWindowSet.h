#pragma once
// LevelWindowSet: one level's windows (tips, relax-mode question, order tips), owned by the game object and
// opened and closed at that level's asking (see LevelWindows).
//
// Rules:
// - One set per level: a level built beside the running one (tests do) has its own.
// - Update runs the open windows, tips first, then the relax question, then the order tips.
// - The windows' texts are read under the language code given at construction. Main thread only.

#include "game/level/LevelWindows.h"

#include <memory>
#include <string>

namespace VantoranEngine {
class Engine;
}

namespace Petalwork {

class GameData;
class GUIOrderWindow;
class GUIRelaxModeWindow;
class GUITipWindow;

class LevelWindowSet final : public LevelWindows {
public:
    LevelWindowSet(const GameData& gameData, VantoranEngine::Engine* engine, const std::string& languageCode);
    ~LevelWindowSet();

    void Open(const GameFramework::LevelInfo& level, bool relaxQuestion, bool orderTips) override;
    void Close() override;
    void Update();
    bool IsOpen() const { return tipWindow != nullptr; }

    void ShowTips(bool shown) override;
    bool TipsShown() const override;
    bool TipsFinished() const override;

    bool HasRelaxQuestion() const override { return relaxWindow != nullptr; }
    void AskRelaxQuestion() override;
    bool RelaxQuestionShown() const override;
    bool RelaxQuestionOnScreen() const override;
    bool RelaxQuestionAnswered() const override;
    bool RelaxAnswerIsYes() const override;

    bool HasOrderTips() const override { return orderWindow != nullptr; }
    void BeginOrderTips() override;
    bool OrderTipsBegun() const override;
    bool OrderTipsFinished() const override;
    bool OrderTipsOnScreen() const override;

    // Null while no level has them open.
    GUITipWindow* GetTipWindow() const { return tipWindow.get(); }
    GUIRelaxModeWindow* GetRelaxModeWindow() const { return relaxWindow.get(); }
    GUIOrderWindow* GetOrderWindow() const { return orderWindow.get(); }

private:
    const GameData& gameData;
    VantoranEngine::Engine* engine;
    std::string languageCode;
    std::unique_ptr<GUITipWindow> tipWindow;
    std::unique_ptr<GUIRelaxModeWindow> relaxWindow;
    std::unique_ptr<GUIOrderWindow> orderWindow;
};

} // namespace Petalwork
