// Paths as the player reads them: with the system's separators, a backslash on Windows, and
// unchanged elsewhere.

#include "system/file_system.h"

#include <gtest/gtest.h>

namespace {

using namespace helvord;

TEST(DisplayPath, EverySlashBecomesTheSeparator)
{
    struct Case {
        const char* path;
        const char* withBackslash;
    };
    const Case cases[] = {
        {"Z:/games/Helvord-win64/备忘录.txt", "Z:\\games\\Helvord-win64\\备忘录.txt"},
        {"/home/player/helvord/备忘录(20240210080509备份).txt",
         "\\home\\player\\helvord\\备忘录(20240210080509备份).txt"},
        {"Z:/run/", "Z:\\run\\"}, // no file selected: the folder itself
        {"//server/share/a.txt", "\\\\server\\share\\a.txt"},
        {"C:\\already\\native.txt", "C:\\already\\native.txt"},
        {"名字.txt", "名字.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shell::withSeparator(c.path, '\\'), c.withBackslash);
        EXPECT_EQ(shell::withSeparator(c.path, '/'), c.path);
#ifdef _WIN32
        EXPECT_EQ(shell::displayPath(c.path), c.withBackslash);
#else
        EXPECT_EQ(shell::displayPath(c.path), c.path);
#endif
    }
}

} // namespace
