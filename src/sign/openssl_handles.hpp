#pragma once

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <memory>

namespace folionix::sign {

// Owning handles of OpenSSL objects, freed with their own free functions.
template <typename T, void (*Free)(T*)>
struct OpensslFree {
    void operator()(T* p) const { Free(p); }
};

using BigNum = std::unique_ptr<BIGNUM, OpensslFree<BIGNUM, BN_free>>;
using BnContext = std::unique_ptr<BN_CTX, OpensslFree<BN_CTX, BN_CTX_free>>;
using EcGroup = std::unique_ptr<EC_GROUP, OpensslFree<EC_GROUP, EC_GROUP_free>>;
using EcPoint = std::unique_ptr<EC_POINT, OpensslFree<EC_POINT, EC_POINT_free>>;
using Pkey = std::unique_ptr<EVP_PKEY, OpensslFree<EVP_PKEY, EVP_PKEY_free>>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, OpensslFree<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using MdContext = std::unique_ptr<EVP_MD_CTX, OpensslFree<EVP_MD_CTX, EVP_MD_CTX_free>>;

inline BigNum bn_from_bytes(const unsigned char* data, std::size_t size) {
    return BigNum(BN_bin2bn(data, static_cast<int>(size), nullptr));
}

// Loads the default and legacy providers once, default first: loading any provider explicitly
// switches off the implicit default one.
void load_providers();

}  // namespace folionix::sign
