// helvord-cli: the program's logic without its window. Each command is one of the program's
// reports, or a tool of the maker's kit, produced by the same code the window uses.

#include "command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::cli {

namespace {

struct Entry {
    std::string_view name;
    std::string_view usage;
    CommandFunction run;
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool readWholeFile(const char* path, std::string& out)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

CliCommand::CliCommand(std::string_view name, std::string_view usage, CommandFunction run)
{
    registry().push_back({name, usage, run});
}

} // namespace helvord::cli

int main(int argc, char** argv)
{
    using helvord::cli::registry;
    const std::string_view command = argc > 1 ? argv[1] : "";
    for (const auto& entry : registry()) {
        if (entry.name == command) {
            return entry.run(argc - 2, argv + 2);
        }
    }
    auto entries = registry();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::string text;
    for (const auto& entry : entries) {
        text += (text.empty() ? "usage: " : "       ");
        text += "helvord-cli ";
        text += entry.usage;
        text += '\n';
    }
    std::fputs(text.c_str(), stderr);
    return 2;
}
