#include "system/file_system.h"

#include "text/gbk.h"

namespace helvord::shell {

std::string joinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty() || directory.back() == '/') {
        return directory + name;
    }
    return directory + '/' + name;
}

std::string withSeparator(std::string path, char separator)
{
    // UTF-8: the byte of "/" is never part of another character.
    for (char& c : path) {
        if (c == '/') {
            c = separator;
        }
    }
    return path;
}

std::string displayPath(const std::string& path)
{
#ifdef _WIN32
    return withSeparator(path, '\\');
#else
    return path;
#endif
}

bool canCreateFiles(FileSystem& files, const std::string& directory)
{
    // A name of no file the program uses; a probe left over from a crash is written over.
    const std::string probe = joinPath(directory, "helvord-write-probe.tmp");
    if (!files.writeAtomically(probe, "probe")) {
        return false;
    }
    // The file was made, so the folder can be written even if it cannot be removed again.
    (void)files.remove(probe);
    return true;
}

std::string cannotWriteText(std::string_view fileName)
{
    using namespace helvord::literals;
    return "无法写入文件："_gbk + std::string(fileName);
}

} // namespace helvord::shell
