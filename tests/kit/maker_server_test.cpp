// The local maker's server over real loopback sockets: files are served byte for byte at the
// maker's paths, and no request climbs out of the served folder.

#include "kit/maker_server.h"
#include "platform/network.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("helvord-kit-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole answer to a request sent as it stands, so that the path reaches the server unchanged
// (an HTTP client would remove the dot segments first).
std::string rawRequest(int port, const std::string& target)
{
#ifdef _WIN32
    // Winsock wants to be started once per process; the server's library does it for its own.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const SOCKET fd = started ? ::socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
    if (fd == INVALID_SOCKET) {
        throw std::runtime_error("socket");
    }
    using Length = int;
#else
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    using Length = std::size_t;
#endif
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.data(), static_cast<Length>(request.size()), 0) == static_cast<long>(request.size())) {
            char buffer[4096];
            long got = 0;
            while ((got = ::recv(fd, buffer, static_cast<Length>(sizeof buffer), 0)) > 0) {
                answer.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
#ifdef _WIN32
    ::closesocket(fd);
#else
    ::close(fd);
#endif
    return answer;
}

TEST(MakerServer, ServesTheFilesOfItsFolderAtTheMakersPaths)
{
    TemporaryFolder folder;
    const fs::path site = folder.path() / "site";
    std::string record;
    for (int i = 0; i < 5000; ++i) {
        record += static_cast<char>(i * 37 % 256); // zero bytes and every other byte value
    }
    writeFile(site / "soft" / "kaijiangjilu.txt", record);
    writeFile(site / "index.html", "<p>home</p>");

    helvord::kit::MakerServer server(site.string());
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));

    helvord::platform::SystemHttpClient http;
    EXPECT_EQ(http.readResource(server.baseUrl() + "/soft/kaijiangjilu.txt"), record);
    EXPECT_EQ(http.readResource(server.baseUrl() + "/"), "<p>home</p>");
    EXPECT_EQ(http.readResource(server.baseUrl() + "/soft/hvwinup.txt"), ""); // 404: not there
    EXPECT_TRUE(rawRequest(server.port(), "/soft/no-such-file").starts_with("HTTP/1.1 404"));
}

// Each system's program at its own path, as a program (not as text), its signature beside it.
TEST(MakerServer, ServesEachSystemsProgramAtItsOwnPath)
{
    TemporaryFolder folder;
    const fs::path site = folder.path() / "site";
    writeFile(site / "down" / "Borvane.exe", "MZ windows");
    writeFile(site / "down" / "Borvane.exe.minisig", "windows signature");
    writeFile(site / "down" / "helvord-linux", "\x7f" "ELF linux");
    writeFile(site / "down" / "helvord-linux.minisig", "linux signature");
    helvord::kit::MakerServer server(site.string());
    const auto header = [&](const std::string& path) {
        const std::string answer = rawRequest(server.port(), path);
        const std::size_t at = answer.find("Content-Type: ");
        return at == std::string::npos ? std::string() : answer.substr(at + 14, answer.find("\r\n", at) - at - 14);
    };
    EXPECT_EQ(header("/down/Borvane.exe"), "application/octet-stream");
    EXPECT_EQ(header("/down/helvord-linux"), "application/octet-stream");
    EXPECT_EQ(header("/down/helvord-linux.minisig"), "text/plain");
    helvord::platform::SystemHttpClient http;
    EXPECT_EQ(http.readResource(server.baseUrl() + "/down/Borvane.exe"), "MZ windows");
    EXPECT_EQ(http.readResource(server.baseUrl() + "/down/helvord-linux"), "\x7f" "ELF linux");
    EXPECT_EQ(http.readResource(server.baseUrl() + "/down/helvord-linux.minisig"), "linux signature");
}

// A folder with a Chinese name is served (its files are opened by UTF-16 paths on Windows, not in
// the ANSI code page), with each file's type by its extension.
TEST(MakerServer, ServesAFolderWithAChineseNameAndNamesTheTypes)
{
    TemporaryFolder folder;
    const fs::path site = folder.path() / fs::u8path("赫尔沃德 网站");
    writeFile(site / "soft" / "index.html", "<p>soft</p>");
    writeFile(site / "soft" / "style.css", "p {}");
    writeFile(site / "soft" / "kaijiangjilu.txt", "record");
    writeFile(site / "soft" / "notes.unknown", "?");
    const std::u8string name = site.u8string();
    helvord::kit::MakerServer server(std::string(reinterpret_cast<const char*>(name.data()), name.size()));
    const auto answer = [&](const std::string& path) { return rawRequest(server.port(), path); };
    const auto type = [&](const std::string& path) {
        const std::string text = answer(path);
        const std::size_t at = text.find("Content-Type: ");
        return at == std::string::npos ? std::string() : text.substr(at + 14, text.find("\r\n", at) - at - 14);
    };
    EXPECT_TRUE(answer("/soft/").ends_with("\r\n\r\n<p>soft</p>"));
    EXPECT_EQ(type("/soft/"), "text/html");
    EXPECT_EQ(type("/soft/style.css"), "text/css");
    EXPECT_EQ(type("/soft/kaijiangjilu.txt"), "text/plain");
    EXPECT_EQ(type("/soft/notes.unknown"), "text/plain"); // the HTTP library's own default
    EXPECT_TRUE(answer("/soft/notes.unknown").ends_with("\r\n\r\n?"));
    // A folder without an index, a folder named without its slash: nothing.
    EXPECT_TRUE(answer("/").starts_with("HTTP/1.1 404"));
    EXPECT_TRUE(answer("/soft").starts_with("HTTP/1.1 404"));
}

TEST(MakerServer, NoRequestLeavesTheFolder)
{
    TemporaryFolder folder;
    const fs::path site = folder.path() / "site";
    writeFile(site / "soft" / "soft.htm", "inside");
    writeFile(folder.path() / "secret.txt", "SECRET-OUTSIDE");

    helvord::kit::MakerServer server(site.string());
    ASSERT_TRUE(rawRequest(server.port(), "/soft/soft.htm").ends_with("\r\n\r\ninside"));
    for (const std::string target : {"/../secret.txt", "/soft/../../secret.txt", "/%2e%2e/secret.txt",
                                     "/soft/%2E%2E/%2E%2E/secret.txt", "/..%2fsecret.txt", "/soft/..\\..\\secret.txt"}) {
        const std::string answer = rawRequest(server.port(), target);
        EXPECT_FALSE(answer.starts_with("HTTP/1.1 200")) << target;
        EXPECT_EQ(answer.find("SECRET-OUTSIDE"), std::string::npos) << target;
    }
}

TEST(MakerServer, RefusesAMissingFolderAndATakenPort)
{
    TemporaryFolder folder;
    EXPECT_THROW(helvord::kit::MakerServer((folder.path() / "missing").string()), std::runtime_error);
    helvord::kit::MakerServer first(folder.path().string());
    EXPECT_THROW(helvord::kit::MakerServer(folder.path().string(), first.port()), std::runtime_error);
}

} // namespace
