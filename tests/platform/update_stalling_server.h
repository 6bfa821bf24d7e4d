#pragma once
// A small HTTP server on 127.0.0.1 for the transfers the maker's server cannot show: it answers
// some paths whole and, for others, sends only the first part of an answer (possibly nothing)
// and then holds the connection open without sending more until it is destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace helvord::testing {

class StallingServer {
public:
    // answers: path -> whole response, sent and closed; held: path -> first part of a response,
    // sent and then held open.
    StallingServer(std::map<std::string, std::string> answers, std::map<std::string, std::string> held)
        : answers_(std::move(answers)), held_(std::move(held))
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || listen(listener_, 16) != 0
            || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { serve(); });
    }
    ~StallingServer()
    {
        stop_ = true;
        worker_.join();
        for (const int fd : heldOpen_) {
            close(fd);
        }
        close(listener_);
    }
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

    static std::string okHeader(std::size_t contentLength)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
             + std::to_string(contentLength) + "\r\n\r\n";
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) {
                continue;
            }
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && !answer(client)) {
                close(client);
            }
        }
    }

    // False when the connection is done with; true when it is held open.
    bool answer(int client)
    {
        const timeval patience{2, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        ++requests_;
        const std::size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        if (const auto held = held_.find(path); held != held_.end()) {
            sendAll(client, held->second);
            heldOpen_.push_back(client);
            return true;
        }
        const auto found = answers_.find(path);
        sendAll(client, found != answers_.end()
                            ? found->second
                            : "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        return false;
    }

    static void sendAll(int client, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t put = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(put);
        }
    }

    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> held_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> heldOpen_;
    std::thread worker_;
};

} // namespace helvord::testing
