/*
 * Tests the sound file readers by building files in memory, handing them to a SoundWorld, and
 * constructing readers with the world's log, memory and file layer. A reader that rejects its file
 * throws FileError from its constructor, while trouble found during reading is logged and ends the
 * read. Every test drives the same contract: Read(dest, bytes, read, end) fills up to the asked
 * bytes, sets read, and raises end; Rewind restarts at the first sample. The last test chooses
 * readers by name through CreateSoundBuffer, where the silent 8-byte reader replaces any file that
 * cannot be read.
 */
#include "SoundFixtures.h"
#include "SoundWorld.h"

#include "engine/core/Error.h"
#include "engine/core/files/FileBinary.h"
#include "engine/core/files/FilesTestSupport.h"
#include "engine/core/sound/SoundBuffer_DS7.h"
#include "engine/core/sound/SoundFileReaderOGG.h"
#include "engine/core/sound/SoundFileReaderWAV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

using namespace VantoranEngine;
using namespace SoundFixtures;

namespace {

// Counting bytes from first, wrapping through the uint8_t cast, so every position differs from its
// neighbours: Bytes(3) is {1, 2, 3}, and data read from the wrong offset shows up at once.
std::vector<uint8_t> Bytes(size_t n, uint8_t first = 1)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(first + i);
    return v;
}

// The message text the readers use for a rejected file, with the file named under the "data\"
// prefix.
std::string Failure(const std::string& name, const std::string& what)
{
    return "Failed to load \"data\\" + name + "\" sound file - " + what;
}

} // namespace

TEST(SoundFileReaderWAV, HeaderTable)
{
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
        // When set, the case must throw and this text must equal the FileError's message; the
        // format fields then go unchecked.
        std::optional<std::string> error; // the FileError's text; none: accepted
        uint32_t channels = 0, bits = 0, rate = 0, size = 0;
    };
    const std::vector<uint8_t> data = Bytes(10);
    std::vector<uint8_t> notRiff = Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", data}});
    // Breaks the RIFF tag, which must be rejected as "no RIFF header".
    notRiff[0] = 'X';
    std::vector<uint8_t> emptyRiff = Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", data}});
    // Zeroes the four-byte RIFF size; the table expects this to be refused like a missing RIFF
    // tag.
    emptyRiff[4] = emptyRiff[5] = emptyRiff[6] = emptyRiff[7] = 0;
    // A valid RIFF file pads an odd chunk; the reader skips by the size alone and loses its place.
    std::vector<uint8_t> padded = Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"LIST", {'a', 'b', 'c', 0}, 3},
                                       {"data", data}});
    // Unsupported formats (4 channels, 24 bits, format code 3) are expected as "no format chunk",
    // as if no usable fmt existed; a 6-byte fmt is skipped and a later full one used; a chunk size
    // that jumps past the file's end leaves "no data chunk".
    const Case cases[] = {
        {"fmt of 16", Wav({{"fmt ", FormatBody(1, 2, 22050, 16)}, {"data", data}}), {}, 2, 16, 22050, 10},
        {"fmt of 18", Wav({{"fmt ", FormatBody(1, 1, 11025, 8, 2)}, {"data", data}}), {}, 1, 8, 11025, 10},
        {"short fmt skipped",
         Wav({{"fmt ", Bytes(6)}, {"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", data}}), {}, 1, 8, 8000, 10},
        {"odd chunk, no pad", Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"LIST", Bytes(3)}, {"data", data}}), {},
         1, 8, 8000, 10},
        {"odd chunk, padded", padded, Failure("w.wav", "no data chunk")},
        {"4 channels", Wav({{"fmt ", FormatBody(1, 4, 8000, 16)}, {"data", data}}),
         Failure("w.wav", "no format chunk")},
        {"24 bit", Wav({{"fmt ", FormatBody(1, 2, 8000, 24)}, {"data", data}}), Failure("w.wav", "no format chunk")},
        {"float", Wav({{"fmt ", FormatBody(3, 2, 8000, 16)}, {"data", data}}), Failure("w.wav", "no format chunk")},
        {"no fmt", Wav({{"data", data}, {"LIST", Bytes(4)}}), Failure("w.wav", "no format chunk")},
        {"no data", Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"LIST", Bytes(4)}}),
         Failure("w.wav", "no data chunk")},
        {"huge chunk size", Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"LIST", Bytes(4), 0xFFFFFFF8u}, {"data", data}}),
         Failure("w.wav", "no data chunk")},
        {"not RIFF", notRiff, Failure("w.wav", "no RIFF header")},
        {"RIFF size 0", emptyRiff, Failure("w.wav", "no RIFF header")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundWorld world(false);
        world.Put("w.wav", c.file);
        try {
            // The constructor is where a bad header throws, so whether the try body or the catch
            // runs is what sorts the cases.
            SoundFileReaderWAV reader(world.log.get(), world.memory.get(), world.files.get(), "w.wav");
            ASSERT_FALSE(c.error) << "accepted";
            EXPECT_EQ(reader.channels, c.channels);
            EXPECT_EQ(reader.bitsPerSample, c.bits);
            EXPECT_EQ(reader.samplesPerSecond, c.rate);
            EXPECT_EQ(reader.size, c.size);
            // Twenty bytes asked of a 10-byte data chunk give 10 and raise end in the same call,
            // unlike the Ogg reader, which reports its end one call later.
            std::vector<uint8_t> out(20);
            uint32_t read = 0;
            bool end = false;
            reader.Read(out.data(), 20, read, end);
            EXPECT_EQ(read, 10u);
            EXPECT_TRUE(end);
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 10), data);
        } catch (const FileError& error) {
            ASSERT_TRUE(c.error) << error.message;
            EXPECT_EQ(error.message, *c.error);
        }
    }
}

TEST(SoundFileReaderWAV, ShortFilesAndReads)
{
    SoundWorld world(false);
    // A header cut short: the file's own read error.
    world.Put("cut.wav", {'R', 'I', 'F', 'F', 1, 0});
    // Six bytes end inside the RIFF header, so the header read itself fails and throws.
    EXPECT_THROW(SoundFileReaderWAV(world.log.get(), world.memory.get(), world.files.get(), "cut.wav"), FileError);
    EXPECT_THROW(SoundFileReaderWAV(world.log.get(), world.memory.get(), world.files.get(), "missing.wav"),
                 FileError);

    // A data chunk that claims more than the file holds ends at the file's end.
    world.Put("long.wav", Wav({{"fmt ", FormatBody(1, 1, 8000, 8)}, {"data", Bytes(6), 100}}));
    // The size reports the 100 bytes the chunk claims, not the 6 the file holds.
    SoundFileReaderWAV reader(world.log.get(), world.memory.get(), world.files.get(), "long.wav");
    EXPECT_EQ(reader.size, 100u);
    uint8_t out[100];
    // Primed to a nonzero value so the zero-byte read is seen to overwrite it.
    uint32_t read = 99;
    bool end = false;
    // Asking for zero bytes gives nothing and raises end, even though data remains.
    reader.Read(out, 0, read, end);
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(end);
    reader.Read(out, 4, read, end);
    EXPECT_EQ(read, 4u);
    EXPECT_FALSE(end);
    // Six bytes held, four taken, so 50 asked give the last 2 and end.
    reader.Read(out, 50, read, end);
    EXPECT_EQ(read, 2u);
    EXPECT_TRUE(end);
    // The rewind returns to the start of the data, so the next three bytes are the first three
    // written.
    reader.Rewind();
    reader.Read(out, 3, read, end);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), Bytes(3));
}

TEST(SoundFileReaderOGG, DecodesThroughTheEngineFileAndReportsTheEndOneCallLate)
{
    SoundWorld world(false);
    const std::vector<int16_t> tone = Tone(3000, 2, 22050);
    const std::vector<uint8_t> file = Ogg(2, 22050, tone);
    world.Put("t.ogg", file);
    SoundFileReaderOGG reader(world.log.get(), world.memory.get(), world.files.get(), "t.ogg", false);
    EXPECT_EQ(reader.channels, 2u);
    EXPECT_EQ(reader.bitsPerSample, 16u);
    EXPECT_EQ(reader.samplesPerSecond, 22050u);
    // Bytes are frames times channels times two: 3000 * 2 * 2 = 12000.
    EXPECT_EQ(reader.size, 3000u * 4);
    std::vector<int16_t> out(3000 * 2);
    uint32_t read = 0;
    // Primed true so the reader is seen to clear it.
    bool end = true;
    // Exactly the whole size is read without end; only the next call, which yields zero bytes,
    // reports it.
    reader.Read(out.data(), reader.size, read, end);
    EXPECT_EQ(read, reader.size);
    EXPECT_FALSE(end);
    EXPECT_EQ(out, DecodeOgg(file));
    reader.Read(out.data(), 4, read, end);
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(end);
    reader.Rewind();
    reader.Read(out.data(), 0, read, end);
    EXPECT_TRUE(end);
    // Eight bytes are four 16-bit samples, two stereo frames, compared with the start of an
    // independent decode.
    reader.Read(out.data(), 8, read, end);
    EXPECT_EQ(read, 8u);
    const std::vector<int16_t> decoded = DecodeOgg(file);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4),
              std::vector<int16_t>(decoded.begin(), decoded.begin() + 4));

    // Counting bytes are no Ogg stream, so the constructor must throw "incorrect format".
    world.Put("bad.ogg", Bytes(500));
    try {
        SoundFileReaderOGG bad(world.log.get(), world.memory.get(), world.files.get(), "bad.ogg", false);
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.message, Failure("bad.ogg", "incorrect format"));
    }
}

namespace {

// A decoder that only ever reports damaged data.
class DamagedOGG : public SoundFileReaderOGG {
public:
    using SoundFileReaderOGG::SoundFileReaderOGG;
    // Counts Decode calls to show where the reader stops retrying.
    int calls = 0;

protected:
    long Decode(char*, int) override
    {
        ++calls;
        // The same negative result on every call: the reader never gets a sample from this
        // decoder.
        return -3;
    }
};

} // namespace

TEST(SoundFileReaderOGG, EndlessDecoderErrorsEndTheReadWithALoggedError)
{
    SoundWorld world(false);
    world.Put("t.ogg", Ogg(1, 22050, Tone(500, 1, 22050)));
    DamagedOGG reader(world.log.get(), world.memory.get(), world.files.get(), "t.ogg", false);
    std::vector<uint8_t> out(1000);
    uint32_t read = 1;
    bool end = false;
    reader.Read(out.data(), 1000, read, end);
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(end);
    // The reader tries exactly kMaxDecodeErrors times, then ends the read with zero bytes and logs
    // the file as incorrect format.
    EXPECT_EQ(reader.calls, SoundFileReaderOGG::kMaxDecodeErrors);
    EXPECT_TRUE(LogHasError(*world.log, Failure("t.ogg", "incorrect format")));
    // A rewind does not revive a reader that gave up: the call count stays the same and the read
    // ends again.
    reader.Rewind();
    reader.Read(out.data(), 1000, read, end); // gave up for good
    EXPECT_EQ(reader.calls, SoundFileReaderOGG::kMaxDecodeErrors);
    EXPECT_TRUE(end);
}

namespace {

// What the reader gives, in pieces, until its end or until `limit` bytes came.
std::vector<uint8_t> ReadPass(SoundFileReader& reader, size_t limit)
{
    // Pieces of at most 3000 bytes, each capped by what the limit still allows, so the result
    // never exceeds the limit: a limit of 40000 takes thirteen pieces of 3000 and one of 1000.
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> piece(3000);
    bool end = false;
    while (!end && pcm.size() < limit) {
        uint32_t read = 0;
        reader.Read(piece.data(), uint32_t(std::min(piece.size(), limit - pcm.size())), read, end);
        // Only the bytes actually read are kept; the rest of the piece holds stale data.
        pcm.insert(pcm.end(), piece.begin(), piece.begin() + read);
    }
    return pcm;
}

} // namespace

// Every pass after a rewind, from the end or from half-way, starts at the first sample again, on a
// damaged file too.
TEST(SoundFileReaderOGG, EveryPassAfterARewindStartsAtTheFirstSample)
{
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
        size_t rewindAfter; // bytes of each later pass
    };
    // 20000 stereo 16-bit frames are 80000 bytes, so the 40000-byte case rewinds exactly half-way.
    const std::vector<uint8_t> good = Ogg(2, 22050, Tone(20000, 2, 22050));
    const std::vector<uint8_t> damaged = FilesTest::ReadBytes(std::filesystem::path(BRINDLE_SOURCE_FOLDER) /
                                                              kInterleavedStreamsOgg);
    // An empty read of the damaged file would let every pass compare empty with empty.
    ASSERT_FALSE(damaged.empty());
    const Case cases[] = {
        {"good, to the end", good, SIZE_MAX},
        {"good, half-way", good, 40000},
        {"interleaved streams", damaged, SIZE_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundWorld world(false);
        world.Put("t.ogg", c.file);
        SoundFileReaderOGG reader(world.log.get(), world.memory.get(), world.files.get(), "t.ogg", true);
        const std::vector<uint8_t> first = ReadPass(reader, SIZE_MAX);
        for (int pass = 0; pass < 4; ++pass) {
            reader.Rewind();
            const std::vector<uint8_t> again = ReadPass(reader, c.rewindAfter);
            // Every later pass must be a prefix of the first pass.
            ASSERT_EQ(again, std::vector<uint8_t>(first.begin(), first.begin() + long(again.size())))
                << "pass " << pass;
            // Its length must be the whole first pass or the rewind point, whichever is shorter,
            // so a pass neither stops early nor runs long.
            ASSERT_EQ(again.size(), std::min(first.size(), c.rewindAfter)) << "pass " << pass;
        }
        // Even the damaged file must be read and rewound without logging anything.
        EXPECT_EQ(LogLines(*world.log), std::vector<std::string>{});
    }
}

// A file whose start no longer decodes, or decodes at another rate or channel count than the reader's
// (which the playing buffer keeps), cannot be rewound: it ends as a damaged read does, logged once.
TEST(SoundFileReaderOGG, ARewindThatCannotReopenTheFileEndsLikeADamagedRead)
{
    struct Case {
        const char* label;
        std::vector<uint8_t> replacement;
    };
    // The replacement is padded to the file's size: zeros everywhere, or a valid Ogg whose rate or
    // channel count differs from the stereo 22050 Hz file being played.
    const Case cases[] = {
        {"zeros", {}},
        {"mono at 44100 Hz", Ogg(1, 44100, Tone(5000, 1, 44100))},
        {"stereo at 44100 Hz", Ogg(2, 44100, Tone(5000, 2, 44100))},
        {"mono at 22050 Hz", Ogg(1, 22050, Tone(5000, 1, 22050))},
    };
    // Past FileBinary::wholeReadLimit the file is read from the disk as it plays, so a change reaches it.
    std::vector<uint8_t> file = Ogg(2, 22050, Tone(5000, 2, 22050));
    // Zero padding after the Ogg data only pushes the file past the limit.
    file.resize(FileBinary::wholeReadLimit + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundWorld world(false);
        world.Put("t.ogg", file);
        SoundFileReaderOGG reader(world.log.get(), world.memory.get(), world.files.get(), "t.ogg", true);
        std::vector<uint8_t> out(1000);
        uint32_t read = 0;
        bool end = false;
        reader.Read(out.data(), 1000, read, end);
        // The first kilobyte comes from the original file, read before the swap.
        ASSERT_EQ(read, 1000u);
        std::vector<uint8_t> replacement = c.replacement;
        replacement.resize(file.size());
        world.Put("t.ogg", replacement);
        // Two rewinds both end at once with nothing read, yet the log holds a single error.
        for (int pass = 0; pass < 2; ++pass) {
            reader.Rewind();
            reader.Read(out.data(), 1000, read, end);
            EXPECT_EQ(read, 0u) << "pass " << pass;
            EXPECT_TRUE(end) << "pass " << pass;
        }
        EXPECT_EQ(LogLines(*world.log), std::vector<std::string>{"E:" + Failure("t.ogg", "incorrect format")});
    }
}

TEST(SoundFileReaderEMP, EightBytesOfSilence)
{
    // The silent reader is built with null log, memory and file layer.
    SoundFileReaderEMP reader(nullptr, nullptr, nullptr);
    EXPECT_EQ(reader.size, 8u);
    EXPECT_EQ(reader.channels, 1u);
    EXPECT_EQ(reader.bitsPerSample, 8u);
    EXPECT_EQ(reader.samplesPerSecond, 22050u);
    uint8_t out[16] = {};
    uint32_t read = 0;
    bool end = true;
    // Five of its eight bytes, with no end; then eleven asked give the remaining three and end in
    // the same call.
    reader.Read(out, 5, read, end);
    EXPECT_EQ(read, 5u);
    EXPECT_FALSE(end);
    reader.Read(out + 5, 11, read, end);
    EXPECT_EQ(read, 3u);
    EXPECT_TRUE(end);
    // 0x80 is the midpoint of unsigned 8-bit PCM, so all eight bytes are silence.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0x80));
}

// Reader choice by name, through a buffer: the silent reader stands in for whatever cannot be read.
TEST(SoundFileReader, ChoiceByNameFallsBackToSilence)
{
    struct Case {
        std::string name;
        std::string error; // empty: none
        uint32_t size;
    };
    SoundWorld world;
    world.Put("ok.wav", Wav16(1, 22050, {1, 2, 3}));
    // A size of 6 is three 16-bit mono samples; a size of 8 is the silent reader standing in. A
    // dot in a folder name still leaves a WAV name (the file is then missing), but "theme.old.wav"
    // is expected as an unknown type.
    const Case cases[] = {
        {"ok.wav", "", 6},
        {"OK.WAV", "", 6},
        {"", "", 8},
        // A folder's dot is no extension: this is a WAV name, and the file is missing.
        {"music.old\\theme.wav", "Failed to open \"*music.old\\theme.wav\" file", 8},
        {"theme.old.wav", "Failed to load \"theme.old.wav\" sound file - unknown type", 8},
        {"absent.ogg", "Failed to open \"*absent.ogg\" file", 8}, // * : the folders the file layer adds
        {"x.mp3", "Failed to load \"x.mp3\" sound file - unknown type", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log->ClearEntries();
        // The buffer is static, so its reader is gone after loading; the test deletes each buffer
        // itself.
        SoundBuffer* buffer = world.system->CreateSoundBuffer(c.name);
        EXPECT_EQ(buffer->size, c.size);
        EXPECT_EQ(buffer->reader, nullptr); // static: dropped after loading
        const std::vector<std::string> lines = LogLines(*world.log);
        if (c.error.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else if (const size_t star = c.error.find('*'); star != std::string::npos) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0].starts_with("E:" + c.error.substr(0, star))) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(c.error.substr(star + 1))) << lines[0];
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{"E:" + c.error});
        }
        delete buffer;
    }
}
