#pragma once
// JPEG decoding and encoding through libjpeg (release 6b API, library version 62), for Image only.
// The library's errors never end the process: an error manager of our own jumps back out of the library,
// the codec object is destroyed and the call answers false with the library's message.
// Pixels are 8-bit components, rows top row first as the library delivers and takes them; a decode may
// ask for the rows bottom row first instead (the engine's image order), which costs nothing more.

#include "engine/render/PictureSize.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace VantoranEngine::JpegCodec {

// Fills buffer with up to count bytes of the compressed data; answers the number given, 0 at the end.
using ByteSource = std::function<uint32_t(uint8_t* buffer, uint32_t count)>;

// Asked once the picture's size is known for a block of width × height × components bytes; answers
// null to refuse the picture. components: 1 grey, 3 RGB, 4 CMYK.
using PixelSink = std::function<uint8_t*(uint32_t width, uint32_t height, uint32_t components)>;

// Where the decoded rows go in the sink's block.
enum class RowOrder { topFirst, bottomFirst };

// Largest decoded picture accepted, in bytes: a damaged header must not ask for gigabytes.
constexpr uint64_t maxPictureBytes = 256u * 1024u * 1024u;

// Decodes one picture; on false, failure holds the library's message (or why the picture was refused).
// dataBytes (0: unknown) is the size of the compressed data: Huffman-coded data spends at least one bit
// on every 8 × 8 block of every component (its DC code), so a header that claims more blocks than the data
// could code is refused before anything is allocated or decoded for the picture, when the picture would
// take more than 64 MiB (arithmetic-coded data, which no tool of ours writes, is held to the same bound). coverWidth × coverHeight (0: any) are the largest sides the
// caller keeps of the picture: one larger on both sides is decoded at the smallest of the library's
// reduced scales (N/8) that still covers them, so its pixels cost about what the caller keeps. Pictures
// of one stored size given the same cover come out at one size. stored (when given) receives the sides
// the header gives, on success. Known dataBytes also size the read buffer (up to 4 MiB), so a picture's
// data is usually asked of source in one call.
bool Decode(const ByteSource& source, const PixelSink& sink, std::string& failure, uint64_t dataBytes = 0,
            uint32_t coverWidth = 0, uint32_t coverHeight = 0, PictureSize* stored = nullptr,
            RowOrder order = RowOrder::topFirst);

// Encodes width × height pixels of 1 (grey) or 3 (RGB) components to an open file at the given quality
// (0..100, baseline tables not forced).
bool Encode(std::FILE* file, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t components,
            int quality, std::string& failure);

} // namespace VantoranEngine::JpegCodec
