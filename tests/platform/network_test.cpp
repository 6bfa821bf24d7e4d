// The HTTP client and the connection test against small servers on 127.0.0.1 that the tests
// start themselves: one that answers from a table of canned responses, one that accepts and
// never answers, and a port that nobody listens on.

#include "platform/network.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using helvord::platform::SystemHttpClient;
using helvord::platform::NetworkConnectionTest;

// A TCP socket listening on 127.0.0.1 at a port the system picks.
int listenOnLoopback()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(fd, 16) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
    }
    return fd;
}

int portOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string addressOf(int port, const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Answers each request with the canned response for its path (404 for unknown paths), then
// closes the connection, as an HTTP/1.0 server does.
class CannedServer {
public:
    explicit CannedServer(std::map<std::string, std::string> answers)
        : answers_(std::move(answers)), listener_(listenOnLoopback()), port_(portOf(listener_)),
          worker_([this] { serve(); })
    {
    }
    ~CannedServer()
    {
        stop_ = true;
        worker_.join();
        close(listener_);
    }
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    std::string url(const std::string& path) const { return addressOf(port_, path); }
    int requestCount() const { return requests_; }
    std::string lastRequest() const
    {
        const std::lock_guard lock(mutex_);
        return lastRequest_;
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
            if (client < 0) {
                continue;
            }
            answer(client);
            close(client);
        }
    }

    void answer(int client)
    {
        const timeval patience{2, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        ++requests_;
        {
            const std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        const std::size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        const auto found = answers_.find(path);
        const std::string response = found != answers_.end()
            ? found->second
            : "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
        std::size_t sent = 0;
        while (sent < response.size()) {
            // MSG_NOSIGNAL: a client that hangs up early must not end the test process.
            const ssize_t put = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(put);
        }
    }

    std::map<std::string, std::string> answers_;
    int listener_;
    int port_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread worker_;
};

constexpr std::size_t testBodyLimit = 1024;

std::string okWith(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string binaryBody = std::string("\x01\x00\xFF\r\n\xD6\xD0", 7) + std::string(300, '\0');

std::map<std::string, std::string> cannedAnswers()
{
    return {
        {"/hello", okWith("hello")},
        {"/empty", okWith("")},
        {"/binary", "HTTP/1.0 200 OK\r\n\r\n" + binaryBody},
        {"/broken", "HTTP/1.0 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!"},
        {"/gateway", "HTTP/1.0 504 Gateway Timeout\r\nContent-Length: 7\r\n\r\ntimeout"},
        {"/moved", "HTTP/1.0 302 Found\r\nLocation: /hello\r\nContent-Length: 0\r\n\r\n"},
        {"/loop", "HTTP/1.0 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n"},
        {"/truncated", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"},
        {"/at-limit", okWith(std::string(testBodyLimit, 'x'))},
        {"/announced-large", okWith(std::string(testBodyLimit + 1, 'x'))},
        {"/unannounced-large", "HTTP/1.0 200 OK\r\n\r\n" + std::string(50 * testBodyLimit, 'x')},
    };
}

// One canned server per test suite: the cases only read from it.
class LocalServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<CannedServer>(cannedAnswers()); }
    static void TearDownTestSuite() { server_.reset(); }
    static CannedServer& server() { return *server_; }

private:
    static inline std::unique_ptr<CannedServer> server_;
};

struct ReadCase {
    const char* path;
    std::string expected;
};

void PrintTo(const ReadCase& tested, std::ostream* out) { *out << tested.path; }

// Names the cases of a table after the path they request.
template <typename Case>
std::string pathAsName(const ::testing::TestParamInfo<Case>& tested)
{
    std::string name;
    for (const char c : std::string(tested.param.path)) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    return name;
}

class ReadResourceTest : public LocalServerTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadResourceTest, ReturnsTheWholeBodyOfASuccessfulAnswerOnly)
{
    SystemHttpClient client(2000ms, 5000ms, testBodyLimit);
    EXPECT_EQ(client.readResource(server().url(GetParam().path)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadResourceTest,
    ::testing::Values(ReadCase{"/hello", "hello"}, ReadCase{"/empty", ""},
                      ReadCase{"/binary", binaryBody},
                      ReadCase{"/missing", ""}, ReadCase{"/broken", ""},
                      ReadCase{"/moved", "hello"}, ReadCase{"/loop", ""},
                      ReadCase{"/truncated", ""},
                      ReadCase{"/at-limit", std::string(testBodyLimit, 'x')},
                      ReadCase{"/announced-large", ""}, ReadCase{"/unannounced-large", ""}),
    pathAsName<ReadCase>);

using HttpClientTest = LocalServerTest;

TEST_F(HttpClientTest, AsksTheOriginServerNotACache)
{
    SystemHttpClient client;
    ASSERT_EQ(client.readResource(server().url("/hello")), "hello");
    const std::string request = server().lastRequest();
    EXPECT_EQ(request.rfind("GET /hello HTTP/1.0\r\n", 0), 0U) << request;
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos) << request;
}

TEST_F(HttpClientTest, ReadsWebAddressesOnly)
{
    const auto file = std::filesystem::temp_directory_path()
        / ("helvord-network-test-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << "local secret";
    SystemHttpClient client;
    EXPECT_EQ(client.readResource("file://" + file.string()), "");
    EXPECT_EQ(client.readResource(""), "");
    EXPECT_EQ(client.readResource("not an address"), "");
    std::filesystem::remove(file);
}

// A server that accepts connections (the kernel completes them) and never says a word.
TEST(SilentServerTest, RequestsGiveUpAtTheirTimeOut)
{
    const int listener = listenOnLoopback();
    const std::string url = addressOf(portOf(listener), "/");

    SystemHttpClient client(1000ms, 1000ms);
    EXPECT_EQ(client.readResource(url), "");

    NetworkConnectionTest test(url, 1000ms, [] { return true; });
    EXPECT_FALSE(test.isOnline());
    close(listener);
}

TEST(ClosedPortTest, RefusedConnectionsFail)
{
    const int listener = listenOnLoopback();
    const std::string url = addressOf(portOf(listener), "/hello");
    close(listener);

    EXPECT_EQ(SystemHttpClient().readResource(url), "");
    EXPECT_FALSE(NetworkConnectionTest(url, 1000ms, [] { return true; }).isOnline());
}

struct OnlineCase {
    const char* path;
    bool online;
};

void PrintTo(const OnlineCase& tested, std::ostream* out) { *out << tested.path; }

class ConnectionTestTest : public LocalServerTest, public ::testing::WithParamInterface<OnlineCase> {};

TEST_P(ConnectionTestTest, OnLineOnlyWhenTheAddressAnswersWithSuccess)
{
    NetworkConnectionTest test(server().url(GetParam().path), 2000ms, [] { return true; });
    EXPECT_EQ(test.isOnline(), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConnectionTestTest,
                         ::testing::Values(OnlineCase{"/hello", true}, OnlineCase{"/moved", true},
                                           OnlineCase{"/unannounced-large", true},
                                           OnlineCase{"/missing", false}, OnlineCase{"/broken", false},
                                           OnlineCase{"/gateway", false}),
                         pathAsName<OnlineCase>);

using OffLineTest = LocalServerTest;

TEST_F(OffLineTest, OffLineMachineSendsNothing)
{
    const int before = server().requestCount();
    NetworkConnectionTest test(server().url("/hello"), 2000ms, [] { return false; });
    EXPECT_FALSE(test.isOnline());
    EXPECT_EQ(server().requestCount(), before);
}

} // namespace
