/*
 * Tests the binary file class on a temporary folder, with a disabled log and a memory pool. On
 * reading, it covers the size limit for holding a file in memory, short and huge reads, seek
 * clamping, the string formats and little-endian numbers. On writing, it covers the temporary-file
 * scheme: content replaces the target only on Close or a normal destruction, a discard or an
 * unwind keeps the old file, and stale temporaries of dead writers are cleaned up. In the helpers
 * the third constructor argument selects writing and the fourth forces reading the whole file into
 * memory.
 */
#include "engine/core/files/FileBinary.h"

#include "engine/core/Error.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <unistd.h>

using namespace VantoranEngine;
using FilesTest::ReadBytes;
using FilesTest::WriteBytes;

namespace {

class FileBinaryTest : public ::testing::Test {
protected:
    std::unique_ptr<FileBinary> OpenRead(const std::string& path, bool whole = false)
    {
        // The whole flag makes even a file above the size limit load into memory, as the third
        // size case shows.
        return std::make_unique<FileBinary>(&memory, path, false, whole, true);
    }
    std::unique_ptr<FileBinary> OpenWrite(const std::string& path)
    {
        return std::make_unique<FileBinary>(&memory, path, true, false, true);
    }

    MessageManager log{"", "", "test", false, false};
    MemoryManager memory{&log};
    TempFolder folder;
};

std::vector<uint8_t> Counting(size_t count)
{
    // Each byte is i*7+1 cut to 8 bits, so the last byte varies with the length and the in-memory
    // check can compare against it.
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

std::string ReadErrorOf(FileBinary& file, uint32_t count)
{
    // The sink is 16 bytes larger than the file, so a read that copies what remains before
    // throwing stays inside it.
    std::vector<uint8_t> sink(file.size + 16);
    try {
        file.Read(count, sink.data());
    } catch (const FileError& error) {
        return error.message;
    }
    return "no error";
}

} // namespace

// Whether a file is held in memory shows once the file on disk is cut short behind its back.
TEST_F(FileBinaryTest, FilesUpToEightMebibytesAreReadIntoMemoryLargerOnesAreStreamed)
{
    struct Case {
        uint32_t length;
        bool whole;
        bool inMemory;
    };
    // 8388608 is exactly 8 MiB and is held in memory. One byte more is streamed, unless whole is
    // set.
    const Case cases[] = {
        {8388608, false, true},
        {8388609, false, false},
        {8388609, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string path = folder / "big.bin";
        WriteBytes(path, Counting(c.length));
        auto file = OpenRead(path, c.whole);
        EXPECT_EQ(file->size, c.length);
        // Cutting the file on disk to nothing leaves only an in-memory copy able to supply the
        // last byte.
        std::filesystem::resize_file(path, 0);

        uint8_t last = 0;
        // Origin 1 counts the offset back from the end, so an offset of 1 lands on the last byte.
        ASSERT_TRUE(file->Seek(1, 1));
        if (c.inMemory) {
            file->Read(1, &last);
            EXPECT_EQ(last, Counting(c.length).back());
        } else {
            // The stream ran dry: a short read is an error, never silent success.
            EXPECT_EQ(ReadErrorOf(*file, 1), "Failed to read 1 bytes from \"" + path + "\" file");
        }
    }
}

TEST_F(FileBinaryTest, EmptyFileReadsNothing)
{
    const std::string path = folder / "empty.bin";
    WriteBytes(path, {});
    auto file = OpenRead(path);
    EXPECT_EQ(file->size, 0u);
    uint32_t got = 99;
    uint8_t byte = 0;
    // With a count pointer a short read reports what it got, here 0, instead of throwing.
    file->Read(1, &byte, &got);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(ReadErrorOf(*file, 1), "Failed to read 1 bytes from \"" + path + "\" file");
}

TEST_F(FileBinaryTest, ShortReadWithCountIsNormalWithoutCountThrowsAfterCopying)
{
    const std::string path = folder / "six.bin";
    WriteBytes(path, {1, 2, 3, 4, 5, 6});
    auto file = OpenRead(path);
    // Position 2 of six bytes leaves four to read, so got becomes 4 and buffer[3] holds the last
    // byte.
    file->Seek(2, 0);

    uint8_t buffer[10] = {};
    uint32_t got = 0;
    file->Read(10, buffer, &got);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(buffer[3], 6);
    EXPECT_EQ(file->position, 6u);

    file->Seek(3, 0);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_THROW(file->Read(10, buffer), FileError);
    // From position 3 the last three bytes are copied into buffer[0..2] before the throw, and
    // position ends at the file's end.
    EXPECT_EQ(buffer[2], 6); // what there was has been copied
    EXPECT_EQ(file->position, 6u);
}

// A huge count from a damaged file must not wrap the bounds test and copy past the content.
TEST_F(FileBinaryTest, HugeCountThrowsInsteadOfOverrunning)
{
    const std::string path = folder / "small.bin";
    WriteBytes(path, Counting(0x40));
    for (bool whole : {false, true}) {
        auto file = OpenRead(path, whole);
        ASSERT_TRUE(file->Seek(0x20, 0));
        // Added to position 0x20, a count of 0xFFFFFFF0 wraps in 32 bits to 0x10, which looks in
        // range. The read must still throw, and it moves position to the end at 0x40.
        EXPECT_EQ(ReadErrorOf(*file, 0xFFFFFFF0u), "Failed to read 4294967280 bytes from \"" + path + "\" file");
        EXPECT_EQ(file->position, 0x40u);
    }
}

TEST_F(FileBinaryTest, SeekClampsAndReportsIt)
{
    const std::string path = folder / "three.bin";
    WriteBytes(path, {1, 2, 3});
    struct Case {
        uint32_t start;
        int32_t offset;
        int origin;
        bool result;
        uint32_t position;
    };
    // Origin 0 counts from the start, 1 back from the end, and 2 from the current position. A
    // target past an end is clamped and reported as false. An unknown origin such as 9 leaves
    // position alone and returns true.
    const Case cases[] = {
        {1, 0, 1, true, 3},  {0, 4, 0, false, 3}, {0, 5, 1, false, 0}, {0, 2, 1, true, 1},
        {0, 3, 0, true, 3},  {2, -1, 2, true, 1}, {1, -2, 2, false, 3}, {1, 1, 2, true, 2},
        {1, -1, 1, false, 3}, {2, 7, 9, true, 2},
    };
    auto file = OpenRead(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.offset << " " << c.origin);
        file->Seek(static_cast<int32_t>(c.start), 0);
        EXPECT_EQ(file->Seek(c.offset, c.origin), c.result);
        EXPECT_EQ(file->position, c.position);
    }
}

TEST_F(FileBinaryTest, WideStringsRoundTripInTheSharedEncoding)
{
    const std::string path = folder / "strings.bin";
    {
        auto file = OpenWrite(path);
        file->WriteWideString(u"");
        file->WriteWideString(u"Кот");
        file->Close();
    }
    // The expected bytes are the encoding that readers elsewhere share, so any change here breaks
    // existing files.
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 0, 0, 4, 0x1A, 0x04, 0x3E, 0x04, 0x42, 0x04, 0, 0}));

    auto file = OpenRead(path);
    std::u16string text = u"old";
    file->ReadWideString(text);
    EXPECT_EQ(text, u"");
    file->ReadWideString(text);
    EXPECT_EQ(text, u"Кот");
    // Nothing is left after the second string, so a third read throws.
    EXPECT_THROW(file->ReadWideString(text), FileError);
}

// A file may end a text without its NUL; the last stored unit still only stands for the terminator, so
// whatever is read can be written back.
TEST_F(FileBinaryTest, WideStringWithoutANulReadsCountLessOneUnitsAndWritesBack)
{
    const std::string path = folder / "full.bin";
    std::vector<uint8_t> bytes{255};
    // A count of 255 followed by 255 units: the last unit stands for the terminator, so 254 are
    // read. The next string's count of 2 then yields "x".
    for (int i = 0; i < 255; ++i)
        bytes.insert(bytes.end(), {'a', 0});
    bytes.insert(bytes.end(), {2, 'x', 0, 'y', 0});
    WriteBytes(path, bytes);
    auto file = OpenRead(path);
    std::u16string text;
    file->ReadWideString(text);
    EXPECT_EQ(text, std::u16string(254, u'a'));
    std::u16string second;
    file->ReadWideString(second);
    EXPECT_EQ(second, u"x");

    auto out = OpenWrite(folder / "again.bin");
    // 254 units is the longest text that can be written, so anything read this way can be written
    // back.
    EXPECT_NO_THROW(out->WriteWideString(text));
    EXPECT_NO_THROW(out->Close());
}

TEST_F(FileBinaryTest, NarrowStringsStopAtTheFirstNulAndSurviveOddCounts)
{
    const std::string path = folder / "narrow.bin";
    // "ab" with a NUL in the middle, a count of 0, three characters without a NUL, then a cut-off string.
    WriteBytes(path, {4, 'a', 'b', 0, 'c', 0, 3, 'x', 'y', 'z', 9, 'q'});
    auto file = OpenRead(path);
    std::string text;
    file->ReadString(text);
    EXPECT_EQ(text, "ab");
    file->ReadString(text);
    EXPECT_EQ(text, "");
    file->ReadString(text);
    EXPECT_EQ(text, "xyz");
    EXPECT_THROW(file->ReadString(text), FileError);
}

TEST_F(FileBinaryTest, OverlongWideStringIsRefusedAndTheWriteDiscarded)
{
    const std::string path = folder / "names.bin";
    WriteBytes(path, {42});
    {
        auto file = OpenWrite(path);
        file->WriteWideString(std::u16string(254, u'a'));
        // 255 units plus the terminator no longer fit the count byte, so the write is refused. The
        // failure also makes Close throw and drop the new content, leaving the old byte.
        EXPECT_THROW(file->WriteWideString(std::u16string(255, u'a')), FileError);
        EXPECT_THROW(file->Close(), FileError);
    }
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{42});
}

TEST_F(FileBinaryTest, HeaderIsPatchedAfterTheBody)
{
    const std::string path = folder / "patched.bin";
    auto file = OpenWrite(path);
    const uint32_t placeholder = 0, body = 0x11223344;
    file->Write(&placeholder, 4);
    file->Write(&body, 4);
    // Writing over existing bytes after a seek does not grow size, and position moves just past
    // the patched word.
    ASSERT_TRUE(file->Seek(0, 0));
    const uint32_t total = 8;
    file->Write(&total, 4);
    EXPECT_EQ(file->size, 8u);
    EXPECT_EQ(file->position, 4u);
    file->Close();
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{8, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
}

TEST_F(FileBinaryTest, RelativeNamesLiveInTheProgramFolder)
{
    // The process id keeps the name from clashing with another test run using the same program
    // folder.
    const std::string name = "file-binary-test-" + std::to_string(getpid()) + ".bin";
    const std::filesystem::path native = std::filesystem::path(GetApplicationDirectory()) / name;
    WriteBytes(native, {7, 8});
    {
        // The relative name resolves against the program folder, but GetName returns it as given,
        // and so does the error message below.
        auto file = OpenRead(name);
        EXPECT_EQ(file->GetName(), name);
        EXPECT_EQ(file->size, 2u);
    }
    std::filesystem::remove(native);
    try {
        OpenRead(name);
        FAIL() << "opened a missing file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message, "Failed to open \"" + name + "\" file");
    }
}

TEST_F(FileBinaryTest, FromMemoryCopiesTheCallersBytes)
{
    uint8_t bytes[3] = {5, 6, 7};
    // The content is copied at construction, so the change to bytes[0] below is not seen.
    FileBinary file(&memory, "member", false, false, false, true, bytes, 3);
    bytes[0] = 0;
    uint8_t first = 0;
    file.Read(1, &first);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(file.size, 3u);
}

// The shared little-endian reader: byte order, a float's raw bits, and a number cut short throws.
TEST_F(FileBinaryTest, NumbersAreLittleEndianAndACutNumberThrows)
{
    const uint8_t bytes[] = {0x7F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0xAA};
    FileBinary file(&memory, "numbers", false, false, false, true, bytes, sizeof(bytes));
    EXPECT_EQ(file.ReadU8(), 0x7Fu);
    EXPECT_EQ(file.ReadU16(), 0x1234u);
    EXPECT_EQ(file.ReadU32(), 0x12345678u);
    EXPECT_EQ(file.ReadF32(), 1.0f);
    // After the float only one byte remains, so a two-byte read must throw.
    EXPECT_THROW(file.ReadU16(), FileError);
}

// Saves never destroy the previous file: it is replaced only once the new one is complete.
TEST_F(FileBinaryTest, WritingKeepsTheOldFileUntilTheNewOneIsComplete)
{
    const std::string path = folder / "save.bin";
    WriteBytes(path, {1, 2, 3});
    auto file = OpenWrite(path);
    const uint8_t fresh[2] = {9, 9};
    file->Write(fresh, 2);
    // The new bytes sit in a temporary file, so the target still holds its old content until
    // Close.
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    file->Close();
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{9, 9}));
    // After Close the temporary has taken the target's place, leaving the folder with one entry.
    EXPECT_EQ(FilesTest::CountEntries(std::filesystem::path(folder.Path())), 1u);
    file.reset();
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{9, 9}));
}

TEST_F(FileBinaryTest, DestructorCommitsOnAPlainEndAndKeepsTheOldFileWhileUnwinding)
{
    const std::string path = folder / "save.bin";
    WriteBytes(path, {1});
    const uint8_t fresh = 2;
    {
        FileBinary file(&memory, path, true, false, true);
        file.Write(&fresh, 1);
    }
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{2});

    const uint8_t lost = 3;
    try {
        FileBinary file(&memory, path, true, false, true);
        file.Write(&lost, 1);
        throw std::runtime_error("the caller failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{2});
    EXPECT_EQ(FilesTest::CountEntries(std::filesystem::path(folder.Path())), 1u);
}

TEST_F(FileBinaryTest, DiscardedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string path = folder / "save.bin";
    WriteBytes(path, {1, 2});
    auto file = OpenWrite(path);
    const uint8_t fresh = 7;
    file->Write(&fresh, 1);
    file->Discard();
    // A second Discard does nothing, and the later destruction commits nothing.
    EXPECT_NO_THROW(file->Discard());
    file.reset();
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(FilesTest::CountEntries(std::filesystem::path(folder.Path())), 1u);
}

// A writer killed half-way leaves its temporary file; the next good save of that target removes it,
// but never one of a process still running, nor one of another target.
TEST_F(FileBinaryTest, AGoodSaveRemovesTheTemporariesOfKilledWriters)
{
    const std::string path = folder / "save.bin";
    // Temporaries are named target.~<pid>-<n>.tmp. Close removes only those for this target whose
    // process is gone. The parent's and this process's temporaries are kept, along with another
    // target's temporaries and names without the -<n> part.
    const std::string gone = "save.bin.~2147483646-3.tmp"; // no process has that id
    const std::string running = "save.bin.~" + std::to_string(::getppid()) + "-1.tmp";
    const std::string own = "save.bin.~" + std::to_string(::getpid()) + "-90.tmp";
    const std::string other = "other.bin.~2147483646-4.tmp";
    const std::string odd = "save.bin.~2147483646.tmp";
    for (const std::string& name : {gone, running, own, other, odd})
        WriteBytes(folder / name, {1});
    auto file = OpenWrite(path);
    const uint8_t byte = 5;
    file->Write(&byte, 1);
    file->Close();
    EXPECT_FALSE(std::filesystem::exists(folder / gone));
    for (const std::string& name : {running, own, other, odd})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{5});
}

TEST_F(FileBinaryTest, FailedReplacementIsReportedAndLeavesTheTargetAlone)
{
    // A folder with content cannot be replaced by a file.
    const std::string path = folder / "taken";
    // The target is a folder holding a file, so replacing it with the new file fails.
    WriteBytes(std::filesystem::path(folder.Path()) / "taken" / "inside.bin", {1});
    auto file = OpenWrite(path);
    const uint8_t byte = 4;
    file->Write(&byte, 1);
    try {
        file->Close();
        FAIL() << "replacing a folder succeeded";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message, "Failed to write 1 bytes from \"" + path + "\" file");
    }
    EXPECT_EQ(ReadBytes(std::filesystem::path(folder.Path()) / "taken" / "inside.bin"), std::vector<uint8_t>{1});
    // The failed replacement still removes its temporary, leaving only the folder.
    EXPECT_EQ(FilesTest::CountEntries(std::filesystem::path(folder.Path())), 1u);
}

TEST_F(FileBinaryTest, WritingIntoAMissingFolderFailsToOpen)
{
    // Writing does not create folders, so the constructor fails at once instead of at Close.
    const std::string path = folder / "missing/save.bin";
    try {
        OpenWrite(path);
        FAIL() << "opened";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message, "Failed to open \"" + path + "\" file");
    }
}
