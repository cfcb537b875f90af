/*
 * Verifies Ed25519 signatures by running extra checks ahead of OpenSSL's own verification. The key
 * is decoded to a curve point first, and failure there is an error; then S is compared with the
 * group order, R is decoded, and both points are tested for small order, each failure giving
 * false. Only then does OpenSSL check the signature equation. The point arithmetic lives in a
 * helper object made anew for each call, which holds the prime, the curve constant and scratch
 * space.
 */
#include "sign/ed25519.hpp"

#include <array>
#include <optional>

#include <openssl/err.h>

#include "sign/openssl_handles.hpp"

namespace folionix::sign {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

// The group order L = 2^252 + 27742317777372353535851937790883648493, little-endian.
constexpr std::array<std::uint8_t, 32> kOrder = {
    0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

// Needs 32 octets. They are little-endian, so the comparison runs from index 31 down and the first
// difference decides: a top octet of 0x0f is below 0x10 and gives true at once, while 0x10
// followed by a nonzero s[30] gives false.
bool below_order(ByteView s) {
    for (std::size_t i = 32; i-- > 0;) {
        if (s[i] != kOrder[i]) {
            return s[i] < kOrder[i];
        }
    }
    return false;  // equal to L
}

// Field arithmetic modulo p = 2^255 - 19 on OpenSSL's big numbers, enough to decode points and
// to tell the eight points of small order.
class Field {
public:
    Field() : ctx_(BN_CTX_new()), p_(BN_new()), d_(BN_new()) {
        BN_set_bit(p_.get(), 255);
        BN_sub_word(p_.get(), 19);
        // d = -121665 / 121666
        BigNum num = number(121665);
        BigNum den = number(121666);
        // p - 121665 stands for -121665 modulo p.
        BN_sub(num.get(), p_.get(), num.get());
        BN_mod_inverse(den.get(), den.get(), p_.get(), ctx_.get());
        BN_mod_mul(d_.get(), num.get(), den.get(), p_.get(), ctx_.get());
    }

    struct Point {
        BigNum x;
        BigNum y;
    };

    // RFC 8032 5.1.3; nothing for a non-canonical y, an x without a square root, or x = 0 with
    // the sign bit set.
    std::optional<Point> decode(ByteView encoding) {
        // The encoding must have 32 octets. It is reversed to big-endian for OpenSSL, which brings
        // the sign of x, the top bit of the last octet, to the top of be[0]. That bit is cleared
        // before y is compared with p.
        std::array<std::uint8_t, 32> be{};
        for (std::size_t i = 0; i < 32; ++i) {
            be[i] = encoding[31 - i];
        }
        const bool sign = (be[0] & 0x80) != 0;
        be[0] &= 0x7F;
        BigNum y = bn_from_bytes(be.data(), be.size());
        if (!y || BN_cmp(y.get(), p_.get()) >= 0) {
            return std::nullopt;
        }
        // The curve equation solved for x: x^2 = (y^2 - 1) / (d y^2 + 1). The divisor is never
        // zero, because -1 is a square modulo p and d is not.
        BigNum y2 = mul(y.get(), y.get());
        BigNum u = sub(y2.get(), number(1).get());
        BigNum v = add(mul(d_.get(), y2.get()).get(), number(1).get());
        BigNum x2 = div(u.get(), v.get());
        // This happens for y = 1 and y = p - 1. Zero has no odd counterpart, so a set sign bit has
        // no meaning here.
        if (BN_is_zero(x2.get())) {
            if (sign) {
                return std::nullopt;
            }
            return Point{number(0), std::move(y)};
        }
        BigNum x(BN_mod_sqrt(nullptr, x2.get(), p_.get(), ctx_.get()));
        if (!x) {
            ERR_clear_error();  // "not a square" stays out of later calls' error queue
            return std::nullopt;
        }
        // Either root may come back. As p is odd, p - x has the other parity, so one subtraction
        // gives the root the sign bit asks for.
        if ((BN_is_odd(x.get()) != 0) != sign) {
            BN_sub(x.get(), p_.get(), x.get());
        }
        return Point{std::move(x), std::move(y)};
    }

    // Whether eight times the point is the identity.
    bool small_order(const Point& point) {
        Point q{BigNum(BN_dup(point.x.get())), BigNum(BN_dup(point.y.get()))};
        for (int i = 0; i < 3; ++i) {
            q = add_points(q, q);
        }
        return BN_is_zero(q.x.get()) && BN_is_one(q.y.get());
    }

private:
    BigNum number(unsigned long v) {
        BigNum n(BN_new());
        BN_set_word(n.get(), v);
        return n;
    }
    // The arithmetic helpers return new numbers reduced modulo p. Callers nest them freely because
    // a temporary lives until the end of the full expression.
    BigNum mul(const BIGNUM* a, const BIGNUM* b) {
        BigNum r(BN_new());
        BN_mod_mul(r.get(), a, b, p_.get(), ctx_.get());
        return r;
    }
    BigNum add(const BIGNUM* a, const BIGNUM* b) {
        BigNum r(BN_new());
        BN_mod_add(r.get(), a, b, p_.get(), ctx_.get());
        return r;
    }
    BigNum sub(const BIGNUM* a, const BIGNUM* b) {
        BigNum r(BN_new());
        BN_mod_sub(r.get(), a, b, p_.get(), ctx_.get());
        return r;
    }
    // Divides by multiplying with the inverse, so b must not be zero modulo p.
    BigNum div(const BIGNUM* a, const BIGNUM* b) {
        BigNum inv(BN_new());
        BN_mod_inverse(inv.get(), b, p_.get(), ctx_.get());
        return mul(a, inv.get());
    }

    // The complete addition law of the twisted Edwards curve -x^2 + y^2 = 1 + d x^2 y^2.
    Point add_points(const Point& a, const Point& b) {
        BigNum xy = mul(mul(a.x.get(), b.x.get()).get(), mul(a.y.get(), b.y.get()).get());
        BigNum dxy = mul(d_.get(), xy.get());
        BigNum one = number(1);
        BigNum x = div(add(mul(a.x.get(), b.y.get()).get(), mul(a.y.get(), b.x.get()).get()).get(),
                       add(one.get(), dxy.get()).get());
        BigNum y = div(add(mul(a.y.get(), b.y.get()).get(), mul(a.x.get(), b.x.get()).get()).get(),
                       sub(one.get(), dxy.get()).get());
        return Point{std::move(x), std::move(y)};
    }

    // Scratch space shared by the operations, so one object must not be used from two threads at
    // once.
    BnContext ctx_;
    BigNum p_;
    BigNum d_;
};

}  // namespace

Result<bool> verify_ed25519_strict(ByteView key, ByteView message, ByteView signature) {
    Field field;
    // The length is tested first because decoding reads 32 octets.
    const auto a = key.size() == kKeySize ? field.decode(key) : std::nullopt;
    if (!a) {
        return std::unexpected(Error::malformed("Ed25519 key"));
    }
    if (signature.size() != kSignatureSize || !below_order(signature.subspan(32))) {
        return false;
    }
    const auto r = field.decode(signature.first(32));
    if (!r || field.small_order(*r) || field.small_order(*a)) {
        return false;
    }
    const Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    MdContext ctx(EVP_MD_CTX_new());
    // No digest is named, since Ed25519 does its own hashing and takes the whole message in one
    // call.
    if (!pkey || !ctx ||
        EVP_DigestVerifyInit_ex(ctx.get(), nullptr, nullptr, nullptr, nullptr, pkey.get(),
                                nullptr) != 1) {
        return std::unexpected(Error::crypto("Ed25519 verification failed"));
    }
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}

}  // namespace folionix::sign
