#pragma once
// Runs of 8-bit pixels moved between the byte orders the engine meets (its images' R, G, B[, A], the TGA
// files' B, G, R[, A], the 32-bit surfaces' B, G, R, A), one home for the loops that images and textures
// spend their load time in.
//
// Rules: every function writes count pixels to out from count pixels of its sources and gives the values
// the plain byte-by-byte loop gives; the loops read and write whole words where the machine's byte order
// allows, and use the processor's byte shuffles (SSSE3) where it has them, which is only faster (a test may
// force the whole-word loops: PixelRowsTest.h). out may be the same block as in where the pixel sizes match
// (an in-place swap); otherwise out must not overlap a source. Any thread.

#include <cstddef>
#include <cstdint>

namespace VantoranEngine::PixelRows {

// 4-byte pixels with their first and third bytes exchanged: R, G, B, A <-> B, G, R, A.
void SwapRedBlue32(uint8_t* out, const uint8_t* in, size_t count);
// 3-byte pixels with their first and third bytes exchanged: R, G, B <-> B, G, R.
void SwapRedBlue24(uint8_t* out, const uint8_t* in, size_t count);
// R, G, B pixels to B, G, R, alpha pixels.
void RgbToBgra(uint8_t* out, const uint8_t* rgb, size_t count, uint8_t alpha);
// R, G, B pixels and their opacities, one byte every opacityStep bytes, to R, G, B, A pixels.
void MergeOpacity(uint8_t* out, const uint8_t* rgb, const uint8_t* opacity, size_t opacityStep, size_t count);

} // namespace VantoranEngine::PixelRows
