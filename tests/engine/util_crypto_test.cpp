/*
 * Checks the Base64 codec and AES-256 in ECB mode with PKCS7 padding, each alone and then chained,
 * as in DecryptBase64Aes, which decodes the text and deciphers the result. Fixed vectors from
 * outside tie the output to the standards, and round trips cover the lengths around a block edge.
 * Bad input must answer an empty optional, and for the cipher also an error line that gives the
 * cause. An empty optional and an empty string are therefore different answers: the second is a
 * successful decryption of an empty text.
 */
#include "engine/util/Crypto.h"
#include "engine/util/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::AesEcbDecrypt;
using engine::AesEcbEncrypt;
using engine::Base64Decode;
using engine::Base64Encode;
using engine::DecryptBase64Aes;
using engine::LogCapture;
using engine::LogLevel;

// The 32 characters are themselves the 32 key bytes; they are not hex digits to be decoded.
const std::string Key = "0123456789abcdef0123456789ABCDEF";

// Turns each pair of digits into one byte. An odd last digit is dropped, and std::stoi throws when
// a pair does not begin with a hex digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

TEST(Base64Test, RoundTripsAndMatchesKnownText) {
    struct Case {
        std::string plain, encoded;
    };
    // One, two and three bytes give two, one and no padding signs. The last case is built with an
    // explicit length because its first byte is NUL, which would otherwise end the string at once.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{std::string("\0\xff\x10", 3), "AP8Q"}}) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(Base64Decode("Zm9v\nYmFy\r\n"), "foobar") << "line breaks of a text file are ignored";
}

TEST(Base64Test, RejectsMalformedText) {
    // Covers missing, surplus and misplaced padding, text after the padding, and characters
    // outside the standard alphabet. The '-' and '_' of the URL variant count as outside too.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!mFy", "Zg==Zg==", "=Zg=", "Zm-v", "Zm9v_mFy", "Zg=a"})
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(AesTest, MatchesKnownVectors) {
    // NIST SP 800-38A, ECB-AES256, first block; PKCS7 adds a whole block of padding.
    std::string nistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto block = AesEcbEncrypt(nistKey, FromHex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 32u);
    EXPECT_EQ(block->substr(0, 16), FromHex("f3eed1bdb5d2a03c064b5a7e3db181f8"));

    // Made with: openssl enc -aes-256-ecb -K <hex of Key> -nosalt | base64
    const std::string notice = "Blockwalker — an original game by its authors.";
    const std::string cipherText =
        "yuPROIe0a8Rmf65eXs3BocU5P59yr86kJT+3t+vlyMG4zJXhg7dE5n4ACQYBZFUI7SJUzum7NuGRIaTrlarSaw==";
    EXPECT_EQ(DecryptBase64Aes(Key, cipherText), notice);
    auto encrypted = AesEcbEncrypt(Key, notice);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(Base64Encode(*encrypted), cipherText);
    // The notice is 48 bytes in UTF-8, three whole blocks, so its padding fills a fourth. ECB
    // enciphers equal blocks alike, which is why this text is also the end of the cipher text
    // above.
    EXPECT_EQ(DecryptBase64Aes(Key, "7SJUzum7NuGRIaTrlarSaw=="), "") << "an empty text is one padding block";
}

TEST(AesTest, RoundTripsEveryLengthAroundTheBlockSize) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        std::string plain(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            plain[i] = static_cast<char>(i * 37 + 5);
        auto encrypted = AesEcbEncrypt(Key, plain);
        ASSERT_TRUE(encrypted);
        // Padding adds 1 to 16 bytes, so the size goes up to the next multiple of 16 even from a
        // whole block: 15 gives 16, 16 gives 32, and 1000 gives 1008.
        EXPECT_EQ(encrypted->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(AesEcbDecrypt(Key, *encrypted), plain) << length;
    }
}

TEST(AesTest, BadKeysPaddingAndTextAnswerNoneWithAnErrorLine) {
    struct Case {
        const char* name;
        std::string key;
        std::string base64;
        const char* logged;
    };
    // Each case must fail at its own stage, told by the logged fragment. The partial block is
    // valid Base64 of 20 characters, thus 15 bytes. The empty text decodes to no bytes at all,
    // which is refused because even an empty plain text has one block.
    const std::vector<Case> cases = {
        {"short key", Key.substr(0, 31), "7SJUzum7NuGRIaTrlarSaw==", "must be 32 bytes, not 31"},
        {"long key", Key + "x", "7SJUzum7NuGRIaTrlarSaw==", "must be 32 bytes, not 33"},
        // Blocks enciphered without padding whose last bytes are not valid PKCS7.
        {"zero pad byte", Key, "rungnYOP2xTMTmvqRMmutg==", "bad padding"},
        {"uneven pad", Key, "BEv4K10ZuqIzgZgLtzLn6w==", "bad padding"},
        {"partial block", Key, "7SJUzum7NuGRIaTrlarS", "not a whole number of blocks"},
        {"empty", Key, "", "not a whole number of blocks"},
        {"bad base64", Key, "7SJUzum7NuGRIaTrlarSaw=", "not valid Base64"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that an error line of an earlier case cannot satisfy
        // this one.
        LogCapture capture;
        EXPECT_EQ(DecryptBase64Aes(c.key, c.base64), std::nullopt) << c.name;
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, c.logged))
            << c.name << ": " << capture.Last().text;
        EXPECT_FALSE(capture.ContainsFragment(LogLevel::Error, Key)) << "the key is never logged";
    }
    LogCapture capture;
    EXPECT_EQ(AesEcbEncrypt("short", "text"), std::nullopt);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "must be 32 bytes, not 5"));
}

} // namespace
