/*
 * Reads tip pages from a per-language text file and places them on a frame. Load parses each page
 * record and gets a shader material for its picture, appending every material to the caller's
 * list. CreatePicture makes a picture window sized to that material's first texture. QueueTexts
 * queues the page's lines and title for the current frame. Both convert file positions to frame
 * coordinates by subtracting the frame's position and adding frameLift to y.
 */
#include "game/screens/TipPageFile.h"

#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUITextAlignment.h"
#include "engine/render/gui/GUIWindow.h"
#include "framework/TextFileWords.h"
#include "game/screens/GUIWindowShown.h"

namespace Petalwork {

using GameFramework::TipPage;
using VantoranEngine::Vector2;

std::vector<TipPage> TipPageFile::Load(VantoranEngine::Engine& engine, const std::string& languageCode,
                                       const std::string& name, size_t maxPages,
                                       std::vector<VantoranEngine::ShaderUser*>& materials)
{
    // Marks where this call's materials start, so the catch below releases only those and keeps
    // the caller's earlier entries.
    const size_t firstOwn = materials.size();
    std::vector<TipPage> pages;
    try {
        std::unique_ptr<VantoranEngine::FileTextual> file =
            engine.fileManager->OpenTextual("data\\gui\\tip_window\\text\\" + languageCode + "\\" + name, false);
        const int32_t count = file->ReadInt();
        // Reading stops at the file's page count, at maxPages, or at end of file. For example,
        // count 5 with maxPages 3 reads 3 pages and leaves the rest unread.
        for (int32_t i = 0; i < count && pages.size() < maxPages && !file->endOfFile; ++i) {
            TipPage page;
            // A page record is: title token, picture x and y, colour word, opacity word, text x
            // and y, line count, then the lines.
            file->ReadTextToken(page.title);
            page.pictureX = file->ReadFloat();
            page.pictureY = file->ReadFloat();
            const std::string colour = GameFramework::ReadNextWord(*file);
            const std::string opacity = GameFramework::ReadNextWord(*file);
            VantoranEngine::ShaderDescriptor descriptor;
            // The colour and opacity words name textures under gui\tip_window, which become the
            // picture's two shader inputs.
            VantoranEngine::BuildSimpleGUIShaderDescriptor(descriptor, "gui\\tip_window\\" + colour,
                                                           "gui\\tip_window\\" + opacity);
            page.material = engine.shaderManager->GetShader(descriptor);
            // Recorded at once, so a FileError thrown later on this page still finds this material
            // to release.
            materials.push_back(page.material);
            page.textX = file->ReadFloat();
            page.textY = file->ReadFloat();
            const int32_t lineCount = file->ReadInt();
            std::u16string line;
            for (int32_t j = 0; j < lineCount && !file->endOfFile; ++j) {
                // A failed token read ends this page's lines early; the page is still kept with
                // the lines read so far.
                if (!file->ReadTextToken(line))
                    break;
                page.lines.push_back(line);
            }
            pages.push_back(std::move(page));
        }
    } catch (const VantoranEngine::FileError& error) {
        // Releases and drops only the materials added by this call before logging the error as
        // fatal.
        for (size_t i = firstOwn; i < materials.size(); ++i)
            engine.shaderManager->ReleaseShader(materials[i]);
        materials.resize(firstOwn);
        engine.messageManager->LogFatalError(error.message);
    }
    return pages;
}

Vector2 TipPageFile::PictureSize(const VantoranEngine::ShaderUser* material)
{
    // A missing material, shader or first-slot texture yields a zero-size picture instead of a
    // failure.
    if (material == nullptr || material->shader == nullptr || material->shader->textures[0].empty())
        return {0.0f, 0.0f};
    const VantoranEngine::Texture2D* texture = material->shader->textures[0].front();
    if (texture == nullptr)
        return {0.0f, 0.0f};
    return {static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

VantoranEngine::GUIWindow* TipPageFile::CreatePicture(VantoranEngine::GUIManager& gui, VantoranEngine::GUIWindow* frame,
                                                      const TipPage& page)
{
    if (page.material == nullptr)
        return nullptr;
    const Vector2 size = PictureSize(page.material);
    // For example, pictureX 300 with the frame at x 100 gives a centre x of 200.
    const Vector2 centre{page.pictureX - frame->position.x, page.pictureY + frameLift - frame->position.y};
    // The top-left corner is the centre minus half the size. For example, a 128×64 texture centred
    // at (200, 150) starts at (136, 118).
    VantoranEngine::GUIWindow* picture =
        gui.CreateWindow(VantoranEngine::GUIWindow::Colored, {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f},
                         size, *page.material, frame, {1.0f, 1.0f});
    SetShown(picture, true);
    // Starts fully transparent; it appears only as Update raises the page alpha.
    picture->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    return picture;
}

void TipPageFile::QueueTexts(VantoranEngine::GUIWindow* frame, const VantoranEngine::GUIFontManager& fonts,
                             const TipPage& page, float lineAlpha, float titleAlpha)
{
    const VantoranEngine::GUIFont* font = fonts.GetFont(lineFont);
    // The line step is the font's size. If the font is missing, the step is 0 and all lines stack
    // on the top position.
    const float lineHeight = font != nullptr ? font->size : 0.0f;
    const float x = page.textX - frame->position.x;
    const float top = page.textY + frameLift - frame->position.y;
    for (size_t j = 0; j < page.lines.size(); ++j) {
        // An empty line is skipped but keeps its slot in the index j, so it leaves a gap.
        if (page.lines[j].empty())
            continue;
        frame->AddText({x, top - static_cast<float>(j + 1) * lineHeight}, {1.0f, 1.0f, 1.0f, lineAlpha},
                       VantoranEngine::textAtPosition, lineFont, page.lines[j],
                       VantoranEngine::fontOwnSize);
    }
    if (!page.title.empty())
        frame->AddText({0.0f, titleY}, {1.0f, 1.0f, 1.0f, titleAlpha}, VantoranEngine::textCentredHorizontally,
                       titleFont, page.title, VantoranEngine::fontOwnSize);
}

} // namespace Petalwork
