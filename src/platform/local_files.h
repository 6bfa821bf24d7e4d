#pragma once
// The run directory's files on the local file system: POSIX (local_files_posix.cpp) or Windows
// (local_files_windows.cpp). Paths are UTF-8; every file is read and written byte for byte.

#include "system/file_system.h"

#include <cstddef>
#include <functional>

namespace helvord::platform {

class LocalFileSystem final : public shell::FileSystem {
public:
    // Regular files only: a directory or a device of the same name does not count.
    bool exists(const std::string& path) override;
    // Regular files only; a fifo or device is refused rather than read (it could block for ever).
    std::optional<std::string> readAll(const std::string& path) override;
    // Writes a temporary file in the same directory, flushes it to disk and puts it in place of
    // path in one step (a reader sees the old file or the new one, never a part), then flushes the
    // directory where the system can. The new file keeps the old one's permissions (on Windows
    // its attributes); a file that exists but may not be written (no write permission, read-only)
    // is left alone (false), as a write in place would fail too. A symbolic link is followed, so
    // the file it points to is the one replaced.
    [[nodiscard]] bool writeAtomically(const std::string& path, const std::string& bytes) override;
    // Removes a file (never a directory).
    [[nodiscard]] bool remove(const std::string& path) override;
    // Renames from to `to` in one step; false, and nothing changed, when `to` exists.
    [[nodiscard]] bool renameNoReplace(const std::string& from, const std::string& to) override;
    // Renames from to `to` in one step, replacing `to` (a file; never a directory), then flushes
    // the directory where the system can.
    [[nodiscard]] bool renameReplacing(const std::string& from, const std::string& to) override;
    std::optional<std::uint64_t> size(const std::string& path) override;
    // The suffix matches without regard to ASCII letter case (*.txt also lists NOTES.TXT).
    std::vector<std::string> list(const std::string& directory, const std::string& suffix) override;
};

// Why a file could not be written: the system's code (errno on POSIX, the Windows error code on
// Windows) and the reason it gives, sorted into what the user can act on.
struct WriteFailure {
    enum class Reason {
        NoPermission, // the folder or the file may not be written, or the disk is read-only
        DiskFull,     // no room left, or the user's quota is used up
        FileInUse,    // another program holds the file
        PathMissing,  // the folder does not exist, or a part of the path is no folder
        IsFolder,     // the name is a folder's
        Other,
    };
    Reason reason = Reason::Other;
    int code = 0;
};

// The reason of a system error code, as writeFileAtomically reports it.
WriteFailure::Reason writeFailureReason(int code);

// LocalFileSystem::writeAtomically, saying why it failed: nothing when the file was written.
std::optional<WriteFailure> writeFileAtomically(const std::string& path, const std::string& bytes);

// Reads the file at path (UTF-8) from the start to its end, handing each piece to chunk; false
// when it cannot be opened or read whole.
bool readFileInChunks(const std::string& path,
                      const std::function<void(const unsigned char* data, std::size_t size)>& chunk);

// True when name ends with suffix, ASCII letters compared without regard to case (the match of
// LocalFileSystem::list on every system).
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix);

} // namespace helvord::platform
