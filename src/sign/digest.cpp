#include "sign/digest.hpp"

#include <array>

#include "crypt/digest.hpp"

namespace folionix::sign {
namespace {

// The crypt kind of each algorithm, in the order of DigestAlgorithm; names, OIDs and sizes are
// crypt's.
constexpr std::array<crypt::DigestKind, kDigestAlgorithmCount> kKinds = {
    crypt::DigestKind::Sha1,       crypt::DigestKind::Sha224,     crypt::DigestKind::Sha256,
    crypt::DigestKind::Sha384,     crypt::DigestKind::Sha512,     crypt::DigestKind::Sha512_224,
    crypt::DigestKind::Sha512_256, crypt::DigestKind::Sha3_224,   crypt::DigestKind::Sha3_256,
    crypt::DigestKind::Sha3_384,   crypt::DigestKind::Sha3_512,   crypt::DigestKind::Ripemd160,
};

}  // namespace

crypt::DigestKind crypt_kind(DigestAlgorithm algorithm) {
    return kKinds[static_cast<std::size_t>(algorithm)];
}

std::string_view digest_name(DigestAlgorithm algorithm) {
    return crypt::digest_name(crypt_kind(algorithm));
}

std::string_view digest_oid(DigestAlgorithm algorithm) {
    return crypt::digest_oid(crypt_kind(algorithm));
}

std::size_t digest_output_len(DigestAlgorithm algorithm) {
    return crypt::digest_size(crypt_kind(algorithm));
}

std::optional<DigestAlgorithm> digest_from_oid(std::string_view oid) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (crypt::digest_oid(kKinds[i]) == oid) {
            return static_cast<DigestAlgorithm>(i);
        }
    }
    return std::nullopt;
}

Bytes digest(DigestAlgorithm algorithm, std::span<const ByteView> slices) {
    Bytes out(digest_output_len(algorithm));
    crypt::digest(crypt_kind(algorithm), slices, out);
    return out;
}

Bytes digest(DigestAlgorithm algorithm, ByteView data) {
    return digest(algorithm, std::span<const ByteView>(&data, 1));
}

}  // namespace folionix::sign
