/*
 * Maps program file names to POSIX paths and runs file, directory, search and settings operations
 * on them. The names may use either slash kind or a drive prefix, and may differ in letter case
 * from what is on disk. ToNativePath is the hub: almost every operation converts its name first
 * and fails when the conversion gives an empty string. A directory is read for a case-blind match
 * only for components that do not exist as written. One mutex guards the module-name override and
 * the set of user-data folders handed out, which DeleteDirectory refuses to remove along with the
 * program, home and XDG folders.
 */
#include "platform/os/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace Platform {

namespace {

char FoldAscii(char c)
{
    // Only ASCII A–Z are folded; bytes of multibyte UTF-8 names must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Folding is byte for byte, so views of different lengths can never match, and the loop below
    // may index both.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool LExists(const std::string& path)
{
    struct stat st;
    // lstat rather than stat, so a dangling symlink counts as existing and is kept as written
    // instead of being searched for.
    return ::lstat(path.c_str(), &st) == 0;
}

// The first entry of `folder` equal to `component` without case, in sorted order so the choice is
// stable when several differ only in case. Empty when none.
std::string FindNoCase(const std::string& folder, std::string_view component)
{
    // An empty folder means a relative path with nothing resolved yet, so the working directory is
    // read.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        // Plain byte order picks among case variants: for entries "readme" and "README" the result
        // is "README", since uppercase letters sort first.
        if (EqualNoCase(name, component) && (best.empty() || name < best))
            best = name;
    }
    ::closedir(dir);
    return best;
}

// Guards both g_moduleOverride and g_userDataRoots.
std::mutex g_overrideMutex;
// Empty means no override, and the executable link is read instead.
std::string g_moduleOverride;
std::set<std::string> g_userDataRoots; // native folders handed out by GetUserDataDirectory

std::string GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Follows the XDG rule that an unset or relative value is ignored. In that case HOME plus the
// fallback is used, and the result is empty when HOME is unset too.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome)
{
    std::string base = GetEnv(variable);
    if (base.empty() || base[0] != '/') {
        const std::string home = GetEnv("HOME");
        if (home.empty())
            return {};
        base = home + fallbackUnderHome;
    }
    // Trailing slashes are trimmed so callers can append "/name"; "/data//" becomes "/data", and a
    // lone "/" stays.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

// weakly_canonical resolves symlinks, "." and ".." in the part that exists. If it errors, lexical
// normalisation is used instead, which does not touch the disk. The trim keeps results comparable
// as plain strings in IsSelfOrParent.
std::string Canonical(const std::string& native)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(native, ec);
    if (ec)
        p = std::filesystem::path(native).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// True when `path` is `protectedPath` or one of its parents.
bool IsSelfOrParent(const std::string& path, const std::string& protectedPath)
{
    // A protected entry that resolved to nothing protects nothing.
    if (protectedPath.empty())
        return false;
    if (path == protectedPath)
        return true;
    // The slash stops "/home/al" from counting as a parent of "/home/alice". Root is kept as is,
    // since "/" plus "/" would never prefix anything.
    const std::string prefix = path == "/" ? path : path + "/";
    return protectedPath.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool IsAbsolutePath(std::string_view name)
{
    return (!name.empty() && name[0] == '/') || (name.size() >= 2 && name[1] == ':');
}

// A drive prefix or leading separator makes the result rooted at "/". Separators of both kinds
// split components, repeated and trailing ones are dropped, and each missing component is replaced
// by a case-blind match from its folder. The result is empty only for an empty name.
std::string ToNativePath(std::string_view name)
{
    if (name.empty())
        return {};
    bool absolute = false;
    // The drive letter is dropped and any letter maps to the same root: "C:\Games\x" gives
    // "/Games/x", and "C:foo" gives "/foo".
    if (name.size() >= 2 && name[1] == ':') {
        name.remove_prefix(2);
        absolute = true;
    }
    if (!name.empty() && IsSeparator(name[0]))
        absolute = true;

    std::vector<std::string_view> components;
    // Splits on runs of separators, so "a//b\" yields just "a" and "b".
    for (size_t pos = 0; pos < name.size();) {
        while (pos < name.size() && IsSeparator(name[pos]))
            ++pos;
        size_t end = pos;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        // Reached only when separators run to the end of the name.
        if (end == pos)
            break;
        components.push_back(name.substr(pos, end - pos));
        pos = end;
    }
    // Adds no slash after the "/" root or to an empty relative start, so no path gets "//" or a
    // spurious leading slash.
    auto join = [](const std::string& folder, std::string_view component) {
        std::string joined = folder;
        if (!joined.empty() && joined.back() != '/')
            joined += '/';
        joined += component;
        return joined;
    };
    std::vector<std::string> prefixes{absolute ? "/" : ""}; // prefixes[i]: the first i components as written
    for (std::string_view component : components)
        prefixes.push_back(join(prefixes.back(), component));

    // The longest prefix that exists as written needs no search: every folder on it exists as written too, so
    // the walk below would keep each of its components. Nearly every path exists whole, or all but its last
    // component (a file looked for and not there): one or two look-ups instead of one a component.
    size_t kept = components.size();
    // prefixes[0] is never tested: it is the root or the empty relative start, and it always
    // counts as present.
    while (kept > 0 && !LExists(prefixes[kept]))
        --kept;

    std::string result = prefixes[kept];
    bool resolving = true; // false once a component is missing: the rest cannot exist either
    for (size_t i = kept; i < components.size(); ++i) {
        const std::string_view component = components[i];
        std::string next = join(result, component);
        // The component right after the kept prefix is known to be missing as written.
        if (resolving && component != "." && component != ".." && (i == kept || !LExists(next))) {
            // Example: with folder "save" on disk and no file "Slot1.dat", "Save/Slot1.dat"
            // resolves "Save" to "save". The search for the file then fails, so the result is
            // "save/Slot1.dat". The missing tail keeps the caller's spelling, which is the name a
            // new file is created under.
            std::string match = FindNoCase(result.empty() ? std::string(".") : result, component);
            if (match.empty())
                resolving = false;
            else
                next = join(result, match);
        }
        result = std::move(next);
    }
    if (result.empty())
        result = absolute ? "/" : ".";
    return result;
}

std::FILE* OpenFile(std::string_view name, const char* mode)
{
    const std::string native = ToNativePath(name);
    if (native.empty())
        return nullptr;
    // The mode string goes to fopen unchanged.
    return std::fopen(native.c_str(), mode);
}

bool FileExists(std::string_view name)
{
    const std::string native = ToNativePath(name);
    struct stat st;
    // stat follows symlinks, so a link to a regular file counts as a file; directories and other
    // kinds do not.
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view name)
{
    const std::string native = ToNativePath(name);
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectory(std::string_view name)
{
    const std::string native = ToNativePath(name);
    if (native.empty())
        return false;
    // EEXIST is tolerated, and the stat below then decides, so an existing plain file of that name
    // yields false. The call is not recursive, so a missing parent fails.
    if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(std::string_view name)
{
    const std::string native = ToNativePath(name);
    if (native.empty())
        return false;
    std::error_code ec;
    // The error code is ignored on purpose: only the stat decides, so a directory that already
    // existed yields true.
    std::filesystem::create_directories(native, ec);
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes a whole tree, but refuses root and the program, home, XDG and user-data folders, along
// with any parent of them.
bool DeleteDirectory(std::string_view name)
{
    if (name.empty())
        return false;
    const std::string native = ToNativePath(name);
    struct stat st;
    // Under lstat a symlink is never S_ISDIR, so a link to a directory is refused rather than
    // followed.
    if (native.empty() || ::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The comparison uses canonical forms, so a ".." or a symlinked parent in the name cannot hide
    // a protected place.
    const std::string target = Canonical(native);
    if (target.empty() || target == "/")
        return false;
    // Example: if "/home/u/.local/share/Co/Game" was handed out, a target of "/home/u/.local" is
    // refused because it is a parent of that folder.
    std::vector<std::string> protectedPaths{Canonical(GetProgramDirectory())};
    {
        // The roots are copied under the lock; canonicalising them touches the disk but leaves the
        // shared set unchanged.
        std::lock_guard lock(g_overrideMutex);
        for (const std::string& root : g_userDataRoots)
            protectedPaths.push_back(Canonical(root));
    }
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const std::string value = GetEnv(variable);
        if (!value.empty())
            protectedPaths.push_back(Canonical(value));
    }
    for (const std::string& p : protectedPaths)
        if (IsSelfOrParent(target, p))
            return false;
    std::error_code ec;
    std::filesystem::remove_all(native, ec); // removes symlinks themselves, never their targets
    // remove_all can delete part of the tree before it fails, so false does not mean nothing was
    // removed.
    return !ec;
}

bool DeleteFile(std::string_view name)
{
    const std::string native = ToNativePath(name);
    // unlink removes the name itself, so a symlink goes and its target stays; it fails on
    // directories.
    return !native.empty() && ::unlink(native.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to)
{
    const std::string nativeFrom = ToNativePath(from);
    const std::string nativeTo = ToNativePath(to);
    // std::rename is used, so on POSIX an existing file at the target is replaced.
    return !nativeFrom.empty() && !nativeTo.empty() && std::rename(nativeFrom.c_str(), nativeTo.c_str()) == 0;
}

bool SyncFile(std::FILE* file)
{
    // fflush moves stdio's buffer into the kernel, then fsync pushes it to storage; this order is
    // needed for the written data to reach the disk.
    return file && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

// '*' matches any run, '?' matches one character, and other characters match ASCII case-blind.
// Trace "ab.txt" against "*.TXT": the star first absorbs nothing, then '.' fails against 'a' and
// 'b', so the star takes one more character each time. '.' then meets '.', and "TXT" folds equal
// to "txt", so the match succeeds.
bool MatchMask(std::string_view name, std::string_view mask)
{
    // Iterative wildcard match with one backtrack point: linear in practice, never recursive.
    size_t n = 0, m = 0;
    // Only the latest star is remembered. On a mismatch it absorbs one more name character, and
    // matching resumes just after it.
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || FoldAscii(mask[m]) == FoldAscii(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc" matches "abc*".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::vector<FoundFile> FindFiles(std::string_view folder, std::string_view mask, FindKind kind)
{
    std::vector<FoundFile> found;
    // An empty folder lists the working directory.
    const std::string native = folder.empty() ? std::string(".") : ToNativePath(folder);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return found;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == ".." || !MatchMask(name, mask))
            continue;
        struct stat st;
        const std::string full = native + "/" + std::string(name);
        // Entries that vanish, or dangling links, are skipped. stat follows links, so a link to a
        // directory is listed as a directory.
        if (::stat(full.c_str(), &st) != 0)
            continue;
        const bool isDirectory = S_ISDIR(st.st_mode);
        if ((kind == FindKind::Files && isDirectory) || (kind == FindKind::Directories && !isDirectory))
            continue;
        found.push_back({std::string(name), isDirectory});
    }
    ::closedir(dir);
    // Sorts case-folded bytes first, shorter names first on a shared prefix, and exact bytes as
    // the final tie-break. For example "b", "B2", "a" and "A" sort as "A", "a", "b", "B2".
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const size_t count = std::min(a.name.size(), b.name.size());
        for (size_t i = 0; i < count; ++i) {
            // The unsigned cast puts bytes 0x80 and above after ASCII.
            const unsigned char ca = static_cast<unsigned char>(FoldAscii(a.name[i]));
            const unsigned char cb = static_cast<unsigned char>(FoldAscii(b.name[i]));
            if (ca != cb)
                return ca < cb;
        }
        if (a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return found;
}

std::string GetModuleFileName()
{
    {
        std::lock_guard lock(g_overrideMutex);
        if (!g_moduleOverride.empty())
            return g_moduleOverride;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when the link cannot be read, for example without procfs.
    return ec ? std::string() : exe.string();
}

std::string GetProgramDirectory()
{
    std::string path = GetModuleFileName();
    // A name with no slash, the empty string included, is returned whole; "/prog" gives "/".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void OverrideModuleFileName(std::string path)
{
    std::lock_guard lock(g_overrideMutex);
    // An empty path clears the override.
    g_moduleOverride = std::move(path);
}

std::string GetUserDataDirectory(std::string_view company, std::string_view title, bool create)
{
    // Built on the XDG data folder; an empty company or title adds no level.
    const std::string base = XdgFolder("XDG_DATA_HOME", "/.local/share");
    if (base.empty())
        return {};
    std::string path = base;
    if (!company.empty())
        path += "/" + std::string(company);
    if (!title.empty())
        path += "/" + std::string(title);
    {
        std::lock_guard lock(g_overrideMutex);
        // Recorded before creation, so DeleteDirectory protects the folder even when create is
        // false or creation fails. The path is returned either way.
        g_userDataRoots.insert(path);
    }
    if (create)
        CreateDirectories(path);
    return path;
}

bool ReadRegistryValue(std::string_view company, std::string_view title, std::string_view name,
                       std::string& value)
{
    const std::string base = XdgFolder("XDG_CONFIG_HOME", "/.config");
    if (base.empty())
        return false;
    // Company and title are always joined. If one is empty this makes a "//", which ToNativePath
    // collapses.
    const std::string file = base + "/" + std::string(company) + "/" + std::string(title) + "/registry.ini";
    std::ifstream in(ToNativePath(file), std::ios::binary);
    if (!in)
        return false;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::string line;
    // On each line the first whitespace-delimited word is the name, compared case-blind, and the
    // trimmed rest is the value; the first matching line wins. "  Volume   80 % \r" gives value
    // "80 %".
    while (std::getline(in, line)) {
        size_t begin = 0;
        while (begin < line.size() && isBlank(line[begin]))
            ++begin;
        size_t nameEnd = begin;
        while (nameEnd < line.size() && !isBlank(line[nameEnd]))
            ++nameEnd;
        // Blank lines and lines with another name are skipped.
        if (nameEnd == begin || !EqualNoCase(std::string_view(line).substr(begin, nameEnd - begin), name))
            continue;
        size_t valueBegin = nameEnd;
        while (valueBegin < line.size() && isBlank(line[valueBegin]))
            ++valueBegin;
        size_t valueEnd = line.size();
        while (valueEnd > valueBegin && isBlank(line[valueEnd - 1]))
            --valueEnd;
        value = line.substr(valueBegin, valueEnd - valueBegin);
        return true;
    }
    return false;
}

} // namespace Platform
