#include "crypt/encryption_dict.hpp"

namespace folionix::crypt {

CryptMethod crypt_method_from_name(std::string_view cfm) {
    if (cfm == "V2") {
        return CryptMethod::V2;
    }
    if (cfm == "AESV2") {
        return CryptMethod::AesV2;
    }
    if (cfm == "AESV3") {
        return CryptMethod::AesV3;
    }
    return CryptMethod::None;
}

}  // namespace folionix::crypt
