#pragma once
#include <string>

namespace helvord::shell {

// The window's caption, which the reports also carry ("Helvord2024 build 20240210"), and the
// program's version as eight digits ("20240210"); both from the build's version (HELVORD_VERSION).
extern const char kWindowCaption[];
extern const char kVersion[];

// Everything the window needs to know about where it runs and whom it talks to. The addresses are
// build-time settings; tests point them at a server on 127.0.0.1 and the run directory at a
// folder of their own.
struct AppConfig {
    std::string runDirectory;      // folder of every file the program reads and writes (UTF-8 path)
    std::string serverBaseUrl;     // the maker's server, without a trailing slash
    std::string connectionTestUrl; // address requested by the connection test
    std::string webAddressLine;    // the maker's web-address line, GBK
    std::string contactLine;       // the contact line beside it in the tooltips' footer, GBK
    std::string updatePublicKey;   // key line of the maker's minisign public key (release signatures)

    // The maker's server address of a path such as "/soft/soft.htm".
    std::string serverUrl(const std::string& path) const { return serverBaseUrl + path; }
};

} // namespace helvord::shell
