// helvord-cli serve DIR [--port N]: the maker's server on 127.0.0.1, serving the files of DIR at
// the maker's paths, until SIGINT or SIGTERM. Prints the base address on its first line so a
// script can point the program at it.

#include "command.h"
#include "kit/maker_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <pthread.h>

namespace {

int usage()
{
    std::fputs("usage: helvord-cli serve DIR [--port N]\n", stderr);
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
    // The signals are taken by sigwait below, not by a handler, so stopping happens on this
    // thread; the server's own threads inherit the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        helvord::kit::MakerServer server(folder, port);
        std::printf("%s\n", server.baseUrl().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "helvord-cli serve: %s\n", e.what());
        return 1;
    }
    return 0;
}

const helvord::cli::CliCommand registration{"serve", "serve DIR [--port N]", runServeCommand};

} // namespace
