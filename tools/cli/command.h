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

// Writes a message (printf format, UTF-8 text) to standard error. On Windows a console gets it as
// UTF-16 (WriteConsoleW), so a console in code page 936 shows the Chinese of a path as it is; a
// redirected stream gets the UTF-8 bytes unchanged, as everywhere else.
#if defined(_WIN32) && !defined(__clang__)
// MinGW's printf checks follow the Microsoft runtime's formats; the C++ library's vsnprintf takes
// the standard ones (%zu).
#define HELVORD_PRINTF_FORMAT gnu_printf
#else
#define HELVORD_PRINTF_FORMAT printf
#endif
void printError(const char* format, ...) __attribute__((format(HELVORD_PRINTF_FORMAT, 1, 2)));

} // namespace helvord::cli
