#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypt/bytes.hpp"

namespace folionix::crypt {

// How a crypt filter encrypts.
enum class CryptMethod : std::uint8_t {
    None,   // no encryption
    V2,     // RC4
    AesV2,  // AES-128
    AesV3,  // AES-256
};

// The method a /CFM name gives: "V2", "AESV2" and "AESV3"; any other name, or none, gives None.
CryptMethod crypt_method_from_name(std::string_view cfm);

// One entry of /CF.
struct CryptFilter {
    std::string name;  // the key of the entry
    CryptMethod method = CryptMethod::None;

    bool operator==(const CryptFilter&) const = default;
};

// The values of one encryption dictionary, as read; names are without the slash, and an absent
// name is empty.
struct EncryptionDict {
    std::string filter;
    Bytes o;
    Bytes u;
    Bytes oe;
    Bytes ue;
    Bytes perms;
    std::vector<CryptFilter> crypt_filters;
    std::string stm_f;
    std::string str_f;
    std::string eff;
    std::int64_t v = 0;
    std::int64_t r = 0;
    std::int64_t length = 0;  // in bits
    std::int32_t p = 0;
    bool encrypt_metadata = true;

    EncryptionDict clone() const { return *this; }

    bool operator==(const EncryptionDict&) const = default;
};

}  // namespace folionix::crypt
