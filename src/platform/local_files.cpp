#include "platform/local_files.h"

#include <algorithm>
#include <cstddef>

// What the file layer does the same on every system; local_files_posix.cpp and
// local_files_windows.cpp hold the rest.
namespace helvord::platform {

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char a, char b) { return fold(a) == fold(b); });
}

} // namespace helvord::platform
