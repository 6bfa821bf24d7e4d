// The stand-in for a downloaded program in the Windows process test: waits a second, then writes
// the folder it was started in (UTF-8) into started.txt in that folder, and ends.

#include "platform/utf16_windows.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    ::Sleep(1000);
    std::wstring folder(32768, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(length);
    const std::string text = helvord::platform::toUtf8(folder) + "\n";
    std::FILE* out = ::_wfopen(L"started.txt", L"wb");
    if (out == nullptr) {
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
