#include "platform/process.h"

#include "platform/utf16_windows.h"

#include <windows.h>
#include <aclapi.h>

#include <vector>

namespace helvord::platform {

std::string runningExecutablePath()
{
    // The buffer grows until the whole path fits (paths may be longer than MAX_PATH).
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return toUtf8(std::wstring(buffer.data(), length));
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool startDetached(const std::string& path, const std::string& workingDirectory)
{
    const std::wstring program = toWide(path);
    if (program.empty()) {
        return false;
    }
    const std::wstring directory = toWide(workingDirectory);
    if (!workingDirectory.empty() && directory.empty()) {
        return false;
    }
    // The command line is the program's own name, quoted, as its argv[0]; CreateProcessW may
    // write into it, so it is a buffer of its own.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No console of its own and a process group of its own: the new program outlives this one
    // and no Ctrl+C meant for this console reaches it.
    const DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT;
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        return false;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool SystemProcess::makeExecutable(const std::string& path)
{
    // Windows has no execute permission bit: a file runs by its name. What the new program needs
    // is its folder's access list: the download was created with a protected owner-only list,
    // which a rename within the volume keeps. The documented reset: SetNamedSecurityInfoW with
    // UNPROTECTED_DACL_SECURITY_INFORMATION and an empty (not a null) list, so the file has no
    // entries of its own and the system fills in the ones its folder passes on to files.
    std::wstring file = toWide(path);
    const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    ACL empty{};
    if (!::InitializeAcl(&empty, sizeof empty, ACL_REVISION)) {
        return false;
    }
    if (::SetNamedSecurityInfoW(file.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &empty, nullptr)
        == ERROR_SUCCESS) {
        return true;
    }
    // A volume without access lists (FAT) has nothing to reset.
    std::vector<wchar_t> volume(file.size() + 2);
    DWORD flags = 0;
    return ::GetVolumePathNameW(file.c_str(), volume.data(), static_cast<DWORD>(volume.size()))
           && ::GetVolumeInformationW(volume.data(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
           && (flags & FILE_PERSISTENT_ACLS) == 0;
}

} // namespace helvord::platform
