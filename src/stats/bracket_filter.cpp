// The bracket filter. Taken as written, each round searches the whole text for the pair's first
// opening and closing marks and rewrites the whole text to delete the span, which is quadratic in
// the number of spans. This version gets the same result in time close to linear:
//
// The text between two consecutive closing marks of a pair is a "chunk". A span always runs from
// an opening mark of a chunk to the closing mark that ends the chunk, so every occurrence of a span
// is the tail of some chunk, starting at one of its opening marks, plus the chunk's closing mark.
// The first chunk holding an opening mark is the "front": its tail from its first opening mark is
// the next span. Deleting the span at the front leaves the front's text before that mark, which
// holds no opening mark and can never be part of a later span, so it is final. Deleting the span
// at another chunk cuts that chunk's tail and joins what is left with the following chunk.
//
// Each opening mark carries a hash of its tail; a round looks the span's hash up among all tails,
// checks the bytes of every candidate, cuts the matching chunks (right to left, so that joins
// within one round see the state before the round) and updates the tail hashes of the opening
// marks left in a cut chunk. When no two tails are equal at the start, no round can match anything
// but the front, and the result is read off directly.
//
// Costs that could grow with the text are kept bounded: a join updates the tails of the last few
// marks of a chunk exactly and those of all deeper marks through one transform per chunk (so a
// long run of opening marks left open does not cost its length at every join); the hash of a
// chunk's text before its first mark is only worked out when a join needs it, and then once.

#include "stats/text_preparation.h"

#include "stats/gbk_blocks.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace helvord::stats {
namespace {

// ---------------------------------------------------------------------------------------------
// Polynomial hashes modulo the prime 2^61 - 1. Hashes only pick candidates; every candidate is
// compared byte for byte before anything is deleted.

__extension__ using U128 = unsigned __int128;

constexpr std::uint64_t kMod = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kBase = 0x1b873593c2b2ae35ULL % kMod;

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b)
{
    const U128 z = static_cast<U128>(a) * b;
    std::uint64_t r = static_cast<std::uint64_t>(z >> 61) + static_cast<std::uint64_t>(z & kMod);
    r = (r & kMod) + (r >> 61);
    return r >= kMod ? r - kMod : r;
}

std::uint64_t addMod(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t r = a + b;
    return r >= kMod ? r - kMod : r;
}

std::uint64_t subMod(std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + kMod - b; }

std::uint64_t powMod(std::uint64_t base, std::uint64_t e)
{
    std::uint64_t r = 1;
    while (e != 0) {
        if ((e & 1U) != 0) {
            r = mulMod(r, base);
        }
        base = mulMod(base, base);
        e >>= 1U;
    }
    return r;
}

const std::uint64_t kBaseInverse = powMod(kBase, kMod - 2);

// x^(up - down) for lengths up and down.
std::uint64_t shiftFactor(std::size_t up, std::size_t down)
{
    return up >= down ? powMod(kBase, up - down) : powMod(kBaseInverse, down - up);
}

std::uint64_t byteValue(char c) { return static_cast<unsigned char>(c) + std::uint64_t{1}; }

// ---------------------------------------------------------------------------------------------
// Marks of all pairs, found in one scan.

constexpr std::size_t kPairCount = 14;

struct MarkTable {
    // pair * 2 + (closing ? 1 : 0), or -1: single-byte characters by their byte, double-byte
    // characters by (lead << 8) | trail. No double-byte code is below 0x8100, so they never meet.
    std::vector<std::int8_t> id = std::vector<std::int8_t>(65536, -1);
    std::array<std::size_t, kPairCount> openLength{};
    std::array<std::size_t, kPairCount> closeLength{};

    MarkTable()
    {
        const auto& pairs = bracketPairs();
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            place(pairs[p].open, static_cast<std::int8_t>(p * 2));
            place(pairs[p].close, static_cast<std::int8_t>(p * 2 + 1));
            openLength[p] = pairs[p].open.size();
            closeLength[p] = pairs[p].close.size();
        }
    }

    void place(const std::string& mark, std::int8_t markId)
    {
        const auto b0 = static_cast<unsigned char>(mark[0]);
        id[mark.size() == 1 ? b0 : (static_cast<std::size_t>(b0) << 8) | static_cast<unsigned char>(mark[1])] = markId;
    }
};

const MarkTable& markTable()
{
    static const MarkTable table;
    return table;
}

// The positions of the opening and of the closing marks of each pair, in text order.
template <class Pos> struct Marks {
    std::array<std::vector<Pos>, kPairCount> open;
    std::array<std::vector<Pos>, kPairCount> close;
};

// Every mark of every pair. The text is taken 64 bytes at a time: whether a byte starts a
// character follows from the lead bytes before it (secondByteMask), so only the few bytes that
// could be marks are looked at closely.
template <class Pos> Marks<Pos> findMarks(std::string_view s)
{
    static const std::array<std::uint8_t, 256> mayStart = [] {
        std::array<std::uint8_t, 256> k{}; // a single-byte mark, or the lead byte of one
        const std::vector<std::int8_t>& id = markTable().id;
        for (unsigned b = 0; b < 256; ++b) {
            bool start = id[b] >= 0;
            for (unsigned t = 0; t < 256 && !start; ++t) {
                start = id[(b << 8) | t] >= 0;
            }
            k[b] = start ? 1 : 0;
        }
        return k;
    }();
    const std::int8_t* table = markTable().id.data();
    Marks<Pos> marks;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::uint64_t carry = 0;
    for (std::size_t base = 0; base < n; base += 64) {
        const std::size_t m = std::min<std::size_t>(64, n - base);
        const std::uint64_t lead = blockMasks(p + base, m).lead;
        std::uint64_t candidate = 0;
        if (m == 64) {
            // Eight bytes at a time, each giving one byte of the mask.
            for (std::size_t w = 0; w < 8; ++w) {
                const unsigned char* q = p + base + 8 * w;
                const unsigned byte = mayStart[q[0]] | (mayStart[q[1]] << 1) | (mayStart[q[2]] << 2) |
                                      (mayStart[q[3]] << 3) | (mayStart[q[4]] << 4) | (mayStart[q[5]] << 5) |
                                      (mayStart[q[6]] << 6) | (mayStart[q[7]] << 7);
                candidate |= static_cast<std::uint64_t>(byte) << (8 * w);
            }
        } else {
            for (std::size_t j = 0; j < m; ++j) {
                candidate |= static_cast<std::uint64_t>(mayStart[p[base + j]]) << j;
            }
        }
        for (std::uint64_t starts = candidate & ~secondByteMask(lead, carry); starts != 0; starts &= starts - 1) {
            const std::size_t i = base + static_cast<std::size_t>(__builtin_ctzll(starts));
            const unsigned b = p[i];
            int id = -1;
            if (!text::isLeadByte(static_cast<unsigned char>(b))) {
                id = table[b];
            } else if (i + 1 < n) {
                id = table[(b << 8) | p[i + 1]];
            }
            if (id >= 0) {
                (id % 2 == 0 ? marks.open : marks.close)[static_cast<std::size_t>(id / 2)].push_back(static_cast<Pos>(i));
            }
        }
    }
    return marks;
}

// ---------------------------------------------------------------------------------------------
// One pair.

template <class Pos> struct Range {
    Pos start;
    Pos end;
};

template <class Pos> class KeptRanges {
public:
    void add(Pos start, Pos end)
    {
        if (start >= end) {
            return;
        }
        if (!ranges_.empty() && ranges_.back().end == start) {
            ranges_.back().end = end;
        } else {
            ranges_.push_back({start, end});
        }
    }
    const std::vector<Range<Pos>>& ranges() const { return ranges_; }

private:
    std::vector<Range<Pos>> ranges_;
};

constexpr int kNone = -1;

// How many of a chunk's last opening marks keep their tail hashes exact through every join. The
// tails of deeper marks are kept relative to a per-chunk transform instead, so that a join costs
// no more than this many updates however many marks are left open before it; a deeper mark is
// found through the exact tail of the mark this many places from the end.
constexpr std::size_t kExactMarks = 2;

template <class Pos> class PairFilter {
public:
    // Chunk, piece and entry numbers; a text of under 2^31 bytes has fewer than 2^31 of each.
    using Index = std::conditional_t<(sizeof(Pos) > 4), std::int64_t, std::int32_t>;

    PairFilter(std::string_view text, const std::vector<Pos>& opens, const std::vector<Pos>& closes,
               std::size_t openLength, std::size_t closeLength)
        : t_(text), opens_(opens), closes_(closes), openLength_(openLength), closeLength_(closeLength)
    {
    }

    // False when the pair deletes nothing; otherwise the kept parts of the text, in order.
    bool run(KeptRanges<Pos>& kept);

private:
    // Marks whose tails are kept relative to the chunk: actual hash = stored * x^exp + add,
    // actual length = stored length + lengthAdd. Only chunks that took part in a join where more
    // than kExactMarks marks were left open have one.
    struct Relative {
        std::vector<std::size_t> marks; // may hold marks since deleted or made exact again
        std::int64_t exp = 0;
        std::uint64_t power = 1; // x^exp
        std::uint64_t add = 0;
        std::int64_t lengthAdd = 0;
        // Marks with exact tails when the chunk has a Relative: these ranges of mark indices.
        std::vector<std::pair<std::size_t, std::size_t>> exact;
    };
    struct Chunk {
        Index prev = kNone;
        Index next = kNone;
        Index pieceHead = kNone;
        Index pieceTail = kNone;
        Index relative = kNone; // index into relatives_; none: every live mark's tail is exact
        Pos closePos = 0;
        bool closed = false;
        bool headHashKnown = false;
        std::size_t length = 0;
        std::size_t oLo = 0; // opening marks [oLo, oHi), the live ones among them belong to the chunk
        std::size_t oHi = 0;
        std::uint64_t headHash = 0; // hash of the text before the first live opening mark
    };
    struct Piece {
        Pos start;
        Pos end;
        Index prev;
        Index next;
    };
    struct Tail { // what an opening mark knows about the tail it starts
        std::uint64_t hash = 0;
        std::size_t length = 0;
        Index chunk = kNone; // the chunk it started in; its chunk now is rootChunk(chunk)
        bool relative = false;
    };

    Pos chunkStart(std::size_t j) const
    {
        return j == 0 ? Pos{0} : static_cast<Pos>(closes_[j - 1] + closeLength_);
    }
    Pos chunkEnd(std::size_t j) const { return j < closes_.size() ? closes_[j] : static_cast<Pos>(t_.size()); }

    void fastPath(std::size_t firstChunk, KeptRanges<Pos>& kept);
    void slowPath(std::size_t firstChunk, KeptRanges<Pos>& kept);

    // Live opening marks: findLive(i) is the first live mark at or after i, findLiveBefore(i) the
    // last live mark before i (npos when none).
    static std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t i)
    {
        std::size_t root = i;
        while (parent[root] != root) {
            root = parent[root];
        }
        while (parent[i] != root) {
            const std::size_t up = parent[i];
            parent[i] = root;
            i = up;
        }
        return root;
    }
    std::size_t findLive(std::size_t i) { return findRoot(nextLive_, i); }
    std::size_t findLiveBefore(std::size_t i)
    {
        const std::size_t r = findRoot(prevLive_, i); // prevLive_ is shifted by one: slot 0 is "none"
        return r == 0 ? std::string::npos : r - 1;
    }
    bool live(std::size_t i) { return findLive(i) == i; }
    void kill(std::size_t i)
    {
        nextLive_[i] = i + 1;
        prevLive_[i + 1] = i;
    }
    std::size_t firstLiveOpen(const Chunk& c)
    {
        const std::size_t i = findLive(c.oLo);
        return i < c.oHi ? i : std::string::npos;
    }
    Index rootChunk(Index c)
    {
        Index root = c;
        while (chunkParent_[static_cast<std::size_t>(root)] != root) {
            root = chunkParent_[static_cast<std::size_t>(root)];
        }
        while (chunkParent_[static_cast<std::size_t>(c)] != root) {
            const Index up = chunkParent_[static_cast<std::size_t>(c)];
            chunkParent_[static_cast<std::size_t>(c)] = root;
            c = up;
        }
        return root;
    }

    Chunk& chunk(Index c) { return chunks_[static_cast<std::size_t>(c)]; }
    Piece& piece(Index p) { return pieces_[static_cast<std::size_t>(p)]; }
    Relative& relativeOf(const Chunk& c) { return relatives_[static_cast<std::size_t>(c.relative)]; }

    std::uint64_t tailHash(std::size_t mark)
    {
        const Tail& t = tails_[mark];
        if (!t.relative) {
            return t.hash;
        }
        const Relative& r = relativeOf(chunk(rootChunk(t.chunk)));
        return addMod(mulMod(t.hash, r.power), r.add);
    }
    std::size_t tailLength(std::size_t mark)
    {
        const Tail& t = tails_[mark];
        if (!t.relative) {
            return t.length;
        }
        const Relative& r = relativeOf(chunk(rootChunk(t.chunk)));
        return static_cast<std::size_t>(static_cast<std::int64_t>(t.length) + r.lengthAdd);
    }

    std::string tailBytes(const Chunk& c, std::size_t length);
    Pos positionFromEnd(const Chunk& c, std::size_t length);
    void ensureHeadHash(Chunk& c);
    std::uint64_t fullHash(Chunk& c);
    void emitUpTo(const Chunk& c, Pos limit, KeptRanges<Pos>& kept);
    void truncate(Chunk& c, std::size_t open);
    void join(Index c, std::uint64_t spanHash, std::size_t spanLength);
    void updateTails(Chunk& c, std::uint64_t factor, std::uint64_t offset, std::int64_t shift);
    void absorbRelative(Chunk& c, Chunk& r);
    void index(std::size_t open);
    void collectCandidates(std::uint64_t hash, std::vector<std::size_t>& out);

    std::string_view t_;
    const std::vector<Pos>& opens_;
    const std::vector<Pos>& closes_;
    std::size_t openLength_;
    std::size_t closeLength_;

    std::vector<Tail> tails_; // per opening mark
    std::vector<std::size_t> nextLive_;
    std::vector<std::size_t> prevLive_;
    std::vector<Chunk> chunks_; // chunk firstChunk + k at index k; the last chunk is not closed
    std::vector<Index> chunkParent_;
    std::vector<Piece> pieces_;
    std::vector<Relative> relatives_;
    std::vector<std::uint32_t> visited_; // per mark: the last pass over a relative group that saw it
    std::uint32_t visit_ = 0;
    // Tails by hash as they were at the start: chains of marks per bucket.
    // Tails by hash: chains of entries per bucket. An entry stays when its mark's tail changes and
    // is skipped then; rehashing drops such entries.
    struct IndexEntry {
        std::uint64_t hash;
        Pos mark;
        Index next;
    };
    std::vector<Index> bucketHead_;
    std::vector<IndexEntry> entries_;
};

template <class Pos> bool PairFilter<Pos>::run(KeptRanges<Pos>& kept)
{
    if (opens_.empty() || closes_.empty()) {
        return false;
    }
    // The first chunk with an opening mark: the one closed by the first closing mark after the
    // first opening mark. Closing marks before it close nothing.
    const auto firstClose = std::upper_bound(closes_.begin(), closes_.end(), opens_.front());
    if (firstClose == closes_.end()) {
        return false;
    }
    const auto firstChunk = static_cast<std::size_t>(firstClose - closes_.begin());
    const std::size_t closedCount = closes_.size();

    // The first opening mark of the first chunk that has one.
    const auto firstOpen = static_cast<std::size_t>(
        std::lower_bound(opens_.begin(), opens_.end(), chunkStart(firstChunk)) - opens_.begin());

    // Hashes the tails of the marks [lo, hi) of chunk j: from the chunk's end back to mark lo.
    const auto hashTails = [&](std::size_t j, std::size_t lo, std::size_t hi, auto&& onTail) {
        const Pos end = chunkEnd(j);
        std::uint64_t h = 0;
        std::uint64_t power = 1;
        std::size_t mark = hi;
        for (std::size_t pos = end; mark > lo;) {
            --pos;
            h = addMod(h, mulMod(byteValue(t_[pos]), power));
            power = mulMod(power, kBase);
            if (pos == opens_[mark - 1]) {
                --mark;
                onTail(mark, h, end - pos);
            }
        }
    };

    // Two chunks with equal tails end alike, so their last marks have equal tails too: comparing
    // the last mark of every chunk tells whether any two tails are alike. When none are, each
    // round matches the front only and the result can be read off directly.
    {
        std::vector<std::uint64_t> seen(16, 0); // hash + 1, open addressing
        std::size_t used = 0;
        bool alike = false;
        std::size_t hi = firstOpen;
        for (std::size_t j = firstChunk; j < closedCount && !alike; ++j) {
            const std::size_t lo = hi;
            while (hi < opens_.size() && opens_[hi] < closes_[j]) {
                ++hi;
            }
            hashTails(j, hi - std::min<std::size_t>(hi - lo, 1), hi, [&](std::size_t, std::uint64_t h, std::size_t) {
                if (alike) {
                    return;
                }
                if (++used * 2 > seen.size()) {
                    std::vector<std::uint64_t> old(seen.size() * 2, 0);
                    old.swap(seen);
                    for (std::uint64_t v : old) {
                        if (v != 0) {
                            std::size_t i = static_cast<std::size_t>(v) & (seen.size() - 1);
                            while (seen[i] != 0) {
                                i = (i + 1) & (seen.size() - 1);
                            }
                            seen[i] = v;
                        }
                    }
                }
                std::size_t i = static_cast<std::size_t>(h + 1) & (seen.size() - 1);
                while (seen[i] != 0 && seen[i] != h + 1) {
                    i = (i + 1) & (seen.size() - 1);
                }
                alike = seen[i] == h + 1;
                seen[i] = h + 1;
            });
        }
        if (!alike) {
            fastPath(firstChunk, kept);
            return true;
        }
    }

    // The opening marks of each chunk.
    std::vector<Pos> chunkOpen(closedCount - firstChunk + 2, 0);
    for (std::size_t j = firstChunk, o = firstOpen; j < closedCount; ++j) {
        chunkOpen[j - firstChunk] = static_cast<Pos>(o);
        while (o < opens_.size() && opens_[o] < closes_[j]) {
            ++o;
        }
        chunkOpen[j - firstChunk + 1] = static_cast<Pos>(o);
    }
    chunkOpen[closedCount - firstChunk + 1] = static_cast<Pos>(opens_.size());

    // Tail hashes of every opening mark in a closed chunk, all indexed.
    tails_.assign(opens_.size(), Tail{});
    for (std::size_t j = firstChunk; j < closedCount; ++j) {
        hashTails(j, chunkOpen[j - firstChunk], chunkOpen[j - firstChunk + 1],
                  [&](std::size_t mark, std::uint64_t h, std::size_t length) {
                      tails_[mark] = {h, length, static_cast<Index>(j - firstChunk), false};
                  });
    }
    const std::size_t indexed = chunkOpen[closedCount - firstChunk];
    std::size_t buckets = 16;
    while (buckets < 2 * (indexed - chunkOpen[0])) {
        buckets *= 2;
    }
    bucketHead_.assign(buckets, kNone);
    entries_.reserve(indexed - chunkOpen[0]);
    for (std::size_t k = chunkOpen[0]; k < indexed; ++k) {
        Index& head = bucketHead_[tails_[k].hash & (buckets - 1)];
        entries_.push_back({tails_[k].hash, static_cast<Pos>(k), head});
        head = static_cast<Index>(entries_.size() - 1);
    }

    // Set up chunks for the general case.
    const std::size_t chunkCount = closedCount - firstChunk + 1;
    chunks_.resize(chunkCount);
    chunkParent_.resize(chunkCount);
    pieces_.reserve(chunkCount);
    for (std::size_t k = 0; k < chunkCount; ++k) {
        const std::size_t j = firstChunk + k;
        Chunk& c = chunks_[k];
        c.prev = k == 0 ? kNone : static_cast<Index>(k - 1);
        c.next = k + 1 < chunkCount ? static_cast<Index>(k + 1) : kNone;
        c.closed = j < closedCount;
        c.closePos = c.closed ? closes_[j] : Pos{0};
        c.oLo = chunkOpen[k];
        c.oHi = chunkOpen[k + 1];
        c.length = chunkEnd(j) - chunkStart(j);
        if (c.length > 0) {
            pieces_.push_back({chunkStart(j), chunkEnd(j), kNone, kNone});
            c.pieceHead = c.pieceTail = static_cast<Index>(pieces_.size() - 1);
        }
        chunkParent_[k] = static_cast<Index>(k);
    }
    nextLive_.resize(opens_.size() + 1);
    prevLive_.resize(opens_.size() + 1);
    for (std::size_t i = 0; i <= opens_.size(); ++i) {
        nextLive_[i] = i;
        prevLive_[i] = i;
    }
    slowPath(firstChunk, kept);
    return true;
}

// No two tails alike: every round matches the front only, so each closed chunk holding an
// opening mark loses the text from its first opening mark through its closing mark.
template <class Pos> void PairFilter<Pos>::fastPath(std::size_t firstChunk, KeptRanges<Pos>& kept)
{
    kept.add(0, chunkStart(firstChunk));
    std::size_t o = 0;
    for (std::size_t j = firstChunk; j < closes_.size(); ++j) {
        const Pos start = chunkStart(j);
        while (o < opens_.size() && opens_[o] < start) {
            ++o;
        }
        if (o < opens_.size() && opens_[o] < closes_[j]) {
            kept.add(start, opens_[o]);
        } else {
            kept.add(start, static_cast<Pos>(closes_[j] + closeLength_));
        }
    }
    kept.add(chunkStart(closes_.size()), static_cast<Pos>(t_.size()));
}

template <class Pos> std::string PairFilter<Pos>::tailBytes(const Chunk& c, std::size_t length)
{
    std::string out(length, '\0');
    std::size_t need = length;
    for (Index p = c.pieceTail; p != kNone && need > 0; p = piece(p).prev) {
        const Piece& pc = piece(p);
        const std::size_t take = std::min<std::size_t>(pc.end - pc.start, need);
        need -= take;
        std::memcpy(out.data() + need, t_.data() + (pc.end - take), take);
    }
    return out;
}

// Where in the text the chunk's last `length` bytes begin.
template <class Pos> Pos PairFilter<Pos>::positionFromEnd(const Chunk& c, std::size_t length)
{
    std::size_t need = length;
    for (Index p = c.pieceTail; p != kNone; p = piece(p).prev) {
        const Piece& pc = piece(p);
        if (static_cast<std::size_t>(pc.end - pc.start) >= need) {
            return static_cast<Pos>(pc.end - need);
        }
        need -= pc.end - pc.start;
    }
    return 0;
}

template <class Pos> void PairFilter<Pos>::ensureHeadHash(Chunk& c)
{
    if (c.headHashKnown) {
        return;
    }
    const std::size_t first = firstLiveOpen(c);
    const std::size_t limit = first == std::string::npos ? std::numeric_limits<std::size_t>::max() : opens_[first];
    std::uint64_t h = 0;
    for (Index p = c.pieceHead; p != kNone; p = piece(p).next) {
        const Piece& pc = piece(p);
        const std::size_t end = std::min<std::size_t>(pc.end, limit);
        for (std::size_t i = pc.start; i < end; ++i) {
            h = addMod(mulMod(h, kBase), byteValue(t_[i]));
        }
        if (pc.end >= limit) {
            break;
        }
    }
    c.headHash = h;
    c.headHashKnown = true;
}

template <class Pos> std::uint64_t PairFilter<Pos>::fullHash(Chunk& c)
{
    ensureHeadHash(c);
    const std::size_t first = firstLiveOpen(c);
    if (first == std::string::npos) {
        return c.headHash;
    }
    return addMod(mulMod(c.headHash, powMod(kBase, tailLength(first))), tailHash(first));
}

template <class Pos> void PairFilter<Pos>::emitUpTo(const Chunk& c, Pos limit, KeptRanges<Pos>& kept)
{
    for (Index p = c.pieceHead; p != kNone; p = pieces_[static_cast<std::size_t>(p)].next) {
        const Piece& pc = pieces_[static_cast<std::size_t>(p)];
        if (pc.start >= limit) {
            break;
        }
        kept.add(pc.start, std::min(pc.end, limit));
    }
}

// Cuts the chunk's tail from the live opening mark `open` to its end.
template <class Pos> void PairFilter<Pos>::truncate(Chunk& c, std::size_t open)
{
    const Pos cut = opens_[open];
    c.length -= tailLength(open);
    for (std::size_t k = findLive(open); k < c.oHi; k = findLive(k + 1)) {
        kill(k);
    }
    while (c.pieceTail != kNone && piece(c.pieceTail).start >= cut) {
        c.pieceTail = piece(c.pieceTail).prev;
    }
    if (c.pieceTail == kNone) {
        c.pieceHead = kNone;
    } else {
        Piece& last = piece(c.pieceTail);
        last.end = std::min(last.end, cut);
        last.next = kNone;
    }
}

// After the cut chunk c has been joined by text of its own chunk, the tails of its live marks
// are h * factor + offset and `shift` bytes longer. The last kExactMarks live marks get exact
// tails (and index entries); every other mark that still had an exact tail becomes relative, and
// the transform of the relative ones takes the update, so a join costs kExactMarks updates plus
// one for each mark that stops being exact.
template <class Pos>
void PairFilter<Pos>::updateTails(Chunk& c, std::uint64_t factor, std::uint64_t offset, std::int64_t shift)
{
    std::array<std::size_t, kExactMarks> last{};
    std::size_t lastCount = 0;
    for (std::size_t k = findLiveBefore(c.oHi); k != std::string::npos && k >= c.oLo && lastCount < kExactMarks;
         k = k == 0 ? std::string::npos : findLiveBefore(k)) {
        last[lastCount++] = k;
    }
    // The exact marks of the chunk before this join.
    std::vector<std::pair<std::size_t, std::size_t>> exact;
    if (c.relative == kNone) {
        exact.emplace_back(c.oLo, c.oHi);
        if (lastCount == kExactMarks && findLive(c.oLo) != last[kExactMarks - 1]) {
            // Some marks stop being exact: the chunk gets its transform.
            c.relative = static_cast<Index>(relatives_.size());
            relatives_.emplace_back();
        }
    } else {
        exact.swap(relativeOf(c).exact);
    }
    if (c.relative != kNone) {
        Relative& rel = relativeOf(c);
        const std::uint64_t inverse = rel.exp >= 0 ? powMod(kBaseInverse, static_cast<std::uint64_t>(rel.exp))
                                                   : powMod(kBase, static_cast<std::uint64_t>(-rel.exp));
        const auto isLast = [&](std::size_t k) { return std::find(last.begin(), last.begin() + lastCount, k) != last.begin() + lastCount; };
        // Exact marks that are not among the last ones become relative (under the transform as it
        // stands before this join, which then takes the update).
        for (const auto& [lo, hi] : exact) {
            for (std::size_t k = findLive(lo); k < hi; k = findLive(k + 1)) {
                Tail& t = tails_[k];
                if (t.relative || isLast(k)) {
                    continue;
                }
                t.hash = mulMod(subMod(t.hash, rel.add), inverse);
                t.length = static_cast<std::size_t>(static_cast<std::int64_t>(t.length) - rel.lengthAdd);
                t.relative = true;
                rel.marks.push_back(k);
            }
        }
        // The last marks become exact under the old transform ...
        for (std::size_t i = 0; i < lastCount; ++i) {
            Tail& t = tails_[last[i]];
            if (t.relative) {
                t.hash = addMod(mulMod(t.hash, rel.power), rel.add);
                t.length = static_cast<std::size_t>(static_cast<std::int64_t>(t.length) + rel.lengthAdd);
                t.relative = false;
            }
        }
        // ... and the transform takes the update.
        rel.exp += shift;
        rel.power = mulMod(rel.power, factor);
        rel.add = addMod(mulMod(rel.add, factor), offset);
        rel.lengthAdd += shift;
        rel.exact.clear();
        for (std::size_t i = 0; i < lastCount; ++i) {
            rel.exact.emplace_back(last[i], last[i] + 1);
        }
        for (std::size_t i = 0; i < lastCount; ++i) {
            Tail& t = tails_[last[i]];
            t.hash = addMod(mulMod(t.hash, factor), offset);
            t.length = static_cast<std::size_t>(static_cast<std::int64_t>(t.length) + shift);
            index(last[i]);
        }
        return;
    }
    // Few marks: all of them stay exact.
    for (std::size_t i = 0; i < lastCount; ++i) {
        Tail& t = tails_[last[i]];
        t.hash = addMod(mulMod(t.hash, factor), offset);
        t.length = static_cast<std::size_t>(static_cast<std::int64_t>(t.length) + shift);
        index(last[i]);
    }
}

// c takes in the marks of r, the chunk it is joined with: r's exact marks stay exact, r's
// relative marks move under c's transform or the other way round, whichever group is smaller.
template <class Pos> void PairFilter<Pos>::absorbRelative(Chunk& c, Chunk& r)
{
    if (c.relative == kNone && r.relative == kNone) {
        return;
    }
    if (r.relative == kNone) {
        relativeOf(c).exact.emplace_back(r.oLo, r.oHi);
        return;
    }
    if (c.relative == kNone) {
        c.relative = r.relative;
        relativeOf(c).exact.emplace_back(c.oLo, c.oHi);
        r.relative = kNone;
        return;
    }
    Relative* big = &relativeOf(c);
    Relative* small = &relativeOf(r);
    if (big->marks.size() < small->marks.size()) {
        std::swap(big, small);
        std::swap(c.relative, r.relative);
    }
    // Re-express the small group's stored tails under the big group's transform.
    const std::uint64_t inverse = big->exp >= 0 ? powMod(kBaseInverse, static_cast<std::uint64_t>(big->exp))
                                                : powMod(kBase, static_cast<std::uint64_t>(-big->exp));
    if (visited_.empty()) {
        visited_.assign(opens_.size(), 0);
    }
    ++visit_;
    for (std::size_t k : small->marks) {
        Tail& t = tails_[k];
        if (!t.relative || !live(k) || visited_[k] == visit_) {
            continue;
        }
        visited_[k] = visit_;
        const std::uint64_t actual = addMod(mulMod(t.hash, small->power), small->add);
        t.hash = mulMod(subMod(actual, big->add), inverse);
        t.length = static_cast<std::size_t>(static_cast<std::int64_t>(t.length) + small->lengthAdd - big->lengthAdd);
        big->marks.push_back(k);
    }
    big->exact.insert(big->exact.end(), small->exact.begin(), small->exact.end());
    *small = Relative{};
    r.relative = kNone;
}

// Joins the cut chunk c with the chunk after it (the span of spanHash and spanLength having been
// cut from c's end): the tails of c's opening marks now run on through the next chunk.
template <class Pos> void PairFilter<Pos>::join(Index ci, std::uint64_t spanHash, std::size_t spanLength)
{
    Chunk& c = chunk(ci);
    const Index ri = c.next;
    Chunk& r = chunk(ri);
    const std::size_t firstOpen = firstLiveOpen(c);
    if (!r.closed) {
        // c becomes the last chunk, which can never match again: its tails no longer matter.
        c.headHashKnown = false;
    } else if (firstOpen == std::string::npos) {
        // c is all head text and its head now runs on through r's head. Hashes of heads are only
        // worked out when a join needs them; once known they are kept, so no byte is hashed twice.
        if (c.headHashKnown || r.headHashKnown) {
            ensureHeadHash(c);
            ensureHeadHash(r);
            const std::size_t rFirst = firstLiveOpen(r);
            const std::size_t rHeadLength = rFirst == std::string::npos ? r.length : r.length - tailLength(rFirst);
            c.headHash = addMod(mulMod(c.headHash, powMod(kBase, rHeadLength)), r.headHash);
        }
    } else {
        const std::uint64_t factor = shiftFactor(r.length, spanLength);
        const std::uint64_t offset = subMod(fullHash(r), mulMod(spanHash, factor));
        updateTails(c, factor, offset, static_cast<std::int64_t>(r.length) - static_cast<std::int64_t>(spanLength));
    }
    absorbRelative(c, r);
    if (r.pieceHead != kNone) {
        if (c.pieceTail == kNone) {
            c.pieceHead = r.pieceHead;
        } else {
            piece(c.pieceTail).next = r.pieceHead;
            piece(r.pieceHead).prev = c.pieceTail;
        }
        c.pieceTail = r.pieceTail;
    }
    c.length += r.length;
    c.oHi = r.oHi;
    c.closed = r.closed;
    c.closePos = r.closePos;
    c.next = r.next;
    if (r.next != kNone) {
        chunk(r.next).prev = ci;
    }
    chunkParent_[static_cast<std::size_t>(ri)] = ci;
}

template <class Pos> void PairFilter<Pos>::index(std::size_t open)
{
    if (entries_.size() >= 2 * bucketHead_.size()) {
        // Rehash into twice the buckets, keeping only entries that still tell a live exact tail.
        std::vector<IndexEntry> old;
        old.swap(entries_);
        bucketHead_.assign(bucketHead_.size() * 2, kNone);
        for (const IndexEntry& e : old) {
            const Tail& t = tails_[e.mark];
            if (!t.relative && t.hash == e.hash && live(e.mark)) {
                Index& head = bucketHead_[e.hash & (bucketHead_.size() - 1)];
                entries_.push_back({e.hash, e.mark, head});
                head = static_cast<Index>(entries_.size() - 1);
            }
        }
    }
    Index& head = bucketHead_[tails_[open].hash & (bucketHead_.size() - 1)];
    entries_.push_back({tails_[open].hash, static_cast<Pos>(open), head});
    head = static_cast<Index>(entries_.size() - 1);
}

// Marks whose tail had the hash when it was indexed (a mark may be listed twice). The caller checks
// that a candidate's tail has the hash now.
template <class Pos> void PairFilter<Pos>::collectCandidates(std::uint64_t hash, std::vector<std::size_t>& out)
{
    out.clear();
    for (Index e = bucketHead_[hash & (bucketHead_.size() - 1)]; e != kNone; e = entries_[static_cast<std::size_t>(e)].next) {
        const IndexEntry& entry = entries_[static_cast<std::size_t>(e)];
        if (entry.hash == hash) {
            out.push_back(entry.mark);
        }
    }
}

template <class Pos> void PairFilter<Pos>::slowPath(std::size_t firstChunk, KeptRanges<Pos>& kept)
{
    kept.add(0, chunkStart(firstChunk));
    std::vector<std::pair<Index, std::size_t>> matched; // (chunk, opening mark)
    std::vector<std::size_t> candidates;
    Index front = 0;
    while (front != kNone) {
        Chunk& f = chunk(front);
        if (!f.closed) {
            emitUpTo(f, static_cast<Pos>(t_.size()), kept);
            break;
        }
        const std::size_t open = firstLiveOpen(f);
        if (open == std::string::npos) {
            emitUpTo(f, static_cast<Pos>(t_.size()), kept);
            kept.add(f.closePos, static_cast<Pos>(f.closePos + closeLength_));
            front = f.next;
            continue;
        }
        const std::uint64_t spanHash = tailHash(open);
        const std::size_t spanLength = tailLength(open);
        std::string span;
        const auto matches = [&](Index c) {
            if (span.empty()) {
                span = tailBytes(f, spanLength);
            }
            return tailBytes(chunk(c), spanLength) == span;
        };

        matched.clear();
        // Marks whose exact tail is the span.
        collectCandidates(spanHash, candidates);
        for (std::size_t k : candidates) {
            const Tail& t = tails_[k];
            if (k == open || t.relative || t.hash != spanHash || t.length != spanLength || !live(k)) {
                continue;
            }
            const Index c = rootChunk(t.chunk);
            if (c != front && chunk(c).closed && matches(c)) {
                matched.emplace_back(c, k);
            }
        }
        // Marks whose tail is kept relative: reached through the exact tail of the mark
        // kExactMarks places from the end, which the span must end in.
        std::size_t anchor = findLiveBefore(f.oHi);
        for (std::size_t i = 1; i < kExactMarks && anchor > open; ++i) {
            anchor = findLiveBefore(anchor);
        }
        if (anchor != std::string::npos && anchor > open) {
            const std::uint64_t anchorHash = tailHash(anchor);
            const std::size_t anchorLength = tailLength(anchor);
            collectCandidates(anchorHash, candidates);
            for (std::size_t a : candidates) {
                const Tail& t = tails_[a];
                if (t.relative || t.hash != anchorHash || t.length != anchorLength || !live(a)) {
                    continue;
                }
                const Index c = rootChunk(t.chunk);
                if (c == front || !chunk(c).closed || chunk(c).relative == kNone || chunk(c).length < spanLength) {
                    continue;
                }
                const Pos at = positionFromEnd(chunk(c), spanLength);
                const auto it = std::lower_bound(opens_.begin(), opens_.end(), at);
                if (it == opens_.end() || *it != at) {
                    continue;
                }
                const auto k = static_cast<std::size_t>(it - opens_.begin());
                if (!tails_[k].relative || !live(k) || rootChunk(tails_[k].chunk) != c ||
                    tailHash(k) != spanHash || tailLength(k) != spanLength || !matches(c)) {
                    continue;
                }
                matched.emplace_back(c, k);
            }
        }
        // Right to left, so that a chunk joins a next chunk already cut in this round.
        std::sort(matched.begin(), matched.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        matched.erase(std::unique(matched.begin(), matched.end()), matched.end());
        for (const auto& [c, k] : matched) {
            truncate(chunk(c), k);
            join(c, spanHash, spanLength);
        }
        Chunk& fr = chunk(front);
        emitUpTo(fr, opens_[open], kept);
        for (std::size_t k = open; k < fr.oHi; k = findLive(k + 1)) {
            kill(k);
        }
        front = fr.next;
        if (front != kNone) {
            chunk(front).prev = kNone;
        }
    }
}

// Moves sorted positions into the text made of the kept ranges closed up, dropping those in
// deleted parts: a merge of the two sorted lists that skips ahead through the ranges in growing
// steps, so a few positions among many ranges cost little.
template <class Pos>
void remapPositions(std::vector<Pos>& positions, const std::vector<Range<Pos>>& ranges, const std::vector<Pos>& newStart)
{
    std::size_t r = 0;
    std::size_t out = 0;
    for (Pos pos : positions) {
        // A few steps one by one, then in growing steps.
        for (std::size_t steps = 0; r < ranges.size() && ranges[r].end <= pos && steps < 8; ++steps) {
            ++r;
        }
        if (r < ranges.size() && ranges[r].end <= pos) {
            std::size_t step = 1;
            std::size_t lo = r;
            while (lo + step < ranges.size() && ranges[lo + step].end <= pos) {
                lo += step;
                step *= 2;
            }
            const auto hi = std::min(ranges.size(), lo + step + 1);
            r = static_cast<std::size_t>(std::upper_bound(ranges.begin() + static_cast<std::ptrdiff_t>(lo),
                                                          ranges.begin() + static_cast<std::ptrdiff_t>(hi), pos,
                                                          [](Pos v, const Range<Pos>& x) { return v < x.end; }) -
                                         ranges.begin());
        }
        if (r < ranges.size() && ranges[r].start <= pos) {
            positions[out++] = static_cast<Pos>(newStart[r] + (pos - ranges[r].start));
        }
    }
    positions.resize(out);
}

template <class Pos> void filterInPlace(std::string& text)
{
    const MarkTable& table = markTable();
    Marks<Pos> marks = findMarks<Pos>(text);
    std::vector<Pos> newStart;
    for (std::size_t p = 0; p < kPairCount; ++p) {
        KeptRanges<Pos> kept;
        bool changed = false;
        {
            PairFilter<Pos> filter(text, marks.open[p], marks.close[p], table.openLength[p], table.closeLength[p]);
            changed = filter.run(kept);
        }
        marks.open[p] = {};
        marks.close[p] = {};
        if (!changed) {
            continue;
        }
        // Close up the kept parts (each moves towards the start, so the text can be rewritten in
        // place), and move the marks of the pairs still to come with them; those in deleted parts
        // are gone.
        const std::vector<Range<Pos>>& ranges = kept.ranges();
        newStart.resize(ranges.size());
        std::size_t out = 0;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const Range<Pos>& r = ranges[i];
            newStart[i] = static_cast<Pos>(out);
            const std::size_t length = r.end - r.start;
            if (out != r.start) {
                std::memmove(text.data() + out, text.data() + r.start, length);
            }
            out += length;
        }
        text.resize(out);
        for (std::size_t q = p + 1; q < kPairCount; ++q) {
            if (!marks.open[q].empty() && !marks.close[q].empty()) {
                remapPositions(marks.open[q], ranges, newStart);
                remapPositions(marks.close[q], ranges, newStart);
            }
        }
    }
}

} // namespace

const std::vector<BracketPair>& bracketPairs()
{
    static const std::vector<BracketPair> pairs = [] {
        std::vector<BracketPair> out;
        for (const auto& [open, close] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"【", "】"}, {"（", "）"}, {"〔", "〕"}, {"(", ")"}, {"[", "]"}, {"{", "}"}, {"<", ">"},
                 {"《", "》"}, {"〖", "〗"}, {"〈", "〉"}, {"［", "］"}, {"｛", "｝"}, {"「", "」"}, {"『", "』"}}) {
            out.push_back({text::fromUtf8(open), text::fromUtf8(close)});
        }
        return out;
    }();
    return pairs;
}

void removeBracketedSpans(std::string& text)
{
    if (text.size() < (std::size_t{1} << 31)) {
        filterInPlace<std::uint32_t>(text);
    } else {
        filterInPlace<std::size_t>(text);
    }
}

std::string filterBrackets(std::string_view text)
{
    std::string out(text);
    removeBracketedSpans(out);
    return out;
}

} // namespace helvord::stats
