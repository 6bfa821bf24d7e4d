#pragma once
#include <string_view>

namespace helvord {
// Bytes of a picture built into the program, by "folder/name" under assets/ ("balls/01.gif");
// empty when there is no such file.
std::string_view embeddedFile(std::string_view name);
} // namespace helvord
