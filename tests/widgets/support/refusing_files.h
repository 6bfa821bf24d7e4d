#pragma once
// The run directory on this machine behind a switch that refuses every change of a file, as a
// folder the program may not write to does. (The tests run as root, whom file permissions refuse
// nothing, so the refusal is made here.)

#include "platform/local_files.h"

namespace helvord::testing {

class RefusingFiles : public shell::FileSystem {
public:
    bool exists(const std::string& path) override { return local_.exists(path); }
    std::optional<std::string> readAll(const std::string& path) override { return local_.readAll(path); }
    bool writeAtomically(const std::string& path, const std::string& bytes) override
    {
        return !refuseWrites && local_.writeAtomically(path, bytes);
    }
    bool remove(const std::string& path) override { return !refuseWrites && local_.remove(path); }
    bool renameNoReplace(const std::string& from, const std::string& to) override
    {
        return !refuseWrites && local_.renameNoReplace(from, to);
    }
    bool renameReplacing(const std::string& from, const std::string& to) override
    {
        return !refuseWrites && local_.renameReplacing(from, to);
    }
    std::optional<std::uint64_t> size(const std::string& path) override { return local_.size(path); }
    std::vector<std::string> list(const std::string& directory, const std::string& suffix) override
    {
        return local_.list(directory, suffix);
    }

    bool refuseWrites = false;

private:
    platform::LocalFileSystem local_;
};

} // namespace helvord::testing
