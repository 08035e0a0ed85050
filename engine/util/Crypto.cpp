/*
 * Converts between raw bytes, Base64 text and AES-256-ECB ciphertext through OpenSSL's EVP
 * functions. Both cipher directions go through Run, which checks the key and input sizes before it
 * creates a context. A failed step gives an empty optional, never partial output, and no state is
 * kept between calls.
 */
#include "engine/util/Crypto.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr std::size_t KeyBytes = 32;
constexpr std::size_t BlockBytes = 16;
// EVP takes int lengths; larger inputs are refused rather than truncated.
constexpr std::size_t MaxInput = INT_MAX - 2 * BlockBytes;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view input) {
    const char* what = encrypt ? "AES encrypt" : "AES decrypt";
    if (key.size() != KeyBytes) {
        Log::Error("{} refused: the key must be {} bytes, not {}", what, KeyBytes, key.size());
        return std::nullopt;
    }
    if (input.size() > MaxInput) {
        Log::Error("{} refused: {} bytes is too large", what, input.size());
        return std::nullopt;
    }
    // Padding always adds at least one byte, so a ciphertext is never empty and is a multiple of
    // 16. Empty plaintext is fine and encrypts to one block.
    if (!encrypt && (input.empty() || input.size() % BlockBytes != 0)) {
        Log::Error("{} failed: {} bytes is not a whole number of blocks", what, input.size());
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    // ECB uses no initialisation vector, hence the null. Padding is on by default in EVP.
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, Bytes(key), nullptr,
                                      encrypt ? 1 : 0) != 1) {
        Log::Error("{} failed: the cipher could not start", what);
        return std::nullopt;
    }
    // One block of room to spare, since padding can add a whole block: 32 bytes encrypt to 48.
    std::string output(input.size() + BlockBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    // Final must follow Update and write where it stopped: it adds the padded last block, or
    // checks and strips the padding when decrypting.
    if (EVP_CipherUpdate(context.get(), out, &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
        Log::Error(encrypt ? "AES encrypt failed" : "AES decrypt failed: bad padding or wrong key");
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

} // namespace

std::string Base64Encode(std::string_view data) {
    std::string out;
    // Encoded in slices so no length ever overflows EVP's int.
    constexpr std::size_t Slice = 3 * 1024 * 1024;
    // The slice length is a multiple of 3, so only the last slice can end in '='; otherwise
    // padding would land in the middle of the text.
    for (std::size_t start = 0; start < data.size(); start += Slice) {
        std::string_view part = data.substr(start, Slice);
        // The extra byte is for the terminating zero EVP_EncodeBlock writes: 4 bytes of input need
        // 8 characters plus 1, and the resize drops it.
        std::string encoded(4 * ((part.size() + 2) / 3) + 1, '\0');
        int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), Bytes(part),
                                     static_cast<int>(part.size()));
        encoded.resize(static_cast<std::size_t>(length));
        out += encoded;
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean += c;
    if (clean.size() % 4 != 0 || clean.size() > MaxInput) return std::nullopt;
    // At most two '=' are counted as padding. A third, as in "A===", is left to the alphabet
    // check, which refuses it.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i + padding < clean.size(); ++i)
        if (!IsBase64Char(clean[i])) return std::nullopt;
    // Empty or all-blank text is valid and decodes to an empty string, not to none.
    if (clean.empty()) return std::string();
    // Four characters make three bytes before padding is taken off: "TWE=" gives 3, then 2 remain.
    std::string decoded(clean.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()), Bytes(clean),
                                 static_cast<int>(clean.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes.
    decoded.resize(static_cast<std::size_t>(length) - padding);
    return decoded;
}

std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plaintext) {
    return Run(true, key, plaintext);
}

std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view ciphertext) {
    return Run(false, key, ciphertext);
}

std::optional<std::string> DecryptBase64Aes(std::string_view key, std::string_view base64Text) {
    auto ciphertext = Base64Decode(base64Text);
    if (!ciphertext) {
        Log::Error("AES decrypt failed: the text is not valid Base64");
        return std::nullopt;
    }
    // Empty text passes the decoding but is refused here, as no ciphertext is empty.
    return AesEcbDecrypt(key, *ciphertext);
}

} // namespace engine
