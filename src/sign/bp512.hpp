#pragma once

#include <string_view>

#include "sign/bytes.hpp"
#include "sign/error.hpp"
#include "sign/openssl_handles.hpp"

// ECDSA on brainpoolP512r1 on arithmetic of our own: 512-bit integers of the big-number
// library, affine points and a plain double-and-add multiplication. Verification only, so
// nothing here handles a secret and nothing needs to run in constant time.
namespace folionix::sign::bp512 {

// A point: the point at infinity, or (x, y) with both below p.
struct Point {
    bool infinity = true;
    BigNum x;
    BigNum y;
};

// The six domain parameters of RFC 5639, read from their hexadecimal texts.
struct Curve {
    BigNum p;
    BigNum a;
    BigNum b;
    BigNum gx;
    BigNum gy;
    BigNum n;

    // y^2 = x^3 + a x + b (mod p).
    bool contains(const BIGNUM* x, const BIGNUM* y, BN_CTX* ctx) const;
    Point generator() const;
};

// Nothing when the big-number library cannot allocate.
std::optional<Curve> read_curve();

// At most 64 big-endian octets, zero-filled on the left, as an integer.
BigNum integer_from_octets(ByteView octets);
// A 128-digit hexadecimal text (most significant digit first) as an integer.
BigNum parse_hex_constant(std::string_view hex);

Point copy(const Point& point);
Point add(const Curve& curve, const Point& first, const Point& second, BN_CTX* ctx);
// Twice a point (the arithmetic's "double", a word the language keeps for itself).
Point twice(const Curve& curve, const Point& point, BN_CTX* ctx);
Point multiply(const Curve& curve, const Point& point, const BIGNUM* scalar, BN_CTX* ctx);

// The check of one signature: `rs` is r then s, 64 octets each, the key an uncompressed point.
// The key that is not 129 octets beginning with 0x04, has a coordinate not below p or lies off
// the curve fails with "brainpoolP512r1 key or signature".
Result<bool> verify(ByteView key, ByteView digest, ByteView rs);

}  // namespace folionix::sign::bp512
