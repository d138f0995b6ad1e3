/*
 * High-score window: Show opens it and records why it was opened and which table entry to mark,
 * null for none.
 */
#include "framework/GUIHighScoresWindowBase.h"

namespace GameFramework {

GUIHighScoresWindowBase::GUIHighScoresWindowBase(VantoranEngine::Engine* engine, HighScoresTable* highScores)
    : GUIResultWindowBase(engine),
      highScores(highScores)
{
}

void GUIHighScoresWindowBase::Show(Mode shownMode, const HighScoreEntry* entry)
{
    GUIResultWindowBase::Show();
    mode = shownMode;
    markedEntry = entry;
}

} // namespace GameFramework
