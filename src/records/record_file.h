#pragma once
// The record file: the draw history, one draw per line, GBK text with CR LF line ends, encrypted
// with RC4 under the record password. The maker's kit encrypts it; the program decrypts it, and
// encrypts it again only when the player adds draws.

#include "system/file_system.h"

#include <string>
#include <string_view>
#include <vector>

namespace helvord::records {

// The ordered lines of the record file, oldest draw first; line i (from 1) is record i.
using DrawHistory = std::vector<std::string>;

// File names in the run directory (GBK) and the maker's path of the record file.
std::string recordFileName();       // 开奖记录.Vyx
std::string recordBackupFileName(); // 开奖记录.Vyx.bak
inline constexpr const char* kRecordFilePath = "/soft/kaijiangjilu.txt";

// The record password every record file has been encrypted with (GBK, 34 bytes). The settings
// file may name another one (section 开奖记录参数, key 记录密码); this is the value without one.
std::string defaultRecordPassword();

// The text of a record file's bytes: decrypted, up to the first zero byte.
std::string decryptRecordText(std::string_view fileBytes, std::string_view password);

// Cuts the text at every CR LF, moving over whole GBK characters so a double-byte character is
// never cut. An empty line between two CR LF is kept; a final CR LF adds no line; "" gives none.
DrawHistory splitRecordLines(std::string_view text);

// Reads, decrypts and splits the record file at path (UTF-8). A file that cannot be read gives
// an empty history.
DrawHistory loadDrawHistory(shell::FileSystem& files, const std::string& path, std::string_view password);

// The same from bytes in memory.
DrawHistory parseDrawHistory(std::string_view fileBytes, std::string_view password);

} // namespace helvord::records
