// helvord-cli serve DIR [--port N]: the maker's server on 127.0.0.1, serving the files of DIR at
// the maker's paths, until SIGINT or SIGTERM (on Windows: Ctrl+C, Ctrl+Break or the console
// closing). Prints the base address on its first line so a script can point the program at it,
// then which path serves each system's update and whether DIR holds its files.

#include "command.h"
#include "kit/maker_server.h"
#include "update/update_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <condition_variable>
#include <mutex>
#else
#include <pthread.h>
#endif

namespace {

#ifdef _WIN32
// Windows has no SIGTERM and delivers console events on a thread of their own: the handler only
// tells the waiting command thread, which stops the server.
std::mutex stopMutex;
std::condition_variable stopSignal;
bool stopRequested = false;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    {
        const std::lock_guard lock(stopMutex);
        stopRequested = true;
    }
    stopSignal.notify_all();
    return TRUE;
}

class StopRequest {
public:
    StopRequest() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }
    ~StopRequest() { ::SetConsoleCtrlHandler(onConsoleEvent, FALSE); }
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    void wait()
    {
        std::unique_lock lock(stopMutex);
        stopSignal.wait(lock, [] { return stopRequested; });
    }
};
#else
// The signals are taken by sigwait, not by a handler, so stopping happens on the command's
// thread; the server's own threads inherit the blocked mask.
class StopRequest {
public:
    StopRequest()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    }

    void wait()
    {
        int received = 0;
        sigwait(&signals_, &received);
    }

private:
    sigset_t signals_{};
};
#endif

// One line per system: the paths its program asks for, and whether both files are in the folder.
void printUpdatePaths(const std::string& folder)
{
    struct Published {
        const char* system;
        const char* program;
        const char* signature;
    };
    const Published published[] = {
        {"Windows", helvord::update::kWindowsProgramPath, helvord::update::kWindowsSignaturePath},
        {"Linux", helvord::update::kLinuxProgramPath, helvord::update::kLinuxSignaturePath},
    };
    const std::filesystem::path root = std::filesystem::u8path(folder);
    for (const Published& p : published) {
        const bool present = std::filesystem::is_regular_file(root / std::filesystem::u8path(p.program + 1))
                          && std::filesystem::is_regular_file(root / std::filesystem::u8path(p.signature + 1));
        std::printf("update for %s: %s with %s (%s)\n", p.system, p.program, p.signature,
                    present ? "published" : "not published");
    }
}

int usage()
{
    helvord::cli::printError("%s", "usage: helvord-cli serve DIR [--port N]\n");
    return 2;
}

int runServeCommand(int argc, char** argv)
{
    std::string folder;
    int port = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535) {
                return usage();
            }
            port = static_cast<int>(value);
        } else if (folder.empty() && !arg.starts_with("--")) {
            folder = arg;
        } else {
            return usage();
        }
    }
    if (folder.empty()) {
        return usage();
    }
    // Set up before the server starts, so its threads inherit the blocked signals.
    StopRequest stopRequest;
    try {
        helvord::kit::MakerServer server(folder, port);
        std::printf("%s\n", server.baseUrl().c_str());
        printUpdatePaths(folder);
        std::fflush(stdout);
        stopRequest.wait();
        server.stop();
    } catch (const std::exception& e) {
        helvord::cli::printError("helvord-cli serve: %s\n", e.what());
        return 1;
    }
    return 0;
}

const helvord::cli::CliCommand registration{"serve", "serve DIR [--port N]", runServeCommand};

} // namespace
