#pragma once

#include <cstdint>

#include "crypt/bytes.hpp"
#include "crypt/encryption_dict.hpp"
#include "crypt/secret_bytes.hpp"

// Encryption of the strings and stream data of one object.
namespace folionix::crypt {

// The key of one object: the file key itself for AES-256, else derived from the file key, the
// object's number and generation (and a salt for AES-128).
SecretBytes object_key(ByteView file_key, CryptMethod method, std::uint32_t number,
                       std::uint16_t generation);

// The data encrypted (encrypt true) or decrypted for the object. AES output is a 16-byte iv and
// the padded cipher text; the iv is derived from the key, the object and the data, so the same
// data of the same object always encrypts to the same bytes. AES data shorter than one block
// decrypts to nothing, and bad padding stays in the output.
Bytes crypt_bytes(ByteView file_key, CryptMethod method, std::uint32_t number,
                  std::uint16_t generation, ByteView data, bool encrypt);

}  // namespace folionix::crypt
