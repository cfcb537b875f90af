/*
 * Turns the signature bytes a key store gives back into the form CMS carries. RSA bytes pass
 * through unchanged, while P-256 and P-384 values are split in half, checked against the curve's
 * group order and written as a DER sequence of two integers.
 */
#include "sign/store/signature_form.hpp"

#include <openssl/ec.h>

#include <fmt/format.h>

#include "sign/der/writer.hpp"
#include "sign/ec_curves.hpp"
#include "sign/openssl_handles.hpp"

namespace folionix::sign::store {
namespace {

// 0 < value < n.
bool in_group_range(ByteView value, const BIGNUM* order) {
    const BigNum number = bn_from_bytes(value.data(), value.size());
    // A null number means the conversion failed; it counts as out of range and is never compared.
    return number && !BN_is_zero(number.get()) && BN_cmp(number.get(), order) < 0;
}

}  // namespace

Result<Bytes> signature_to_cms(const KeyAlgorithm& public_key, ByteView signature) {
    using Kind = KeyAlgorithm::Kind;
    if (public_key.kind == Kind::Rsa) {
        return to_bytes(signature);
    }
    if (public_key.kind != Kind::EcdsaP256 && public_key.kind != Kind::EcdsaP384) {
        return std::unexpected(
            Error::unsupported(fmt::format("signing with {} keys", public_key.name())));
    }
    const EcCurve curve = *curve_of(public_key.kind);
    const Error invalid =
        Error::crypto(fmt::format("the key store returned an invalid {} signature: signature error",
                                  public_key.kind == Kind::EcdsaP256 ? "P-256" : "P-384"));
    const EcGroup group(EC_GROUP_new_by_curve_name(curve.nid));
    // The length is checked before the split, which relies on it: P-256 has width 32, so 64 octets
    // give r in 0 to 31 and s in 32 to 63.
    if (!group || signature.size() != 2 * curve.width) {
        return std::unexpected(invalid);
    }
    const ByteView r = signature.first(curve.width);
    const ByteView s = signature.subspan(curve.width);
    const BIGNUM* order = EC_GROUP_get0_order(group.get());
    if (!in_group_range(r, order) || !in_group_range(s, order)) {
        return std::unexpected(invalid);
    }
    return der::encode_sequence({der::encode_unsigned_integer(r), der::encode_unsigned_integer(s)});
}

}  // namespace folionix::sign::store
