// The HTTP client and the connection test against small servers on 127.0.0.1 that the tests
// start themselves: one that answers from a table of canned responses, one that accepts and
// never answers, and a port that nobody listens on.

#include "loopback_socket.h"
#include "platform/network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using helvord::platform::SystemHttpClient;
using helvord::platform::NetworkConnectionTest;

using helvord::testing::closeSocket;
using helvord::testing::kNoSocket;
using helvord::testing::portOf;
using helvord::testing::Socket;

// A TCP socket listening on 127.0.0.1 at a port the system picks.
Socket listenOnLoopback()
{
    // Records a non-fatal failure instead of asserting, because gtest's fatal assertions can only
    // be used in functions returning void; on failure the caller still gets kNoSocket back.
    const Socket listener = helvord::testing::listenOnLoopback();
    if (listener == kNoSocket) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
    }
    return listener;
}

std::string addressOf(int port, const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Answers each request with the canned response for its path (404 for unknown paths), then
// closes the connection, as an HTTP/1.0 server does.
class CannedServer {
public:
    // Members are initialised in declaration order, and worker_ is declared last, so the thread
    // starts only once the answers, listener, port and counters it reads are ready; moving worker_
    // up would let serve() run on uninitialised state.
    explicit CannedServer(std::map<std::string, std::string> answers)
        : answers_(std::move(answers)), listener_(listenOnLoopback()), port_(portOf(listener_)),
          worker_([this] { serve(); })
    {
    }
    ~CannedServer()
    {
        // serve() checks stop_ between bounded accepts, so join() waits at most one accept wait
        // plus any answer in progress.
        stop_ = true;
        worker_.join();
        // The listener is closed only after the worker has joined, so the worker never accepts on
        // a closed socket.
        closeSocket(listener_);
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
        // Connections are served one at a time, and each is closed after a single answer.
        while (!stop_) {
            const Socket client = helvord::testing::acceptWithin(listener_, 50);
            if (client == kNoSocket) {
                continue;
            }
            answer(client);
            closeSocket(client);
        }
    }

    void answer(Socket client)
    {
        const std::string request = helvord::testing::readRequestHead(client);
        // A connection that yields no request head is neither counted nor recorded, so
        // requestCount() counts only requests that actually arrived; OffLineTest depends on this.
        if (request.empty()) {
            return;
        }
        ++requests_;
        {
            const std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        // Lookup is by the request's path only. An unknown path gets a 404 whose nine-byte body is
        // "not found".
        const auto found = answers_.find(helvord::testing::requestPath(request));
        helvord::testing::sendAll(client, found != answers_.end()
                                              ? found->second
                                              : "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    }

    std::map<std::string, std::string> answers_;
    Socket listener_;
    int port_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread worker_;
};

// /at-limit serves exactly this many body bytes and /announced-large one byte more, so together
// they mark the edge of the client's body limit.
constexpr std::size_t testBodyLimit = 1024;

std::string okWith(const std::string& body)
{
    // For example, okWith("hello") gives "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello".
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The explicit length 7 keeps the bytes after the embedded NUL; with 300 more NULs the body is 307
// bytes. /binary sends it without Content-Length, so the client must read up to the close.
const std::string binaryBody = std::string("\x01\x00\xFF\r\n\xD6\xD0", 7) + std::string(300, '\0');

// /hops-N answers with a redirect to /hops-(N-1), /hops-0 with "hello": N redirects to follow.
std::string redirectHop(int hops)
{
    // The Location is relative, e.g. redirectHop(3) points to /hops-2.
    return "HTTP/1.0 302 Found\r\nLocation: /hops-" + std::to_string(hops - 1) + "\r\nContent-Length: 0\r\n\r\n";
}

std::map<std::string, std::string> cannedAnswers()
{
    std::map<std::string, std::string> answers{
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
        {"/hops-0", okWith("hello")},
    };
    // Adds /hops-1 to /hops-6. Reaching /hops-0 from /hops-N takes N redirects, so /hops-5 and
    // /hops-6 sit on either side of the five-redirect limit.
    for (int hops = 1; hops <= 6; ++hops) {
        answers["/hops-" + std::to_string(hops)] = redirectHop(hops);
    }
    return answers;
}

// One canned server per test suite: the cases only read from it.
class LocalServerTest : public ::testing::Test {
protected:
    // gtest calls these once per suite of each fixture derived from this one, so every suite gets
    // its own server on a fresh port, and every case in the suite shares it.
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

// Found by argument-dependent lookup, it makes gtest print just the path rather than the whole
// expected body.
void PrintTo(const ReadCase& tested, std::ostream* out) { *out << tested.path; }

// Names the cases of a table after the path they request.
template <typename Case>
std::string pathAsName(const ::testing::TestParamInfo<Case>& tested)
{
    // gtest parameter names may hold only letters, digits and underscores, so the other characters
    // are dropped: "/hops-5" becomes "hops5", and "/unannounced-large" becomes "unannouncedlarge".
    std::string name;
    for (const char c : std::string(tested.param.path)) {
        // The cast avoids passing a negative char to isalnum, which would be undefined.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    return name;
}

class ReadResourceTest : public LocalServerTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadResourceTest, ReturnsTheWholeBodyOfASuccessfulAnswerOnly)
{
    // The third argument is the body limit that the /at-limit and large-body cases probe.
    SystemHttpClient client(2000ms, 5000ms, testBodyLimit);
    EXPECT_EQ(client.readResource(server().url(GetParam().path)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadResourceTest,
    ::testing::Values(ReadCase{"/hello", "hello"}, ReadCase{"/empty", ""},
                      ReadCase{"/binary", binaryBody},
                      ReadCase{"/missing", ""}, ReadCase{"/broken", ""},
                      ReadCase{"/moved", "hello"}, ReadCase{"/loop", ""},
                      // At most five redirects are followed, whatever the library's own limit.
                      ReadCase{"/hops-5", "hello"}, ReadCase{"/hops-6", ""},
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
    // rfind at position 0 tests whether the request starts with this line.
    EXPECT_EQ(request.rfind("GET /hello HTTP/1.0\r\n", 0), 0U) << request;
    EXPECT_NE(request.find("\r\nAccept: */*\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos) << request;
}

TEST_F(HttpClientTest, ReadsWebAddressesOnly)
{
    const auto file = std::filesystem::temp_directory_path()
        / ("helvord-network-test-" + std::to_string(std::random_device()()) + ".txt");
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
    // The listener is never accepted from, so connecting succeeds through the backlog and the
    // request is sent, but no answer ever comes. This tests the read time-outs, not the connect
    // time-out.
    const Socket listener = listenOnLoopback();
    const std::string url = addressOf(portOf(listener), "/");

    SystemHttpClient client(1000ms, 1000ms);
    EXPECT_EQ(client.readResource(url), "");

    // The availability check always answers true, so only the server's silence can make the test
    // offline.
    NetworkConnectionTest test(url, 1000ms, [] { return true; });
    EXPECT_FALSE(test.isOnline());
    closeSocket(listener);
}

// The record update's read of a server that has gone quiet: cancelling it ends it long before its
// time-out, without a word from the server.
TEST(SilentServerTest, ACancelledReadEndsWhileTheServerIsSilent)
{
    const Socket listener = listenOnLoopback();
    const std::string url = addressOf(portOf(listener), "/");
    // Set from another thread after 300 ms. The 20 s time-outs mean only the cancellation can end
    // the read within the 5 s bound.
    std::atomic<bool> cancel{false};
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });

    SystemHttpClient client(20000ms, 20000ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.readResource(url, cancel), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Joined before returning so the thread's reference to cancel never outlives the variable.
    canceller.join();
    closeSocket(listener);
}

TEST(ClosedPortTest, RefusedConnectionsFail)
{
    // The port is taken from a real listener and then closed, so nothing listens on it and a
    // connection there is refused.
    const Socket listener = listenOnLoopback();
    const std::string url = addressOf(portOf(listener), "/hello");
    closeSocket(listener);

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
    // /unannounced-large counts as online although readResource rejects its body, so being online
    // depends on a successful status, not on the body.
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
    // The count is taken first so the check compares only requests made by this case. The
    // unchanged count shows an offline machine returns before any connection is made.
    const int before = server().requestCount();
    NetworkConnectionTest test(server().url("/hello"), 2000ms, [] { return false; });
    EXPECT_FALSE(test.isOnline());
    EXPECT_EQ(server().requestCount(), before);
}

} // namespace
