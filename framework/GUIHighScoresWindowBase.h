#pragma once
// Base of the high-score window. Window contract as in GUILogosWindowBase.h.

#include "framework/GUIResultWindowBase.h"

#include <cstdint>

namespace GameFramework {

class HighScoresTable;
struct HighScoreEntry;

class GUIHighScoresWindowBase : public GUIResultWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        Close = 1, // back to the main menu
    };

    enum class Mode : int32_t {
        None = 0,
        MainMenu = 1,  // opened from the main menu
        GameEnded = 2, // after a game, with the new entry (if it made the table) to mark
    };

    GUIHighScoresWindowBase(VantoranEngine::Engine* engine, HighScoresTable* highScores);

    // entry: the table's entry to mark, or null.
    virtual void Show(Mode mode, const HighScoreEntry* entry);

    HighScoresTable* highScores;
    Mode mode = Mode::None;
    const HighScoreEntry* markedEntry = nullptr; // not owned; an entry of the table

private:
    using GUIResultWindowBase::Show;
};

} // namespace GameFramework
