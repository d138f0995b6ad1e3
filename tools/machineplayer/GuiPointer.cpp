/*
 * Measures the map from GUI units to window pixels on the first move, then turns each GUI point
 * into injected pixel motion.
 */
#include "tools/machineplayer/GuiPointer.h"

#include "platform/window/WindowTest.h"

#include <cmath>
#include <utility>

GuiPointer::GuiPointer(std::function<void()> tick, std::function<VantoranEngine::Vector2()> cursor)
    : tick(std::move(tick)), cursor(std::move(cursor))
{
}

void GuiPointer::MoveTo(float x, float y)
{
    // A scale of zero means the map is not measured yet. The pointer is put at pixels (0,0) and
    // then (500,400), with a frame after each, and the GUI positions it reports give the origin
    // and the GUI units per pixel. Example: readings (0,600) and (800,0) give scaleX 1.6 and
    // scaleY -1.5.
    if (scaleX == 0.0f || scaleY == 0.0f) {
        Platform::Test::InjectMouseMotion(0, 0, 0, 0);
        tick();
        const VantoranEngine::Vector2 origin = cursor();
        Platform::Test::InjectMouseMotion(500, 400, 0, 0);
        tick();
        const VantoranEngine::Vector2 far = cursor();
        originX = origin.x;
        originY = origin.y;
        scaleX = (far.x - origin.x) / 500.0f;
        scaleY = (far.y - origin.y) / 400.0f;
    }
    // The inverse map, rounded to whole pixels.
    Platform::Test::InjectMouseMotion(static_cast<int>(std::lround((x - originX) / scaleX)),
                                      static_cast<int>(std::lround((y - originY) / scaleY)), 0, 0);
}
