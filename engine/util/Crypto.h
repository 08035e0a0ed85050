#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 with padding, no line breaks.
std::string Base64Encode(std::string_view data);
// Strict: only the standard alphabet, whole groups of four and correct padding. ASCII white space
// (line breaks of a text file) is ignored. Anything else answers none.
std::optional<std::string> Base64Decode(std::string_view text);

// AES-256-ECB with PKCS7 padding. The key is exactly 32 bytes; any other length, bad padding or a
// wrong key answers none with a log line. The key itself is never logged.
std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plaintext);
std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view ciphertext);

// Base64 text of an AES-256-ECB ciphertext -> the plaintext.
std::optional<std::string> DecryptBase64Aes(std::string_view key, std::string_view base64Text);

} // namespace engine
