#pragma once
// The files of an installation in the run directory: the download target, the old backup name,
// the running program moved aside and the new program named after its version; and the
// installation itself, which either starts the new program or puts every name back.

#include "system/file_system.h"

#include <string>
#include <string_view>

namespace helvord::update {

class ProcessControl;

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

// The file name of an executable's path as either system writes it: the part after the last "/"
// or "\" ("/opt/h/helvord", "C:\Users\玩家\helvord.exe", "C:/Users/helvord.exe",
// "\\server\share\helvord.exe", "\\?\C:\helvord.exe"), or after the drive of "C:helvord.exe".
// The same on every build, so the plan can be checked for both systems anywhere; a "\" in the
// program's own file name on Linux is not supported. Empty for an empty path or one that ends in a
// separator.
std::string_view programFileName(std::string_view executablePath);

struct InstallPlan {
    std::string download;       // run directory / Borvane.exe.tmp
    std::string oldBackup;      // run directory / Borvane.exe.bak, deleted first
    std::string runningName;    // the running program's file name; empty when unknown
    std::string running;        // run directory / runningName; empty when the name is unknown
    std::string runningBackup;  // running + ".bak"; empty when the name is unknown
    std::string installedName;  // installedProgramName(version)
    std::string installed;      // run directory / installedName

    bool operator==(const InstallPlan&) const = default;
};

// The plan for installing version over the program at executablePath. Only the file name of
// executablePath is used: every file of the installation lives in the run directory, which is the
// folder that holds the running program.
InstallPlan makeInstallPlan(const std::string& runDirectory, std::string_view executablePath, std::string_view version,
                            std::string_view executableSuffix = kExecutableSuffix);

// What an installation did. Every step after the first that fails is undone, so the run directory
// keeps the old program under its own name whenever the new one does not run.
struct InstallResult {
    enum class Outcome {
        Started,        // the old program is the backup, the new one runs under its new name
        NotMovedAside,  // the running program could not take its backup name: nothing changed
        NotRenamed,     // the download could not take the new name: the download is removed
        NotStarted,     // the new program did not start: both names put back
    };
    Outcome outcome = Outcome::Started;
    // The old program is under its own name again (or never left it). False only when putting it
    // back failed: it is then under its backup name.
    bool oldProgramInPlace = true;
    // NotStarted: the new program is back under the download name. False when that failed: it
    // is then still under its new name.
    bool downloadPutBack = true;
    // NotRenamed: the download was removed.
    bool downloadRemoved = true;
};

// Steps 3 to 6 of the installation: deletes the old backup name, moves the running program aside,
// gives the download its new name, makes it executable and starts it in workingDirectory.
InstallResult installProgram(const InstallPlan& plan, shell::FileSystem& files, ProcessControl& process,
                             const std::string& workingDirectory);

// What the player is told about an installation that did not start the new program (GBK), with the
// names of the files as they are now; empty for Started.
std::string installFailureText(const InstallPlan& plan, const InstallResult& result);

} // namespace helvord::update
