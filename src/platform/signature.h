#pragma once
// Checks the maker's release signatures: minisign signatures (Ed25519) over the downloaded
// program, made with the maker's secret key and checked against the public key built into the
// program. Both signature algorithms are read: "Ed" signs the file itself, "ED" its BLAKE2b-512
// hash. The global signature over the signature and its trusted comment must hold as well.

#include "update/update_service.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helvord::platform {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    MinisignKeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false; // "ED": the signature covers the BLAKE2b-512 hash of the file
    MinisignKeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment; // the text after "trusted comment: "
    std::array<std::uint8_t, 64> globalSignature{};
};

// The key line of a minisign public key file (base64 of "Ed", the key id and the key); the whole
// file (its comment line, then the key line) is read as well. Nothing for anything else.
std::optional<MinisignPublicKey> parseMinisignPublicKey(std::string_view text);

// A minisign signature file: an untrusted comment line, the base64 line of the algorithm, key id
// and signature, the trusted comment line and the base64 line of the global signature. Lines may
// end in LF or CR LF. Nothing when any part is missing or malformed.
std::optional<MinisignSignature> parseMinisignSignature(std::string_view text);

class MinisignVerifier final : public update::SignatureVerifier {
public:
    // publicKeyLine: as for parseMinisignPublicKey. A key that cannot be read verifies nothing.
    explicit MinisignVerifier(std::string_view publicKeyLine);

    bool hasKey() const { return key_.has_value(); }
    update::Verdict verify(const std::string& filePath, const std::string& signature) override;

private:
    std::optional<MinisignPublicKey> key_;
};

} // namespace helvord::platform
