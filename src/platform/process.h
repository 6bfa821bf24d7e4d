#pragma once
// The running program as a process: where its executable lives, starting another program without
// waiting for it, and the end of this process.

#include "update/update_service.h"

#include <functional>
#include <string>

namespace helvord::platform {

// The UTF-8 path of the running executable (/proc/self/exe; on Windows the module's file name);
// empty when it cannot be read.
std::string runningExecutablePath();

// Starts path with no arguments in workingDirectory, in a session of its own (on Windows detached
// from the console, in a process group of its own), and does not wait for it. False when it could
// not be started.
bool startDetached(const std::string& path, const std::string& workingDirectory);

class SystemProcess final : public update::ProcessControl {
public:
    // endProcess ends this process (the window's event loop); executablePath, when not empty,
    // stands in for the running executable's path.
    explicit SystemProcess(std::function<void()> endProcess, std::string executablePath = {});

    std::string executablePath() override;
    // Read and execute for everyone, write for the owner (0755). Windows has no execute bit: there
    // the file's access list is reset to inherit its folder's (the download's own owner-only list
    // goes); false when the file is not there or the list could not be reset.
    bool makeExecutable(const std::string& path) override;
    bool startProgram(const std::string& path, const std::string& workingDirectory) override;
    void endProcess() override;

private:
    std::function<void()> endProcess_;
    std::string executablePath_;
};

} // namespace helvord::platform
