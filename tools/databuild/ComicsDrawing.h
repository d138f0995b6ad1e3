#pragma once
// Drawing recipes of the comics shared with the data audit. Panel units, rows top first.

#include <cairo.h>

#include <cstdint>

namespace DataBuild::ComicsDrawing {

// A wicker basket standing on (x, y), w wide at its rim and 0.55 w high, its weave kept inside its body,
// a handle arching over it and, with `flowers`, blossoms heaped above the rim.
void Basket(cairo_t* cr, double x, double y, double w, bool flowers, uint32_t seed);

} // namespace DataBuild::ComicsDrawing
