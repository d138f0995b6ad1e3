/*
 * Tests of a file wrapper that frames a body of typed values with a 13-byte header: a size field,
 * a five-character magic and a version. The tests first write files through the wrapper or as raw
 * bytes with FrameworkTest::Bytes, then reopen them and compare contents, error messages or log
 * lines. They rely on the wrapper finishing a written file on Close, on a second Open or on
 * destruction. InjectWriteFailure is static, so the failure test sets a limit before each wrapper
 * it uses.
 */
#include "framework/VersionedFile.h"

#include "engine/core/Error.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

using FrameworkTest::Bytes;
using GameFramework::VersionedFile;
using VantoranEngine::FileError;

namespace {

class VersionedFileTest : public ::testing::Test {
protected:
    // All files live under the fixture's user root, so the paths in the expected messages are
    // built the same way.
    std::string Path(const std::string& name) const { return services.UserRoot() + "/" + name; }

    // The message of the error that opening `path` for reading gives, or "accepted".
    std::string ReadError(const std::string& path, uint32_t expectedVersion = 107)
    {
        // The default expected version, 107, is the version the test cases write, so only the
        // versions changed on purpose are rejected.
        VersionedFile file(&services.files, "PWPRF", expectedVersion);
        try {
            file.Open(path, VersionedFile::Mode::Read);
        } catch (const FileError& error) {
            return error.message;
        }
        return "accepted";
    }

    // Writes a small body of every kind of value.
    static void WriteBody(VersionedFile& file)
    {
        file.WriteWide(u"Anna");
        file.WriteI32(-7);
        file.WriteU8(1);
        file.WriteF32(0.5f);
        // The U32 goes last so that a test can check the four bytes left before the final read.
        file.WriteU32(0xA1B2C3D4u);
    }

    // This supplies the file manager, the log, the user root folder and the logged error lines
    // that the tests use.
    FrameworkTest::FileServices services;
};

} // namespace

TEST_F(VersionedFileTest, WrittenFileCarriesItsSizeMagicAndVersionAndReadsBack)
{
    const std::string path = Path("a.bin");
    // The magic given is longer than five characters, but the expected bytes carry only "PWPRF".
    // Only the first five characters reach the header.
    VersionedFile file(&services.files, "PWPRF-ignored", 107);
    file.Open(path, VersionedFile::Mode::Write);
    WriteBody(file);
    file.Close();

    Bytes body;
    // In the raw bytes, -7 is the same four bytes as the U32 0xFFFFFFF9, and the wide string goes
    // first.
    body.Wide(u"Anna").U32(static_cast<uint32_t>(-7)).U8(1).F32(0.5f).U32(0xA1B2C3D4u);
    EXPECT_EQ(FrameworkTest::ReadBytes(path), body.WithHeader("PWPRF", 107));

    file.Open(path, VersionedFile::Mode::Read);
    EXPECT_EQ(file.ReadWide(), u"Anna");
    EXPECT_EQ(file.ReadI32(), -7);
    // The U8 written as 1 reads back as true.
    EXPECT_TRUE(file.ReadBool());
    EXPECT_EQ(file.ReadF32(), 0.5f);
    EXPECT_EQ(file.BytesLeft(), 4u);
    EXPECT_EQ(file.ReadU32(), 0xA1B2C3D4u);
    // After the last U32 the body is used up, so even a one-byte read throws.
    EXPECT_THROW(file.ReadU8(), FileError);
}

TEST_F(VersionedFileTest, HeaderChecksGiveTheFormatOrTheVersionMessage)
{
    const std::vector<uint8_t> good = Bytes().U32(5).WithHeader("PWPRF", 107);
    std::vector<uint8_t> longer = good, shorter = good, magic = good, older = good, newer = good;
    longer.push_back(0);
    shorter.pop_back();
    // Index 8 is the magic's last character, just after the four-byte size field.
    magic[8] = 'G';
    // The version starts at index 9. Changing that one byte to 106 or 108 gives the version
    // message, not the format message.
    older[9] = 106;
    newer[9] = 108;

    const std::string format = "Incorrect + \"" + Path("f.bin") + "\" file format";
    const std::string version = "Incorrect \"" + Path("f.bin") + "\" format version, current is 107";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"good", good, "accepted"},
        {"one byte longer", longer, format},
        {"one byte shorter", shorter, format},
        {"other magic", magic, format},
        {"older version", older, version},
        {"newer version", newer, version},
        {"shorter than a header", {13, 0, 0, 0, 'P'}, "Failed to read 5 bytes from \"" + Path("f.bin") + "\" file"},
    };
    for (const auto& c : cases) {
        FrameworkTest::WriteBytes(Path("f.bin"), c.bytes);
        EXPECT_EQ(ReadError(Path("f.bin")), c.message) << c.what;
    }
    EXPECT_EQ(ReadError(Path("missing.bin")), "Failed to open \"" + Path("missing.bin") + "\" file");
}

TEST_F(VersionedFileTest, SecondOpenCompletesTheFirstFileAndClosingTwiceDoesNothing)
{
    VersionedFile file(&services.files, "GFHSF", 100);
    file.Close();
    file.Open(Path("first.bin"), VersionedFile::Mode::Write);
    file.WriteU32(1);
    file.WriteU32(2);
    // Opening again while writing finishes the first file. Its header is in place at once, before
    // any close.
    file.Open(Path("second.bin"), VersionedFile::Mode::Write);
    EXPECT_EQ(FrameworkTest::ReadBytes(Path("first.bin")), Bytes().U32(1).U32(2).WithHeader("GFHSF", 100));
    file.Close();
    file.Close();
    // CloseQuietly on a wrapper that is already closed reports true.
    EXPECT_TRUE(file.CloseQuietly());
    // Nothing was written after the second Open, so that file is a bare header.
    EXPECT_EQ(FrameworkTest::ReadBytes(Path("second.bin")), Bytes().WithHeader("GFHSF", 100));
}

// A write that fails at any byte (header, body or the final header patch) leaves the previous file as
// it was, removes the half-written one and closes the wrapper.
TEST_F(VersionedFileTest, FailedWriteAtAnyPointKeepsThePreviousFile)
{
    const std::string path = Path("save.bin");
    {
        VersionedFile file(&services.files, "PWPRF", 107);
        file.Open(path, VersionedFile::Mode::Write);
        file.WriteU32(42);
    }
    const std::vector<uint8_t> previous = FrameworkTest::ReadBytes(path);
    ASSERT_EQ(previous, Bytes().U32(42).WithHeader("PWPRF", 107));

    // The file ends as 13 + 24 = 37 bytes. The final patch rewrites the header in place instead of
    // adding 13 bytes, which is why the last check expects total - 13.
    const uint32_t total = 13 + 24 + 13; // header, body, header patch
    // Limits 0 through 49 fail somewhere in the header, in the body or in the patch. Each one must
    // throw and leave the same state behind.
    for (uint32_t limit = 0; limit < total; ++limit) {
        VersionedFile::InjectWriteFailure(limit);
        VersionedFile file(&services.files, "PWPRF", 107);
        EXPECT_THROW(
            {
                file.Open(path, VersionedFile::Mode::Write);
                WriteBody(file);
                file.Close();
            },
            FileError)
            << "fault at byte " << limit;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(FrameworkTest::ReadBytes(path), previous) << "fault at byte " << limit;
        // Exactly one entry must remain, save.bin, so no half-written file is left beside it.
        EXPECT_EQ(FrameworkTest::CountEntries(services.UserRoot()), 1u) << "fault at byte " << limit;
    }
    // A limit equal to the whole 50 bytes lets every write through, and it also leaves the static
    // limit in a state that no longer fails this write.
    VersionedFile::InjectWriteFailure(total);
    VersionedFile file(&services.files, "PWPRF", 107);
    file.Open(path, VersionedFile::Mode::Write);
    WriteBody(file);
    file.Close();
    EXPECT_EQ(FrameworkTest::ReadBytes(path).size(), total - 13);
}

TEST_F(VersionedFileTest, CountsAreCheckedAgainstTheBytesLeft)
{
    FrameworkTest::WriteBytes(Path("c.bin"), Bytes().U32(2).U32(0).U32(0).WithHeader("PWPMF", 102));
    VersionedFile file(&services.files, "PWPMF", 102);
    file.Open(Path("c.bin"), VersionedFile::Mode::Read);
    const uint32_t count = file.ReadU32();
    // After the count, 8 bytes are left. A count of 2 entries of 4 bytes needs exactly 8, while 3
    // entries would need 12 and are refused.
    EXPECT_NO_THROW(file.CheckCount(count, 4));
    EXPECT_THROW(file.CheckCount(count + 1, 4), FileError);
    // A count this large, multiplied by 12, goes past 32 bits, and it is still refused with the
    // file's 8 bytes.
    EXPECT_THROW(file.CheckCount(0xFFFFFFFFu, 12), FileError);
}

TEST_F(VersionedFileTest, DestroyedWrapperCompletesItsWrittenFile)
{
    {
        VersionedFile file(&services.files, "GFHSF", 100);
        file.Open(Path("d.bin"), VersionedFile::Mode::Write);
        file.WriteU32(9);
    }
    // Here nothing calls Close, so the header comes only from the destructor.
    EXPECT_EQ(FrameworkTest::ReadBytes(Path("d.bin")), Bytes().U32(9).WithHeader("GFHSF", 100));
}

TEST_F(VersionedFileTest, LoadReadsAWholeFileOrLogsWhyNot)
{
    FrameworkTest::WriteBytes(Path("good.bin"), Bytes().U32(5).WithHeader("GFHSF", 100));
    FrameworkTest::WriteBytes(Path("bad.bin"), Bytes().U32(5).WithHeader("GFHSX", 100));
    // The body is one byte, so the reader's ReadU32 fails inside the load and gives the 4-byte
    // read message.
    FrameworkTest::WriteBytes(Path("short.bin"), Bytes().U8(5).WithHeader("GFHSF", 100));
    using Absent = VersionedFile::Absent;
    const struct {
        const char* name;
        Absent absent;
        bool loaded;
        std::string error; // the message of the logged error, or none
    } cases[] = {
        {"good.bin", Absent::Quiet, true, ""},
        {"bad.bin", Absent::Quiet, false, "Incorrect + \"" + Path("bad.bin") + "\" file format"},
        {"short.bin", Absent::Quiet, false, "Failed to read 4 bytes from \"" + Path("short.bin") + "\" file"},
        {"missing.bin", Absent::Quiet, false, ""},
        {"missing.bin", Absent::Logged, false, "Failed to open \"" + Path("missing.bin") + "\" file"},
    };
    for (const auto& c : cases) {
        // The number of errors is noted per case, so each case is checked only for the lines it
        // adds itself.
        const size_t logged = services.Errors().size();
        VersionedFile file(&services.files, "GFHSF", 100);
        uint32_t value = 0;
        EXPECT_EQ(file.Load(Path(c.name), [&](VersionedFile& in) { value = in.ReadU32(); }, &services.log, c.absent),
                  c.loaded)
            << c.name;
        // On success and on failure alike, the wrapper is closed when Load returns.
        EXPECT_FALSE(file.IsOpen()) << c.name;
        // On failure the value stays 0. For short.bin the read throws before the value is
        // assigned.
        EXPECT_EQ(value, c.loaded ? 5u : 0u) << c.name;
        const std::vector<std::string> errors = services.Errors();
        // A missing file adds an error only with Absent::Logged. Absent::Quiet keeps that case
        // silent but still logs damaged files.
        ASSERT_EQ(errors.size(), logged + (c.error.empty() ? 0 : 1)) << c.name;
        if (!c.error.empty()) {
            // Each logged error is wrapped as a leading newline, "Error: ", the message, "!" and a
            // blank line.
            EXPECT_EQ(errors.back(), "\nError: " + c.error + "!\n\n") << c.name;
        }
    }
}
