#include "platform/process.h"

#include <utility>

// What the process control does the same on every system; process_posix.cpp and
// process_windows.cpp hold the rest.
namespace helvord::platform {

SystemProcess::SystemProcess(std::function<void()> endProcess, std::string executablePath)
    : endProcess_(std::move(endProcess)), executablePath_(std::move(executablePath))
{
}

std::string SystemProcess::executablePath()
{
    return executablePath_.empty() ? runningExecutablePath() : executablePath_;
}

bool SystemProcess::startProgram(const std::string& path, const std::string& workingDirectory)
{
    return startDetached(path, workingDirectory);
}

void SystemProcess::endProcess()
{
    if (endProcess_) {
        endProcess_();
    }
}

} // namespace helvord::platform
