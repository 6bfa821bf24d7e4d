#pragma once
// Finds the class-word occurrences that the ordered replacement of the class-word table replaces.
// Row by row, each row replacing all its occurrences left to right, is the same as: take every
// occurrence of every word (on whole characters), and keep an occurrence unless it overlaps one
// kept for an earlier row (or, within one row, one further left). A number text holds only digits
// and blanks and starts and ends with a blank, so no row ever matches in or across a replacement.
// Decisions only reach as far as occurrences overlap, so the text is settled cluster by cluster in
// one pass.

#include "stats/class_word_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace helvord::stats {

struct WordHit {
    std::size_t pos;
    std::uint32_t length;
    std::uint32_t row;
};

class ClassWordMatcher {
public:
    explicit ClassWordMatcher(const ClassWordTable& table);

    // Calls onReplaced(hit) for every replaced occurrence, in text order.
    template <class F> void forEachReplaced(std::string_view text, F&& onReplaced) const;

private:
    void settle(std::vector<WordHit>& cluster, std::vector<WordHit>& kept) const;

    const ClassWordTable& table_;
    std::array<std::vector<std::uint32_t>, 256> byFirstByte_; // rows whose word starts with the byte
};

template <class F> void ClassWordMatcher::forEachReplaced(std::string_view text, F&& onReplaced) const
{
    std::vector<WordHit> cluster;
    std::vector<WordHit> kept;
    std::size_t clusterEnd = 0;
    const std::size_t n = text.size();
    for (std::size_t pos = 0; pos < n;) {
        const auto b = static_cast<unsigned char>(text[pos]);
        for (std::uint32_t row : byFirstByte_[b]) {
            const std::string& word = table_[row].word;
            if (text.compare(pos, word.size(), word) != 0) {
                continue;
            }
            if (!cluster.empty() && pos >= clusterEnd) {
                settle(cluster, kept);
                for (const WordHit& h : kept) {
                    onReplaced(h);
                }
                cluster.clear();
            }
            cluster.push_back({pos, static_cast<std::uint32_t>(word.size()), row});
            clusterEnd = std::max(clusterEnd, pos + word.size());
        }
        pos += (b >= 0x81 && b <= 0xFE && pos + 1 < n) ? 2 : 1;
    }
    if (!cluster.empty()) {
        settle(cluster, kept);
        for (const WordHit& h : kept) {
            onReplaced(h);
        }
    }
}

} // namespace helvord::stats
