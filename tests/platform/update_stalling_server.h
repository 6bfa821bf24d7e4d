#pragma once
// A small HTTP server on 127.0.0.1 for the transfers the maker's server cannot show: it answers
// some paths whole and, for others, sends only the first part of an answer (possibly nothing)
// and then holds the connection open without sending more until it is destroyed.

#include "loopback_socket.h"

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
        listener_ = listenOnLoopback();
        port_ = listener_ == kNoSocket ? 0 : portOf(listener_);
        if (port_ == 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        worker_ = std::thread([this] { serve(); });
    }
    ~StallingServer()
    {
        stop_ = true;
        worker_.join();
        for (const Socket held : heldOpen_) {
            closeSocket(held);
        }
        closeSocket(listener_);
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
            const Socket client = acceptWithin(listener_, 50);
            if (client != kNoSocket && !answer(client)) {
                closeSocket(client);
            }
        }
    }

    // False when the connection is done with; true when it is held open.
    bool answer(Socket client)
    {
        const std::string request = readRequestHead(client);
        if (request.empty()) {
            return false;
        }
        ++requests_;
        const std::string path = requestPath(request);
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

    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> held_;
    Socket listener_ = kNoSocket;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<Socket> heldOpen_;
    std::thread worker_;
};

} // namespace helvord::testing
