#pragma once
// The files of the run directory as the handlers see them. Paths are run directory / name, in
// UTF-8 (a GBK file name such as 备忘录.txt is converted with text::toUtf8 first); the
// platform layer binds this to the operating system, tests to a folder of their own or a fake.
//
// Every operation that changes a file says whether it did, and its caller must look: a save that
// failed is told to the user, naming the file, never shown as a success.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::shell {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool exists(const std::string& path) = 0;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> readAll(const std::string& path) = 0;
    // Replaces the file's content as one step: the bytes go to a temporary file in the same
    // directory, which is then renamed over the old file, so a crash leaves the old or the new
    // file, never a truncated one. False when anything failed; the old file is then untouched.
    [[nodiscard]] virtual bool writeAtomically(const std::string& path, const std::string& bytes) = 0;
    // False when nothing was removed (also when there was nothing to remove).
    [[nodiscard]] virtual bool remove(const std::string& path) = 0;
    // Renames without replacing: false when to exists already or the rename fails.
    [[nodiscard]] virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
    // Renames in one step, replacing `to` when it exists: a reader sees the old `to` or the file
    // that was `from`, never neither. False, and nothing changed, when the rename fails.
    [[nodiscard]] virtual bool renameReplacing(const std::string& from, const std::string& to) = 0;
    virtual std::optional<std::uint64_t> size(const std::string& path) = 0;
    // Names (not paths) of the plain files of a directory whose names end in suffix, sorted.
    virtual std::vector<std::string> list(const std::string& directory, const std::string& suffix) = 0;
};

// Whether files can be made in directory: a probe file is written there and removed again. A
// folder the user may not write to (a program folder under Program Files, a read-only medium)
// gives false.
bool canCreateFiles(FileSystem& files, const std::string& directory);

// directory + "/" + name.
std::string joinPath(const std::string& directory, const std::string& name);

// The path with every "/" written as separator.
std::string withSeparator(std::string path, char separator);
// A path as the player reads it in a box or a question: with this system's separator, a backslash
// on Windows ("C:\Helvord\备忘录.txt"); elsewhere unchanged. Only for showing: files are still
// found by the path as it was.
std::string displayPath(const std::string& path);

// "无法写入文件：" + the file's name (GBK): the reason every failed save gives, after its own
// failure text ("保存失败！@_@ 无法写入文件：Borvane.ini").
std::string cannotWriteText(std::string_view fileName);

} // namespace helvord::shell
