#pragma once
// The character folding the statistics counter applies before it counts: a traditional character
// becomes its simplified form (龍 → 龙, 紅 → 红) and a few variant forms their standard form
// (兎 → 兔). Every mapping takes one two-byte GBK character to another, so folding never changes the
// length of a text or where its characters start. The table itself is data: the platform layer
// fills it from a character dictionary, tests fill it by hand.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace helvord::stats {

class FoldingTable {
public:
    // A table that folds nothing.
    FoldingTable();

    // Maps the character `from` to `to`. Both must be one two-byte GBK character (lead byte
    // 0x81..0xFE, trail byte 0x40..0xFE other than 0x7F); anything else is refused and false
    // returned. A later mapping of the same character replaces an earlier one.
    bool add(std::string_view from, std::string_view to);

    // The folded form of the two-byte character lead, trail as (lead << 8) | trail: the mapped
    // character, or the character itself when it has none.
    std::uint16_t fold(unsigned char lead, unsigned char trail) const
    {
        if (lead < 0x81 || lead > 0xFE) {
            return static_cast<std::uint16_t>((lead << 8) | trail);
        }
        const std::uint16_t to = map_[index(lead, trail)];
        return to != 0 ? to : static_cast<std::uint16_t>((lead << 8) | trail);
    }

    // Number of characters that have a folded form.
    std::size_t size() const { return size_; }

private:
    static std::size_t index(unsigned char lead, unsigned char trail)
    {
        return (static_cast<std::size_t>(lead - 0x81) << 8) | trail;
    }

    std::vector<std::uint16_t> map_; // 0: no mapping
    std::size_t size_ = 0;
};

// True when the two bytes form a character of the GBK double-byte range (lead 0x81..0xFE, trail
// 0x40..0xFE except 0x7F).
constexpr bool isGbkPair(unsigned char lead, unsigned char trail)
{
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

} // namespace helvord::stats
