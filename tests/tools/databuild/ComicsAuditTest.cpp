// The comics' drawing recipes on a bare canvas: a basket's weave stays inside the basket, so on a page it
// never runs out onto the fence, the grass or a dress behind it.
#include "tools/databuild/ComicsDrawing.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

TEST(ComicsAudit, ABasketsWeaveStaysInsideTheBasket)
{
    constexpr int width = 240, height = 160;
    constexpr double x = 120, y = 130;
    for (const double w : {32.0, 44.0, 52.0}) {
        SCOPED_TRACE(w);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        DataBuild::ComicsDrawing::Basket(cr, x, y, w, false, 3);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // The body is a trapezoid from w at the rim (y - h) to 0.8 w at the foot (y); its outline is 1.2
        // wide. Below the rim's handle, nothing may be drawn more than 2 texels outside it.
        const double h = w * 0.55;
        int outside = 0;
        for (int row = int(y - h) + 3; row < height; ++row) {
            const double t = std::clamp((row + 0.5 - (y - h)) / h, 0.0, 1.0), half = w * (0.5 - 0.1 * t);
            for (int column = 0; column < width; ++column) {
                const bool near = row + 0.5 <= y + 2 && std::fabs(column + 0.5 - x) <= half + 2;
                uint32_t pixel;
                std::memcpy(&pixel, data + row * stride + column * 4, 4);
                if (!near && (pixel >> 24) > 16)
                    ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "texels of the basket outside its outline";
        cairo_surface_destroy(surface);
    }
}

} // namespace
