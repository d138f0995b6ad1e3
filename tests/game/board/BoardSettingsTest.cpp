/*
 * Checks that each Make*Settings function copies the right game.ini positions. Numbered writes a
 * game.ini whose p-th line holds p, with gameValueCount lines, and loads it through
 * GameData::LoadSettings with a file manager rooted at a temporary folder. Every board field then
 * equals the position it was read from, so a wrong index shows up as a wrong number.
 */
#include "game/board/BoardSettings.h"

#include "game/bundle/GameData.h"
#include "game/board/model/GameSettings.h"

#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace Petalwork;

namespace {

// Settings read from a game.ini whose value at position p is p: each board value shows its position.
std::unique_ptr<GameSettings> Numbered()
{
    TempFolder folder;
    std::string text;
    // One value per line with CRLF endings, positions counted from 1.
    for (int p = 1; p <= GameSettings::gameValueCount; ++p)
        text += std::to_string(p) + "\r\n";
    folder.WriteFile("data/game.ini", text);
    folder.WriteFile("data/score.ini", "1 2 3 4 5 6 7");
    VantoranEngine::MessageManager log("", "board-settings-test", "Board settings test", false, false);
    VantoranEngine::MemoryManager memory(&log);
    // The file manager looks in the temporary folder, so the written data/game.ini is what gets
    // loaded.
    VantoranEngine::FileManager files(&log, &memory, folder.Path(), "");
    return GameData::LoadSettings(files, log);
}

} // namespace

TEST(BoardSettingsTest, EachPartTakesTheValuesOfItsPositions)
{
    const std::unique_ptr<GameSettings> s = Numbered();
    // A null result means loading failed, and the field checks would be meaningless.
    ASSERT_NE(s, nullptr);

    const ChipSettings chip = MakeChipSettings(*s);
    const float chipValues[] = {chip.fallSpeed, chip.fallAcceleration, chip.fade,          chip.whirl,
                                chip.swapSpeed, chip.hintSwapBackSpeed, chip.hoverZoomMaximum, chip.hoverScale,
                                chip.flightSpeed, chip.flightAcceleration};
    // The positions line up with chipValues by index, and the streamed i names the field that
    // differs.
    const float chipPositions[] = {1, 2, 16, 17, 18, 19, 21, 22, 28, 29};
    for (size_t i = 0; i < std::size(chipValues); ++i)
        EXPECT_EQ(chipValues[i], chipPositions[i]) << i;

    const CellTimings cell = MakeCellTimings(*s);
    EXPECT_EQ(cell.fade, 16.0f);
    EXPECT_EQ(cell.crossFade, 17.0f);
    // The cell timings come from scattered positions, so each one is checked on its own.
    EXPECT_EQ(cell.shine, 85.0f);
    EXPECT_EQ(cell.blinkPeriod, 89.0f);
    // blinkCount is an integer field that still takes its position, 90.
    EXPECT_EQ(cell.blinkCount, 90);

    const FragmentSettings f = MakeFragmentSettings(*s);
    const float fragmentValues[] = {f.speed,       f.speedSpread,  f.throwMinimum, f.throwMaximum, f.liftMinimum,
                                    f.liftMaximum, f.topLimit,     f.spinMinimum,  f.spinMaximum};
    // The jump from 76 to 82 shows the spin values are not read next to the other fragment values.
    const float fragmentPositions[] = {70, 71, 72, 73, 74, 75, 76, 82, 83};
    for (size_t i = 0; i < std::size(fragmentValues); ++i)
        EXPECT_EQ(fragmentValues[i], fragmentPositions[i]) << i;

    const PopupSettings p = MakePopupSettings(*s);
    const float popupValues[] = {p.comboRise,  p.comboAlpha, p.comboFade, p.comboPosition.x, p.comboPosition.y,
                                 p.textAlpha,  p.textRise,   p.textFade};
    // The popup positions are not in a row: 7 to 12 for the combo, 36 to 38 for the text.
    const float popupPositions[] = {7, 8, 9, 11, 12, 36, 37, 38};
    for (size_t i = 0; i < std::size(popupValues); ++i)
        EXPECT_EQ(popupValues[i], popupPositions[i]) << i;
}
