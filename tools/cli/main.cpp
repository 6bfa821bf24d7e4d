// helvord-cli: the program's logic without its window. Each command is one of the program's
// reports, or a tool of the maker's kit, produced by the same code the window uses.

#include "command.h"

#ifdef _WIN32
#include "platform/utf16_windows.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdarg>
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

std::FILE* openForReading(const char* path)
{
#ifdef _WIN32
    // The C runtime's narrow names are in the ANSI code page; the command line's are UTF-8 here.
    const std::wstring wide = helvord::platform::toWide(path);
    if (wide.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return ::_wfopen(wide.c_str(), L"rb");
#else
    return std::fopen(path, "rb");
#endif
}

bool readWholeFile(const char* path, std::string& out)
{
    std::FILE* file = openForReading(path);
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

#ifdef _WIN32
namespace {

// The command line as UTF-8 words (the narrow argv of the C runtime is in the ANSI code page and
// loses what that cannot spell), and the standard streams in binary mode: in text mode the C
// runtime would turn LF into CR LF on output and stop reading input at a Ctrl+Z byte, and every
// command's output must be the same bytes as on any other system.
struct WindowsCommandLine {
    std::vector<std::string> words;
    std::vector<char*> argv;

    WindowsCommandLine()
    {
        ::_setmode(::_fileno(stdin), _O_BINARY);
        ::_setmode(::_fileno(stdout), _O_BINARY);
        ::_setmode(::_fileno(stderr), _O_BINARY);
        int count = 0;
        wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        for (int i = 0; wide != nullptr && i < count; ++i) {
            words.push_back(helvord::platform::toUtf8(wide[i]));
        }
        ::LocalFree(wide);
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
    }
};

} // namespace
#endif

void helvord::cli::printError(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
#ifdef _WIN32
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = helvord::platform::toWide(text);
        DWORD written = 0;
        if (::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            return;
        }
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

int main(int argc, char** argv)
{
#ifdef _WIN32
    static WindowsCommandLine commandLine;
    if (!commandLine.words.empty()) {
        argc = static_cast<int>(commandLine.words.size());
        argv = commandLine.argv.data();
    }
#endif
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
    helvord::cli::printError("%s", text.c_str());
    return 2;
}
