/*
 * Checks an ECDSA signature over a ready digest. The key's point is decoded first, then re-encoded
 * in one uniform shape for OpenSSL; the signature is split into r and s, range-checked and written
 * as fresh DER before OpenSSL verifies it. One curve leaves this path early for separate
 * arithmetic. An unusable key or a failing library call is returned as an error, while a signature
 * that cannot be read or does not match is a plain false.
 */
#include "sign/ecdsa_verify.hpp"

#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include "sign/bp512.hpp"
#include "sign/der/writer.hpp"
#include "sign/ec_curves.hpp"
#include "sign/openssl_handles.hpp"
#include "sign/verify.hpp"

namespace folionix::sign {
namespace {

using ParamBuild =
    std::unique_ptr<OSSL_PARAM_BLD, OpensslFree<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, OpensslFree<OSSL_PARAM, OSSL_PARAM_free>>;

// The key's point, decoded under our own rules: OpenSSL would also take the hybrid forms 0x06
// and 0x07 and a lone 0x00. Nothing when the point cannot be used.
EcPoint decode_point(const EC_GROUP* group, const EcCurve& curve, ByteView key, bool strict_form,
                     BN_CTX* ctx) {
    if (key.empty()) {
        return nullptr;
    }
    const std::uint8_t form = key[0];
    const std::size_t w = curve.width;
    // The length must fit the form exactly. For a 32-octet field, the uncompressed form has 65
    // octets, and the compressed and x-only forms have 33. Strict form leaves only the
    // uncompressed one.
    const bool shape_ok =
        (form == 0x04 && key.size() == 1 + 2 * w) ||
        (!strict_form && (form == 0x02 || form == 0x03 || form == 0x05) && key.size() == 1 + w);
    if (!shape_ok) {
        return nullptr;  // 0x00 (infinity) included: it is refused
    }
    EcPoint point(EC_POINT_new(group));
    if (!point) {
        return nullptr;
    }
    if (form != 0x05) {
        if (EC_POINT_oct2point(group, point.get(), key.data(), key.size(), ctx) != 1) {
            return nullptr;
        }
    } else {
        // x only: y is the smaller of the two square roots.
        BigNum x = bn_from_bytes(key.data() + 1, w);
        // The square root with an even y is loaded first, and other = p - y is the second root. As
        // p is odd, the two differ in parity, so the parity bit is enough to pick either. With p =
        // 23 and y = 18, other is 5; 18 is larger, so the bit is set to 1 and the point gets y =
        // 5. An x of p or more is refused, as is one that has no point on the curve.
        BigNum p(BN_new());
        BigNum y(BN_new());
        BigNum other(BN_new());
        if (!x || !p || !y || !other ||
            EC_GROUP_get_curve(group, p.get(), nullptr, nullptr, ctx) != 1 ||
            BN_cmp(x.get(), p.get()) >= 0 ||
            EC_POINT_set_compressed_coordinates(group, point.get(), x.get(), 0, ctx) != 1 ||
            EC_POINT_get_affine_coordinates(group, point.get(), nullptr, y.get(), ctx) != 1 ||
            BN_sub(other.get(), p.get(), y.get()) != 1) {
            return nullptr;
        }
        if (BN_cmp(y.get(), other.get()) > 0 &&
            EC_POINT_set_compressed_coordinates(group, point.get(), x.get(), 1, ctx) != 1) {
            return nullptr;
        }
    }
    // Every accepted form passes this last check, whichever branch filled the point.
    if (EC_POINT_is_at_infinity(group, point.get()) ||
        EC_POINT_is_on_curve(group, point.get(), ctx) != 1) {
        return nullptr;
    }
    return point;
}

// Builds an OpenSSL key from the decoded point, always in uncompressed form, so the form the key
// arrived in no longer matters. Returns null on any failure.
Pkey public_key(const EC_GROUP* group, const EcCurve& curve, const EC_POINT* point, BN_CTX* ctx) {
    // Room for the form octet and two coordinates of up to 66 octets, the field width of P-521.
    unsigned char encoded[1 + 2 * 66];
    const std::size_t size = EC_POINT_point2oct(group, point, POINT_CONVERSION_UNCOMPRESSED,
                                                encoded, sizeof encoded, ctx);
    // The builder keeps the name's address until the parameters are made from it.
    const std::string group_name(curve.name);
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (size == 0 || !build ||
        OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME,
                                        group_name.c_str(), 0) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded, size) !=
            1) {
        return nullptr;
    }
    Params params(OSSL_PARAM_BLD_to_param(build.get()));
    PkeyContext ctx_from(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx_from || EVP_PKEY_fromdata_init(ctx_from.get()) != 1 ||
        EVP_PKEY_fromdata(ctx_from.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        return nullptr;
    }
    // The returned handle takes ownership of the key that EVP_PKEY_fromdata allocated.
    return Pkey(key);
}

// A usable public key and its group's order.
struct DecodedKey {
    Pkey pkey;
    BigNum order;
};

// Turns the key's octets into an OpenSSL key. A curve that OpenSSL cannot supply is a crypto
// error, while a point that cannot be used is malformed data with the curve's own text.
Result<DecodedKey> decode_key(const KeyAlgorithm& key, const EcCurve& curve, bool strict_form) {
    BnContext ctx(BN_CTX_new());
    EcGroup group(EC_GROUP_new_by_curve_name(curve.nid));
    if (!ctx || !group) {
        return std::unexpected(Error::crypto("elliptic curve unavailable"));
    }
    const EcPoint point = decode_point(group.get(), curve, key.key, strict_form, ctx.get());
    if (!point) {
        return std::unexpected(Error::malformed(std::string(curve.key_error)));
    }
    DecodedKey decoded;
    decoded.pkey = public_key(group.get(), curve, point.get(), ctx.get());
    // Copied because the group that owns the order is freed when this function returns.
    decoded.order.reset(BN_dup(EC_GROUP_get0_order(group.get())));
    if (!decoded.pkey || !decoded.order) {
        return std::unexpected(Error::malformed(std::string(curve.key_error)));
    }
    return decoded;
}

}  // namespace

Result<bool> verify_ecdsa(const KeyAlgorithm& key, ByteView digest, ByteView signature,
                          Notes& notes) {
    const std::optional<EcCurve> curve = curve_of(key.kind);
    if (!curve) {
        return false;
    }
    // brainpoolP512r1 goes through arithmetic of our own, which takes only uncompressed keys;
    // its signature value is read before the key.
    if (key.kind == KeyAlgorithm::Kind::EcdsaBrainpoolP512r1) {
        const std::optional<Bytes> rs = decode_ecdsa_signature(signature, curve->width, notes);
        if (!rs) {
            return false;
        }
        return bp512::verify(key.key, digest, *rs);
    }
    // Non-strict, so compressed and x-only points are taken too. The key is decoded before the
    // signature, so a bad key is reported even when the signature is unreadable as well.
    const auto decoded = decode_key(key, *curve, false);
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    const std::optional<Bytes> rs = decode_ecdsa_signature(signature, curve->width, notes);
    if (!rs) {
        return false;
    }
    // The decoded value is r followed by s, each padded to the field width, so on a 32-octet field
    // s starts at octet 32.
    const ByteView r = ByteView(*rs).first(curve->width);
    const ByteView s = ByteView(*rs).subspan(curve->width);
    const BigNum bn_r = bn_from_bytes(r.data(), r.size());
    const BigNum bn_s = bn_from_bytes(s.data(), s.size());
    const BIGNUM* order = decoded->order.get();
    // Both values must lie in 1 to n - 1, as ECDSA requires.
    if (!bn_r || !bn_s || BN_is_zero(bn_r.get()) || BN_is_zero(bn_s.get()) ||
        BN_cmp(bn_r.get(), order) >= 0 || BN_cmp(bn_s.get(), order) >= 0) {
        return false;
    }
    // Encoding r and s afresh means OpenSSL sees plain DER whatever encoding the signature arrived
    // in.
    const Bytes der_signature =
        der::encode_sequence({der::encode_unsigned_integer(r), der::encode_unsigned_integer(s)});
    PkeyContext verify(EVP_PKEY_CTX_new_from_pkey(nullptr, decoded->pkey.get(), nullptr));
    if (!verify || EVP_PKEY_verify_init(verify.get()) != 1) {
        return std::unexpected(Error::crypto("ECDSA verification failed"));
    }
    // Only 1 means a match; 0 and negative results both become false.
    return EVP_PKEY_verify(verify.get(), der_signature.data(), der_signature.size(), digest.data(),
                           digest.size()) == 1;
}

}  // namespace folionix::sign
