#include "shell/web_address.h"

#include <algorithm>

namespace helvord::shell {

namespace {

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length of the scheme the address starts with ("http" of "http://..."), or 0 when it starts
// with none. "host:8080/path" names a host and a port, not a scheme "host".
std::size_t schemeLength(std::string_view address)
{
    if (address.empty() || !isAsciiAlpha(address.front())) {
        return 0;
    }
    std::size_t i = 1;
    while (i < address.size() && (isAsciiAlpha(address[i]) || isAsciiDigit(address[i]) || address[i] == '+' ||
                                  address[i] == '-' || address[i] == '.')) {
        ++i;
    }
    if (i == address.size() || address[i] != ':') {
        return 0;
    }
    std::size_t end = i + 1;
    while (end < address.size() && isAsciiDigit(address[end])) {
        ++end;
    }
    const bool looksLikePort = end > i + 1 && (end == address.size() || address[end] == '/' ||
                                               address[end] == '?' || address[end] == '#');
    return looksLikePort ? 0 : i;
}

} // namespace

std::string webViewAddress(std::string_view address)
{
    // Blanks around a pasted address are not part of it.
    while (!address.empty() && isBlank(address.front())) {
        address.remove_prefix(1);
    }
    while (!address.empty() && isBlank(address.back())) {
        address.remove_suffix(1);
    }
    if (address.empty()) {
        return std::string(kBlankPage);
    }
    const std::size_t length = schemeLength(address);
    if (length == 0) {
        return "http://" + std::string(address);
    }
    std::string scheme(address.substr(0, length));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
    if ((scheme == "http" || scheme == "https") && address.substr(length, 3) == "://" &&
        address.size() > length + 3) {
        return std::string(address);
    }
    return std::string(kBlankPage);
}

} // namespace helvord::shell
