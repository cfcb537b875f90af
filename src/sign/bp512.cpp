/*
 * Verifies ECDSA signatures on the curve brainpoolP512r1 with affine point arithmetic on OpenSSL
 * big numbers. verify reads the constants, checks the key and the signature's two numbers, adds
 * two scalar multiples through multiply, add and twice, and compares the x coordinate of the sum
 * with the first number. A failed big-number step inside the point functions gives the same
 * Point{} as the point at infinity, and verify answers false when the final sum is infinity.
 */
#include "sign/bp512.hpp"

#include <algorithm>
#include <array>

namespace folionix::sign::bp512 {
namespace {

// Octets in one 512-bit number. The other sizes follow from it: 128 hex digits for a constant, 128
// octets for a signature, 129 for a key.
constexpr std::size_t kWidth = 64;

// Each constant must have exactly 128 lowercase hex digits. parse_hex_constant refuses other
// lengths and characters, and a single refused constant leaves read_curve without a curve.
constexpr std::string_view kP =
    "aadd9db8dbe9c48b3fd4e6ae33c9fc07cb308db3b3c9d20ed6639cca703308717d4d9b009bc66842aecda12ae6a380e62881ff2f2d82c68528aa6056583a48f3";
constexpr std::string_view kA =
    "7830a3318b603b89e2327145ac234cc594cbdd8d3df91610a83441caea9863bc2ded5d5aa8253aa10a2ef1c98b9ac8b57f1117a72bf2c7b9e7c1ac4d77fc94ca";
constexpr std::string_view kB =
    "3df91610a83441caea9863bc2ded5d5aa8253aa10a2ef1c98b9ac8b57f1117a72bf2c7b9e7c1ac4d77fc94cadc083e67984050b75ebae5dd2809bd638016f723";
constexpr std::string_view kGx =
    "81aee4bdd82ed9645a21322e9c4c6a9385ed9f70b5d916c1b43b62eef4d0098eff3b1f78e2d0d48d50d1687b93b97d5f7c6d5047406a5e688b352209bcb9f822";
constexpr std::string_view kGy =
    "7dde385d566332ecc0eabfa9cf7822fdf209f70024a57b1aa000c55b881f8111b2dcde494a5f485e5bca4bd88a2763aed1ca2b2fa8f0540678cd1e0f3ad80892";
constexpr std::string_view kN =
    "aadd9db8dbe9c48b3fd4e6ae33c9fc07cb308db3b3c9d20ed6639cca70330870553e5c414ca92619418661197fac10471db1d381085ddaddb58796829ca90069";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The result is null when the allocation fails, so callers test it before handing the number to
// the library.
BigNum fresh() { return BigNum(BN_new()); }

// A missing coordinate makes the point infinite. A failed copy or decoding therefore needs no
// separate test, as long as infinity is checked before the coordinates are used.
Point affine(BigNum x, BigNum y) {
    Point point;
    point.infinity = !x || !y;
    point.x = std::move(x);
    point.y = std::move(y);
    return point;
}

Error key_error() { return Error::malformed("brainpoolP512r1 key or signature"); }

}  // namespace

BigNum integer_from_octets(ByteView octets) {
    if (octets.size() > kWidth) {
        return nullptr;
    }
    std::array<std::uint8_t, kWidth> filled{};
    // Right-aligned behind zeros because the octets are read with the highest first: 01 02 lands
    // in the last two places and gives 258. Empty input gives zero.
    std::ranges::copy(octets, filled.begin() + static_cast<std::ptrdiff_t>(kWidth - octets.size()));
    return BigNum(BN_bin2bn(filled.data(), static_cast<int>(filled.size()), nullptr));
}

BigNum parse_hex_constant(std::string_view hex) {
    if (hex.size() != 2 * kWidth) {
        return nullptr;
    }
    Bytes octets(kWidth);
    for (std::size_t i = 0; i < kWidth; ++i) {
        const int high = hex_value(hex[2 * i]);
        const int low = hex_value(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return nullptr;
        }
        octets[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return integer_from_octets(octets);
}

std::optional<Curve> read_curve() {
    // The values are matched by position, so their order must follow the members of Curve.
    Curve curve{parse_hex_constant(kP),  parse_hex_constant(kA), parse_hex_constant(kB),
                parse_hex_constant(kGx), parse_hex_constant(kGy), parse_hex_constant(kN)};
    if (!curve.p || !curve.a || !curve.b || !curve.gx || !curve.gy || !curve.n) {
        return std::nullopt;
    }
    return curve;
}

// Tests y^2 = x^3 + ax + b modulo p, building the right side up in place. Both sides end up
// reduced, so a plain comparison suffices. A failed operation gives false, just as a point off the
// curve does.
bool Curve::contains(const BIGNUM* x, const BIGNUM* y, BN_CTX* ctx) const {
    BigNum left = fresh();
    BigNum right = fresh();
    BigNum term = fresh();
    return left && right && term && BN_mod_mul(left.get(), y, y, p.get(), ctx) == 1 &&
           BN_mod_mul(right.get(), x, x, p.get(), ctx) == 1 &&
           BN_mod_mul(right.get(), right.get(), x, p.get(), ctx) == 1 &&
           BN_mod_mul(term.get(), a.get(), x, p.get(), ctx) == 1 &&
           BN_mod_add(right.get(), right.get(), term.get(), p.get(), ctx) == 1 &&
           BN_mod_add(right.get(), right.get(), b.get(), p.get(), ctx) == 1 &&
           BN_cmp(left.get(), right.get()) == 0;
}

Point Curve::generator() const { return affine(BigNum(BN_dup(gx.get())), BigNum(BN_dup(gy.get()))); }

Point copy(const Point& point) {
    if (point.infinity) {
        return Point{};
    }
    return affine(BigNum(BN_dup(point.x.get())), BigNum(BN_dup(point.y.get())));
}

namespace {

// From the slope lambda of the chord or tangent through (x1, y1) and a point with x2:
// x3 = lambda^2 - x1 - x2, y3 = lambda (x1 - x3) - y1.
Point from_slope(const Curve& curve, const BIGNUM* lambda, const Point& first, const BIGNUM* x2,
                 BN_CTX* ctx) {
    // x3 must be finished before y3 is started, since y3 first holds x1 - x3. On a small curve
    // modulo 17, slope 2 through (5, 1) and x2 = 6 gives x3 = 4 - 5 - 6 = 10 and y3 = 2 * (5 - 10)
    // - 1 = 6.
    const BIGNUM* p = curve.p.get();
    BigNum x3 = fresh();
    BigNum y3 = fresh();
    if (!x3 || !y3 || BN_mod_mul(x3.get(), lambda, lambda, p, ctx) != 1 ||
        BN_mod_sub(x3.get(), x3.get(), first.x.get(), p, ctx) != 1 ||
        BN_mod_sub(x3.get(), x3.get(), x2, p, ctx) != 1 ||
        BN_mod_sub(y3.get(), first.x.get(), x3.get(), p, ctx) != 1 ||
        BN_mod_mul(y3.get(), y3.get(), lambda, p, ctx) != 1 ||
        BN_mod_sub(y3.get(), y3.get(), first.y.get(), p, ctx) != 1) {
        return Point{};
    }
    return affine(std::move(x3), std::move(y3));
}

}  // namespace

Point twice(const Curve& curve, const Point& point, BN_CTX* ctx) {
    // With y = 0 the tangent is vertical and the double is infinity; the slope below would need an
    // inverse of zero.
    if (point.infinity || BN_is_zero(point.y.get())) {
        return Point{};
    }
    const BIGNUM* p = curve.p.get();
    // Only the big-number operations the program forwards to the library are used here.
    BigNum square = fresh();
    // The slope is (3x^2 + a) / 2y, with the 3 made by adding the square twice more. For y^2 = x^3
    // + 2x + 2 modulo 17 and (5, 1), it is 9 / 2 = 13, which leads to (6, 3).
    BigNum top = fresh();
    BigNum bottom = fresh();
    const BIGNUM* x = point.x.get();
    const BIGNUM* y = point.y.get();
    if (!square || !top || !bottom || BN_mod_mul(square.get(), x, x, p, ctx) != 1 ||
        BN_mod_add(top.get(), square.get(), square.get(), p, ctx) != 1 ||
        BN_mod_add(top.get(), top.get(), square.get(), p, ctx) != 1 ||
        BN_mod_add(top.get(), top.get(), curve.a.get(), p, ctx) != 1 ||
        BN_mod_add(bottom.get(), y, y, p, ctx) != 1 ||
        BN_mod_inverse(bottom.get(), bottom.get(), p, ctx) == nullptr ||
        BN_mod_mul(top.get(), top.get(), bottom.get(), p, ctx) != 1) {
        return Point{};
    }
    return from_slope(curve, top.get(), point, point.x.get(), ctx);
}

Point add(const Curve& curve, const Point& first, const Point& second, BN_CTX* ctx) {
    if (first.infinity) {
        return copy(second);
    }
    if (second.infinity) {
        return copy(first);
    }
    // With equal x the chord has no slope, as x2 - x1 is zero. Equal points need the tangent
    // instead; otherwise the two are opposite points, whose sum is infinity.
    if (BN_cmp(first.x.get(), second.x.get()) == 0) {
        return BN_cmp(first.y.get(), second.y.get()) == 0 ? twice(curve, first, ctx) : Point{};
    }
    const BIGNUM* p = curve.p.get();
    BigNum top = fresh();
    BigNum bottom = fresh();
    if (!top || !bottom || BN_mod_sub(top.get(), second.y.get(), first.y.get(), p, ctx) != 1 ||
        BN_mod_sub(bottom.get(), second.x.get(), first.x.get(), p, ctx) != 1 ||
        BN_mod_inverse(bottom.get(), bottom.get(), p, ctx) == nullptr ||
        BN_mod_mul(top.get(), top.get(), bottom.get(), p, ctx) != 1) {
        return Point{};
    }
    return from_slope(curve, top.get(), first, second.x.get(), ctx);
}

// Doubles and adds from the highest bit down. For 5, binary 101, running becomes P, then 2P, then
// 4P + P. A zero scalar has no bits, so the loop is skipped and the result is infinity.
Point multiply(const Curve& curve, const Point& point, const BIGNUM* scalar, BN_CTX* ctx) {
    const int bits = BN_num_bits(scalar);
    const std::size_t size = static_cast<std::size_t>(bits + 7) / 8;
    Bytes octets(size);
    if (size > 0 && BN_bn2binpad(scalar, octets.data(), static_cast<int>(size)) < 0) {
        return Point{};
    }
    Point running;
    for (int bit = bits - 1; bit >= 0; --bit) {
        running = twice(curve, running, ctx);
        // The octets start with the highest, so bits are found from the end: in a two-octet
        // scalar, bit 9 is bit 1 of octets[0].
        const std::uint8_t octet = octets[size - 1 - static_cast<std::size_t>(bit) / 8];
        if ((octet >> (bit % 8)) & 1) {
            running = add(curve, running, point, ctx);
        }
    }
    return running;
}

// An unusable key or a failure while preparing the numbers is an error; a signature that is
// malformed or doesn't match is an ordinary false.
Result<bool> verify(ByteView key, ByteView digest, ByteView rs) {
    const std::optional<Curve> curve = read_curve();
    BnContext ctx(BN_CTX_new());
    if (!curve || !ctx) {
        return std::unexpected(Error::crypto("ECDSA verification failed"));
    }
    // Must come before rs is split below, because first and subspan need 64 octets to be there.
    if (rs.size() != 2 * kWidth) {
        return false;
    }
    // Only the uncompressed form is taken: the octet 04, then 64 octets of x and 64 of y.
    if (key.size() != 1 + 2 * kWidth || key[0] != 0x04) {
        return std::unexpected(key_error());
    }
    Point q = affine(integer_from_octets(key.subspan(1, kWidth)),
                     integer_from_octets(key.subspan(1 + kWidth)));
    // The curve test matters because add and twice never use b: with a point off this curve they
    // would go on calculating on another one without noticing.
    if (q.infinity || BN_cmp(q.x.get(), curve->p.get()) >= 0 ||
        BN_cmp(q.y.get(), curve->p.get()) >= 0 || !curve->contains(q.x.get(), q.y.get(), ctx.get())) {
        return std::unexpected(key_error());
    }
    const BIGNUM* n = curve->n.get();
    const BigNum r = integer_from_octets(rs.first(kWidth));
    const BigNum s = integer_from_octets(rs.subspan(kWidth));
    // Both numbers must lie from 1 to n - 1; zero would have no inverse for the division by s.
    if (!r || !s || BN_is_zero(r.get()) || BN_is_zero(s.get()) || BN_cmp(r.get(), n) >= 0 ||
        BN_cmp(s.get(), n) >= 0) {
        return false;
    }
    // Only the first 64 octets of a longer digest count. A shorter one keeps its value: 32 octets
    // fill the lower half of the number.
    BigNum e = integer_from_octets(digest.first(std::min(digest.size(), kWidth)));
    BigNum s_inverse = fresh();
    BigNum u1 = fresh();
    BigNum u2 = fresh();
    if (!e || !s_inverse || !u1 || !u2 || BN_nnmod(e.get(), e.get(), n, ctx.get()) != 1 ||
        BN_mod_inverse(s_inverse.get(), s.get(), n, ctx.get()) == nullptr ||
        BN_mod_mul(u1.get(), e.get(), s_inverse.get(), n, ctx.get()) != 1 ||
        BN_mod_mul(u2.get(), r.get(), s_inverse.get(), n, ctx.get()) != 1) {
        return std::unexpected(Error::crypto("ECDSA verification failed"));
    }
    // u1 = e / s and u2 = r / s modulo n; the point compared below is u1 times the generator plus
    // u2 times the key.
    const Point sum = add(*curve, multiply(*curve, curve->generator(), u1.get(), ctx.get()),
                          multiply(*curve, q, u2.get(), ctx.get()), ctx.get());
    if (sum.infinity) {
        return false;
    }
    // The coordinate is reduced modulo p but r is below n, so x is brought modulo n before the two
    // are compared.
    BigNum x_mod_n = fresh();
    return x_mod_n && BN_nnmod(x_mod_n.get(), sum.x.get(), n, ctx.get()) == 1 &&
           BN_cmp(x_mod_n.get(), r.get()) == 0;
}

}  // namespace folionix::sign::bp512
