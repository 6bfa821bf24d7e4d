#pragma once
// The window's configuration from the build-time settings, for a window running in runDirectory.

#include "build_config.h"
#include "shell/app_config.h"
#include "text/gbk.h"

#include <string>

namespace helvord {

inline shell::AppConfig buildTimeConfig(std::string runDirectory)
{
    shell::AppConfig config;
    config.runDirectory = std::move(runDirectory);
    config.serverBaseUrl = HELVORD_SERVER_BASE_URL;
    config.connectionTestUrl = HELVORD_CONNECTION_TEST_URL;
    config.webAddressLine = text::fromUtf8(HELVORD_WEB_ADDRESS_LINE);
    config.contactLine = text::fromUtf8(HELVORD_CONTACT_LINE);
    config.updatePublicKey = HELVORD_UPDATE_PUBLIC_KEY;
    return config;
}

} // namespace helvord
