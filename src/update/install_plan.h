#pragma once
// The files of an installation in the run directory: the download target, the old backup name,
// the running program moved aside and the new program named after its version.

#include <string>
#include <string_view>

namespace helvord::update {

// The download target and the old backup name, in the run directory.
inline constexpr const char* kDownloadFileName = "Borvane.exe.tmp";
inline constexpr const char* kOldBackupFileName = "Borvane.exe.bak";

// The suffix of an executable's file name on this system.
#ifdef _WIN32
inline constexpr const char* kExecutableSuffix = ".exe";
#else
inline constexpr const char* kExecutableSuffix = "";
#endif

// "Helvord" + the first four digits + " build " + the version + the executable suffix, the same
// pattern as the window caption. version must be a version text (eight ASCII digits).
std::string installedProgramName(std::string_view version, std::string_view executableSuffix = kExecutableSuffix);

struct InstallPlan {
    std::string download;       // run directory / Borvane.exe.tmp
    std::string oldBackup;      // run directory / Borvane.exe.bak, deleted first
    std::string running;        // run directory / the running program's file name
    std::string runningBackup;  // running + ".bak"
    std::string installed;      // run directory / installedProgramName(version)
};

// The plan for installing version over the program at executablePath. Only the file name of
// executablePath is used: every file of the installation lives in the run directory.
InstallPlan makeInstallPlan(const std::string& runDirectory, std::string_view executablePath, std::string_view version,
                            std::string_view executableSuffix = kExecutableSuffix);

} // namespace helvord::update
