// A running engine over the data the build wrote (BRINDLE_GAME_FOLDER/data), and the readers the audits
// that look inside models and opacity images share.
#pragma once

#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One engine a suite: starting it reads the fonts, texts and settings, too slow to repeat per test.
class GameDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        user = std::make_unique<TempFolder>();
        engine = std::make_unique<VantoranEngine::Engine>(TestEngineDescriptor(BRINDLE_GAME_FOLDER, user->Path()));
    }
    static void TearDownTestSuite()
    {
        engine.reset();
        user.reset();
    }

    // A model of its own, outside the scene; with a frame count, it must have exactly that many frames.
    static std::unique_ptr<VantoranEngine::Model> LoadModel(const std::string& name, uint32_t frames = 0)
    {
        std::unique_ptr<VantoranEngine::Model> model(engine->modelManager->LoadDetachedModel(name, 32));
        EXPECT_TRUE(model && model->animationControl) << name;
        if (frames && model && model->animationControl) {
            EXPECT_EQ(model->animationControl->frameCount, frames) << name;
            EXPECT_EQ(model->morphVertices.size() % frames, 0u) << name;
        }
        return model;
    }

    // The vertices of one morph frame.
    static std::vector<VantoranEngine::MorphVertex> Frame(const VantoranEngine::Model& model, uint32_t frame)
    {
        const size_t count = model.morphVertices.size() / model.animationControl->frameCount;
        return {model.morphVertices.begin() + frame * count, model.morphVertices.begin() + (frame + 1) * count};
    }

    // The triangles one morph frame draws, corner by corner.
    static std::vector<std::array<VantoranEngine::MorphVertex, 3>> Triangles(const VantoranEngine::Model& model,
                                                                            uint32_t frame)
    {
        const std::vector<VantoranEngine::MorphVertex> vertices = Frame(model, frame);
        const VantoranEngine::IndexBuffer& indices = *model.indexBuffer;
        std::vector<std::array<VantoranEngine::MorphVertex, 3>> triangles;
        for (uint32_t i = 0; i + 2 < indices.usedIndexCount; i += 3) {
            std::array<VantoranEngine::MorphVertex, 3> corners;
            for (uint32_t k = 0; k < 3; ++k) {
                uint32_t index = 0;
                if (indices.is32Bit) {
                    std::memcpy(&index, indices.indices.data() + size_t{i + k} * 4, 4);
                } else {
                    uint16_t narrow;
                    std::memcpy(&narrow, indices.indices.data() + size_t{i + k} * 2, 2);
                    index = narrow;
                }
                corners[k] = vertices[index];
            }
            triangles.push_back(corners);
        }
        return triangles;
    }

    static inline std::unique_ptr<TempFolder> user;
    static inline std::unique_ptr<VantoranEngine::Engine> engine;
};

// A picture of the data, top row first: `channels` bytes a texel (1 for an opacity image, 3 for colour).
struct Picture {
    uint32_t width = 0, height = 0, channels = 0;
    std::vector<uint8_t> texels; // top row first
    uint8_t At(uint32_t x, uint32_t y, uint32_t channel = 0) const
    {
        return texels[(size_t{y} * width + x) * channels + channel];
    }
};

using Opacity = Picture;

// A picture of the data, JPEG or TGA, through the engine's own reader, rows turned top first.
inline Picture ReadPicture(const std::string& name, uint32_t channels)
{
    VantoranEngine::MessageManager log{"", "", "Test", false, false};
    VantoranEngine::MemoryManager memory{&log};
    VantoranEngine::FileManager files{&log, &memory, BRINDLE_GAME_FOLDER, ""};
    VantoranEngine::Image loaded;
    if (!loaded.Load(&log, &memory, &files, "data\\" + name)) {
        ADD_FAILURE() << name << " does not load";
        return {};
    }
    EXPECT_EQ(loaded.BytesPerPixel(), channels) << name;
    if (loaded.BytesPerPixel() != channels)
        return {};
    Picture image{loaded.width, loaded.height, channels, {}};
    for (uint32_t row = 0; row < loaded.height; ++row) {
        const uint8_t* texels = loaded.Pixel(0, loaded.height - 1 - row);
        image.texels.insert(image.texels.end(), texels, texels + size_t{loaded.width} * channels);
    }
    return image;
}

inline Opacity ReadOpacity(const std::string& name)
{
    return ReadPicture(name, 1);
}

// The next non-empty word, as the game's readers take it; empty at the end of the file.
inline std::string NextWord(VantoranEngine::FileTextual& file)
{
    std::string word;
    while (file.ReadString(word, true))
        if (!word.empty())
            return word;
    return {};
}
