/*
 * Hands both directions to the engine's AES helpers, fetching the key afresh on each call;
 * EncryptString's output needs Base64 encoding before DecryptString can read it.
 */
#include "ui/SEncryption.h"

#include "core/GameSettings.h"
#include "engine/util/Crypto.h"

std::string SEncryption::keyArray() {
    return GameSettings::Get().cipherKey;
}

std::optional<std::string> SEncryption::EncryptString(const std::string& text) {
    return engine::AesEcbEncrypt(keyArray(), text);
}

std::optional<std::string> SEncryption::DecryptString(const std::string& data) {
    return engine::DecryptBase64Aes(keyArray(), data);
}
