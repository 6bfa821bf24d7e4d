/*
 * Applies RC4 to a byte string. rc4 copies the data and hands the copy to rc4InPlace, which runs
 * the key schedule and then XORs each byte with the next keystream byte.
 */
#include "records/rc4.h"

#include <array>
#include <cstdint>
#include <utility>

namespace helvord::records {

std::string rc4(std::string_view key, std::string_view data)
{
    std::string out(data);
    rc4InPlace(key, out);
    return out;
}

void rc4InPlace(std::string_view key, std::string& out)
{
    // Without this return, key.size() would be a zero divisor in the schedule below.
    if (key.empty()) {
        return;
    }
    std::array<std::uint8_t, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::uint8_t>(i);
    }
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    // The uint8_t casts make every index wrap modulo 256, as the cipher's arithmetic requires.
    for (char& c : out) {
        x = static_cast<std::uint8_t>(x + 1);
        y = static_cast<std::uint8_t>(y + s[x]);
        std::swap(s[x], s[y]);
        const auto k = s[static_cast<std::uint8_t>(s[x] + s[y])];
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ k);
    }
}

} // namespace helvord::records
