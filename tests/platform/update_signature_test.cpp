// The release signatures: key pairs and signatures made with the minisign tool at test time,
// checked with both algorithms, against tampered files, other keys, altered comments and
// malformed signature files.

#include "platform/signature.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using helvord::platform::MinisignVerifier;
using helvord::platform::parseMinisignPublicKey;
using helvord::platform::parseMinisignSignature;
using helvord::testing::base64Decode;
using helvord::testing::base64Encode;
using helvord::testing::MinisignKeyPair;
using helvord::testing::readText;
using helvord::testing::writeText;
using helvord::update::Verdict;

class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        // A random suffix keeps runs that share the temporary directory from writing into one
        // another's folder.
        path_ = fs::temp_directory_path() / ("helvord-signature-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class SignatureTest : public ::testing::Test {
protected:
    // The key pairs are made once for the whole suite and shared by every test; static pointers
    // are needed because this hook is static and runs before any test object exists.
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder;
        maker_ = new MinisignKeyPair(folder_->path() / "maker");
        stranger_ = new MinisignKeyPair(folder_->path() / "stranger");
    }
    static void TearDownTestSuite()
    {
        // Torn down in reverse order of creation, so the folder holding both key pairs is removed
        // last.
        delete stranger_;
        delete maker_;
        delete folder_;
    }

    // A program of a few hundred kilobytes, so the hash runs over several reads.
    fs::path program(const std::string& name)
    {
        // Every call writes the same 300000 bytes, byte i being (i * 131) % 251 (for i = 2 that is
        // 262 % 251 = 11); each test passes its own name so no file is shared.
        std::string bytes(300000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>((i * 131) % 251);
        }
        const fs::path path = folder_->path() / name;
        writeText(path, bytes);
        return path;
    }

    static TempFolder* folder_;
    static MinisignKeyPair* maker_;
    static MinisignKeyPair* stranger_;
};
TempFolder* SignatureTest::folder_ = nullptr;
MinisignKeyPair* SignatureTest::maker_ = nullptr;
MinisignKeyPair* SignatureTest::stranger_ = nullptr;

TEST_F(SignatureTest, BothAlgorithmsOfTheMakersKeyVerify)
{
    MinisignVerifier verifier(maker_->publicKeyLine());
    ASSERT_TRUE(verifier.hasKey());
    // The legacy form signs the file directly, the other signs its hash, and the parsed prehashed
    // flag must show which was made.
    for (const bool legacy : {false, true}) {
        const fs::path file = program(legacy ? "legacy.bin" : "hashed.bin");
        maker_->sign(file, file.string() + ".minisig", legacy);
        const std::string signature = readText(file.string() + ".minisig");
        ASSERT_EQ(parseMinisignSignature(signature)->prehashed, !legacy);
        EXPECT_EQ(verifier.verify(file.string(), signature), Verdict::Valid) << (legacy ? "Ed" : "ED");

        // One changed byte, or one byte more, and the signature no longer holds.
        std::string bytes = readText(file);
        bytes[bytes.size() / 2] ^= 1;
        writeText(file, bytes);
        EXPECT_EQ(verifier.verify(file.string(), signature), Verdict::BadSignature);
        bytes[bytes.size() / 2] ^= 1;
        writeText(file, bytes + "x");
        EXPECT_EQ(verifier.verify(file.string(), signature), Verdict::BadSignature);
    }
}

TEST_F(SignatureTest, TheWholePublicKeyFileServesAsWell)
{
    const fs::path file = program("file-key.bin");
    maker_->sign(file, file.string() + ".minisig");
    MinisignVerifier verifier(maker_->publicKeyFile());
    EXPECT_EQ(verifier.verify(file.string(), readText(file.string() + ".minisig")), Verdict::Valid);
}

TEST_F(SignatureTest, AnotherKeysSignatureIsRefused)
{
    const fs::path file = program("stranger.bin");
    stranger_->sign(file, file.string() + ".minisig");
    const std::string signature = readText(file.string() + ".minisig");
    // The key id in the signature does not match, so the verifier reports the other key rather
    // than a bad signature; the stranger's own key accepts it.
    EXPECT_EQ(MinisignVerifier(maker_->publicKeyLine()).verify(file.string(), signature), Verdict::OtherKey);
    EXPECT_EQ(MinisignVerifier(stranger_->publicKeyLine()).verify(file.string(), signature), Verdict::Valid);

    // The maker's key id written into the stranger's signature does not help: the signature
    // itself is checked against the maker's key.
    const fs::path makers = program("makers.bin");
    maker_->sign(makers, makers.string() + ".minisig");
    const std::string makersSignature = readText(makers.string() + ".minisig");
    const auto secondLine = [](const std::string& text) {
        const std::size_t start = text.find('\n') + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    std::string forged = base64Decode(secondLine(signature));
    // In the decoded signature line, bytes 2 to 9 are the eight key-id bytes after the two-byte
    // algorithm tag; they are swapped for the maker's id while the signature bytes stay the
    // stranger's.
    forged.replace(2, 8, base64Decode(secondLine(makersSignature)).substr(2, 8));
    std::string forgedSignature = signature;
    forgedSignature.replace(signature.find(secondLine(signature)), secondLine(signature).size(), base64Encode(forged));
    // Now the id check passes, so the failure has to come from the signature check itself.
    EXPECT_EQ(MinisignVerifier(maker_->publicKeyLine()).verify(file.string(), forgedSignature), Verdict::BadSignature);
}

TEST_F(SignatureTest, AnAlteredTrustedCommentIsRefused)
{
    const fs::path file = program("comment.bin");
    maker_->sign(file, file.string() + ".minisig", false, "timestamp:1 file:Borvane.exe");
    std::string signature = readText(file.string() + ".minisig");
    const std::size_t at = signature.find("file:Borvane.exe");
    ASSERT_NE(at, std::string::npos);
    // 16 is the length of "file:Borvane.exe"; only the case of the extension changes, and the
    // trusted comment is covered by the signature.
    signature.replace(at, 16, "file:Borvane.EXE");
    EXPECT_EQ(MinisignVerifier(maker_->publicKeyLine()).verify(file.string(), signature), Verdict::BadSignature);
}

TEST_F(SignatureTest, MalformedSignaturesAndKeysVerifyNothing)
{
    const fs::path file = program("malformed.bin");
    maker_->sign(file, file.string() + ".minisig");
    const std::string good = readText(file.string() + ".minisig");
    MinisignVerifier verifier(maker_->publicKeyLine());
    ASSERT_EQ(verifier.verify(file.string(), good), Verdict::Valid);

    std::string crlf;
    for (const char c : good) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // Line endings written as CRLF still verify, so a signature file saved with Windows line
    // endings is accepted.
    EXPECT_EQ(verifier.verify(file.string(), crlf), Verdict::Valid);

    const std::size_t firstEnd = good.find('\n');
    const std::size_t secondEnd = good.find('\n', firstEnd + 1);
    const std::string secondLine = good.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    std::string otherAlgorithm = good;
    otherAlgorithm.replace(firstEnd + 1, 3, "RWZ"); // base64 of "Ef..."
    std::string shortened = good;
    // Removes four base64 characters from the signature line, three decoded bytes, so the line
    // decodes to the wrong length.
    shortened.erase(firstEnd + 5, 4);
    // An empty text, a web page, only the first two lines, everything but the first line, an
    // unknown algorithm, a shortened signature and an extra trailing line must all be reported as
    // malformed.
    for (const std::string& bad : {std::string(), std::string("<html>404</html>"), good.substr(0, secondEnd + 1),
                                   good.substr(firstEnd + 1), otherAlgorithm, shortened,
                                   good + "one more line\n"}) {
        EXPECT_EQ(verifier.verify(file.string(), bad), Verdict::Malformed) << bad;
    }
    // A file that cannot be read gives its own verdict, even with a signature that verifies
    // elsewhere.
    EXPECT_EQ(verifier.verify((folder_->path() / "missing.bin").string(), good), Verdict::Unreadable);

    // The signature's base64 line is no public key either; a verifier without a key reports
    // malformed input rather than a failed check.
    for (const std::string& key : {std::string(), std::string("not a key"), secondLine}) {
        MinisignVerifier keyless(key);
        EXPECT_FALSE(keyless.hasKey());
        EXPECT_EQ(keyless.verify(file.string(), good), Verdict::Malformed);
    }
    // Appending "AAAA" adds three decoded bytes, so the key has the wrong length and parsing
    // yields nothing.
    EXPECT_FALSE(parseMinisignPublicKey(maker_->publicKeyLine() + "AAAA"));
}

} // namespace
