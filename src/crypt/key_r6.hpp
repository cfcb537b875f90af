#pragma once

#include <cstdint>
#include <optional>

#include "crypt/bytes.hpp"
#include "crypt/encryption_dict.hpp"
#include "crypt/error.hpp"
#include "crypt/secret_bytes.hpp"

// The hash and password checks of revisions 5 and 6. Passwords are in their revision-6 form.
namespace folionix::crypt {

// The password hash: one SHA-256 for revision 5; for revision 6 the rounds of AES-128-CBC and
// SHA-2 that make guessing expensive. salt is 8 bytes, udata empty or the 48 bytes of /U.
// 32 bytes.
SecretBytes hash_r6(std::int64_t revision, ByteView password, ByteView salt, ByteView udata);

enum class PasswordRole : std::uint8_t { Owner, User };

// The file key (32 bytes) when the password matches in the role, none when it does not;
// Malformed when /O, /U, /OE or /UE are too short to be checked.
Result<std::optional<SecretBytes>> check_password_r6(const EncryptionDict& dict,
                                                     ByteView password, PasswordRole role);

}  // namespace folionix::crypt
