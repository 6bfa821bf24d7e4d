/*
 * Chooses the record file's decryption password: the settings value when it is non-empty, else the
 * built-in default.
 */
#include "records/record_password.h"

#include "records/record_file.h"

namespace helvord::records {

std::string recordPassword(const settings::SettingsFile& settings)
{
    std::string password = settings.read(settings::keys::recordPassword);
    return password.empty() ? defaultRecordPassword() : password;
}

} // namespace helvord::records
