#include "platform/signature.h"

#include "platform/local_files.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace helvord::platform {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kKeyIdBytes = 8;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The text's lines without their LF or CR LF ends; trailing empty lines are dropped.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// Standard base64 (with padding) decoding to exactly `bytes` bytes.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::size_t bytes)
{
    if (!sodiumReady()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(bytes + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size() || length != bytes) {
        return std::nullopt;
    }
    out.resize(bytes);
    return out;
}

template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from, std::size_t offset)
{
    std::memcpy(to.data(), from.data() + offset, N);
}

bool signatureHolds(const std::array<std::uint8_t, 64>& signature, const unsigned char* message, std::size_t length,
                    const std::array<std::uint8_t, 32>& key)
{
    return crypto_sign_verify_detached(signature.data(), message, length, key.data()) == 0;
}

} // namespace

std::optional<MinisignPublicKey> parseMinisignPublicKey(std::string_view text)
{
    std::vector<std::string_view> lines = linesOf(trimmed(text));
    if (lines.size() == 2 && lines[0].starts_with(kUntrustedPrefix)) {
        lines.erase(lines.begin());
    }
    if (lines.size() != 1) {
        return std::nullopt;
    }
    const auto bytes = decodeBase64(trimmed(lines[0]), kAlgorithmBytes + kKeyIdBytes + 32);
    if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
        return std::nullopt;
    }
    MinisignPublicKey key;
    copyInto(key.keyId, *bytes, kAlgorithmBytes);
    copyInto(key.key, *bytes, kAlgorithmBytes + kKeyIdBytes);
    return key;
}

std::optional<MinisignSignature> parseMinisignSignature(std::string_view text)
{
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
        return std::nullopt;
    }
    const auto signature = decodeBase64(lines[1], kAlgorithmBytes + kKeyIdBytes + 64);
    const auto global = decodeBase64(lines[3], 64);
    if (!signature || !global || (*signature)[0] != 'E' || ((*signature)[1] != 'd' && (*signature)[1] != 'D')) {
        return std::nullopt;
    }
    MinisignSignature parsed;
    parsed.prehashed = (*signature)[1] == 'D';
    copyInto(parsed.keyId, *signature, kAlgorithmBytes);
    copyInto(parsed.signature, *signature, kAlgorithmBytes + kKeyIdBytes);
    parsed.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
    copyInto(parsed.globalSignature, *global, 0);
    return parsed;
}

MinisignVerifier::MinisignVerifier(std::string_view publicKeyLine) : key_(parseMinisignPublicKey(publicKeyLine))
{
}

update::Verdict MinisignVerifier::verify(const std::string& filePath, const std::string& signatureText)
{
    using update::Verdict;
    const std::optional<MinisignSignature> signature = parseMinisignSignature(signatureText);
    if (!signature || !key_ || !sodiumReady()) {
        return Verdict::Malformed;
    }
    if (signature->keyId != key_->keyId) {
        return Verdict::OtherKey;
    }
    // The global signature binds the trusted comment to the signature.
    std::vector<unsigned char> signedComment(signature->signature.begin(), signature->signature.end());
    signedComment.insert(signedComment.end(), signature->trustedComment.begin(), signature->trustedComment.end());
    if (!signatureHolds(signature->globalSignature, signedComment.data(), signedComment.size(), key_->key)) {
        return Verdict::BadSignature;
    }
    bool holds = false;
    if (signature->prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        if (!readFileInChunks(filePath, [&](const unsigned char* data, std::size_t size) {
                crypto_generichash_update(&state, data, size);
            })) {
            return Verdict::Unreadable;
        }
        std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
        crypto_generichash_final(&state, hash.data(), hash.size());
        holds = signatureHolds(signature->signature, hash.data(), hash.size(), key_->key);
    } else {
        std::vector<unsigned char> content;
        if (!readFileInChunks(filePath, [&](const unsigned char* data, std::size_t size) {
                content.insert(content.end(), data, data + size);
            })) {
            return Verdict::Unreadable;
        }
        holds = signatureHolds(signature->signature, content.data(), content.size(), key_->key);
    }
    return holds ? Verdict::Valid : Verdict::BadSignature;
}

} // namespace helvord::platform
