#include "stats/class_word_matcher.h"

#include <algorithm>

namespace helvord::stats {

ClassWordMatcher::ClassWordMatcher(const ClassWordTable& table) : table_(table)
{
    for (std::uint32_t row = 0; row < table.size(); ++row) {
        const std::string& word = table[row].word;
        if (!word.empty()) {
            byFirstByte_[static_cast<unsigned char>(word[0])].push_back(row);
        }
    }
}

// Keeps the occurrences of one cluster of overlapping occurrences that the ordered replacement
// keeps: earlier rows first, within a row from the left, each unless it overlaps one already kept.
void ClassWordMatcher::settle(std::vector<WordHit>& cluster, std::vector<WordHit>& kept) const
{
    kept.clear();
    if (cluster.size() == 1) {
        kept.push_back(cluster.front());
        return;
    }
    std::sort(cluster.begin(), cluster.end(), [](const WordHit& a, const WordHit& b) {
        return a.row != b.row ? a.row < b.row : a.pos < b.pos;
    });
    for (const WordHit& hit : cluster) {
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&hit](const WordHit& k) {
            return hit.pos < k.pos + k.length && k.pos < hit.pos + hit.length;
        });
        if (!overlaps) {
            kept.push_back(hit);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const WordHit& a, const WordHit& b) { return a.pos < b.pos; });
}

} // namespace helvord::stats
