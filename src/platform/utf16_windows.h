#pragma once
// UTF-8 ↔ UTF-16 for the Windows implementations of the platform layer: the program's paths are
// UTF-8, the system's wide (…W) calls take UTF-16.

#include <string>

namespace helvord::platform {

// Empty for empty text and for text that is not UTF-8 (no system call gets a mangled name).
std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);

} // namespace helvord::platform
