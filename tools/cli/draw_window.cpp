#include "draw_window.h"

#include "command.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace helvord::cli {

std::optional<DrawWindowOptions> parseDrawWindowOptions(std::string_view command, int argc, char** argv,
                                                        bool withScope)
{
    const int name = static_cast<int>(command.size());
    DrawWindowOptions options;
    bool fits = true;
    bool scoped = false;
    for (int i = 0; i < argc && fits; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--csv" && !options.csv) {
            options.csv = true;
        } else if (arg == "--since-49" && options.last == 0) {
            options.last = analysis::kSinceFortyNine;
        } else if (arg == "--last" && options.last == 0 && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.last);
            if (error != std::errc() || end != value.data() + value.size() || options.last <= 0) {
                helvord::cli::printError("helvord-cli %.*s: --last takes a number of draws above 0, not '%s'\n",
                             name, command.data(), argv[i]);
                return std::nullopt;
            }
        } else if (withScope && arg == "--scope" && !scoped && i + 1 < argc) {
            const std::optional<analysis::DrawScope> scope = analysis::drawScopeFromUtf8(argv[++i]);
            if (!scope) {
                helvord::cli::printError("helvord-cli %.*s: --scope takes 特码, 正码 or 七码, not '%s'\n",
                                         name, command.data(), argv[i]);
                return std::nullopt;
            }
            options.scope = *scope;
            scoped = true;
        } else if (options.path == nullptr && !arg.empty() && arg.front() != '-') {
            options.path = argv[i];
        } else {
            fits = false;
        }
    }
    if (!fits || options.path == nullptr) {
        helvord::cli::printError("usage: helvord-cli %.*s [--last N | --since-49]%s [--csv] FILE\n", name,
                                 command.data(), withScope ? " [--scope 特码|正码|七码]" : "");
        return std::nullopt;
    }
    return options;
}

std::optional<IndexedHistory> readIndexedHistory(std::string_view command, const char* path)
{
    const int name = static_cast<int>(command.size());
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        helvord::cli::printError("helvord-cli %.*s: cannot read '%s': %s\n", name, command.data(), path,
                     std::strerror(errno));
        return std::nullopt;
    }
    IndexedHistory read;
    read.history = records::parseDrawHistory(bytes, records::defaultRecordPassword());
    if (read.history.empty()) {
        helvord::cli::printError("helvord-cli %.*s: '%s' holds no draws\n", name, command.data(), path);
        return std::nullopt;
    }
    read.index = analysis::OmissionIndex(read.history);
    if (read.index.malformedCount() > 0) {
        helvord::cli::printError("helvord-cli %.*s: %d of %d lines have no special number 01..49; each counts as a draw "
                     "that hits nothing\n",
                     name, command.data(), read.index.malformedCount(), read.index.drawCount());
    }
    return read;
}

} // namespace helvord::cli
