// Which address a web view is sent to: http and https as given, no scheme as http, the rest blank.

#include "shell/web_address.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

using helvord::shell::webViewAddress;

struct AddressCase {
    const char* given;
    const char* loaded;
};

class WebViewAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebViewAddress, Rule)
{
    EXPECT_EQ(webViewAddress(GetParam().given), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewAddress,
    ::testing::Values(
        // The web's own schemes pass unchanged, whatever their case, fragment included.
        AddressCase{"http://127.0.0.1:8080/soft/soft.htm", "http://127.0.0.1:8080/soft/soft.htm"},
        AddressCase{"https://live.example.com/#Borvane", "https://live.example.com/#Borvane"},
        AddressCase{"HTTP://Example.com/", "HTTP://Example.com/"},
        // Typed without a scheme: a host, a host with a port, an address with a path.
        AddressCase{"www.example.com", "http://www.example.com"},
        AddressCase{"example.com:8080/live?x=1", "http://example.com:8080/live?x=1"},
        AddressCase{"localhost:8080", "http://localhost:8080"},
        AddressCase{"127.0.0.1/kj.htm", "http://127.0.0.1/kj.htm"},
        AddressCase{"//example.com/a", "http:////example.com/a"},
        // Blanks around a pasted address are dropped.
        AddressCase{"  www.example.com/live \r\n", "http://www.example.com/live"},
        // Other schemes, and nothing at all, show a blank page.
        AddressCase{"ftp://files.example.com/", "about:blank"},
        AddressCase{"file:///etc/passwd", "about:blank"}, AddressCase{"javascript:alert(1)", "about:blank"},
        AddressCase{"JavaScript:alert(1)", "about:blank"},
        AddressCase{"data:text/html,<b>x</b>", "about:blank"},
        AddressCase{"mailto:a@example.com", "about:blank"}, AddressCase{"about:blank", "about:blank"},
        AddressCase{"http:example.com", "about:blank"}, AddressCase{"http://", "about:blank"},
        AddressCase{"", "about:blank"}, AddressCase{"   ", "about:blank"}));

TEST(WebViewAddressText, NonAsciiAddressesPassAsBytes)
{
    using namespace helvord::literals;
    EXPECT_EQ(webViewAddress("http://例子.com/直播"_gbk), "http://例子.com/直播"_gbk);
    EXPECT_EQ(webViewAddress("例子.com/直播"_gbk), "http://"_gbk + "例子.com/直播"_gbk);
}

} // namespace
