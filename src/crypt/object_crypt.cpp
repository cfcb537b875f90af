#include "crypt/object_crypt.hpp"

#include <algorithm>

#include "crypt/aes.hpp"
#include "crypt/digest.hpp"
#include "crypt/rc4.hpp"

namespace folionix::crypt {

SecretBytes object_key(ByteView file_key, CryptMethod method, std::uint32_t number,
                       std::uint16_t generation) {
    if (method == CryptMethod::AesV3) {
        return SecretBytes(file_key);
    }
    const std::uint8_t id[5] = {
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(generation),
        static_cast<std::uint8_t>(generation >> 8)};
    static constexpr std::uint8_t kAesSalt[4] = {'s', 'A', 'l', 'T'};
    SecretBytes key(16);
    digest(DigestKind::Md5,
           {file_key, id, method == CryptMethod::AesV2 ? ByteView(kAesSalt) : ByteView()},
           key.span());
    key.truncate(std::min<std::size_t>(file_key.size() + 5, 16));
    return key;
}

Bytes crypt_bytes(ByteView file_key, CryptMethod method, std::uint32_t number,
                  std::uint16_t generation, ByteView data, bool encrypt) {
    if (method == CryptMethod::None) {
        return Bytes(data.begin(), data.end());
    }
    const SecretBytes key = object_key(file_key, method, number, generation);
    if (method == CryptMethod::V2) {
        return rc4(key, data);
    }
    if (!encrypt) {
        if (data.size() < kAesBlock) {
            return {};
        }
        return aes_cbc_decrypt(key, data.first(kAesBlock), data.subspan(kAesBlock), true);
    }
    const std::uint8_t object[6] = {
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24),
        static_cast<std::uint8_t>(generation), static_cast<std::uint8_t>(generation >> 8)};
    const auto hash = sha256({key, object, data});
    const ByteView iv = ByteView(hash).first(kAesBlock);
    Bytes out(iv.begin(), iv.end());
    const Bytes body = aes_cbc_encrypt(key, iv, data, true);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace folionix::crypt
