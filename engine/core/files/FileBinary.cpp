/*
 * Implements FileBinary's reading, writing and little-endian decoding. For reading, the
 * constructor either copies the whole file into a memory block and closes it, or keeps the stream
 * open for later Reads. A file built from memory copies the caller's bytes into a pool block.
 * Writing goes to a temporary file that replaces the target only in CommitWrite, which is reached
 * from Close or from the destructor on a plain end. writeFailed and the count of uncaught
 * exceptions decide whether the temporary file is committed or removed. A step counter shared by
 * all files lets tests make a chosen Write, flush or replacement fail.
 */
#include "engine/core/files/FileBinary.h"

#include "engine/core/Error.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/NativeFiles.h"
#include "platform/os/Path.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>

namespace VantoranEngine {

namespace {

// Tests only (see InjectWriteFault); the fault is off while faultStep is negative.
std::atomic<int64_t> faultStep{-1};
std::atomic<uint32_t> stepsTaken{0};

// Counts one write step; true when it is the one that must fail.
bool TakeWriteStep()
{
    // The count starts at 0, so InjectWriteFault(2) makes the third step fail.
    const uint32_t step = stepsTaken++;
    return faultStep.load() == static_cast<int64_t>(step);
}

std::string ResolveName(const std::string& name)
{
    if (Platform::IsAbsolutePath(name))
        return name;
    // Example: "save\a.sav" becomes "<program folder>\save\a.sav".
    return GetApplicationDirectory() + "\\" + name;
}

} // namespace

FileBinary::FileBinary(MemoryManager* memoryManager_, const std::string& name_, bool writing_,
                       bool wholeIntoMemory, bool pooled, bool fromMemory, const void* data, uint32_t dataSize)
    : memoryManager(memoryManager_), name(name_), writing(writing_)
{
    if (writing) {
        targetPath = Platform::ToNativePath(ResolveName(name));
        stream = NativeFiles::CreateTemporary(targetPath, temporaryPath);
        if (!stream)
            throw FileError("Failed to open \"" + name + "\" file");
        // The count taken at this point lets the destructor tell a plain end from unwinding, even
        // when the file was opened inside an exception handler.
        exceptionsAtOpen = std::uncaught_exceptions();
        return;
    }

    if (fromMemory) {
        // A size of 0 leaves the block empty; Read then finds nothing available.
        if (dataSize > 0) {
            block = MemoryBlock(memoryManager, dataSize, true);
            std::memcpy(block.Get(), data, dataSize);
        }
        size = dataSize;
        return;
    }

    stream = Platform::OpenFile(ResolveName(name), "rb");
    if (!stream)
        throw FileError("Failed to open \"" + name + "\" file");
    const uint64_t length = NativeFiles::Length(stream);
    // Sizes over 4 GiB are rejected because size and position are 32-bit. The stream is closed by
    // hand because the destructor does not run when a constructor throws.
    if (length > std::numeric_limits<uint32_t>::max()) {
        std::fclose(stream);
        stream = nullptr;
        throw FileError("Failed to open \"" + name + "\" file");
    }
    size = static_cast<uint32_t>(length);

    // Example: a file of exactly 8 MiB is read whole; one byte more and it stays a stream.
    if (wholeIntoMemory || size <= wholeReadLimit) {
        if (size > 0) {
            try {
                block = MemoryBlock(memoryManager, size, pooled);
            } catch (...) {
                std::fclose(stream);
                stream = nullptr;
                throw;
            }
            // The file may have shrunk since it was measured: whatever was not read is an error.
            const size_t got = std::fread(block.Get(), 1, size, stream);
            if (got != size) {
                std::fclose(stream);
                stream = nullptr;
                block.Reset();
                ThrowReadError(size);
            }
        }
        // The stream is closed even for an empty file, so later Reads are served from the block.
        std::fclose(stream);
        stream = nullptr;
    }
}

FileBinary::~FileBinary()
{
    if (writing && stream) {
        // A plain end commits what was written, as an explicit Close would; an end while an exception
        // unwinds, or after a failed write, keeps the old file.
        if (!writeFailed && std::uncaught_exceptions() <= exceptionsAtOpen) {
            try {
                CommitWrite();
            } catch (...) {
            }
        }
        DiscardTemporary();
    }
    if (stream)
        std::fclose(stream);
}

void FileBinary::Close()
{
    if (writing) {
        if (!stream)
            return;
        // A failed write is never committed: the temporary file is removed and the error reports
        // the size reached.
        if (writeFailed) {
            DiscardTemporary();
            ThrowWriteError(size);
        }
        CommitWrite();
        return;
    }
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    // After closing a read file, size is 0, so a later Read without countRead throws.
    block.Reset();
    size = 0;
    position = 0;
}

void FileBinary::Discard() noexcept
{
    if (!writing)
        return;
    // Setting writeFailed and clearing the stream make later Close and destructor calls do
    // nothing.
    writeFailed = true;
    DiscardTemporary();
}

void FileBinary::InjectWriteFault(std::optional<uint32_t> step)
{
    stepsTaken = 0;
    faultStep = step ? static_cast<int64_t>(*step) : -1;
}

uint32_t FileBinary::WriteStepsTaken()
{
    return stepsTaken;
}

void FileBinary::CommitWrite()
{
    FILE* file = stream;
    // The stream is cleared first, so a throw below leaves nothing for the destructor to close
    // again.
    stream = nullptr;
    const bool flushFault = TakeWriteStep();
    const bool written = NativeFiles::FlushAndClose(file) && !flushFault;
    // The flush always counts as one step, and the replacement counts only when the flush
    // succeeded, so a commit takes one or two steps. On failure the temporary file is removed and
    // the target is not touched.
    if (!written || TakeWriteStep() || !NativeFiles::ReplaceFile(temporaryPath, targetPath)) {
        writeFailed = true;
        NativeFiles::RemoveFile(temporaryPath);
        temporaryPath.clear();
        ThrowWriteError(size);
    }
    // Clearing the path leaves the destructor's DiscardTemporary with nothing to remove.
    temporaryPath.clear();
    NativeFiles::RemoveStaleTemporaries(targetPath);
}

void FileBinary::DiscardTemporary() noexcept
{
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporaryPath.empty()) {
        NativeFiles::RemoveFile(temporaryPath);
        temporaryPath.clear();
    }
}

void FileBinary::ThrowReadError(uint64_t count) const
{
    throw FileError("Failed to read " + std::to_string(count) + " bytes from \"" + name + "\" file");
}

void FileBinary::ThrowWriteError(uint64_t count) const
{
    throw FileError("Failed to write " + std::to_string(count) + " bytes from \"" + name + "\" file");
}

void FileBinary::Read(uint32_t count, void* destination, uint32_t* countRead)
{
    if (count == 0) {
        if (countRead)
            *countRead = 0;
        return;
    }
    if (writing)
        ThrowReadError(count);

    // Compared as a remainder so that a huge count cannot wrap past the end.
    const uint32_t available = size - position;
    // Example: with size 10, position 8 and count 4, two bytes are copied. Without countRead this
    // then throws. A stream read moves position only by what fread actually returned.
    uint32_t n = count > available ? available : count;
    if (n > 0) {
        if (stream) {
            const size_t got = std::fread(destination, 1, n, stream);
            n = static_cast<uint32_t>(got);
        } else {
            std::memcpy(destination, block.Get() + position, n);
        }
    }
    position += n;

    if (countRead) {
        *countRead = n;
        return;
    }
    if (n < count)
        ThrowReadError(count);
}

void FileBinary::Write(const void* source, uint32_t count)
{
    if (count == 0)
        return;
    if (!writing || !stream || count > std::numeric_limits<uint32_t>::max() - position) {
        // Only a file opened for writing is marked as failed; a wrong-mode call on a read file
        // leaves writeFailed clear.
        writeFailed = writing;
        ThrowWriteError(count);
    }
    // An injected fault happens before any byte is written, but it still marks the file as failed.
    if (TakeWriteStep()) {
        writeFailed = true;
        ThrowWriteError(count);
    }
    const size_t written = std::fwrite(source, 1, count, stream);
    position += static_cast<uint32_t>(written);
    // size holds the furthest position reached, so seeking back and overwriting does not shrink
    // it.
    if (position > size)
        size = position;
    if (written < count) {
        writeFailed = true;
        ThrowWriteError(count);
    }
}

bool FileBinary::Seek(int32_t offset, int origin)
{
    bool result = true;
    int64_t target = position;
    switch (origin) {
    case 0:
        // An offset is taken as unsigned from the start, so archives past 2 GiB stay reachable.
        target = static_cast<uint32_t>(offset);
        break;
    case 1:
        // Example: with size 100, an offset of 30 gives 70. An offset of 130 gives 0 and false. A
        // negative offset lands past the end and is clamped below.
        if (offset > static_cast<int64_t>(size)) {
            target = 0;
            result = false;
        } else {
            target = static_cast<int64_t>(size) - offset;
        }
        break;
    case 2:
        target = static_cast<int64_t>(position) + offset;
        break;
    default:
        // An unknown origin leaves the position unchanged and returns true.
        break;
    }
    // A position before the start counts as beyond the end.
    if (target < 0 || target > static_cast<int64_t>(size)) {
        target = size;
        result = false;
    }
    position = static_cast<uint32_t>(target);
    if (stream)
        NativeFiles::SeekTo(stream, position);
    return result;
}

uint8_t FileBinary::ReadU8()
{
    uint8_t value = 0;
    Read(1, &value);
    return value;
}

uint16_t FileBinary::ReadU16()
{
    uint8_t b[2];
    Read(2, b);
    // Example: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t FileBinary::ReadU32()
{
    uint8_t b[4];
    Read(4, b);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

float FileBinary::ReadF32()
{
    // The four bytes are reinterpreted as a float, not converted.
    return std::bit_cast<float>(ReadU32());
}

void FileBinary::ReadString(std::string& out)
{
    uint8_t count = 0;
    Read(1, &count);
    char buffer[256] = {};
    Read(count, buffer);
    // The zeroed buffer holds any count up to 255. strnlen stops at the first NUL, so the
    // terminator is dropped; a text without a NUL keeps all count bytes.
    out.assign(buffer, strnlen(buffer, count));
}

void FileBinary::ReadWideString(std::u16string& out)
{
    uint8_t count = 0;
    Read(1, &count);
    uint8_t bytes[512] = {};
    // 2 × 255 bytes fit in the 512-byte buffer.
    Read(2u * count, bytes);
    out.clear();
    // The last stored unit is the terminator, so a text is at most count - 1 units even when the file
    // holds no NUL: a name read here must always fit when it is written back.
    for (unsigned i = 0; i + 1 < count; ++i) {
        // Example: bytes 0x41, 0x00 give u'A'.
        const char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        out.push_back(unit);
    }
}

void FileBinary::WriteWideString(const std::u16string& text)
{
    if (text.size() > maxStringLength) {
        writeFailed = writing;
        ThrowWriteError(1 + 2 * (text.size() + 1));
    }
    // With at most 254 units, the count including the terminator is at most 255, which fits the
    // count byte and the 512-byte array.
    const uint8_t count = static_cast<uint8_t>(text.size() + 1);
    uint8_t units[2 * 256];
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = i < text.size() ? text[i] : u'\0';
        units[2 * i] = static_cast<uint8_t>(unit & 0xFF);
        units[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    // These are two separate Write steps for fault injection. A failure in the second leaves the
    // count already written and marks the file as failed.
    Write(&count, 1);
    Write(units, 2u * count);
}

} // namespace VantoranEngine
