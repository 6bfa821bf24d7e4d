#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

extern char** environ;

namespace helvord::platform {

std::string runningExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool startDetached(const std::string& path, const std::string& workingDirectory)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return false;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // A session of its own: the new program outlives this one and no signal meant for this
    // process group reaches it.
    bool ready = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0;
    if (!workingDirectory.empty()) {
        ready = ready && posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str()) == 0;
    }
    pid_t child = 0;
    std::string argument0 = path;
    char* argv[] = {argument0.data(), nullptr};
    const bool started = ready && posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

bool SystemProcess::makeExecutable(const std::string& path)
{
    return ::chmod(path.c_str(), S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH) == 0;
}

} // namespace helvord::platform
