#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "crypt/bytes.hpp"
#include "crypt/encryption_dict.hpp"
#include "crypt/secret_bytes.hpp"

// The key derivations and password checks of revisions 2 to 4. Passwords are passed unpadded
// (at most 32 bytes count) and padded here.
namespace folionix::crypt {

// n: 5 bytes for revision 2, else /Length in bits clamped to 40..128, divided by 8.
std::size_t key_length_r4(const EncryptionDict& dict);

// The file key from a user password.
SecretBytes file_key_r4(const EncryptionDict& dict, ByteView password, ByteView id0);

// The /U value that a file key gives (32 bytes).
std::array<std::uint8_t, 32> compute_u_r4(const EncryptionDict& dict, ByteView file_key,
                                          ByteView id0);

// The file key when the password is the user password.
std::optional<SecretBytes> check_user_r4(const EncryptionDict& dict, ByteView password,
                                         ByteView id0);

// As check_user_r4; when that fails for a revision-4 dictionary with /EncryptMetadata false, it
// tries once more as if metadata were encrypted, because some writers leave the four FF bytes out
// of the key.
std::optional<SecretBytes> check_user_r4_lenient(const EncryptionDict& dict, ByteView password,
                                                 ByteView id0);

// The RC4 key that protects the user password inside /O.
SecretBytes owner_key_r4(const EncryptionDict& dict, ByteView owner_password);

struct OwnerMatch {
    SecretBytes file_key;
    SecretBytes user_password;  // the user password found in /O, without its padding
};

// The file key and the user password when the password is the owner password.
std::optional<OwnerMatch> check_owner_r4(const EncryptionDict& dict, ByteView owner_password,
                                         ByteView id0);

// The /O value for new passwords (32 bytes).
std::array<std::uint8_t, 32> compute_o_r4(const EncryptionDict& dict, ByteView owner_password,
                                          ByteView user_password);

}  // namespace folionix::crypt
