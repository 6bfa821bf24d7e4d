/*
 * Reads, writes, renames, lists and measures local files with POSIX calls, and accepts only
 * regular files wherever it checks a path. A write goes to a hidden, uniquely named temporary file
 * beside the target. That file is written in full, given the old file's mode, synced, closed and
 * renamed over the target, so readers see either the old or the new content. The directory is then
 * synced so that the rename lasts. A small descriptor owner closes each opened file on every
 * return path, and errno values from failed writes become WriteFailure reasons.
 */
#include "platform/local_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>

namespace helvord::platform {

namespace {

// Owns one descriptor, with -1 meaning none, and closes it on destruction unless close() already
// did. Copying is deleted so that one descriptor is never closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close()
    {
        // The descriptor is marked as released before closing, so the destructor never closes it
        // again, even when ::close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// stat follows symbolic links, so a link to a regular file counts. info is filled only on success
// and is left untouched otherwise.
bool isRegularFile(const std::string& path, struct stat* info = nullptr)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    if (info) {
        *info = st;
    }
    return true;
}

// Loops because write may store fewer bytes than asked. EINTR retries the rest; any other error
// returns false and may leave part of the data written.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and "b.txt" gives ".".
std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "a/b.txt" gives "b.txt"; a path ending in '/' gives an empty name.
std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushes the directory's entries so that a rename in it survives a crash. A failure to open or
// sync the directory is ignored.
void syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A name for the temporary file that no other writer of this or another process picks.
std::string temporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // For target "dir/notes.txt" in process 42, the third call in the process gives
    // "dir/.notes.txt.tmp42-2-" followed by the steady-clock ticks modulo 1000000. The file stays
    // in the target's directory, so the later rename never crosses file systems.
    return directoryOf(target) + "/." + baseNameOf(target) + ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks % 1000000);
}

} // namespace

// True only for a regular file or a link to one; directories, devices and dangling links count as
// absent.
bool LocalFileSystem::exists(const std::string& path)
{
    return isRegularFile(path);
}

std::optional<std::string> LocalFileSystem::readAll(const std::string& path)
{
    // Non-blocking open, so that a fifo cannot hold the caller; then insist on a regular file.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names later.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    // st_size only sizes the reservation. The loop reads until end of file, so a file that changes
    // size meanwhile still yields what was read.
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

// Sorts errno values into the reasons a caller can show. Any code not listed, 0 included, gives
// Other.
WriteFailure::Reason writeFailureReason(int code)
{
    using Reason = WriteFailure::Reason;
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Reason::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return Reason::DiskFull;
    case ETXTBSY:
    case EBUSY:
        return Reason::FileInUse;
    case ENOENT:
    case ENOTDIR:
        return Reason::PathMissing;
    case EISDIR:
        return Reason::IsFolder;
    default:
        return Reason::Other;
    }
}

std::optional<WriteFailure> writeFileAtomically(const std::string& path, const std::string& bytes)
{
    const auto failure = [](int code) {
        return std::optional<WriteFailure>({writeFailureReason(code), code});
    };
    // An empty path or one ending in '/' names no file and is refused as ENOENT before the disk is
    // touched.
    if (path.empty() || path.back() == '/') {
        return failure(ENOENT);
    }
    // Replace what a symbolic link points to, not the link.
    std::string target = path;
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        struct Freer {
            void operator()(char* p) const { std::free(p); }
        };
        // realpath allocates its result with malloc, hence the free-based deleter. A dangling link
        // fails here with realpath's errno.
        std::unique_ptr<char, Freer> resolved(::realpath(path.c_str(), nullptr));
        if (!resolved) {
            return failure(errno);
        }
        target = resolved.get();
    }
    struct stat old {};
    // When no target exists, nothing is checked below and no mode is copied.
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        return failure(EISDIR);
    }
    if (replacing && !S_ISREG(old.st_mode)) {
        return failure(EINVAL);
    }
    // Refuses a target that the caller could not write in place, although rename needs write
    // permission only on the directory.
    if (replacing && ::access(target.c_str(), W_OK) != 0) {
        return failure(errno);
    }

    std::string temporary;
    int rawFd = -1;
    // O_EXCL fails on an existing name, so a clash with another writer's temporary file just tries
    // a new name. At most 100 names are tried, and any error other than EEXIST ends the loop at
    // once.
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temporary = temporaryName(target);
        rawFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (rawFd < 0 && errno != EEXIST) {
            return failure(errno);
        }
    }
    FileDescriptor fd(rawFd);
    if (fd.get() < 0) {
        return failure(EEXIST);
    }
    // The first step that fails gives the reason; the temporary file goes in any case.
    bool ok = writeAll(fd.get(), bytes.data(), bytes.size());
    if (ok && replacing) {
        // A new file is created as 0666 minus the umask. Copying the old permission bits,
        // including setuid, setgid and sticky, keeps the replaced file's mode.
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd.get()) == 0;
    // errno is read before close can change it. Later steps set code only if nothing failed before
    // them, so an fsync failing with ENOSPC reports ENOSPC even when close also fails.
    int code = ok ? 0 : errno;
    // close runs even after a failure, so the descriptor is always released and a late write error
    // is still caught.
    ok = fd.close() && ok;
    code = code != 0 || ok ? code : errno;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    code = code != 0 || ok ? code : errno;
    // The target is touched only by the rename, so on any failure it keeps its old content and
    // only the temporary file is removed.
    if (!ok) {
        ::unlink(temporary.c_str());
        return failure(code);
    }
    syncDirectory(directoryOf(target));
    return std::nullopt;
}

bool LocalFileSystem::writeAtomically(const std::string& path, const std::string& bytes)
{
    // The reason and code are dropped; only success or failure remains.
    return !writeFileAtomically(path, bytes);
}

bool LocalFileSystem::remove(const std::string& path)
{
    // unlink removes a name, and a symbolic link is removed itself rather than its target.
    return ::unlink(path.c_str()) == 0;
}

bool LocalFileSystem::renameNoReplace(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST, atomically, when the destination exists.
    // Only errors meaning the flag or call is unsupported fall through.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return false;
    }
    // A file system without the flag: a hard link never replaces; then drop the old name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    // These errors mean the file system refuses hard links. Any other error, EEXIST included, is a
    // real refusal.
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) {
        return false;
    }
    // No hard links either: check, then rename (not atomic, but nothing else renames here).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool LocalFileSystem::renameReplacing(const std::string& from, const std::string& to)
{
    // rename() replaces a file in one step and refuses to put a file over a directory; a
    // directory is never moved here.
    if (!isRegularFile(from) || ::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // Runs only after a successful rename, so that the move lasts.
    syncDirectory(directoryOf(to));
    return true;
}

std::optional<std::uint64_t> LocalFileSystem::size(const std::string& path)
{
    struct stat st {};
    if (!isRegularFile(path, &st)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

// Returns the names of regular files whose names end in suffix, compared without case, sorted
// bytewise. A directory that cannot be opened gives an empty list.
std::vector<std::string> LocalFileSystem::list(const std::string& directory, const std::string& suffix)
{
    std::vector<std::string> names;
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !endsWithIgnoringCase(name, suffix)) {
            continue;
        }
        if (isRegularFile(shell::joinPath(directory, name))) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Unlike readAll, this opens a blocking descriptor and does not check the file type. Each chunk
// points into one reused 64 KiB buffer that is valid only during the callback. Returns true at end
// of file and false on an open or read error, in which case earlier chunks have already been
// delivered.
bool readFileInChunks(const std::string& path,
                      const std::function<void(const unsigned char* data, std::size_t size)>& chunk)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        chunk(buffer.data(), static_cast<std::size_t>(n));
    }
}

} // namespace helvord::platform
