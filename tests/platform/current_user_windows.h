#pragma once
// The account running the tests, on Windows: what the access-list tests compare the entries of a
// file with.

#include <windows.h>

#include <vector>

namespace helvord::testing {

// The TOKEN_USER of the process (its SID at User.Sid), empty when the token cannot be read.
inline std::vector<unsigned char> currentUser()
{
    HANDLE token = nullptr;
    std::vector<unsigned char> user(256);
    DWORD size = 0;
    const bool known = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)
                    && GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
    if (token != nullptr) {
        CloseHandle(token);
    }
    return known ? user : std::vector<unsigned char>();
}

} // namespace helvord::testing
