// The profile-file semantics: reading one value and writing one value, as tables of file
// contents, and the file on disk around them.

#include "settings/profile.h"
#include "settings_memory_files.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace {

using namespace helvord;
using namespace helvord::literals;
using helvord::settings::readProfileString;
using helvord::settings::writeProfileString;

// One row of the read table: the whole file's contents, the section and key asked for, and the
// value expected, where an empty expected value also stands for not found.
struct ReadCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    std::string expected;
};

TEST(ProfileRead, FindsOneValue)
{
    // The explicit length of 9 keeps the embedded NUL and the bytes after it; constructing from
    // the literal alone would stop at the NUL.
    const std::string nul("k=ab\0cd\r\n", 9);
    const ReadCase cases[] = {
        {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"missing key", "[s]\r\nk=v\r\n", "s", "x", ""},
        {"missing section", "[s]\r\nk=v\r\n", "t", "k", ""},
        {"key of another section", "[t]\r\nk=1\r\n[s]\r\nx=2\r\n", "s", "k", ""},
        {"keys before any section belong to none", "k=1\r\n[s]\r\n", "s", "k", ""},
        {"ascii letters in any case", "[Sec]\r\nKey=1\r\n", "sEC", "kEY", "1"},
        {"second bytes of two-byte characters are not folded", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", ""},
        {"a ']' inside a two-byte character", "[\x81\x5d]\r\nk=1\r\n", "\x81\x5d", "k", "1"},
        {"leading blanks and control characters of the names", "[s]\r\nk=1\r\n", " \t\x01s", "\x02 k", "1"},
        {"blanks around names and value", "  [ s ]  \r\n  k  =  v w  \r\n", "s", "k", "v w"},
        {"double quotes", "[s]\r\nk= \"a b\" \r\n", "s", "k", "a b"},
        {"single quotes", "[s]\r\nk='a'\r\n", "s", "k", "a"},
        {"unmatched quotes stay", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        {"a lone quote stays", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"a value ends at byte 0", "[s]\r\n" + nul, "s", "k", "ab"},
        {"a key without '='", "[s]\r\nk\r\nk=1\r\n", "s", "k", ""},
        {"comments are skipped", "[s]\r\n;k=1\r\nk=2\r\n", "s", "k", "2"},
        {"first of duplicate keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "1"},
        {"first of duplicate sections", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "1"},
        {"a later duplicate section", "[s]\r\nx=1\r\n[S]\r\nk=2\r\n", "s", "k", "2"},
        {"LF line ends", "[s]\nk=1\nj=2\n", "s", "j", "2"},
        {"CR line ends", "[s]\rk=1\rj=2\r", "s", "j", "2"},
        {"no final line break", "[s]\r\nk=1", "s", "k", "1"},
        {"a section without ']'", "[s\r\nk=1\r\n", "s", "k", "1"},
        {"GBK names and values", "[软件设置参数]\r\n置顶=真\r\n"_gbk, "软件设置参数"_gbk, "置顶"_gbk, "真"_gbk},
    };
    // SCOPED_TRACE tags each failure with the row's name, and EXPECT rather than ASSERT lets every
    // remaining row still run.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readProfileString(c.content, c.section, c.key), c.expected);
    }
}

TEST(ProfileRead, CutsLongValuesToTheBufferOnWholeCharacters)
{
    // A value of 10239 bytes comes back whole, and the extra "yz" after it is dropped without an
    // error, so 10239 bytes is the most a read returns.
    const std::string limit(10239, 'x');
    EXPECT_EQ(readProfileString("[s]\r\nk=" + limit + "\r\n", "s", "k"), limit);
    EXPECT_EQ(readProfileString("[s]\r\nk=" + limit + "yz\r\n", "s", "k"), limit);
    // A two-byte character that would end past the buffer is left out whole.
    const std::string shorter(10238, 'x');
    // After 10238 bytes of x, the first two-byte character would fill bytes 10239 and 10240, which
    // passes that limit, so it is dropped whole rather than split, and the second character goes
    // with it.
    EXPECT_EQ(readProfileString("[s]\r\nk=" + shorter + "中文"_gbk, "s", "k"), shorter);
}

// One row of the write table: the file before, the section, key and value passed in, and the
// complete file expected afterwards.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

TEST(ProfileWrite, ChangesOneLineAndKeepsEveryOther)
{
    // The explicit length of 12 keeps the leading NUL; the line also holds 0xFF, 0x1A and a stray
    // 0x80, and a rewrite of another line must leave all of them untouched.
    const std::string binary("\x00\xff\x1a junk \x80\r\n", 12);
    const WriteCase cases[] = {
        {"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replaced in place", "; note\r\n[s]\r\na = 1\r\nk = old \r\nz=2\r\n", "s", "k", "v",
         "; note\r\n[s]\r\na = 1\r\nk=v\r\nz=2\r\n"},
        {"added after the section's last line",
         "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
        {"added to a section that is only a header", "[s]\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n[t]\r\n"},
        {"added to a header without line end", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"new section after a file without final line break", "[t]\r\nb=2", "s", "k", "v",
         "[t]\r\nb=2\r\n\r\n[s]\r\nk=v\r\n"},
        {"new section after a blank line", "[t]\r\nb=2\r\n\r\n", "s", "k", "v", "[t]\r\nb=2\r\n\r\n[s]\r\nk=v\r\n"},
        {"LF file keeps LF", "[t]\nb=2\n", "s", "k", "v", "[t]\nb=2\n\n[s]\nk=v\n"},
        {"CR file keeps CR", "[s]\rk=1\rj=2\r", "s", "j", "v", "[s]\rk=1\rj=v\r"},
        {"mixed line ends stay as they were", "[s]\nk=1\r\nj=2\r", "s", "k", "v", "[s]\nk=v\r\nj=2\r"},
        {"names match in any case, the caller's spelling is written", "[S]\r\nKEY=1\r\n", "s", "key", "v",
         "[S]\r\nkey=v\r\n"},
        {"first of duplicate keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "v", "[s]\r\nk=v\r\nk=2\r\n"},
        {"first of duplicate sections gets a new key", "[s]\r\na=1\r\n[s]\r\nb=2\r\n", "s", "k", "v",
         "[s]\r\na=1\r\nk=v\r\n[s]\r\nb=2\r\n"},
        {"a value stops at a line break", "", "s", "k", "a\r\n[x]\r\ny=1", "[s]\r\nk=a\r\n"},
        {"names lose leading blanks and control characters", "", " \ts", "\x01k", "v", "[s]\r\nk=v\r\n"},
        {"binary lines elsewhere are kept", binary + "[s]\r\nk=1\r\n", "s", "k", "v", binary + "[s]\r\nk=v\r\n"},
        {"GBK", "[软件设置参数]\r\n置顶=假\r\n"_gbk, "软件设置参数"_gbk, "置顶"_gbk, "真"_gbk,
         "[软件设置参数]\r\n置顶=真\r\n"_gbk},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = writeProfileString(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after);
        // Round trip: the written value must read back cut at its first CR or LF, which is why the
        // row "a value stops at a line break" reads back as "a"; a value with no line break has
        // find_first_of return npos, and substr then keeps all of it.
        EXPECT_EQ(readProfileString(after, c.section, c.key), c.value.substr(0, c.value.find_first_of("\r\n")));
    }
}

TEST(ProfileFile, CreatesReadsAndProtectsItsFile)
{
    helvord::testing::MemoryFileSystem files;
    // The path is given with a leading blank and tab, and path() reports it with them stripped.
    settings::ProfileFile profile(files, " \t/run/a.ini");
    EXPECT_EQ(profile.path(), "/run/a.ini");
    // A file that does not exist yet reads as the empty string, the same result as a missing key.
    EXPECT_FALSE(profile.exists());
    EXPECT_EQ(profile.read("s", "k"), "");

    EXPECT_TRUE(profile.write("s", "k", "v"));
    // The first write creates the file through the memory file system with CRLF line ends.
    EXPECT_EQ(files.files["/run/a.ini"], "[s]\r\nk=v\r\n");
    EXPECT_EQ(profile.read("s", "k"), "v");

    // A file that exists but cannot be read is not replaced by one holding a single key.
    files.unreadable.insert("/run/a.ini");
    // While reads fail, write cannot learn the current contents, so it returns false and leaves
    // the stored bytes exactly as they were, while read gives the empty string.
    EXPECT_FALSE(profile.write("s", "j", "w"));
    EXPECT_EQ(files.files["/run/a.ini"], "[s]\r\nk=v\r\n");
    EXPECT_EQ(profile.read("s", "k"), "");
}

} // namespace
