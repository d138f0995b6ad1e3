// The leave-level question: OK leaves, cancel goes back and wins a click in the same frame; nothing
// counts while it fades out.

#include "game/screens/GUIGameLogicExitWindow.h"

#include "DialogFixture.h"

using namespace VantoranEngine;
using Petalwork::GUIGameLogicExitWindow;

namespace {

using GUIGameLogicExitWindowTest = DialogFixture;

TEST_F(GUIGameLogicExitWindowTest, OkLeavesAndCancelWins)
{
    struct Case {
        bool ok, cancel, hiding;
        int32_t result;
    };
    using Exit = GUIGameLogicExitWindow;
    // OK alone leaves, cancel alone goes back, both in one frame go back, and OK after Hide gives
    // nothing.
    const Case cases[] = {{true, false, false, Exit::Leave},
                          {false, true, false, Exit::Cancel},
                          {true, true, false, Exit::Cancel},
                          {true, false, true, Exit::None}};
    for (const Case& c : cases) {
        GUIGameLogicExitWindow dialog(engine.get(), *gameData);
        // The dialog's frame hangs under the game data's panel layer window.
        EXPECT_EQ(dialog.GetFrame()->GetParent(), gameData->panelLayerWindow);
        auto update = [&dialog] { dialog.Update(); };
        dialog.Show();
        Frames(11, update);
        if (c.hiding)
            dialog.Hide();
        // The clicks are set inside the frame, before Update, so that one Update sees them
        // together.
        Frame([&] {
            dialog.GetOkButton()->clicked = c.ok;
            dialog.GetCancelButton()->clicked = c.cancel;
            dialog.Update();
        }, [&] { EXPECT_EQ(dialog.result, c.result); });
    }
}

} // namespace
