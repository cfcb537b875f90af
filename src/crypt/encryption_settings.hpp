#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace folionix::crypt {

// The encryption a document gets with new passwords.
enum class Algorithm : std::uint8_t {
    Rc4Key40,
    Rc4Key128,
    Aes128,
    Aes256,
};

using Seed = std::array<std::uint8_t, 32>;

// The input for new passwords. Holds secrets, so it is move-only and wiped when released.
struct EncryptionSettings {
    Seed seed{};                 // fresh random bytes for every new encryption (random_seed)
    std::string user_password;   // UTF-8; empty for none
    std::string owner_password;  // UTF-8
    std::int32_t permissions = 0;  // /P bits as the user chose them
    Algorithm algorithm = Algorithm::Aes256;
    bool encrypt_metadata = true;

    EncryptionSettings() = default;
    EncryptionSettings(EncryptionSettings&&) = default;
    EncryptionSettings& operator=(EncryptionSettings&&) = default;
    EncryptionSettings(const EncryptionSettings&) = delete;
    EncryptionSettings& operator=(const EncryptionSettings&) = delete;
    ~EncryptionSettings();
};

// 32 bytes from the platform's random source, for EncryptionSettings::seed and the permissions
// password generated beside it; stops the program when the source gives none.
Seed random_seed();

}  // namespace folionix::crypt
