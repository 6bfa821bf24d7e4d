#pragma once
// The password the record file is decrypted with: the settings file's 开奖记录参数 / 记录密码 when
// it holds one, else the password every record file has been encrypted with. The program only
// reads the key; it never writes the built-in password into the settings file.

#include "settings/settings_file.h"

#include <string>

namespace helvord::records {

// GBK bytes. An empty value counts as none: RC4 without key bytes would leave the file as it is.
std::string recordPassword(const settings::SettingsFile& settings);

} // namespace helvord::records
