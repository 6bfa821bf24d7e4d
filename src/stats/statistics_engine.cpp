// The counting engine. Each group counts on its own working text, but the working texts differ
// only in ways that can be followed without building them:
//
// - The input with "\r\n\r\n" appended goes through the bracket filter once; folding maps single
//   characters and is applied as the text is scanned.
// - A character that belongs to no word of any group (and is no digit, ASCII or full-width) can
//   never be part of an occurrence, is never deleted, and no class word expansion reaches across
//   it. Such characters cut the text into runs, and every group's counts are the sums of its counts
//   over the runs taken one at a time. Half-width conversion only matters inside runs (full-width
//   digits); elsewhere it turns one separator into another.
// - Runs repeat: "01", "鼠", "3余0". Each distinct run is worked out once, with the group's own
//   steps (removals, counts, class-word expansion), and its counts are multiplied by the number of
//   times it occurs.
// - The overall count never builds the expansion: a replaced class word adds one to each of its
//   numbers, and the digits outside replaced words are counted where they stand.

#include "stats/statistics_engine.h"

#include "stats/class_word_matcher.h"
#include "stats/class_word_table.h"
#include "stats/gbk_blocks.h"
#include "stats/text_preparation.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace helvord::stats {
namespace {

using namespace helvord::literals;

constexpr std::uint16_t charCode(unsigned char lead, unsigned char trail)
{
    return static_cast<std::uint16_t>((lead << 8) | trail);
}

// Everything a run needs that depends only on the fixed tables.
struct EngineTables {
    const ClassWordTable& words;
    const std::vector<StatGroup>& groups;
    ClassWordMatcher matcher;
    // Two-byte characters that occur in some word, and the full-width digits; single-byte
    // characters other than the ASCII digits never matter.
    std::vector<std::uint8_t> relevant = std::vector<std::uint8_t>(65536, 0);
    // Bit of each two-byte word character, for telling quickly which groups a run can touch.
    std::vector<std::uint8_t> wordCharBit = std::vector<std::uint8_t>(65536, 0xFF);
    std::vector<std::uint64_t> groupChars; // per group: bits of the characters in its words
    std::uint64_t classWordChars = 0;

    EngineTables() : words(classWordTable()), groups(statGroups()), matcher(words)
    {
        std::uint8_t nextBit = 0;
        const auto bitsOf = [&](const std::string& word) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < word.size();) {
                const auto b = static_cast<unsigned char>(word[i]);
                if (text::isLeadByte(b) && i + 1 < word.size()) {
                    const std::uint16_t code = charCode(b, static_cast<unsigned char>(word[i + 1]));
                    relevant[code] = 1;
                    if (wordCharBit[code] == 0xFF) {
                        // Fewer than 64 different characters occur in the words.
                        wordCharBit[code] = nextBit < 64 ? nextBit++ : 63;
                    }
                    bits |= std::uint64_t{1} << wordCharBit[code];
                    i += 2;
                } else {
                    i += 1;
                }
            }
            return bits;
        };
        for (const ClassWordRow& row : words.rows()) {
            classWordChars |= bitsOf(row.word);
        }
        for (const StatGroup& g : groups) {
            std::uint64_t bits = 0;
            for (const std::string& e : g.elements) {
                bits |= bitsOf(e);
            }
            for (const CountStage& stage : g.stages) {
                for (const std::string& r : stage.removed) {
                    bits |= bitsOf(r);
                }
            }
            groupChars.push_back(bits);
        }
        for (unsigned char d = 0; d <= 9; ++d) {
            relevant[charCode(0xA3, static_cast<unsigned char>(0xB0 + d))] = 1;
        }
    }
};

const EngineTables& engineTables()
{
    return forYearInUse<EngineTables>();
}

// Counts being summed for one input.
struct Totals {
    std::vector<std::vector<std::uint64_t>> groups; // group 0 holds the digit pairs only
    std::vector<std::uint64_t> rows;                // replaced class words, per row

    explicit Totals(const EngineTables& t) : rows(t.words.size(), 0)
    {
        for (const StatGroup& g : t.groups) {
            groups.emplace_back(g.elements.size(), 0);
        }
    }
};

// Works out one run's counts for every group and adds them, times over, to the totals.
class RunCounter {
public:
    RunCounter(const EngineTables& tables, Totals& totals) : t_(tables), totals_(totals) {}

    void add(std::string_view run, std::uint64_t times)
    {
        std::uint64_t chars = 0;
        bool fullWidth = false;
        for (std::size_t i = 0; i < run.size();) {
            const auto b = static_cast<unsigned char>(run[i]);
            if (text::isLeadByte(b) && i + 1 < run.size()) {
                const std::uint16_t code = charCode(b, static_cast<unsigned char>(run[i + 1]));
                if (t_.wordCharBit[code] != 0xFF) {
                    chars |= std::uint64_t{1} << t_.wordCharBit[code];
                }
                fullWidth = fullWidth || b == 0xA3;
                i += 2;
            } else {
                i += 1;
            }
        }
        const std::string halfWidth = fullWidth ? toHalfWidth(run) : std::string(run);
        countNumbers(halfWidth, (chars & t_.classWordChars) != 0, times);
        for (std::size_t g = 0; g < t_.groups.size(); ++g) {
            const StatGroup& group = t_.groups[g];
            if (group.expandClassWords || (chars & t_.groupChars[g]) == 0) {
                continue;
            }
            work_.assign(group.halfWidth ? std::string_view(halfWidth) : run);
            for (const CountStage& stage : group.stages) {
                for (const std::string& word : stage.removed) {
                    if (text::contains(work_, word)) {
                        work_ = text::replaceAll(work_, word, "");
                    }
                }
                for (std::size_t e : stage.counted) {
                    totals_.groups[g][e] += text::count(work_, group.elements[e]) * times;
                }
            }
        }
    }

private:
    // The overall number count: class words replaced by their numbers (counted per row), and the
    // two-digit numbers among the digits that no replaced word covers.
    void countNumbers(const std::string& run, bool mayHoldClassWords, std::uint64_t times)
    {
        covered_.assign(run.size(), false);
        if (mayHoldClassWords) {
            t_.matcher.forEachReplaced(run, [&](const WordHit& hit) {
                totals_.rows[hit.row] += times;
                std::fill_n(covered_.begin() + static_cast<std::ptrdiff_t>(hit.pos), hit.length, true);
            });
        }
        std::array<std::size_t, 50> nextFree{};
        std::vector<std::uint64_t>& numbers = totals_.groups[0];
        for (std::size_t i = 0; i + 1 < run.size();) {
            const auto b = static_cast<unsigned char>(run[i]);
            if (text::isLeadByte(b)) {
                i += 2;
                continue;
            }
            const auto c = static_cast<unsigned char>(run[i + 1]);
            if (b >= '0' && b <= '9' && c >= '0' && c <= '9' && !covered_[i] && !covered_[i + 1]) {
                const std::size_t n = static_cast<std::size_t>(b - '0') * 10 + static_cast<std::size_t>(c - '0');
                if (n >= 1 && n <= 49 && i >= nextFree[n]) {
                    numbers[n - 1] += times;
                    nextFree[n] = i + 2;
                }
            }
            i += 1;
        }
    }

    const EngineTables& t_;
    Totals& totals_;
    std::string work_;
    std::vector<bool> covered_;
};

// Distinct runs with how often each occurs. A run of up to 16 bytes is its own key, packed into
// two words as it is scanned; a longer one is found by its bytes in the scanned text.
class RunCache {
public:
    explicit RunCache(const std::string& text) : text_(text), slots_(1024) {}

    // A run of up to 16 bytes: bytes 0..7 in `low`, 8..15 in `high` (first byte lowest).
    void addShort(std::uint64_t low, std::uint64_t high, std::size_t start, std::size_t length)
    {
        std::uint64_t h = (low ^ (high * 0x9E3779B97F4A7C15ULL) ^ length) * 0xD6E8FEB86659FD93ULL;
        h ^= h >> 32;
        insert(h, [&](const Slot& slot) { return slot.low == low && slot.high == high; },
               Slot{h, low, high, start, length, 1});
    }

    void addLong(std::size_t start, std::size_t length)
    {
        const char* p = text_.data() + start;
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (std::size_t i = 0; i < length; ++i) {
            h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ULL;
        }
        h ^= h >> 29;
        insert(h, [&](const Slot& slot) { return std::memcmp(text_.data() + slot.start, p, length) == 0; },
               Slot{h, 0, 0, start, length, 1});
    }

    template <class F> void forEach(F&& f) const
    {
        for (const Slot& slot : slots_) {
            if (slot.count != 0) {
                f(std::string_view(text_).substr(slot.start, slot.length), slot.count);
            }
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::size_t start = 0;
        std::size_t length = 0;
        std::uint64_t count = 0;
    };

    template <class Same> void insert(std::uint64_t h, Same&& same, const Slot& fresh)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = static_cast<std::size_t>(h) & mask;; s = (s + 1) & mask) {
            Slot& slot = slots_[s];
            if (slot.count == 0) {
                slot = fresh;
                if (++used_ * 2 > slots_.size()) {
                    grow();
                }
                return;
            }
            if (slot.hash == h && slot.length == fresh.length && same(slot)) {
                ++slot.count;
                return;
            }
        }
    }

    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.count == 0) {
                continue;
            }
            std::size_t s = static_cast<std::size_t>(slot.hash) & mask;
            while (slots_[s].count != 0) {
                s = (s + 1) & mask;
            }
            slots_[s] = slot;
        }
    }

    const std::string& text_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Runs longer than this are rare and are worked out where they stand.
constexpr std::size_t kLongestCachedRun = 64;

std::string fullWidthNumber(std::uint64_t value) { return text::fullWidthDigits(std::to_string(value)); }

struct ReportTexts {
    std::string timesClose = "次)\r\n"_gbk;
    std::string zeroLine = "〖００次〗"_gbk;
    std::string lineOpen = "〖"_gbk;
    std::string lineCount = "次〗"_gbk;
    std::string countOpen = " (共"_gbk;
    std::string countClose = "码)\r\n"_gbk;
    std::string zero = "０"_gbk;
};

const ReportTexts& reportTexts()
{
    static const ReportTexts texts;
    return texts;
}

} // namespace

std::size_t countOccurrences(std::string_view workingText, std::string_view word)
{
    return text::count(workingText, word);
}

std::vector<std::vector<std::uint64_t>> countGroups(std::string_view input, bool filter, const FoldingTable& folding)
{
    const EngineTables& t = engineTables();
    std::string w;
    w.reserve(input.size() + 4);
    w.append(input);
    w.append("\r\n\r\n");
    if (filter) {
        removeBracketedSpans(w);
    }

    // Folded form of each two-byte character when that form matters to some group, else 0.
    // Indexed by (lead - 0x81) * 256 + trail.
    std::vector<std::uint16_t> folded((0xFE - 0x81 + 1) * 256, 0);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::uint16_t f =
                folding.fold(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            folded[((lead - 0x81) << 8) | trail] = t.relevant[f] != 0 ? f : 0;
        }
    }

    Totals totals(t);
    RunCounter counter(t, totals);
    const std::size_t n = w.size();
    w.append(16, '\0'); // lets a run's first 16 bytes be read as two words; never scanned
    RunCache cache(w);
    constexpr std::size_t kNoRun = std::numeric_limits<std::size_t>::max();
    std::size_t runStart = kNoRun;
    auto* p = reinterpret_cast<unsigned char*>(w.data());
    const auto endRun = [&](std::size_t end) {
        const std::size_t length = end - runStart;
        if (length <= 16) {
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            std::memcpy(&low, p + runStart, 8);
            std::memcpy(&high, p + runStart + 8, 8);
            if (length < 8) {
                low &= (std::uint64_t{1} << (8 * length)) - 1;
                high = 0;
            } else if (length < 16) {
                high &= (std::uint64_t{1} << (8 * (length - 8))) - 1;
            }
            cache.addShort(low, high, runStart, length);
        } else if (length <= kLongestCachedRun) {
            cache.addLong(runStart, length);
        } else {
            counter.add(std::string_view(w).substr(runStart, length), 1);
        }
        runStart = kNoRun;
    };
    // The text 64 bytes at a time. Relevant characters are the ASCII digits and the double-byte
    // characters whose folded form matters; those are folded in place. Runs are the stretches of
    // bytes of relevant characters.
    std::uint64_t carry = 0;       // the block's first byte is a second byte
    std::uint64_t carryInRun = 0;  // ... of a relevant character
    std::uint64_t lastRelevant = 0; // the previous block's last byte belongs to a relevant character
    for (std::size_t base = 0; base < n; base += 64) {
        const std::size_t m = std::min<std::size_t>(64, n - base);
        const std::uint64_t valid = m == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m) - 1;
        const BlockMasks masks = blockMasks(p + base, m);
        std::uint64_t lead = masks.lead;
        const std::uint64_t digit = masks.digit;
        if (base + m == n) {
            lead &= ~(std::uint64_t{1} << (m - 1)); // a lead byte at the very end stands alone
        }
        const std::uint64_t starts = ~secondByteMask(lead, carry) & valid;
        std::uint64_t relevant = (digit & starts) | carryInRun;
        carryInRun = 0;
        for (std::uint64_t x = lead & starts; x != 0; x &= x - 1) {
            const auto j = static_cast<unsigned>(__builtin_ctzll(x));
            unsigned char* c = p + base + j;
            const std::uint16_t f = folded[(static_cast<std::size_t>(c[0] - 0x81) << 8) | c[1]];
            if (f != 0) {
                c[0] = static_cast<unsigned char>(f >> 8);
                c[1] = static_cast<unsigned char>(f & 0xFF);
                relevant |= std::uint64_t{3} << j;
                carryInRun = j == 63 ? 1 : 0;
            }
        }
        const std::uint64_t before = (relevant << 1) | lastRelevant;
        std::uint64_t events = ((relevant & ~before) | (~relevant & before)) & valid;
        for (; events != 0; events &= events - 1) {
            const auto j = static_cast<unsigned>(__builtin_ctzll(events));
            if (((relevant >> j) & 1U) != 0) {
                runStart = base + j;
            } else {
                endRun(base + j);
            }
        }
        lastRelevant = relevant >> 63;
    }
    if (runStart != kNoRun) {
        endRun(n);
    }
    cache.forEach([&](std::string_view run, std::uint64_t times) { counter.add(run, times); });

    // Each replaced class word counts once for every number it stands for.
    std::vector<std::uint64_t>& numbers = totals.groups[0];
    for (std::size_t row = 0; row < totals.rows.size(); ++row) {
        if (totals.rows[row] != 0) {
            for (BallNumber n49 : t.words[row].numbers) {
                numbers[static_cast<std::size_t>(n49.value() - 1)] += totals.rows[row];
            }
        }
    }
    return std::move(totals.groups);
}

std::string formatSection(const StatGroup& group, std::span<const std::uint64_t> counts)
{
    const ReportTexts& texts = reportTexts();
    std::uint64_t total = 0;
    for (std::uint64_t c : counts) {
        total += c;
    }
    if (group.omitWhenEmpty && total == 0) {
        return {};
    }
    std::string out = group.title;
    out += fullWidthNumber(total);
    out += texts.timesClose;

    const auto terminate = [&](std::size_t labels) {
        if (group.lineEnd == LineEnd::LabelCount) {
            out += texts.countOpen;
            out += fullWidthNumber(labels);
            out += texts.countClose;
        } else {
            out += "\r\n";
        }
    };
    // Elements by count, display order within a count.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(counts.size());
    for (std::size_t e = 0; e < counts.size(); ++e) {
        order.emplace_back(counts[e], e);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size();) {
        const std::uint64_t k = order[i].first;
        if (k == 0) {
            out += texts.zeroLine;
        } else {
            out += texts.lineOpen;
            if (k < 10) {
                out += texts.zero;
            }
            out += fullWidthNumber(k);
            out += texts.lineCount;
        }
        std::size_t labels = 0;
        for (; i < order.size() && order[i].first == k; ++i, ++labels) {
            out += group.elements[order[i].second];
            out += ' ';
        }
        terminate(labels);
    }
    return out;
}

std::string buildSection(const StatGroup& group, std::string_view input, bool filter, const FoldingTable& folding)
{
    std::string working =
        prepareWorkingText(input, filter, group.halfWidth, group.expandClassWords, folding, classWordTable());
    std::vector<std::uint64_t> counts(group.elements.size(), 0);
    for (const CountStage& stage : group.stages) {
        for (const std::string& word : stage.removed) {
            working = text::replaceAll(working, word, "");
        }
        for (std::size_t e : stage.counted) {
            counts[e] = countOccurrences(working, group.elements[e]);
        }
    }
    return formatSection(group, counts);
}

std::string buildReport(std::string_view input, bool filter, const FoldingTable& folding)
{
    const std::vector<StatGroup>& groups = statGroups();
    const std::vector<std::vector<std::uint64_t>> counts = countGroups(input, filter, folding);
    std::string report;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        report += formatSection(groups[g], counts[g]);
    }
    return report;
}

} // namespace helvord::stats
