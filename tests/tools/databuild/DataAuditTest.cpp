// The data audit: builds the default data set, reads it back through the engine's own readers and checks
// the rules the game's code relies on. Checks are grouped by kind of file.
#include "tools/databuild/DataBuild.h"

#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/files/FileTextual.h"
#include "engine/core/sound/SoundFileReaderOGG.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUITextManager.h"
#include "platform/os/CodePage.h"

#include "GameDataFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace VantoranEngine;

namespace {

// The audit reads the tree the build wrote beside the game (BRINDLE_GAME_FOLDER/data).
class DataAudit : public ::testing::Test {
protected:

    // Opens a data file by its backslash path through the fixture's file manager and records a
    // non-fatal failure when the reader reports any encoding but UTF-8; callers then pull values
    // from the returned reader strictly in file order.
    std::unique_ptr<FileTextual> Open(const std::string& name)
    {
        auto file = files.OpenTextual(name, false);
        EXPECT_EQ(file->GetEncoding(), FileTextual::encodingUtf8) << name;
        return file;
    }

    // Gathers the text of every error and warning the engine's readers logged so far; each test
    // ends by expecting this list to be empty, so a reader that only complained in the log still
    // fails the audit.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& entry : log.GetEntries())
            if (entry.kind == LogEntry::Error || entry.kind == LogEntry::Warning)
                errors.push_back(entry.text);
        return errors;
    }

    const std::string gameFolder = BRINDLE_GAME_FOLDER;
    // Fields are built in declaration order: the log must exist before memory and files take its
    // address, and memory before files, so these three must keep this order.
    MessageManager log{"", "", "Test", false, false};
    MemoryManager memory{&log};
    FileManager files{&log, &memory, gameFolder, ""};
};

// Characters of a token line or keyed text; every one must have a glyph in the fonts.
std::u16string Utf16(const std::string& utf8)
{
    // Decodes UTF-8 into UTF-16 code units by the lead byte: below 0x80 one byte, below 0xE0 two,
    // otherwise three. Example: 0xD0 0x94 gives (0xD0 & 0x1F) = 0x10, shifted by 6 and joined with
    // 0x94 & 0x3F = 0x14, so U+0414.
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
        char16_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
        for (int k = 1; k <= extra; ++k)
            code = static_cast<char16_t>(code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F));
        out += code;
        i += 1 + extra;
    }
    return out;
}

// Subtracting one clears the lowest set bit, so only a single-bit value gives zero: 512 & 511 is
// 0, 384 & 383 is 256. Zero is excluded first because 0 & anything is also 0.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Header values as the decoder reports them; all stay zero if decoding stops before the size
// callback runs.
struct JpegInfo {
    uint32_t width = 0, height = 0, components = 0;
};

// Decodes a whole JPEG through the engine's codec only to learn its size and component count; the
// decoded texels are thrown away on return.
JpegInfo ReadJpeg(const std::filesystem::path& path)
{
    const std::string bytes = TempFolder::ReadFile(path.string());
    size_t at = 0;
    JpegInfo info;
    std::vector<uint8_t> pixels;
    std::string failure;
    const bool decoded = JpegCodec::Decode(
        [&](uint8_t* buffer, uint32_t count) {
            // Hands the decoder at most what is left of the file, so it gets 0 once every byte has
            // been consumed.
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, bytes.size() - at));
            std::copy_n(bytes.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](uint32_t width, uint32_t height, uint32_t components) {
            info = {width, height, components};
            // The size_t operand widens the product before it is formed, so a large width times
            // height cannot wrap in 32 bits; the decoder writes into the buffer returned here.
            pixels.resize(size_t{width} * height * components);
            return pixels.data();
        },
        failure);
    // On a failed decode the codec's own message is attached, and whatever header values were
    // reported are still returned.
    EXPECT_TRUE(decoded) << path << ": " << failure;
    return info;
}

// Raw bytes, used where files are compared byte for byte or their headers are parsed by hand.
std::string ReadAll(const std::filesystem::path& path) { return TempFolder::ReadFile(path.string()); }

// game.ini must hold exactly 90 values; the four positions in the set are read as integers and the
// rest as floats, all stored as floats.
TEST_F(DataAudit, SettingsHoldEveryValueAndTheDivisorsAreUsable)
{
    auto game = Open("data\\game.ini");
    const std::set<int> integers = {49, 77, 79, 90};
    // One slot more than the values, so v[n] is the value at 1-based position n and v[0] stays
    // unused.
    std::vector<float> v(91, 0.0f);
    for (int position = 1; position <= 90; ++position)
        v[position] = integers.count(position) ? static_cast<float>(game->ReadInt()) : game->ReadFloat();
    // NextWord returns empty only at the end of the file, so any leftover word fails here.
    EXPECT_EQ(NextWord(*game), "") << "words after the 90th value";

    // Divisors, speeds whose zero never ends a sequence, and the modulo.
    for (int position : {1, 8, 10, 14, 15, 16, 17, 18, 19, 23, 27, 28, 30, 31, 32, 42, 44, 45, 56, 70, 77, 85, 89})
        EXPECT_GT(v[position], 0.0f) << "position " << position;
    EXPECT_LE(v[43], -100.0f);
    EXPECT_LE(v[17], v[85]);
    EXPECT_LT(v[1] + 0.1f * v[2], 500.0f);
    // Each pair's first position may not exceed its second, e.g. v[60] <= v[61].
    for (auto [low, high] : {std::pair{60, 61}, {62, 63}, {65, 66}, {67, 68}, {72, 73}, {74, 75}, {80, 81}, {82, 83}})
        EXPECT_LE(v[low], v[high]) << "positions " << low << ", " << high;

    auto score = Open("data\\score.ini");
    // score.ini must repeat DataBuild::ScoreSettings value by value, in the same order.
    for (int32_t expected : DataBuild::ScoreSettings())
        EXPECT_EQ(score->ReadInt(), expected);
    EXPECT_TRUE(Errors().empty());
}

// stages_info.ini starts with a stage count of 8 or 9, then one fixed record per stage whose
// unchecked fields are still read so the reader stays aligned.
TEST_F(DataAudit, CatalogueFollowsTheStageAndLevelRules)
{
    auto list = Open("data\\levels\\stages_info.ini");
    const int32_t stages = list->ReadInt();
    ASSERT_GE(stages, 8);
    ASSERT_LE(stages, 9);
    for (int32_t stage = 0; stage < stages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const int32_t background = list->ReadInt();
        const int32_t places = list->ReadInt();
        list->ReadFloat();
        const int32_t orderLimit = list->ReadInt();
        for (int i = 0; i < 4; ++i)
            list->ReadFloat();
        list->ReadInt();
        list->ReadInt();
        list->ReadFloat();
        list->ReadInt();
        list->ReadInt();
        list->ReadFloat();
        EXPECT_GE(background, 0);
        EXPECT_LE(background, 8);
        EXPECT_GE(places, 1);
        EXPECT_LE(places, 9);

        // After the numbers, each stage record names five level files; an empty word means the
        // record ran short, and the ASSERT ends the test there.
        std::string words[5];
        for (std::string& word : words)
            ASSERT_FALSE((word = NextWord(*list)).empty());
        auto flowers = Open("data\\levels\\" + words[0] + ".ini");
        const int32_t n = flowers->ReadInt();
        EXPECT_GE(n, 5);
        EXPECT_LE(n, 7);
        std::set<int32_t> kinds;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t frame = flowers->ReadInt();
            EXPECT_GE(frame, 0);
            EXPECT_LT(frame, 32);
            EXPECT_NE(frame, 6) << "the stone picture";
            kinds.insert(frame);
        }
        // The set merges repeated frames, so its size equals n only when every flower frame is
        // distinct.
        EXPECT_EQ(kinds.size(), static_cast<size_t>(n));
        EXPECT_GE(orderLimit, 1);
        // The stage's limit may not exceed 3 nor the flower count: with n = 5 the upper bound is
        // 3.
        EXPECT_LE(orderLimit, std::min(3, n));

        auto options = Open("data\\levels\\" + words[1] + ".ini");
        const float powerupMin = options->ReadFloat(), powerupMax = options->ReadFloat();
        EXPECT_LE(powerupMin, powerupMax);
        EXPECT_GT(options->ReadFloat(), 0.0f);
        // The third named file is only opened, which checks that it exists and is UTF-8.
        Open("data\\levels\\" + words[2] + ".ini");
        auto orders = Open("data\\levels\\" + words[3] + ".ini");
        const int32_t silver = orders->ReadInt();
        EXPECT_GE(silver, 1);
        EXPECT_LE(silver, orders->ReadInt());
        auto scissors = Open("data\\levels\\" + words[4] + ".ini");
        const int32_t count = scissors->ReadInt();
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 3);
        for (int32_t i = 0; i < count; ++i)
            EXPECT_GE(scissors->ReadInt(), 1);

        // Each stage has its own stage<N>.ini with 1 to 5 levels, each of six numbers followed by
        // a board word and a tip word.
        auto levels = Open("data\\levels\\stage" + std::to_string(stage) + ".ini");
        const int32_t levelCount = levels->ReadInt();
        EXPECT_GE(levelCount, 1);
        EXPECT_LE(levelCount, 5);
        for (int32_t level = 0; level < levelCount; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const int32_t goal = levels->ReadInt(), kind = levels->ReadInt();
            const float time = levels->ReadFloat();
            levels->ReadFloat();
            const int32_t orderMin = levels->ReadInt(), orderMax = levels->ReadInt();
            const std::string board = NextWord(*levels), tip = NextWord(*levels);
            EXPECT_FALSE(tip.empty());
            EXPECT_GE(goal, 1);
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 10);
            EXPECT_GT(time, 0.0f);
            EXPECT_GE(orderMin, 1);
            EXPECT_LE(orderMin, orderMax);
            // The board name is built from the indices: stage 2, level 0 must read "s2_l0".
            EXPECT_EQ(board, "s" + std::to_string(stage) + "_l" + std::to_string(level));
        }
    }
    EXPECT_TRUE(Errors().empty());
}

// The shown texts of the token files, checked for their layout limits as they are read.
class TokenTexts : public DataAudit {
protected:
    // Reads one text token, checks its length in UTF-16 code units against the widest allowed, and
    // keeps it in shown for the glyph check that ends the test; an ASSERT here returns only from
    // this helper.
    void Line(FileTextual& file, size_t widest)
    {
        std::u16string line;
        ASSERT_TRUE(file.ReadTextToken(line));
        EXPECT_LE(line.size(), widest) << std::string(line.begin(), line.end());
        shown.push_back(line);
    }
    // Page count, then per page a line count (1 to most) and the lines.
    void Pages(FileTextual& file, int32_t most, size_t widest)
    {
        const int32_t pages = file.ReadInt();
        EXPECT_GE(pages, 1);
        for (int32_t page = 0; page < pages; ++page) {
            const int32_t lines = file.ReadInt();
            EXPECT_GE(lines, 1);
            EXPECT_LE(lines, most);
            for (int32_t i = 0; i < lines; ++i)
                Line(file, widest);
        }
    }
    // A tip file holds a page count, then per page a header line of at most 28 units, two floats,
    // the picture and its opacity image named after the tip, two more floats and 1 to 4 body lines
    // of at most 48 units.
    void TipFile(const std::string& name)
    {
        SCOPED_TRACE(name);
        auto file = Open("data\\gui\\tip_window\\text\\ru\\" + name + ".ini");
        const int32_t pages = file->ReadInt();
        EXPECT_GE(pages, 1);
        for (int32_t page = 0; page < pages; ++page) {
            Line(*file, 28);
            file->ReadFloat();
            file->ReadFloat();
            const std::string picture = name + DataBuild::tipPictureType;
            EXPECT_EQ(NextWord(*file), picture);
            EXPECT_EQ(NextWord(*file), name + "_alpha" + DataBuild::tipPictureType);
            // The picture window takes the picture's size: the frame's width, its card and garlands.
            EXPECT_EQ(ReadPicture("gui/tip_window/" + picture, 3).width, 512u);
            file->ReadFloat();
            file->ReadFloat();
            const int32_t lines = file->ReadInt();
            EXPECT_GE(lines, 1);
            EXPECT_LE(lines, 4);
            for (int32_t i = 0; i < lines; ++i)
                Line(*file, 48);
        }
    }

    // Every line any helper read during the test, filled before the fonts are checked.
    std::vector<std::u16string> shown;
};

TEST_F(TokenTexts, StoryTipCreditsAndComicsFilesKeepTheirLayout)
{
    // Nine day files, text0 to text8, each an intro block and an outro block of pages and nothing
    // after.
    for (int day = 0; day < 9; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        auto file = Open("data\\gui\\stage_screen\\text\\ru\\text" + std::to_string(day) + ".ini");
        Pages(*file, 3, 36); // intro
        Pages(*file, 3, 36); // outro
        EXPECT_EQ(NextWord(*file), "");
    }
    for (const char* name : {"new", "game_complete"})
        Pages(*Open(std::string("data\\gui\\stage_screen\\text\\ru\\") + name + ".ini"), 3, 36);

    // Every tip a level names, and the relax and order pages.
    std::set<std::string> tips = {"relax", "order"};
    // Gathers tip names from the level lists rather than from a fixed list, so every tip a level
    // refers to must have its file.
    for (int stage = 0; stage < 9; ++stage) {
        auto levels = Open("data\\levels\\stage" + std::to_string(stage) + ".ini");
        const int32_t count = levels->ReadInt();
        for (int32_t level = 0; level < count; ++level) {
            // Skips the six numbers of a level record and then its board word, leaving the tip as
            // the eighth word.
            for (int i = 0; i < 6; ++i)
                NextWord(*levels);
            NextWord(*levels);
            const std::string tip = NextWord(*levels);
            // A level whose tip reads "empty" names no tip file.
            if (tip != "empty")
                tips.insert(tip);
        }
    }
    // The set merges tips shared by several levels; 19 distinct names are expected, relax and
    // order included.
    EXPECT_EQ(tips.size(), 19u);
    for (const std::string& tip : tips)
        TipFile(tip);

    auto credits = Open("data\\gui\\credits\\ru\\credits.ini");
    // Two counts whose sum gives the number of entries; each entry is a font index from 0 to 15
    // followed by one line.
    const int32_t first = credits->ReadInt(), second = credits->ReadInt();
    EXPECT_GE(first, 1);
    EXPECT_GE(second, 1);
    for (int32_t i = 0; i < first + second; ++i) {
        const int32_t font = credits->ReadInt();
        EXPECT_GE(font, 0);
        EXPECT_LT(font, 16);
        Line(*credits, 40);
    }

    // Comic n has pictures[n] pictures, each with its own text file comics_n_pic_m.
    const int pictures[4] = {3, 4, 4, 5};
    for (int n = 0; n < 4; ++n)
        for (int m = 0; m < pictures[n]; ++m) {
            auto comic = Open("data\\gui\\comics\\text\\ru\\comics_" + std::to_string(n) + "_pic_" + std::to_string(m) + ".ini");
            const int32_t blocks = comic->ReadInt();
            EXPECT_GE(blocks, 0);
            for (int32_t b = 0; b < blocks; ++b) {
                const float x = comic->ReadFloat(), y = comic->ReadFloat();
                // Each text block's anchor must lie strictly inside the 800 by 600 screen.
                EXPECT_TRUE(x > 0 && x < 800 && y > 0 && y < 600);
                const int32_t lines = comic->ReadInt();
                EXPECT_LE(lines, 3);
                for (int32_t i = 0; i < lines; ++i)
                    Line(*comic, 28);
            }
        }

    // Scene models, one group per stage with its prerequisite, flowers with layers.
    auto house = Open("data\\backgrounds\\flower_house\\flower_house.ini");
    const int32_t scene = house->ReadInt();
    for (int32_t i = 0; i < scene; ++i)
        EXPECT_FALSE(NextWord(*house).empty());
    // Each group is a member count, a prerequisite and that many member indices; both kinds are
    // indices into the flower list that follows, so they are checked only after it is read.
    const int32_t groups = house->ReadInt();
    EXPECT_GE(groups, 9);
    std::vector<int32_t> prerequisites, members;
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t count = house->ReadInt();
        prerequisites.push_back(house->ReadInt());
        for (int32_t i = 0; i < count; ++i)
            members.push_back(house->ReadInt());
    }
    const int32_t flowers = house->ReadInt();
    for (int32_t i = 0; i < flowers; ++i) {
        EXPECT_FALSE(NextWord(*house).empty());
        house->ReadInt();
    }
    for (int32_t p : prerequisites)
        EXPECT_TRUE(p >= -1 && p < flowers) << p;
    for (int32_t m : members)
        EXPECT_TRUE(m >= 0 && m < flowers) << m;

    // Every character shown has a glyph in every font (they share one glyph set).
    for (const auto& spec : DataBuild::Fonts()) {
        // Fonts built with lower case from capitals are skipped, since only keyed texts are shown
        // in them.
        if (spec.lowerCaseFromCapitals)
            continue; // the big messages show keyed texts only
        // Each font is loaded straight from its .fnt file, outside any font manager.
        GUIFont font(&log, &memory, &files, std::string("ui\\fonts\\") + spec.stem + ".fnt", ShaderDescriptor{});
        for (const std::u16string& line : shown)
            for (char16_t c : line)
                EXPECT_TRUE(font.HasGlyph(c)) << spec.stem << " U+" << std::hex << static_cast<int>(c);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataAudit, TextTablesHoldEveryKeyAndFontsEveryCharacterShown)
{
    GUITextManager texts(&log, &memory, &files);
    for (const auto& table : DataBuild::TextTables())
        texts.LoadTexts(std::string("ui\\texts\\ru\\") + table.name + ".ini");
    // All 29 tables must have loaded as separate files.
    EXPECT_EQ(texts.GetLoadedFiles().size(), 29u);
    std::vector<std::u16string> shown;
    size_t keys = 0;
    for (const auto& table : DataBuild::TextTables())
        for (const auto& entry : table.entries) {
            // Each key must return exactly the UTF-16 form of the text the build wrote for it.
            EXPECT_EQ(texts.GetText(entry.key), Utf16(entry.text)) << entry.key;
            shown.push_back(Utf16(entry.text));
            ++keys;
        }
    EXPECT_EQ(keys, 97u);
    // Asked for in mixed case by the options screen.
    EXPECT_EQ(texts.GetText("OPTIONS_HiGH_QUALITY"), Utf16("Спокойный режим (без часов)"));
    // Texts the game composes around the keyed ones.
    shown.push_back(u"0123456789 +-:%\\?×");

    // The font list, and every font drawing every character at its size.
    auto list = Open("data\\ui\\fonts\\ru.ini");
    // The font list starts with 16, then 0, then one record per font: file, colour and opacity
    // images, size, two positive floats and a lower-case flag.
    ASSERT_EQ(list->ReadInt(), 16);
    EXPECT_EQ(list->ReadInt(), 0);
    GUIFontManager fonts(&log, &memory, &files);
    // The code page is switched to Windows-1251 while the fonts load and set back to C before the
    // test ends.
    Platform::SetCodePage(Platform::CodePage::Windows1251);
    for (int32_t id = 0; id < 16; ++id) {
        // List entry id is paired with the build's font spec of the same index, so both lists must
        // keep one order.
        const DataBuild::FontSpec& spec = DataBuild::Fonts()[id];
        SCOPED_TRACE(spec.stem);
        const std::string fontFile = NextWord(*list), colour = NextWord(*list), opacity = NextWord(*list);
        const float size = list->ReadFloat(), missing = list->ReadFloat(), scale = list->ReadFloat();
        const int32_t lowerCase = list->ReadInt();
        EXPECT_EQ(size, static_cast<float>(spec.size));
        EXPECT_GT(missing, 0.0f);
        EXPECT_GT(scale, 0.0f);
        GUIFont* font = fonts.LoadFont(id, ShaderDescriptor{}, fontFile);
        // Fonts flagged in the list get their lower-case glyphs added before the glyph check, as
        // the list asks.
        if (lowerCase != 0)
            font->AddLowerCaseGlyphs();
        for (const std::u16string& text : shown)
            for (char16_t c : text)
                EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << static_cast<int>(c);

        // A colour and opacity pair of one power-of-two size, the colour in RGB.
        const auto base = std::filesystem::path(gameFolder) / "data";
        // The list names images with backslashes; these become a path under the data folder for
        // the decoder.
        auto native = [&](std::string name) {
            std::replace(name.begin(), name.end(), '\\', '/');
            return base / name;
        };
        const JpegInfo colourInfo = ReadJpeg(native(colour)), opacityInfo = ReadJpeg(native(opacity));
        EXPECT_EQ(colourInfo.components, 3u);
        EXPECT_EQ(opacityInfo.components, 1u);
        EXPECT_EQ(colourInfo.width, opacityInfo.width);
        EXPECT_EQ(colourInfo.height, opacityInfo.height);
        EXPECT_TRUE(IsPowerOfTwo(colourInfo.width) && IsPowerOfTwo(colourInfo.height));
        // Glyph cells as high as the size, so glyphs draw 1:1 at the default mode.
        const auto& glyph = font->GetGlyphs().at(u'A');
        // A glyph cell's height in texels is dv times the texture height and must be within 1.5 of
        // the font size: size 24 on a 512-high texture needs dv near 0.0469.
        EXPECT_NEAR(glyph.dv * static_cast<float>(colourInfo.height), static_cast<float>(spec.size), 1.5f);
    }
    Platform::SetCodePage(Platform::CodePage::C);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataAudit, SoundsDecodeWithTheirChannelsAndMusicStreams)
{
    for (const auto& sound : DataBuild::Sounds()) {
        SCOPED_TRACE(sound.name);
        // Music is read as a stream and must be stereo; every other sound is mono, all at 44100 Hz
        // and 16 bits.
        SoundFileReaderOGG reader(&log, &memory, &files, std::string("audio\\") + sound.name + ".ogg", sound.music);
        EXPECT_EQ(reader.channels, sound.music ? 2u : 1u);
        EXPECT_EQ(reader.samplesPerSecond, 44100u);
        EXPECT_EQ(reader.bitsPerSample, 16u);
        // Seconds are bytes over channels times 2 bytes times 44100, so one mono second is 88200
        // bytes and must be within 0.01 s of the build's length.
        EXPECT_NEAR(reader.size / (reader.channels * 2.0 * 44100.0), sound.seconds, 0.01);
        if (sound.music) {
            // Music must also exceed 0xC0000 bytes of decoded sound.
            EXPECT_GT(reader.size, 0xC0000u);
        }
    }
    EXPECT_EQ(DataBuild::Sounds().size(), 67u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataAudit, ImagesAndMaterialsFollowTheImageRules)
{
    const auto base = std::filesystem::path(gameFolder) / "data";
    // Turns a file path into the backslash name under data that materials use to refer to images.
    auto dataName = [&](const std::filesystem::path& path) {
        std::string name = std::filesystem::relative(path, base).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    };
    std::map<std::string, JpegInfo> images;
    // Every JPEG under data must have power-of-two sides, one component when its name ends in
    // _alpha.jpg and three otherwise.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        if (entry.path().extension() != ".jpg")
            continue;
        const JpegInfo info = ReadJpeg(entry.path());
        const std::string name = dataName(entry.path());
        EXPECT_TRUE(IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height)) << name;
        EXPECT_EQ(info.components, name.ends_with("_alpha.jpg") ? 1u : 3u) << name;
        images[name] = info;
    }
    // Every material loads and names images that exist as pairs of one size.
    size_t materials = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        if (entry.path().extension() != ".srf")
            continue;
        // Each .srf is loaded through the engine, and each stage's images are looked up by the
        // names it gives.
        const ShaderDescriptor material = ShaderDescriptor::Load(dataName(entry.path()), &log, &files);
        ++materials;
        for (uint32_t s = 0; s < material.stageCount; ++s) {
            const ShaderStage& stage = material.stages[s];
            // Stops the test at the first missing colour image, before the checks below index the
            // map with that name.
            ASSERT_TRUE(images.count(stage.colourName)) << dataName(entry.path()) << ": " << stage.colourName;
            if (stage.kind == stageAtlas) {
                // Every frame has a cell, and cells are whole texels.
                EXPECT_GE(stage.columns * stage.rows, stage.frameCount) << dataName(entry.path());
                EXPECT_EQ(images[stage.colourName].width % stage.columns, 0u) << dataName(entry.path());
                EXPECT_EQ(images[stage.colourName].height % stage.rows, 0u) << dataName(entry.path());
            }
            // A stage without an opacity image has no pair to compare.
            if (stage.opacityName.empty())
                continue;
            ASSERT_TRUE(images.count(stage.opacityName)) << stage.opacityName;
            EXPECT_EQ(images[stage.colourName].width, images[stage.opacityName].width);
            EXPECT_EQ(images[stage.colourName].height, images[stage.opacityName].height);
        }
        // Materials belong to a model or, beside it, to a particle system.
        const auto owner = std::filesystem::path(entry.path());
        // A material needs a model or particle file of the same stem beside it.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(owner).replace_extension(".mlf")) ||
                    std::filesystem::exists(std::filesystem::path(owner).replace_extension(".psf")))
            << dataName(entry.path());
    }
    EXPECT_GT(materials, 0u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataAudit, IconAndCursorsAreBitmapsWithAlpha)
{
    const std::pair<const char*, uint32_t> resources[] = {
        {"icon101.bmp", 64}, {"cursor1000.bmp", 32}, {"cursor108.bmp", 32}, {"cursor109.bmp", 32}, {"cursor110.bmp", 32}};
    for (const auto& [name, side] : resources) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadAll(std::filesystem::path(gameFolder) / "resources" / name);
        // The file must be longer than 122 bytes before any header field is read.
        ASSERT_GT(bytes.size(), 122u);
        // Reads a little-endian 32-bit field: bytes 40 00 00 00 give 64.
        auto u32 = [&](size_t at) {
            uint32_t value = 0;
            for (int i = 3; i >= 0; --i)
                value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
            return value;
        };
        // Standard BMP header fields: the BM mark, the file size at offset 2, width and height at
        // 18 and 22, 32 bits a pixel at 28, and the alpha mask at 66.
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(u32(2), bytes.size());
        EXPECT_EQ(u32(18), side);
        EXPECT_EQ(u32(22), side);
        EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 32);
        EXPECT_EQ(u32(66), 0xFF000000u) << "alpha mask";
        // Shaped: some texels clear, some opaque; the hot spot (top-left) of a cursor is drawn.
        std::set<uint8_t> alphas;
        // Texel data starts at the offset stored at 10; in each 4-byte texel the fourth byte is
        // alpha.
        for (size_t at = u32(10) + 3; at < bytes.size(); at += 4)
            alphas.insert(static_cast<uint8_t>(bytes[at]));
        EXPECT_TRUE(alphas.count(0) && alphas.count(255));
        if (side == 32) {
            // Rows are stored bottom up, so row side - 2 from the bottom is row 1 from the top,
            // plus 4 bytes for column 1 and 3 for alpha: for a 32-texel cursor, 3847 bytes past
            // the texel data start.
            const size_t topLeft = u32(10) + (side - 2) * side * 4 + 4 + 3; // row 1 from the top, column 1
            EXPECT_GT(static_cast<uint8_t>(bytes[topLeft]), 0);
        }
    }
}

TEST_F(DataAudit, BuildingAgainGivesTheSameBytes)
{
    TempFolder second;
    // Builds the data a second time into a fresh temporary folder.
    DataBuild::BuildData(second.Path());
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(second.Path()) / "data")) {
        if (!entry.is_regular_file())
            continue;
        const auto relative = std::filesystem::relative(entry.path(), second.Path());
        // Each file of the new build must match, byte for byte, the file at the same relative path
        // in the game folder.
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(std::filesystem::path(gameFolder) / relative)) << relative;
        ++compared;
    }
    // More than 200 files must have been compared, so a nearly empty second build cannot pass.
    EXPECT_GT(compared, 200u);
}

} // namespace
