#include "sign/digest.hpp"

#include <array>

#include "crypt/digest.hpp"

namespace folionix::sign {
namespace {

struct DigestRow {
    std::string_view name;
    std::string_view oid;
    std::size_t output_len;
    crypt::DigestKind kind;
};

constexpr std::array<DigestRow, kDigestAlgorithmCount> kDigests = {{
    {"SHA-1", "1.3.14.3.2.26", 20, crypt::DigestKind::Sha1},
    {"SHA-224", "2.16.840.1.101.3.4.2.4", 28, crypt::DigestKind::Sha224},
    {"SHA-256", "2.16.840.1.101.3.4.2.1", 32, crypt::DigestKind::Sha256},
    {"SHA-384", "2.16.840.1.101.3.4.2.2", 48, crypt::DigestKind::Sha384},
    {"SHA-512", "2.16.840.1.101.3.4.2.3", 64, crypt::DigestKind::Sha512},
    {"SHA-512/224", "2.16.840.1.101.3.4.2.5", 28, crypt::DigestKind::Sha512_224},
    {"SHA-512/256", "2.16.840.1.101.3.4.2.6", 32, crypt::DigestKind::Sha512_256},
    {"SHA3-224", "2.16.840.1.101.3.4.2.7", 28, crypt::DigestKind::Sha3_224},
    {"SHA3-256", "2.16.840.1.101.3.4.2.8", 32, crypt::DigestKind::Sha3_256},
    {"SHA3-384", "2.16.840.1.101.3.4.2.9", 48, crypt::DigestKind::Sha3_384},
    {"SHA3-512", "2.16.840.1.101.3.4.2.10", 64, crypt::DigestKind::Sha3_512},
    {"RIPEMD-160", "1.3.36.3.2.1", 20, crypt::DigestKind::Ripemd160},
}};

const DigestRow& row(DigestAlgorithm algorithm) {
    return kDigests[static_cast<std::size_t>(algorithm)];
}

}  // namespace

std::string_view digest_name(DigestAlgorithm algorithm) { return row(algorithm).name; }

std::string_view digest_oid(DigestAlgorithm algorithm) { return row(algorithm).oid; }

std::size_t digest_output_len(DigestAlgorithm algorithm) { return row(algorithm).output_len; }

std::optional<DigestAlgorithm> digest_from_oid(std::string_view oid) {
    for (std::size_t i = 0; i < kDigests.size(); ++i) {
        if (kDigests[i].oid == oid) {
            return static_cast<DigestAlgorithm>(i);
        }
    }
    return std::nullopt;
}

Bytes digest(DigestAlgorithm algorithm, std::span<const ByteView> slices) {
    Bytes out(digest_output_len(algorithm));
    crypt::digest(row(algorithm).kind, slices, out);
    return out;
}

Bytes digest(DigestAlgorithm algorithm, ByteView data) {
    return digest(algorithm, std::span<const ByteView>(&data, 1));
}

}  // namespace folionix::sign
