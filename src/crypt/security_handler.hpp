#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "crypt/bytes.hpp"
#include "crypt/crypt_target.hpp"
#include "crypt/encryption_dict.hpp"
#include "crypt/encryption_settings.hpp"
#include "crypt/error.hpp"
#include "crypt/secret_bytes.hpp"

namespace folionix::crypt {

struct Permissions {
    std::int32_t bits = 0;  // the effective /P bits (revision 2 has no bits 9 to 12: see permissions())
    bool owner = false;     // the owner password was accepted: no restriction applies

    bool operator==(const Permissions&) const = default;
};

// The standard security handler of one document: the file key and the dictionary values it was
// derived from. Immutable once built; documents share it behind reference-counted handles, and
// it is move-only because it holds the key.
struct SecurityHandler {
    EncryptionDict dict;
    SecretBytes file_key;  // 5 to 16 bytes for revisions 2 to 4, 32 for revisions 5 and 6
    // Revisions 2 to 4: the user password found in /O when the owner password was accepted, or
    // the user password given for new encryption; absent otherwise.
    std::optional<SecretBytes> user_password;
    bool user_only = false;  // only the user password matched

    // Opens the dictionary with a password (absent and empty alike); id0 is the first string of
    // the trailer's /ID, empty when there is none.
    static Result<SecurityHandler> make(EncryptionDict dict, ByteView id0,
                                        std::optional<std::string_view> password);

    // A new handler when the password is the owner password of the same document; this one is
    // not changed.
    Result<SecurityHandler> authenticate_owner(ByteView id0,
                                               std::optional<std::string_view> password) const;

    // The handler, with freshly computed dictionary values, for a document given new passwords.
    static SecurityHandler for_new_encryption(const EncryptionSettings& settings, ByteView id0);

    // Decrypts /Perms on every call (it is 16 bytes); /P alone counts when /Perms is unusable.
    Permissions permissions() const;

    CryptMethod method_for(const CryptTarget& target) const;
};

// The first k bytes of SHA-256(seed, label, four zero bytes): key material for new encryption.
SecretBytes derive_bytes(const Seed& seed, std::string_view label, std::size_t k);

}  // namespace folionix::crypt
