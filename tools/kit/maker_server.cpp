#include "maker_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace helvord::kit {

struct MakerServer::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<bool> listenerEnded{false};
    std::mutex holdMutex;
    std::condition_variable released;
    bool held = false;
};

MakerServer::MakerServer(const std::string& folder, int port) : state_(std::make_unique<State>())
{
    if (!std::filesystem::is_directory(std::filesystem::u8path(folder))) {
        throw std::runtime_error("not a folder: " + folder);
    }
    // The mount point refuses paths that climb out of the folder ("..") and answers 404 for
    // anything that is not a file below it.
    if (!state_->server.set_mount_point("/", folder)) {
        throw std::runtime_error("cannot serve folder: " + folder);
    }
    state_->server.set_pre_routing_handler([state = state_.get()](const httplib::Request& request,
                                                                    httplib::Response& response) {
        // The mount point splits paths at "/" only; on Windows a backslash also separates folders,
        // so "/soft/..\..\x" would climb out of the folder. No file of the site has one in its
        // name: refuse such paths on every system.
        if (request.path.find('\\') != std::string::npos) {
            response.status = 400;
            return httplib::Server::HandlerResponse::Handled;
        }
        std::unique_lock lock(state->holdMutex);
        state->released.wait(lock, [state] { return !state->held; });
        return httplib::Server::HandlerResponse::Unhandled;
    });
    state_->server.set_file_extension_and_mimetype_mapping("txt", "text/plain");
    state_->server.set_file_extension_and_mimetype_mapping("Vyx", "application/octet-stream");
    state_->server.set_file_extension_and_mimetype_mapping("minisig", "text/plain");
    state_->server.set_file_extension_and_mimetype_mapping("exe", "application/octet-stream");
    // A file without an extension is a program: the Linux update's /down/helvord-linux.
    state_->server.set_file_request_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::size_t slash = request.path.find_last_of('/');
        const std::size_t dot = request.path.find_last_of('.');
        if (!response.has_header("Content-Type") && (dot == std::string::npos || dot < slash)) {
            response.set_header("Content-Type", "application/octet-stream");
        }
    });
    // Only SO_REUSEADDR, so a server can start again at once on the port it just left. The
    // library's default adds SO_REUSEPORT, with which a second server would share a taken port
    // and receive some of its requests instead of failing to start.
    // On Windows SO_REUSEADDR would let a second server take a port in use; there the port is
    // bound exclusively instead (a port just left is free again there without the option).
    state_->server.set_socket_options([](socket_t sock) {
        int yes = 1;
#ifdef _WIN32
        ::setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
#else
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
    });
    if (port == 0) {
        state_->port = state_->server.bind_to_any_port("127.0.0.1");
    } else if (state_->server.bind_to_port("127.0.0.1", port)) {
        state_->port = port;
    } else {
        state_->port = -1;
    }
    if (state_->port <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    state_->thread = std::thread([state = state_.get()] {
        state->server.listen_after_bind();
        state->listenerEnded = true;
    });
    // stop() only ends a server that is already running: wait until the listener has started, so
    // that a server stopped or destroyed right after its construction does not keep listening.
    while (!state_->server.is_running() && !state_->listenerEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

MakerServer::~MakerServer()
{
    stop();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

int MakerServer::port() const
{
    return state_->port;
}

std::string MakerServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

void MakerServer::wait()
{
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

void MakerServer::stop()
{
    release();
    state_->server.stop();
}

void MakerServer::hold()
{
    const std::lock_guard lock(state_->holdMutex);
    state_->held = true;
}

void MakerServer::release()
{
    {
        const std::lock_guard lock(state_->holdMutex);
        state_->held = false;
    }
    state_->released.notify_all();
}

} // namespace helvord::kit
