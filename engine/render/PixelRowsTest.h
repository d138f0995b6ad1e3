#pragma once
// The test interface of PixelRows: which path its loops take. Tests call it directly; the engine never
// does.
//
// Rules: by default a loop takes the processor's byte shuffles where the run-time check finds them, the
// whole-word loops otherwise. ForceWordLoops(true) sends every loop down the whole-word path, so a machine
// with the shuffles can test the other path too, until ForceWordLoops(false). The setting is one atomic
// flag read on each call: any thread may set it, and a conversion running on another thread meanwhile
// takes either path (both give the same bytes).

namespace VantoranEngine::PixelRowsTest {

void ForceWordLoops(bool force);
// Whether the loops take the byte shuffles now: false where the machine has none or the word loops are
// forced.
bool UsesByteShuffles();

} // namespace VantoranEngine::PixelRowsTest
