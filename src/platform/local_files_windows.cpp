#include "platform/local_files.h"

#include "platform/file_retry_windows.h"
#include "platform/utf16_windows.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace helvord::platform {

namespace {

struct HandleCloser {
    using pointer = HANDLE;
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr) {
            ::CloseHandle(h);
        }
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle openHandle(HANDLE h)
{
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Others may read, write, rename and delete the file while this process has it open, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A plain file: not a directory, not a device (CON, NUL, a pipe), whatever its name.
bool isPlainFile(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA* info = nullptr)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    if (info) {
        *info = data;
    }
    return true;
}

// Opens an existing file for reading; only a file on a disk counts (a pipe or device is refused
// without being read, so it cannot block the caller).
Handle openForReading(const std::string& path)
{
    const std::wstring wide = toWide(path);
    if (wide.empty()) {
        return {};
    }
    Handle file = openHandle(::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    return file;
}

bool writeAll(HANDLE file, const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, DWORD{1} << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, piece, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

std::size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

// A name for the temporary file in the target's folder that no other writer of this or another
// process picks. The folder part keeps the target's own separator (a resolved link's path starts
// with \\?\, which takes no forward slash).
std::string temporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::size_t slash = lastSeparator(target);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + base + ".tmp" + std::to_string(::GetCurrentProcessId()) + "-"
           + std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks % 1000000);
}

// The file a symbolic link (or other reparse point) leads to; the path itself otherwise.
// Empty when a link cannot be followed.
std::wstring resolvedTarget(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    Handle file = openHandle(
        ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        return {};
    }
    std::wstring target(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return {};
        }
        if (length < target.size()) {
            target.resize(length);
            return target;
        }
        target.resize(length + 1);
    }
}

} // namespace

bool LocalFileSystem::exists(const std::string& path)
{
    return isPlainFile(toWide(path));
}

std::optional<std::string> LocalFileSystem::readAll(const std::string& path)
{
    Handle file = openForReading(path);
    if (!file) {
        return std::nullopt;
    }
    std::string content;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        content.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, got);
    }
    return content;
}

WriteFailure::Reason writeFailureReason(int code)
{
    using Reason = WriteFailure::Reason;
    switch (static_cast<DWORD>(code)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return Reason::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED, missing from MinGW-w64's headers
        return Reason::DiskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return Reason::FileInUse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return Reason::PathMissing;
    default:
        return Reason::Other;
    }
}

std::optional<WriteFailure> writeFileAtomically(const std::string& path, const std::string& bytes)
{
    const auto failure = [](DWORD code) {
        return std::optional<WriteFailure>(
            {writeFailureReason(static_cast<int>(code)), static_cast<int>(code)});
    };
    if (path.empty() || path.back() == '/' || path.back() == '\\') {
        return failure(ERROR_PATH_NOT_FOUND);
    }
    const std::wstring wide = toWide(path);
    if (wide.empty()) {
        return failure(ERROR_INVALID_NAME);
    }
    // Replace what a symbolic link points to, not the link.
    const std::wstring target = resolvedTarget(wide);
    if (target.empty()) {
        return failure(::GetLastError());
    }
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool replacing = old != INVALID_FILE_ATTRIBUTES;
    if (replacing) {
        // A directory, a read-only file or one that may not be opened for writing (its access
        // rights, or another program holding it without sharing the write) stays as it is.
        if ((old & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return std::optional<WriteFailure>(
                {WriteFailure::Reason::IsFolder, static_cast<int>(ERROR_DIRECTORY)});
        }
        if ((old & FILE_ATTRIBUTE_DEVICE) != 0) {
            return failure(ERROR_BAD_FILE_TYPE);
        }
        if ((old & FILE_ATTRIBUTE_READONLY) != 0) {
            return failure(ERROR_ACCESS_DENIED);
        }
        // A program holding it for a moment (a scanner, the indexer) is waited for.
        const DWORD probeError = retryWhileHeld([&] {
            const Handle probe = openHandle(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            return probe ? DWORD{ERROR_SUCCESS} : ::GetLastError();
        });
        if (probeError != ERROR_SUCCESS) {
            return failure(probeError);
        }
    }

    const std::string targetUtf8 = toUtf8(target);
    std::wstring temporary;
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = toWide(temporaryName(targetUtf8));
        file = openHandle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD error = file ? ERROR_SUCCESS : ::GetLastError();
        if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return failure(error);
        }
    }
    if (!file) {
        return failure(ERROR_FILE_EXISTS);
    }
    // The first step that fails gives the reason; the temporary file goes in any case.
    bool ok = writeAll(file.get(), bytes.data(), bytes.size());
    ok = ok && ::FlushFileBuffers(file.get());
    DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
    ok = ::CloseHandle(file.release()) && ok;
    error = error != ERROR_SUCCESS || ok ? error : ::GetLastError();
    // The new file takes the target's name, tried again while another program holds either file
    // for a moment. ReplaceFileW keeps the old file's attributes and access rights on the new one;
    // where it fails otherwise (a file system without it), the plain replacing rename after it
    // still is one step. Without a backup name, ReplaceFileW's own failures leave (Microsoft's
    // ReplaceFileW page): ERROR_UNABLE_TO_REMOVE_REPLACED both files under their own names, so
    // it is tried again; ERROR_UNABLE_TO_MOVE_REPLACEMENT the old file gone and the new one under
    // its temporary name, and ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the new one under its temporary
    // name with the old one's streams and attributes, the old one under the target's name (older
    // versions of the page: under another name). Whenever the target's name has no file any more,
    // only the rename is left to do.
    bool replacedGone = !replacing;
    const auto place = [&]() -> DWORD {
        if (!replacedGone) {
            if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                               nullptr)) {
                return ERROR_SUCCESS;
            }
            const DWORD replaceError = ::GetLastError();
            replacedGone = ::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES;
            if (!replacedGone) {
                if (::MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                    return ERROR_SUCCESS;
                }
                // The replacement's own reason says more than the rename's after it (a file held
                // open), unless only the rename's says the file is held.
                const DWORD moveError = ::GetLastError();
                return heldForAMoment(moveError) && !heldForAMoment(replaceError) ? moveError : replaceError;
            }
        }
        return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? DWORD{ERROR_SUCCESS}
                   : ::GetLastError();
    };
    if (ok) {
        error = retryWhileHeld(place);
        ok = error == ERROR_SUCCESS;
    }
    if (!ok) {
        // Where a failed replacement took the old file away, the temporary file holds the only
        // copy of the content: it stays.
        if (!replacing || !replacedGone) {
            ::DeleteFileW(temporary.c_str());
        }
        return failure(error);
    }
    return std::nullopt;
}

bool LocalFileSystem::writeAtomically(const std::string& path, const std::string& bytes)
{
    return !writeFileAtomically(path, bytes);
}

bool LocalFileSystem::remove(const std::string& path)
{
    const std::wstring wide = toWide(path);
    return !wide.empty() && ::DeleteFileW(wide.c_str());
}

bool LocalFileSystem::renameNoReplace(const std::string& from, const std::string& to)
{
    const std::wstring source = toWide(from);
    const std::wstring destination = toWide(to);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the destination exists (an error no
    // wait changes); a file held for a moment is waited for.
    return !source.empty() && !destination.empty() && retryWhileHeld([&] {
        return ::MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH) ? DWORD{ERROR_SUCCESS}
                                                                                           : ::GetLastError();
    }) == ERROR_SUCCESS;
}

bool LocalFileSystem::renameReplacing(const std::string& from, const std::string& to)
{
    const std::wstring source = toWide(from);
    const std::wstring destination = toWide(to);
    // MOVEFILE_REPLACE_EXISTING replaces a file (never a directory) of the new name;
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk. A file held for a moment
    // is waited for.
    return !source.empty() && !destination.empty() && isPlainFile(source) && retryWhileHeld([&] {
        return ::MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? DWORD{ERROR_SUCCESS}
                   : ::GetLastError();
    }) == ERROR_SUCCESS;
}

std::optional<std::uint64_t> LocalFileSystem::size(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!isPlainFile(toWide(path), &info)) {
        return std::nullopt;
    }
    return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

std::vector<std::string> LocalFileSystem::list(const std::string& directory, const std::string& suffix)
{
    std::vector<std::string> names;
    const std::wstring pattern = toWide(directory + "/*");
    if (directory.empty() || pattern.empty()) {
        return names;
    }
    WIN32_FIND_DATAW entry{};
    struct FindCloser {
        using pointer = HANDLE;
        void operator()(HANDLE h) const { ::FindClose(h); }
    };
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        return names;
    }
    std::unique_ptr<void, FindCloser> search(first);
    do {
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
            continue;
        }
        const std::string name = toUtf8(entry.cFileName);
        if (!name.empty() && endsWithIgnoringCase(name, suffix)) {
            names.push_back(name);
        }
    } while (::FindNextFileW(search.get(), &entry));
    std::sort(names.begin(), names.end());
    return names;
}

bool readFileInChunks(const std::string& path,
                      const std::function<void(const unsigned char* data, std::size_t size)>& chunk)
{
    Handle file = openForReading(path);
    if (!file) {
        return false;
    }
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        chunk(buffer.data(), got);
    }
}

} // namespace helvord::platform
