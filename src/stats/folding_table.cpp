/*
 * Holds a flat lookup from each two-byte GBK character to its folded form, with 0 meaning no
 * mapping.
 */
#include "stats/folding_table.h"

namespace helvord::stats {

// There are 126 lead bytes × 256 trail values, so 32256 slots, all starting at 0.
FoldingTable::FoldingTable() : map_(static_cast<std::size_t>(0xFE - 0x81 + 1) << 8, 0) {}

bool FoldingTable::add(std::string_view from, std::string_view to)
{
    if (from.size() != 2 || to.size() != 2) {
        return false;
    }
    const auto fl = static_cast<unsigned char>(from[0]);
    const auto ft = static_cast<unsigned char>(from[1]);
    const auto tl = static_cast<unsigned char>(to[0]);
    const auto tt = static_cast<unsigned char>(to[1]);
    if (!isGbkPair(fl, ft) || !isGbkPair(tl, tt)) {
        return false;
    }
    std::uint16_t& slot = map_[index(fl, ft)];
    const auto code = static_cast<std::uint16_t>((tl << 8) | tt);
    // Storing an identity mapping as 0 removes an earlier mapping, and size_ is kept in step with
    // that.
    const bool identity = fl == tl && ft == tt;
    if (slot == 0 && !identity) {
        ++size_;
    } else if (slot != 0 && identity) {
        --size_;
    }
    slot = identity ? 0 : code;
    return true;
}

} // namespace helvord::stats
