/*
 * Implements the header-checked binary file. Open either writes a provisional header or reads the
 * stored one and checks it. The typed helpers move the body through the engine's FileBinary, and
 * Close rewrites the header with the final size before completing the file. Save and Load wrap
 * that sequence and turn a FileError into a logged false. The write helpers drop the new file
 * through Discard before their exception leaves. A byte limit shared by the whole process lets
 * tests make writes fail at a chosen point.
 */
#include "framework/VersionedFile.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/files/FileBinary.h"
#include "engine/core/files/FileManager.h"

#include <cstring>

using VantoranEngine::FileError;

namespace GameFramework {

namespace {

// Shared by every VersionedFile in the process; when it is empty, no fault is injected.
std::optional<uint32_t> g_writeFailureAt; // tests only: see InjectWriteFailure

// Stores the bytes little-endian whatever the host's byte order: 0x0A0B0C0D becomes the bytes 0D
// 0C 0B 0A.
void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

VersionedFile::VersionedFile(VantoranEngine::FileManager* files_, std::string_view magic_, uint32_t version_)
    : files(files_), version(version_)
{
    // Copies at most five characters. With "ab" the last three stay NUL from the member's
    // initializer; with "abcdefg" only "abcde" is kept.
    std::memcpy(magic, magic_.data(), magic_.size() < magicLength ? magic_.size() : magicLength);
}

VersionedFile::~VersionedFile()
{
    CloseQuietly();
}

void VersionedFile::InjectWriteFailure(std::optional<uint32_t> bytes)
{
    g_writeFailureAt = bytes;
}

void VersionedFile::Open(const std::string& path_, Mode mode_)
{
    // Closing first completes an earlier written file, or throws its failure, before the members
    // are reused for the new path.
    Close();
    mode = mode_;
    path = path_;
    bytesWritten = 0;
    file = files->OpenBinary(path, mode == Mode::Write);
    if (mode == Mode::Write) {
        // The size written here is provisional; Close overwrites it once the body has been
        // written.
        WriteHeader(file->size);
        return;
    }

    const uint32_t storedSize = file->ReadU32();
    char storedMagic[magicLength];
    file->Read(magicLength, storedMagic);
    const uint32_t storedVersion = file->ReadU32();
    // Magic and size are compared before the version, so a file of another kind reports the format
    // error, not the version error.
    if (std::memcmp(storedMagic, magic, magicLength) != 0 || storedSize != file->size)
        ThrowFormatError();
    if (storedVersion != version)
        throw FileError("Incorrect \"" + path + "\" format version, current is " + std::to_string(version));
}

void VersionedFile::Close()
{
    if (!file)
        return;
    // A read file has nothing to complete.
    if (mode == Mode::Read) {
        file.reset();
        return;
    }
    // The body is written front to back, so the largest position reached is the file's length.
    const uint32_t size = file->size;
    // The header is rewritten in place at offset 0. This patch goes through Write, so it counts
    // toward bytesWritten and can be hit by the injected fault.
    file->Seek(0, 0);
    WriteHeader(size);
    try {
        file->Close();
    } catch (...) {
        file.reset(); // the engine has already removed the new file and kept the old one
        throw;
    }
    file.reset();
}

bool VersionedFile::CloseQuietly() noexcept
{
    try {
        Close();
        return true;
    } catch (...) {
        // Discard drops a file that Close left open, for instance after a failed seek; if Close
        // already reset the pointer, it finds nothing.
        Discard();
        return false;
    }
}

bool VersionedFile::Save(const std::string& path_, const std::function<void(VersionedFile&)>& body,
                         VantoranEngine::MessageManager* log)
{
    try {
        Open(path_, Mode::Write);
        body(*this);
        Close();
        return true;
    } catch (const FileError& error) {
        Discard();
        log->LogError(error.message);
        return false;
    }
}

bool VersionedFile::Load(const std::string& path_, const std::function<void(VersionedFile&)>& body,
                         VantoranEngine::MessageManager* log, Absent absent)
{
    try {
        Open(path_, Mode::Read);
        body(*this);
        Close();
        return true;
    } catch (const FileError& error) {
        Discard();
        // Under Absent::Quiet a missing file gives false silently, but a file that exists and
        // fails its checks is still logged.
        if (absent == Absent::Logged || VantoranEngine::FileManager::ExistsOnDisk(path_))
            log->LogError(error.message);
        return false;
    }
}

// In write mode the engine drops the new file and the old one stays; either way the wrapper ends
// up closed.
void VersionedFile::Discard() noexcept
{
    if (!file)
        return;
    if (mode == Mode::Write)
        file->Discard();
    file.reset();
}

void VersionedFile::WriteHeader(uint32_t size)
{
    // Layout: size at bytes 0..3, magic at 4..8, version at 9..12; 4 + 5 + 4 gives headerSize.
    uint8_t header[headerSize];
    PutU32(header, size);
    std::memcpy(header + 4, magic, magicLength);
    PutU32(header + 9, version);
    Write(header, headerSize);
}

void VersionedFile::CheckInjectedFault(uint32_t count)
{
    // The sum is widened to 64 bits so it cannot wrap. With the limit at 20 and the 13 header
    // bytes written, an 8-byte write sums to 21 and fails, while a 7-byte write passes.
    if (g_writeFailureAt && static_cast<uint64_t>(bytesWritten) + count > *g_writeFailureAt)
        ThrowWriteError(count);
}

void VersionedFile::ThrowWriteError(uint32_t count)
{
    // The file is dropped before the throw, so a later Discard by the caller finds nothing to do.
    Discard();
    throw FileError("Failed to write " + std::to_string(count) + " bytes from \"" + path + "\" file");
}

void VersionedFile::ThrowFormatError() const
{
    throw FileError("Incorrect + \"" + path + "\" file format");
}

void VersionedFile::Write(const void* source, uint32_t count)
{
    if (!file || mode != Mode::Write)
        ThrowWriteError(count);
    // Checked before the engine write, so a faulted write adds nothing to bytesWritten.
    CheckInjectedFault(count);
    try {
        file->Write(source, count);
    } catch (...) {
        Discard();
        throw;
    }
    // Counted only once the engine write has returned.
    bytesWritten += count;
}

VantoranEngine::FileBinary& VersionedFile::ReadableFile()
{
    if (!file || mode != Mode::Read)
        throw FileError("Failed to read from \"" + path + "\" file");
    return *file;
}

uint32_t VersionedFile::ReadU32()
{
    return ReadableFile().ReadU32();
}

int32_t VersionedFile::ReadI32()
{
    // Reinterprets the stored 32 bits as signed: 0xFFFFFFFF reads as -1.
    return static_cast<int32_t>(ReadU32());
}

float VersionedFile::ReadF32()
{
    return ReadableFile().ReadF32();
}

uint8_t VersionedFile::ReadU8()
{
    return ReadableFile().ReadU8();
}

std::u16string VersionedFile::ReadWide()
{
    std::u16string text;
    ReadableFile().ReadWideString(text);
    return text;
}

void VersionedFile::WriteU32(uint32_t value)
{
    uint8_t bytes[4];
    PutU32(bytes, value);
    Write(bytes, 4);
}

void VersionedFile::WriteI32(int32_t value)
{
    WriteU32(static_cast<uint32_t>(value));
}

void VersionedFile::WriteF32(float value)
{
    uint32_t bits;
    // memcpy carries the float's bit pattern into an integer, which WriteU32 stores little-endian
    // like any other number.
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

void VersionedFile::WriteU8(uint8_t value)
{
    Write(&value, 1);
}

void VersionedFile::WriteWide(const std::u16string& text)
{
    // The byte count this code charges to the write, used for the fault check and for
    // bytesWritten. A 3-unit text counts 1 + 2 × 4 = 9.
    const uint32_t count = 1 + 2 * static_cast<uint32_t>(text.size() + 1);
    if (!file || mode != Mode::Write || text.size() > VantoranEngine::FileBinary::maxStringLength)
        ThrowWriteError(count);
    CheckInjectedFault(count);
    try {
        file->WriteWideString(text);
    } catch (...) {
        Discard();
        throw;
    }
    bytesWritten += count;
}

uint32_t VersionedFile::BytesLeft() const
{
    if (!file || mode != Mode::Read)
        return 0;
    // Size minus read position; a file open for writing, or no file, gives 0.
    return file->size - file->position;
}

void VersionedFile::CheckCount(uint32_t count, uint32_t recordSize) const
{
    // The product is taken in 64 bits: 0x40000000 records of 8 bytes would wrap to 0 in 32 bits
    // and pass the check.
    if (static_cast<uint64_t>(count) * recordSize > BytesLeft())
        ThrowFormatError();
}

} // namespace GameFramework
