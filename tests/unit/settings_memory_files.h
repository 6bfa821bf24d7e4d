/*
 * Implements the shell file-system interface over an ordered map from full path to contents, so
 * tests can seed files directly and then inspect exactly what was written. Two path sets inject
 * failures: a path in unreadable still exists but reads as nothing, and a path in readOnly refuses
 * writes, removal and being renamed away. Every write attempt bumps a counter, whether it succeeds
 * or fails.
 */
#pragma once
// An in-memory run directory for the settings and memo tests: files by path, with switches
// that make reads or writes of chosen paths fail.

#include "system/file_system.h"

#include <map>
#include <set>
#include <string>

namespace helvord::testing {

class MemoryFileSystem : public shell::FileSystem {
public:
    bool exists(const std::string& path) override { return files.count(path) > 0; }

    std::optional<std::string> readAll(const std::string& path) override
    {
        const auto it = files.find(path);
        // A read fails for a missing path, and also for one listed in unreadable even though
        // exists() still reports it as present.
        if (it == files.end() || unreadable.count(path)) {
            return std::nullopt;
        }
        return it->second;
    }

    bool writeAtomically(const std::string& path, const std::string& bytes) override
    {
        // The counter goes up before the readOnly check, so refused writes are counted too.
        ++writes;
        if (readOnly.count(path)) {
            return false;
        }
        files[path] = bytes;
        return true;
    }

    // Fails for a read-only path even when it is present, and for a path that is not there.
    bool remove(const std::string& path) override { return !readOnly.count(path) && files.erase(path) > 0; }

    bool renameNoReplace(const std::string& from, const std::string& to) override
    {
        // Refuses when the source is missing, when the target already exists or when the source is
        // read-only; the contents move and the source entry disappears.
        if (!files.count(from) || files.count(to) || readOnly.count(from)) {
            return false;
        }
        files[to] = files[from];
        files.erase(from);
        return true;
    }

    bool renameReplacing(const std::string& from, const std::string& to) override
    {
        // Unlike renameNoReplace, an existing target is overwritten, but a read-only target blocks
        // the move.
        if (!files.count(from) || readOnly.count(from) || readOnly.count(to)) {
            return false;
        }
        files[to] = files[from];
        files.erase(from);
        return true;
    }

    std::optional<std::uint64_t> size(const std::string& path) override
    {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::uint64_t>(it->second.size());
    }

    std::vector<std::string> list(const std::string& directory, const std::string& suffix) override
    {
        std::vector<std::string> names;
        // Only paths starting with this prefix and ending in suffix are listed, returned with the
        // prefix stripped; any path with another '/' after the prefix is skipped, so nested
        // entries never show up.
        const std::string prefix = shell::joinPath(directory, "");
        for (const auto& [path, bytes] : files) {
            if (path.rfind(prefix, 0) == 0 && path.size() >= suffix.size()
                && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0
                && path.find('/', prefix.size()) == std::string::npos) {
                names.push_back(path.substr(prefix.size()));
            }
        }
        return names;
    }

    // Ordered by path, so list() returns names in sorted order.
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable; // exists, but reading fails
    std::set<std::string> readOnly;   // writing, removing and renaming away fail
    int writes = 0;
};

} // namespace helvord::testing
