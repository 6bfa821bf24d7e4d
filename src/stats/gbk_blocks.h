#pragma once
// Character boundaries of GBK text, 64 bytes at a time: which bytes of a block are second bytes
// of double-byte characters. A byte is one exactly when an odd number of lead bytes (0x81..0xFE)
// stands right before it: a run of lead bytes pairs up from its start, and an odd run takes the
// byte after it too. This needs no walk over the characters one by one, so a scan can look at the
// few bytes that matter instead of at every character.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace helvord::stats {

// lead: bit j set when byte j of the block is a lead byte. carry: whether the block's first byte is
// a second byte; receives the same for the next block. Adding the first bit of every run of lead
// bytes that starts on an odd bit to the lead mask clears those runs and leaves those that start
// on an even bit, which tells, run by run, whether the second bytes sit on odd or even bits.
inline std::uint64_t secondByteMask(std::uint64_t lead, std::uint64_t& carry)
{
    constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
    lead &= ~carry; // a second byte starts no run, whatever its value
    const std::uint64_t follows = (lead << 1) | carry;
    const std::uint64_t oddStarts = lead & ~kEvenBits & ~follows;
    std::uint64_t evenRuns = 0;
    carry = __builtin_add_overflow(oddStarts, lead, &evenRuns) ? 1 : 0;
    return (kEvenBits ^ (evenRuns << 1)) & follows;
}

// The high bit of each byte of x set when that byte is 0, exactly (no carry crosses a byte).
inline std::uint64_t zeroBytes(std::uint64_t x)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bits of the eight bytes of x as an 8-bit mask, byte 0 in bit 0.
inline std::uint64_t packHighBits(std::uint64_t x)
{
    return ((x >> 7) * 0x0102040810204080ULL) >> 56;
}

struct BlockMasks {
    std::uint64_t lead = 0;  // lead bytes, 0x81..0xFE
    std::uint64_t digit = 0; // ASCII digits
};

// The masks of the first m (at most 64) bytes at p, eight bytes at a time.
inline BlockMasks blockMasks(const unsigned char* p, std::size_t m)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    unsigned char padded[64] = {};
    if (m < 64) {
        std::memcpy(padded, p, m);
        p = padded;
    }
    BlockMasks masks;
    for (unsigned word = 0; word < 8; ++word) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + 8 * word, 8);
        const std::uint64_t lead = w & kHigh & ~zeroBytes(w ^ kHigh) & ~zeroBytes(~w);
        const std::uint64_t low = w & kLow7;
        const std::uint64_t digit = (low + 0x5050505050505050ULL) & ~(low + 0x4646464646464646ULL) & ~w & kHigh;
        masks.lead |= packHighBits(lead) << (8 * word);
        masks.digit |= packHighBits(digit) << (8 * word);
    }
    return masks;
}

} // namespace helvord::stats
