#pragma once
// The commands of helvord-cli. Each command file registers itself with a static CliCommand, so a
// new command is one new file and main() never changes.

#include <cstdio>
#include <string>
#include <string_view>

namespace helvord::cli {

using CommandFunction = int (*)(int argc, char** argv); // the words after the command's name

struct CliCommand {
    CliCommand(std::string_view name, std::string_view usage, CommandFunction run);
};

// The whole file at path (as given on the command line), byte for byte; false when it cannot be
// read, out then holds what was read so far.
bool readWholeFile(const char* path, std::string& out);
// Opens the file at path (as given on the command line, UTF-8) for reading bytes; null on failure
// with errno set.
std::FILE* openForReading(const char* path);

} // namespace helvord::cli
