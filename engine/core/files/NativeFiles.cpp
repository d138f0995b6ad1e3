/*
 * Supplies the native file operations the file objects use. CreateTemporary, FlushAndClose and
 * ReplaceFile together put new content in place of a file with one rename. RemoveStaleTemporaries
 * finds leftover temporaries by the name pattern CreateTemporary builds,
 * "<target>.~<pid>-<serial>.tmp". Length and SeekTo work on open read streams, and Exists and
 * RemoveTree take engine names through platform/os.
 */
#include "engine/core/files/NativeFiles.h"

#include "platform/os/Path.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace VantoranEngine::NativeFiles {

uint64_t Length(FILE* stream)
{
    struct stat status;
    // A failed fstat and a non-regular file both give UINT64_MAX, so callers can tell them from an
    // empty file, which gives 0.
    if (::fstat(::fileno(stream), &status) != 0 || !S_ISREG(status.st_mode))
        return UINT64_MAX; // a folder or a device is no file to read
    if (fseeko(stream, 0, SEEK_END) != 0)
        return 0;
    const off_t length = ftello(stream);
    // Moves back to the start so the caller reads from byte 0.
    fseeko(stream, 0, SEEK_SET);
    return length < 0 ? 0 : static_cast<uint64_t>(length);
}

void SeekTo(FILE* stream, uint32_t position)
{
    // The 32-bit position reaches only offsets below 4 GiB.
    fseeko(stream, static_cast<off_t>(position), SEEK_SET);
}

FILE* CreateTemporary(const std::string& nativeTarget, std::string& temporaryPath)
{
    // The serial is shared by every call and is atomic, so two threads never build the same name.
    static std::atomic<unsigned> serial{0};
    mode_t mode = 0666; // narrowed by the umask
    struct stat existing;
    if (::stat(nativeTarget.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Example: target "save.dat", pid 4242 and serial 7 give "save.dat.~4242-7.tmp".
        const std::string candidate =
            nativeTarget + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        // O_EXCL never reuses an existing file. On EEXIST the loop tries the next serial, up to
        // 100 times.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            // Any other error, such as a missing folder or no permission, gives up at once.
            return nullptr;
        }
        FILE* stream = ::fdopen(fd, "wb");
        if (!stream) {
            ::close(fd);
            ::unlink(candidate.c_str());
            return nullptr;
        }
        temporaryPath = candidate;
        return stream;
    }
    return nullptr;
}

void RemoveStaleTemporaries(const std::string& nativeTarget) noexcept
{
    const size_t slash = nativeTarget.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : nativeTarget.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? nativeTarget : nativeTarget.substr(slash + 1)) + ".~";
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // The name must be longer than the prefix plus ".tmp", so at least one character lies
        // between them.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(".tmp"))
            continue;
        // <target>.~<pid>-<serial>.tmp: stale once the process that wrote it is gone. Another running
        // process may be writing its own; this one's are never left behind.
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (errno != 0 || end == digits || *end != '-' || pid <= 0 || pid == ::getpid())
            continue;
        const char* serialStart = end + 1;
        const std::string serial(serialStart, name.c_str() + name.size() - 4);
        if (serial.empty() || serial.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 only probes whether the process exists. EPERM means it exists under another
        // user, so only ESRCH marks the file stale.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        stale.push_back(folder + name);
    }
    ::closedir(listing);
    // Unlinks after the listing is closed, so the folder does not change while it is read.
    for (const std::string& path : stale)
        ::unlink(path.c_str());
}

bool FlushAndClose(FILE* stream)
{
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    // Each step runs even after an earlier one failed, so fsync is always tried and fclose always
    // runs.
    ok = ::fsync(::fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    return ok;
}

bool ReplaceFile(const std::string& nativeTemporary, const std::string& nativeTarget)
{
    struct stat existing;
    // rename() would happily replace an empty folder; a save never should.
    if (::lstat(nativeTarget.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return false;
    return std::rename(nativeTemporary.c_str(), nativeTarget.c_str()) == 0;
}

void RemoveFile(const std::string& nativePath) noexcept
{
    ::unlink(nativePath.c_str());
}

bool Exists(const std::string& name)
{
    return Platform::FileExists(name) || Platform::DirectoryExists(name);
}

bool RemoveTree(const std::string& name)
{
    if (Platform::DirectoryExists(name))
        return Platform::DeleteDirectory(name);
    return Platform::DeleteFile(name);
}

} // namespace VantoranEngine::NativeFiles
