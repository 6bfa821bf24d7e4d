#pragma once
// Key pairs and signatures made with the minisign tool at test time, as the maker makes them.
// Each key pair lives in a folder of its own; the secret key has no password.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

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

} // namespace helvord::testing
