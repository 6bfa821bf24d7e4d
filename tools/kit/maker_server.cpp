#include "maker_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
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

namespace {

// True when the request path stays inside the served folder: its "." and ".." parts, read from
// the left, never climb above it.
bool staysInside(const std::string& path)
{
    int level = 0;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part(path.data() + at, end - at);
        if (part == "..") {
            if (level == 0) {
                return false;
            }
            --level;
        } else if (!part.empty() && part != ".") {
            ++level;
        }
        at = end + 1;
    }
    return true;
}

// The Content-Type of a file of the site by its extension; nothing for an extension not listed.
// A file without an extension is a program (the Linux update's /down/helvord-linux).
const char* contentTypeOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "application/octet-stream";
    }
    static const std::map<std::string, const char*, std::less<>> types = {
        {"htm", "text/html"},
        {"html", "text/html"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"minisig", "text/plain"},
        {"json", "application/json"},
        {"xml", "application/xml"},
        {"gif", "image/gif"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"ico", "image/x-icon"},
        {"svg", "image/svg+xml"},
        {"Vyx", "application/octet-stream"},
        {"exe", "application/octet-stream"},
        {"zip", "application/zip"},
    };
    const auto found = types.find(std::string_view(path).substr(dot + 1));
    return found == types.end() ? nullptr : found->second;
}

// The file of the request path below root, or 404: a path ending in "/" means its index.html.
void serveFile(const std::filesystem::path& root, const std::string& requestPath, httplib::Response& response)
{
    response.status = 404;
    if (!staysInside(requestPath)) {
        return;
    }
    std::string relative = requestPath.substr(std::min(requestPath.find_first_not_of('/'), requestPath.size()));
    if (requestPath.back() == '/') {
        relative += "index.html";
    }
    const std::filesystem::path file = root / std::filesystem::u8path(relative);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return;
    }
    response.status = 200;
    response.body = std::move(body);
    if (const char* type = contentTypeOf(requestPath.back() == '/' ? requestPath + "index.html" : requestPath)) {
        response.set_header("Content-Type", type);
    }
}

} // namespace

MakerServer::MakerServer(const std::string& folder, int port) : state_(std::make_unique<State>())
{
    if (!std::filesystem::is_directory(std::filesystem::u8path(folder))) {
        throw std::runtime_error("not a folder: " + folder);
    }
    // The files are looked up here rather than through the HTTP library's mount point, which
    // opens them by narrow paths: on Windows those are in the ANSI code page, so a folder whose
    // name that code page cannot spell (Chinese on a Western system) could not be served. Here
    // every path goes through std::filesystem, which takes UTF-16 paths on Windows.
    state_->server.Get(R"(/.*)", [root = std::filesystem::u8path(folder)](const httplib::Request& request,
                                                                          httplib::Response& response) {
        serveFile(root, request.path, response);
    });
    state_->server.set_pre_routing_handler([state = state_.get()](const httplib::Request& request,
                                                                    httplib::Response& response) {
        // A backslash separates folders on Windows, so "/soft/..\..\x" could climb out of the
        // folder there. No file of the site has one in its name: refuse such paths on every system.
        if (request.path.find('\\') != std::string::npos) {
            response.status = 400;
            return httplib::Server::HandlerResponse::Handled;
        }
        std::unique_lock lock(state->holdMutex);
        state->released.wait(lock, [state] { return !state->held; });
        return httplib::Server::HandlerResponse::Unhandled;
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
