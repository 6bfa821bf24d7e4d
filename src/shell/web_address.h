#pragma once
// Which address a web view is sent to when it is asked to show one. The views show pages of the
// web only: http and https addresses go through as they are, an address typed without a scheme
// ("www.example.com/live", "example.com:8080") is taken as http, and anything else — another
// scheme such as ftp:, file: or javascript:, or an empty address — shows a blank page.
// Addresses are byte strings; only their ASCII start is examined, so GBK and UTF-8 both work.

#include <string>
#include <string_view>

namespace helvord::shell {

inline constexpr std::string_view kBlankPage = "about:blank";

std::string webViewAddress(std::string_view address);

} // namespace helvord::shell
