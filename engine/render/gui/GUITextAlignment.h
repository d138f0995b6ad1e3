#pragma once
// GUITextAlignment: where a queued text line sits in its window (`GUIWindow::AddText`), as bits of the
// alignment word, and the size that keeps a font's own glyph height.

#include <cstdint>

namespace VantoranEngine {

// Unscoped so that a value is the alignment word itself; the bits combine.
enum GUITextAlignment : uint32_t {
    textAtPosition = 0,          // the text starts at its position
    textCentredHorizontally = 1, // bit 0: centred across the window, the position's y kept
    textCentredVertically = 2,   // bit 1: centred down the window, the position's x kept
    textCentredBothWays = textCentredHorizontally | textCentredVertically,
};

constexpr float fontOwnSize = -1.0f; // a text size below 0 draws the font at its own size

} // namespace VantoranEngine
