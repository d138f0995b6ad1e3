// The greenhouse's planting places, read back through the engine: the nine flowers (and the gold outline
// drawn on the same quads before planting) stand where the swaying potted greenery never reaches, in any
// frame of either loop, so a planted flower is never drawn over a fern or its pot.
#include "GameDataFixture.h"
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace VantoranEngine;

namespace {

// Screen texels (800 x 600, y upwards) that some frame of a model covers with opacity above a threshold.
class Coverage {
public:
    Coverage() : covered(size_t{width} * height, false) {}

    void Add(const std::array<MorphVertex, 3>& corners, const Opacity& opacity)
    {
        const auto& [a, b, c] = corners;
        const float x0 = std::min({a.position.x, b.position.x, c.position.x});
        const float x1 = std::max({a.position.x, b.position.x, c.position.x});
        const float y0 = std::min({a.position.y, b.position.y, c.position.y});
        const float y1 = std::max({a.position.y, b.position.y, c.position.y});
        const float area = Cross(a, b, c.position.x, c.position.y);
        if (std::fabs(area) < 1e-6f)
            return;
        for (int y = std::max(0, int(std::floor(y0))); y < std::min(int(height), int(std::ceil(y1))); ++y)
            for (int x = std::max(0, int(std::floor(x0))); x < std::min(int(width), int(std::ceil(x1))); ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float wa = Cross(b, c, px, py) / area, wb = Cross(c, a, px, py) / area, wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                const float u = wa * a.u + wb * b.u + wc * c.u, v = wa * a.v + wb * b.v + wc * c.v;
                const auto column = std::clamp(uint32_t(u * float(opacity.width)), 0u, opacity.width - 1);
                const auto row = std::clamp(uint32_t((1 - v) * float(opacity.height)), 0u, opacity.height - 1);
                if (opacity.At(column, row) > 64)
                    covered[size_t(y) * width + size_t(x)] = true;
            }
    }

    // Texels both cover.
    size_t Shared(const Coverage& other) const
    {
        size_t count = 0;
        for (size_t i = 0; i < covered.size(); ++i)
            count += covered[i] && other.covered[i];
        return count;
    }

private:
    static float Cross(const MorphVertex& p, const MorphVertex& q, float x, float y)
    {
        return (q.position.x - p.position.x) * (y - p.position.y) - (q.position.y - p.position.y) * (x - p.position.x);
    }

    static constexpr uint32_t width = 800, height = 600;
    std::vector<bool> covered;
};

class FlowerHouseAudit : public GameDataTest {
protected:
    // Every frame of the model, through each of the pictures drawn on its quads.
    static Coverage Cover(const std::string& model, uint32_t frames, const std::vector<const Opacity*>& pictures)
    {
        Coverage coverage;
        const std::unique_ptr<Model> loaded = LoadModel(model, frames);
        if (!loaded || !loaded->animationControl)
            return coverage;
        for (uint32_t f = 0; f < frames; ++f)
            for (const auto& triangle : Triangles(*loaded, f))
                for (const Opacity* picture : pictures)
                    coverage.Add(triangle, *picture);
        return coverage;
    }
};

TEST_F(FlowerHouseAudit, PlantingPlacesStayClearOfThePottedGreenery)
{
    const std::string models = "backgrounds\\flower_house\\models\\";
    const Opacity plantsPicture = ReadOpacity("backgrounds/flower_house/house_plants_alpha.jpg");
    const Opacity flowersPicture = ReadOpacity("backgrounds/flower_house/flower_house_flowers_alpha.jpg");
    const Opacity outlinePicture = ReadOpacity("backgrounds/flower_house/flower_house_flowers_stroke_alpha.jpg");
    ASSERT_GT(plantsPicture.width, 0u);
    ASSERT_GT(flowersPicture.width, 0u);
    ASSERT_GT(outlinePicture.width, 0u);
    const Coverage plants = Cover(models + "house_plants.mlf", 17, {&plantsPicture});
    for (int i = 0; i < 9; ++i) {
        const Coverage flower =
            Cover(models + "flower_" + std::to_string(i) + ".mlf", 17, {&flowersPicture, &outlinePicture});
        EXPECT_EQ(flower.Shared(plants), 0u) << "flower " << i << " is drawn over the potted greenery";
    }
}

} // namespace
