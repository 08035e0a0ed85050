#pragma once
// The cipher of the ownership notice: AES-256 in ECB mode with PKCS7 padding, under the key of the
// cipherKey setting (32 ASCII characters).
#include <optional>
#include <string>

class SEncryption {
  public:
    // The raw cipher bytes of the text (not Base64); none when the key is unusable.
    static std::optional<std::string> EncryptString(const std::string& text);
    // Base64 text of cipher bytes -> the text; none, logged, on bad Base64 or a key that does not fit.
    static std::optional<std::string> DecryptString(const std::string& data);
    // The key bytes: the cipherKey setting as it stands now.
    static std::string keyArray();
};
