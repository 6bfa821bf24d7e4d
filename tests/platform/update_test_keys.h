#pragma once
// Key pairs and signatures made with the minisign tool at test time, as the maker makes them.
// Each key pair lives in a folder of its own; the secret key has no password. On Windows, where
// that tool does not run beside the tests, the same files are made in the tool's format with
// libsodium in the test process.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <sodium.h>

#include <array>
#endif

namespace helvord::testing {

inline std::string shellQuoted(const std::filesystem::path& path)
{
    std::string out = "'";
    for (const char c : path.string()) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline constexpr const char* kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard base64 with padding, for taking signature lines apart.
inline std::string base64Encode(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        const std::size_t taken = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= taken ? kBase64Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

inline std::string base64Decode(const std::string& text)
{
    std::string out;
    unsigned group = 0;
    int bits = 0;
    for (const char c : text) {
        const char* at = std::strchr(kBase64Alphabet, c);
        if (c == '=' || at == nullptr) {
            break;
        }
        group = (group << 6) | static_cast<unsigned>(at - kBase64Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return out;
}

#ifdef _WIN32
class MinisignKeyPair {
public:
    // Generates a key pair; the public key file goes into folder (created when missing).
    explicit MinisignKeyPair(const std::filesystem::path& folder) : publicFile_(folder / "release.pub")
    {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium");
        }
        randombytes_buf(keyId_.data(), keyId_.size());
        crypto_sign_keypair(publicKey_.data(), secretKey_.data());
        writeText(publicFile_, "untrusted comment: minisign public key\n" + publicKeyLine() + "\n");
    }

    std::string publicKeyLine() const { return base64Encode("Ed" + bytes(keyId_) + bytes(publicKey_)); }
    std::string publicKeyFile() const { return readText(publicFile_); }

    // As the tool signs: "ED" over the file's BLAKE2b-512 hash, or legacy "Ed" over the file;
    // the global signature covers the signature and the trusted comment.
    void sign(const std::filesystem::path& file, const std::filesystem::path& signatureFile, bool legacy = false,
              const std::string& trustedComment = "release") const
    {
        std::string message = readText(file);
        if (!legacy) {
            std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
            crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(message.data()),
                               message.size(), nullptr, 0);
            message = bytes(hash);
        }
        const std::string signature = detached(message);
        const std::string global = detached(signature + trustedComment);
        writeText(signatureFile, "untrusted comment: signature from minisign secret key\n"
                                     + base64Encode((legacy ? "Ed" : "ED") + bytes(keyId_) + signature) + "\n"
                                     + "trusted comment: " + trustedComment + "\n" + base64Encode(global) + "\n");
    }

private:
    template <std::size_t N>
    static std::string bytes(const std::array<unsigned char, N>& a)
    {
        return std::string(reinterpret_cast<const char*>(a.data()), a.size());
    }

    std::string detached(const std::string& message) const
    {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                             message.size(), secretKey_.data());
        return bytes(signature);
    }

    std::filesystem::path publicFile_;
    std::array<unsigned char, 8> keyId_{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey_{};
};
#else
class MinisignKeyPair {
public:
    // Generates a key pair in folder (created when missing).
    explicit MinisignKeyPair(const std::filesystem::path& folder)
        : publicFile_(folder / "release.pub"), secretFile_(folder / "release.key")
    {
        std::filesystem::create_directories(folder);
        run("minisign -G -W -p " + shellQuoted(publicFile_) + " -s " + shellQuoted(secretFile_));
    }

    // The key line of the public key file: what the program is built with.
    std::string publicKeyLine() const
    {
        std::istringstream lines(readText(publicFile_));
        std::string line;
        std::getline(lines, line); // untrusted comment
        std::getline(lines, line);
        return line;
    }
    std::string publicKeyFile() const { return readText(publicFile_); }

    // Signs file into signatureFile; legacy makes an "Ed" signature over the file itself, else the
    // tool's default "ED" signature over the file's hash.
    void sign(const std::filesystem::path& file, const std::filesystem::path& signatureFile, bool legacy = false,
              const std::string& trustedComment = "release") const
    {
        run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + shellQuoted(secretFile_) + " -m " + shellQuoted(file)
            + " -x " + shellQuoted(signatureFile) + " -t " + shellQuoted(trustedComment));
    }

private:
    static void run(const std::string& command)
    {
        if (std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) != 0) {
            throw std::runtime_error("failed: " + command);
        }
    }

    std::filesystem::path publicFile_;
    std::filesystem::path secretFile_;
};

#endif

} // namespace helvord::testing
