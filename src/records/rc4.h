#pragma once
// RC4, the stream cipher of the record file: the standard key schedule over the key bytes as they
// are (no hashing, no salt), the standard keystream from its first byte. Encrypting and
// decrypting are the same operation.

#include <string>
#include <string_view>

namespace helvord::records {

// data XOR the RC4 keystream of key; the result has data's length. An empty key gives the data
// back unchanged (RC4 has no keystream without a key).
std::string rc4(std::string_view key, std::string_view data);
// The same on data in place (no copy of a large file).
void rc4InPlace(std::string_view key, std::string& data);

} // namespace helvord::records
