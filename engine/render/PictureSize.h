#pragma once
// The sides of a picture, in pixels.

#include <cstdint>

namespace VantoranEngine {

struct PictureSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const PictureSize&) const = default;
};

} // namespace VantoranEngine
