#pragma once
// What the omission, trend and pairs commands share: their words ([--last N | --since-49]
// [--scope 特码|正码|七码] [--csv] FILE)
// and reading the record file into the omission index.

#include "analysis/omission.h"
#include "records/record_file.h"

#include <optional>
#include <string_view>

namespace helvord::cli {

struct DrawWindowOptions {
    int last = 0; // newest draws; 0 all, analysis::kSinceFortyNine the draws from 2002-07-04 on
    bool csv = false;
    analysis::DrawScope scope = analysis::DrawScope::Special;
    const char* path = nullptr;
};

// The words after the command's name. Nothing when they do not fit: the usage line or what is
// wrong with --last or --scope is then on standard error, and the command exits with 2. --scope
// is taken only when `withScope`.
std::optional<DrawWindowOptions> parseDrawWindowOptions(std::string_view command, int argc, char** argv,
                                                        bool withScope = true);

struct IndexedHistory {
    records::DrawHistory history;
    analysis::OmissionIndex index;
};

// The record file at path, decrypted with the record password, and its omission index. Nothing
// when it cannot be read or holds no draws (said on standard error; the command exits with 1).
// Lines without a special number 01..49 are told on standard error and count as draws.
std::optional<IndexedHistory> readIndexedHistory(std::string_view command, const char* path);

} // namespace helvord::cli
