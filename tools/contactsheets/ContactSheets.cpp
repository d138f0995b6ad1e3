// Contact sheets of the default data, drawn by the engine itself under the offscreen video driver: the
// fonts, the dialog frames and widgets, the small dialogs, the main menu and the greenhouse, the profile
// list and the greeting plate, the high-score table and the panel's menu button, a tip over a board, and the
// comics. Each sheet is one 800 x 600 frame read back from the device and written as a PNG, so a person can
// look at the data as the game draws it.
//
// Usage: contactsheets <game folder> <output folder>
#include "engine/core/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/render/gui/GUIButton.h"
#include "engine/render/gui/GUIEditBox.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/GUISlider.h"
#include "engine/render/gui/GUITextManager.h"
#include "engine/render/gui/GUIWindow.h"
#include "platform/d3d7/D3D7.h"
#include "platform/os/CodePage.h"
#include "platform/window/WindowApi.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/Levels.h"
#include "tools/databuild/Manifest.h"
#include "tools/scenes/EngineScene.h"
#include "tools/scenes/MainMenuScene.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace VantoranEngine;

namespace {

// Every text table, as the game loads them at start.
std::vector<std::string> TextTableNames()
{
    std::vector<std::string> names;
    for (const DataBuild::TextTable& table : DataBuild::TextTables())
        names.emplace_back(table.name);
    return names;
}

std::unique_ptr<EngineScene> StartSheet(const std::string& gameFolder, const std::string& userFolder)
{
    return std::make_unique<EngineScene>(gameFolder, userFolder, "ContactSheets", TextTableNames());
}

// The greenhouse interior behind everything else of a sheet.
void Backdrop(EngineScene& sheet)
{
    sheet.PlaceModel("backgrounds\\flower_house\\models\\house_back.mlf", -0.5f);
}

// A few frames so lazily built textures are on the device, then the last one read back as a PNG.
void Capture(EngineScene& sheet, const std::function<void()>& perFrame, const std::filesystem::path& file)
{
    // The engine empties the log's entries every frame: report the data's problems before it does.
    auto report = [&] {
        for (const LogEntry& entry : sheet.engine->messageManager->TakeEntries())
            if (entry.kind >= LogEntry::Warning)
                std::fprintf(stderr, "contactsheets: %s: %s\n", file.filename().string().c_str(), entry.text.c_str());
    };
    for (int frame = 0; frame < 4; ++frame) {
        report();
        Platform::MSG message;
        while (Platform::PeekMessageA(&message, nullptr, 0, 0, Platform::PM_REMOVE)) {
            Platform::TranslateMessage(&message);
            Platform::DispatchMessageA(&message);
        }
        sheet.engine->Update();
        perFrame();
        sheet.engine->EndFrame();
    }
    report();
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!Platform::ReadPresentedFrame(width, height, pixels))
        throw std::runtime_error("no frame to read back");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                          static_cast<int>(height));
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (uint32_t y = 0; y < height; ++y) // read back bottom row first
        std::copy_n(pixels.data() + size_t(height - 1 - y) * width * 4, size_t(width) * 4, data + size_t(y) * stride);
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

const Color white{1, 1, 1, 1};

void FontSheet(const std::string& game, const std::string& user, const std::filesystem::path& out)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    // Every font twice: on the dark dialog panel (left; the frame stretched so its title band and bottom rim
    // fall off the sheet) and on the pale greenhouse (right), since some fonts are made for one of them.
    GUIWindow* panel = sheet.Picture("gui\\common\\window_large.jpg", -60, -50, 460, 1179, nullptr, 1, 0.767578125f);
    const std::u16string sample = u"Сад «Ёж» — 01…";
    Capture(sheet, [&] {
        float y = 590;
        for (int32_t id = 0; id < 16; ++id) {
            const GUIFont* font = sheet.gui->GetFontManager()->GetFont(id);
            const float size = font ? font->size : 18;
            y -= size + 4;
            const std::u16string line = std::u16string(1, char16_t(u'0' + id % 10)) + u" " + sample;
            panel->AddText({72, y + 50}, white, 0, id, line, -1.0f);
            panel->AddText({475, y + 50}, white, 0, id, line, -1.0f);
        }
    }, out / "fonts.png");
}

void DialogSheet(const std::string& game, const std::string& user, const std::filesystem::path& out)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    // A large dialog at its drawn size with every kind of widget.
    GUIWindow* large = sheet.Picture("gui\\common\\window_large.jpg", 288, 0, 512, 393, nullptr, 1, 0.767578125f);
    GUIButton* wide = sheet.gui->CreateButton({46, 37}, {419, 46}, GuiMaterial("gui\\common\\button_long.jpg", 3),
                                              large, {0.818359375f, 0.71875f});
    sheet.gui->CreateCheckBox({60, 250}, {32, 32}, GuiMaterial("gui\\common\\check_box.jpg", 6), large, {1, 1});
    GUIEditBox* name = sheet.gui->CreateEditBox({60, 190}, {304, 41}, GuiMaterial("gui\\common\\edit_box.jpg"),
                                                {1, 0.97f, 0.91f, 1}, {15, 7}, 285, large, {0.59375f, 0.640625f});
    name->SetText(u"Марта");
    GUISlider* music = sheet.gui->CreateSlider({60, 130}, {256, 32}, GuiMaterial("gui\\common\\slider.jpg"), {-2, 0},
                                               {225, 0}, large, {1, 1});
    music->SetThumbTexture({32, 32}, GuiMaterial("gui\\common\\slider_toddler.jpg", 3), {1, 1});
    music->SetPosition(700);
    // A small dialog on top: title, three lines, two buttons.
    GUIWindow* small = sheet.Picture("gui\\common\\window_small.jpg", 0, 344, 370, 256, nullptr, 0.72265625f, 1);
    small->flags |= GUIWindow::Tier10;
    GUIButton* yes = sheet.gui->CreateButton({40, 43}, {138, 46}, GuiMaterial("gui\\common\\button_short.jpg", 4),
                                             small, {0.5390625f, 0.71875f});
    GUIButton* no = sheet.gui->CreateButton({192, 43}, {138, 46}, GuiMaterial("gui\\common\\button_short.jpg", 4),
                                            small, {0.5390625f, 0.71875f});
    Capture(sheet, [&] {
        small->AddTextByKey({185, 180}, white, 1, 5, "EXIT_TITLE", -1, -1.0f);
        for (int line = 0; line < 3; ++line)
            small->AddTextByKey({185, 136.0f - 20 * line}, white, 1, 1, "EXIT_TEXT_" + std::to_string(line), -1, -1.0f);
        yes->AddTextByKey({69, 14}, white, 1, 6, "YES", -1, -1.0f);
        no->AddTextByKey({69, 14}, white, 1, 6, "NO", -1, -1.0f);
        large->AddTextByKey({256, 318}, white, 1, 5, "OPTIONS_TITLE", -1, -1.0f);
        large->AddTextByKey({105, 257}, white, 0, 1, "OPTIONS_HIGH_QUALITY", -1, -1.0f);
        large->AddTextByKey({340, 137}, white, 0, 1, "OPTIONS_MUSIC_VOLUME", -1, -1.0f);
        wide->AddTextByKey({209, 14}, white, 1, 6, "GAME_LOGIC_MENU_RETURN", -1, -1.0f);
    }, out / "dialogs.png");
}

// A small dialog frame at (x, y) with two buttons laid out as the dialogs lay them (138 wide, 14 apart, at
// y 43), or one centred; returns the frame and its buttons.
struct SmallDialog {
    GUIWindow* frame = nullptr;
    std::vector<GUIButton*> buttons;
};
SmallDialog SmallFrame(EngineScene& sheet, float x, float y, int buttons)
{
    SmallDialog dialog;
    dialog.frame = sheet.Picture("gui\\common\\window_small.jpg", x, y, 370, 256, nullptr, 0.72265625f, 1);
    const float left = buttons == 2 ? 40.0f : 116.0f;
    for (int i = 0; i < buttons; ++i)
        dialog.buttons.push_back(sheet.gui->CreateButton({left + 152.0f * float(i), 43}, {138, 46},
                                                         GuiMaterial("gui\\common\\button_short.jpg", 4), dialog.frame,
                                                         {0.5390625f, 0.71875f}));
    return dialog;
}

// Four small dialogs with their texts where the game writes them: deleting the longest name (its first line
// the closest of any to the title band), the exit question, the continue question and the name conflict.
void SmallDialogsSheet(const std::string& game, const std::string& user, const std::filesystem::path& out)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    const SmallDialog remove = SmallFrame(sheet, 15, 334, 2), exit = SmallFrame(sheet, 415, 334, 2);
    const SmallDialog resume = SmallFrame(sheet, 15, 44, 2), conflict = SmallFrame(sheet, 415, 44, 1);
    const GUIFont* body = sheet.gui->GetFontManager()->GetFont(1);
    const GUIFont* emphasis = sheet.gui->GetFontManager()->GetFont(2);
    Capture(sheet, [&] {
        remove.frame->AddTextByKey({0, 180}, white, 1, 5, "DELETE_PROFILE_TITLE", -1, -1.0f);
        for (int line : {0, 1, 3})
            remove.frame->AddTextByKey({0, 155.0f - 21 * float(line)}, white, 1, 1,
                                       "DELETE_PROFILE_TEXT_" + std::to_string(line), -1, -1.0f);
        remove.frame->AddText({0, 113}, white, 1, 2, u"\"ЩЩЩЩЩЩЩЩЩЩ\"", -1.0f);
        exit.frame->AddTextByKey({0, 180}, white, 1, 5, "EXIT_TITLE", -1, -1.0f);
        for (int line = 0; line < 3; ++line)
            exit.frame->AddTextByKey({0, 146.0f - 25 * float(line)}, white, 1, 1, "EXIT_TEXT_" + std::to_string(line),
                                     -1, -1.0f);
        resume.frame->AddTextByKey({0, 180}, white, 1, 5, "CONTINUE_GAME_LOGIC_TITLE", -1, -1.0f);
        resume.frame->AddTextByKey({0, 140}, white, 1, 1, "CONTINUE_GAME_LOGIC_TEXT_0", -1, -1.0f);
        const std::u16string question = sheet.gui->GetTextManager()->GetText("CONTINUE_GAME_LOGIC_TEXT_1");
        const float w1 = body->GetTextWidth(question, -1.0f), wp = emphasis->GetTextWidth(u"3-5", -1.0f);
        const float x0 = 185 - (w1 + wp + body->GetTextWidth(u"?", -1.0f)) / 2;
        resume.frame->AddText({x0, 100}, white, 0, 1, question, -1.0f);
        resume.frame->AddText({x0 + w1, 100}, white, 0, 2, u"3-5", -1.0f);
        resume.frame->AddText({x0 + w1 + wp, 100}, white, 0, 1, u"?", -1.0f);
        conflict.frame->AddTextByKey({0, 180}, white, 1, 5, "PROFILE_NAME_CONFLICT_TITLE", -1, -1.0f);
        for (int line = 0; line < 3; ++line)
            conflict.frame->AddTextByKey({0, 146.0f - 25 * float(line)}, white, 1, 1,
                                         "PROFILE_NAME_CONFLICT_TEXT_" + std::to_string(line), -1, -1.0f);
        const char* captions[4][2] = {{"YES", "NO"},
                                      {"YES", "NO"},
                                      {"CONTINUE_GAME_LOGIC_NEW", "CONTINUE_GAME_LOGIC_CONTINUE"},
                                      {"OK", nullptr}};
        const SmallDialog* dialogs[4] = {&remove, &exit, &resume, &conflict};
        for (int d = 0; d < 4; ++d)
            for (size_t b = 0; b < dialogs[d]->buttons.size(); ++b)
                dialogs[d]->buttons[b]->AddTextByKey({69, 14}, white, 1, 6, captions[d][b], -1, -1.0f);
    }, out / "small_dialogs.png");
}

// Every widget picture whole at 1:1, so every frame cell shows.
void WidgetSheet(const std::string& game, const std::string& user, const std::filesystem::path& out)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    const std::pair<const char*, std::array<float, 2>> pictures[] = {
        {"button_short", {512, 128}},  {"button_long", {1024, 128}},   {"button_glow", {512, 64}},
        {"check_box", {128, 64}},      {"slider_toddler", {64, 64}},   {"scroll", {32, 128}},
        {"scroll_arrow_top", {64, 64}}, {"scroll_arrow_bottom", {64, 64}}, {"edit_box", {512, 64}},
        {"slider", {256, 32}},         {"active_profile_frame", {512, 32}}, {"high_scores_frame", {512, 32}}};
    float x = 0, y = 600, rowHeight = 0;
    for (const auto& [name, size] : pictures) {
        // The long button is drawn at half size: the sheet is narrower than it.
        const float w = std::min(size[0], 800.0f), h = size[1] * w / size[0];
        if (x + w > 800) {
            x = 0;
            y -= rowHeight + 6;
            rowHeight = 0;
        }
        sheet.Picture(std::string("gui\\common\\") + name + ".jpg", x, y - h, w, h);
        x += w + 6;
        rowHeight = std::max(rowHeight, h);
    }
    Capture(sheet, [] {}, out / "widgets.png");
}

// The greenhouse as the main menu's backdrop; with the menu on top when `menu` is set.
void GreenhouseSheet(const std::string& game, const std::string& user, const std::filesystem::path& out, bool menu)
{
    auto sheet = StartSheet(game, user);
    MainMenuScene scene(*sheet, menu);
    Capture(*sheet, [&] { scene.AddTexts(); }, out / (menu ? "main_menu.png" : "greenhouse.png"));
}

// The large frame where the profile, high-score and options dialogs stand it.
GUIWindow* LargeFrame(EngineScene& sheet)
{
    return sheet.Picture("gui\\common\\window_large.jpg", 144, 40, 512, 393, nullptr, 1, 0.767578125f);
}

// The main menu's greeting for a name, laid out as the menu lays it: the line measured in font 1 and
// centred on the plate, the name in font 2 where the greeting's width in font 1 ends.
void Greeting(EngineScene& sheet, GUIWindow* plate, const std::string& key, const std::u16string& name)
{
    const GUIFont* body = sheet.gui->GetFontManager()->GetFont(1);
    const std::u16string first = sheet.gui->GetTextManager()->GetText(key) + u", ";
    const float a = body->GetTextWidth(first, -1.0f), b = body->GetTextWidth(name, -1.0f);
    const float x0 = (340 - a - b - body->GetTextWidth(u"!", -1.0f)) / 2;
    const Color cream{1, 0.97f, 0.91f, 1};
    plate->AddText({x0, 25}, cream, 0, 1, first, -1.0f);
    plate->AddText({x0 + a, 25}, cream, 0, 2, name, -1.0f);
    plate->AddText({x0 + a + b, 25}, cream, 0, 1, u"!", -1.0f);
}

// The profile list with seven players (so its scroll bar and up arrow show below the title band), and
// above it the main menu's plate with the longest greetings a ten-letter name can make.
void ProfilesSheet(const std::string& game, const std::string& user, const std::filesystem::path& out)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    GUIWindow* frame = LargeFrame(sheet);
    sheet.Picture("gui\\common\\active_profile_frame.jpg", 86, 284, 340, 32, frame, 340.0f / 512, 1);
    sheet.Picture("gui\\common\\scroll.jpg", 441, 174, 32, 128, frame);
    sheet.gui->CreateButton({441, 306}, {32, 32}, GuiMaterial("gui\\common\\scroll_arrow_top.jpg", 4), frame, {1, 1});
    sheet.gui->CreateButton({441, 138}, {32, 32}, GuiMaterial("gui\\common\\scroll_arrow_bottom.jpg", 4), frame, {1, 1});
    sheet.gui->CreateButton({441, 272}, {32, 32}, GuiMaterial("gui\\common\\slider_toddler.jpg", 3), frame, {1, 1});
    GUIWindow* plates[2] = {sheet.Picture("gui\\main_menu\\profile_window.jpg", 230, 526, 340, 64, nullptr, 340.0f / 512, 1),
                            sheet.Picture("gui\\main_menu\\profile_window.jpg", 230, 450, 340, 64, nullptr, 340.0f / 512, 1)};
    const std::u16string names[6] = {u"ЩЩЩЩЩЩЩЩЩЩ", u"Марта", u"Ёжик", u"Пётр", u"Аня", u"Ю"};
    Capture(sheet, [&] {
        frame->AddTextByKey({256, 318}, white, 1, 5, "PROFILES_TITLE", -1, -1.0f);
        for (int i = 0; i < 6; ++i)
            frame->AddText({256, 289.0f - 29 * i}, white, 1, i == 0 ? 2 : 1, names[i], -1.0f);
        Greeting(sheet, plates[0], "MAIN_MENU_WELCOME", u"ЩЩЩЩЩЩЩЩЩЩ");
        Greeting(sheet, plates[1], "MAIN_MENU_WELCOME_BACK", u"WWWWWWWWWW");
        for (GUIWindow* plate : plates)
            plate->AddTextByKey({170, 2}, {0.81f, 0.91f, 0.69f, 1}, 1, 3, "MAIN_MENU_CHANGE_PROFILE", -1, -1.0f);
    }, out / "profiles.png");
}

// The high-score table with the new entry on the first line, its highlight bar below the title band; or,
// with `empty`, the notice of an empty table. Above it, the panel's menu button in its four states with
// its caption, at its size and twice over.
void HighScoresSheet(const std::string& game, const std::string& user, const std::filesystem::path& out, bool empty)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    GUIWindow* frame = LargeFrame(sheet);
    if (!empty)
        sheet.Picture("gui\\common\\high_scores_frame.jpg", 0, 299, 512, 32, frame);
    GUIWindow* buttons[2] = {sheet.Picture("gui\\game_panel\\menu_button.jpg", 20, 500, 128, 64),
                             sheet.Picture("gui\\game_panel\\menu_button.jpg", 180, 450, 256, 128)};
    const std::u16string names[3] = {u"ЩЩЩЩЩЩЩЩЩЩ", u"Марта", u"Пётр"};
    Capture(sheet, [&] {
        frame->AddTextByKey({256, 321}, white, 1, 5, "HIGH_SCORES_TITLE", -1, -1.0f);
        if (empty)
            frame->AddTextByKey({256, 298}, white, 1, 1, "HIGH_SCORES_NO_RECORDS", -1, -1.0f);
        else
            for (int i = 0; i < 3; ++i) {
                const float y = 298.0f - 24 * i;
                const int32_t font = i == 0 ? 2 : 1;
                frame->AddText({53, y}, white, 0, font, std::u16string(1, char16_t(u'1' + i)) + u".", -1.0f);
                frame->AddText({93, y}, white, 0, font, names[i], -1.0f);
                frame->AddText({373, y}, white, 0, font, u"1250" + std::u16string(2 - i, u'0'), -1.0f);
            }
        // Centred on each 64 x 32 cell as the button centres it.
        const std::u16string caption = sheet.gui->GetTextManager()->GetText("GAME_LOGIC_MENU_BUTTON");
        const float width = sheet.gui->GetFontManager()->GetFont(6)->GetTextWidth(caption, -1.0f);
        for (int scale = 1; scale <= 2; ++scale)
            for (int cell = 0; cell < 4; ++cell)
                buttons[scale - 1]->AddText({float(scale) * (float(cell % 2 * 64 + 32) - width / 2),
                                             float(scale * ((1 - cell / 2) * 32 + 7))},
                                            {1, 1, 0, 1}, 0, 6, caption, float(scale * 18));
    }, out / (empty ? "high_scores_empty.png" : "high_scores.png"));
}

// The tallest of the shipped boards, of those the one with the most tiles.
std::string TallestBoard()
{
    std::string tallest;
    std::pair<float, size_t> most{-1.0f, 0};
    for (const DataBuild::BoardDesign& design : DataBuild::BoardDesigns()) {
        float top = 300, bottom = 300;
        size_t tiles = 0;
        for (const Formats::BoardCell& cell : DataBuild::ShippedBoard(design.name).cells)
            if (cell.type != Formats::tileNone) {
                top = std::max(top, cell.y);
                bottom = std::min(bottom, cell.y);
                ++tiles;
            }
        if (std::make_pair(top - bottom, tiles) > most) {
            most = {top - bottom, tiles};
            tallest = design.name;
        }
    }
    return tallest;
}

// A tip page over a level's board as the level shows it: the board's tiles, then the tip frame (at
// (144, 103.5)) with the OK button, the page's picture (its texture's size, centred at its anchor), the
// title and the lines, read from the page file as the tip window reads them.
void TipSheet(const std::string& game, const std::string& user, const std::filesystem::path& out,
              const std::string& board, const std::string& tip, const std::string& sheetName)
{
    constexpr float frameX = 144, frameY = 103.5f;
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    Backdrop(sheet);
    for (const Formats::BoardCell& cell : DataBuild::ShippedBoard(board).cells)
        if (cell.type != Formats::tileNone)
            sheet.PlaceModel("cell\\models\\cell.mlf", -0.55f, cell.x, cell.y);
    GUIWindow* frame = sheet.Picture("gui\\common\\window_large.jpg", frameX, frameY, 512, 393, nullptr, 1, 0.767578125f);
    GUIButton* ok = sheet.gui->CreateButton({46.5f, 40}, {419, 46}, GuiMaterial("gui\\common\\button_long.jpg", 4),
                                            frame, {0.818359375f, 0.71875f});
    auto file = sheet.engine->fileManager->OpenTextual("data\\gui\\tip_window\\text\\ru\\" + tip + ".ini", false);
    file->ReadInt();
    std::u16string title;
    file->ReadTextToken(title);
    const float pictureX = file->ReadFloat(), pictureY = file->ReadFloat();
    std::string colour, opacity;
    file->ReadString(colour, true);
    while (colour.empty() && file->ReadString(colour, true)) {
    }
    file->ReadString(opacity, true);
    while (opacity.empty() && file->ReadString(opacity, true)) {
    }
    const float textX = file->ReadFloat(), textY = file->ReadFloat();
    std::vector<std::u16string> lines(static_cast<size_t>(file->ReadInt()));
    for (std::u16string& line : lines)
        file->ReadTextToken(line);
    float w = 0, h = 0;
    for (const DataBuild::ImageSpec& image : DataBuild::TipArea().images)
        if (image.name == "gui\\tip_window\\" + colour) {
            w = float(image.width);
            h = float(image.height);
        }
    sheet.Picture("gui\\tip_window\\" + colour, pictureX - frameX - w / 2, pictureY + 63.5f - frameY - h / 2, w, h,
                  frame);
    const float lineHeight = sheet.gui->GetFontManager()->GetFont(1)->size;
    Capture(sheet, [&] {
        for (size_t j = 0; j < lines.size(); ++j)
            frame->AddText({textX - frameX, textY + 63.5f - frameY - float(j + 1) * lineHeight}, white, 0, 1, lines[j],
                           -1.0f);
        frame->AddText({0, 318}, white, 1, 5, title, -1.0f);
        ok->AddTextByKey({0, 0}, white, 3, 6, "TIP_OK", -1, -1.0f);
    }, out / sheetName);
}

// A comics page as the comics screen shows it: the paper back and every panel; the intro comics (0-2) are
// stored centred on the origin and moved to the screen's centre.
void ComicsSheet(const std::string& game, const std::string& user, const std::filesystem::path& out, int n)
{
    auto scene = StartSheet(game, user);
    EngineScene& sheet = *scene;
    const std::string stem = "gui\\comics\\models\\comics_" + std::to_string(n);
    const float x = n < 3 ? 400.0f : 0.0f, y = n < 3 ? 300.0f : 0.0f;
    sheet.PlaceModel(stem + "_back.mlf", -0.5f, x, y);
    for (int m = 0; m < 5; ++m)
        if (std::filesystem::exists(std::filesystem::path(game) / "data" / "gui" / "comics" / "models" /
                                    ("comics_" + std::to_string(n) + "_pic_" + std::to_string(m) + ".mlf")))
            sheet.PlaceModel(stem + "_pic_" + std::to_string(m) + ".mlf", -0.6f, x, y);
    Capture(sheet, [] {}, out / ("comics_" + std::to_string(n) + ".png"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheets <game folder> <output folder>\n");
        return 2;
    }
    // The Russian build: lower case of the capitals-only font maps through code page 1251.
    Platform::SetCodePage(Platform::CodePage::Windows1251);
    // Never a window on the desktop, never a sound.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string game = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    try {
        std::filesystem::create_directories(out / "log");
        const std::string user = (out / "log").string();
        FontSheet(game, user, out);
        DialogSheet(game, user, out);
        SmallDialogsSheet(game, user, out);
        WidgetSheet(game, user, out);
        GreenhouseSheet(game, user, out, false);
        GreenhouseSheet(game, user, out, true);
        ProfilesSheet(game, user, out);
        HighScoresSheet(game, user, out, false);
        HighScoresSheet(game, user, out, true);
        // A tip over the tallest board, and level 1-3's eight rows under its own tip.
        TipSheet(game, user, out, TallestBoard(), "tip_chains", "tip_over_tallest_board.png");
        TipSheet(game, user, out, "s0_l2", "tip_bonus", "tip_over_level_1_3.png");
        for (int n = 0; n < 4; ++n)
            ComicsSheet(game, user, out, n);
    } catch (const Error& e) {
        std::fprintf(stderr, "contactsheets: %s\n", e.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contactsheets: %s\n", e.what());
        return 1;
    }
    return 0;
}
