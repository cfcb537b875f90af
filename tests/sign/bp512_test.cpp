// The brainpoolP512r1 point arithmetic on the curve's own constants: the group law's identities,
// the order, and the curve equation.
#include <gtest/gtest.h>

#include "sign/bp512.hpp"

namespace folionix::sign::bp512 {
namespace {

// Coordinates count only when both points are finite; two points at infinity are equal whatever
// their x and y hold.
bool same(const Point& a, const Point& b) {
    if (a.infinity || b.infinity) {
        return a.infinity == b.infinity;
    }
    return BN_cmp(a.x.get(), b.x.get()) == 0 && BN_cmp(a.y.get(), b.y.get()) == 0;
}

BigNum small(unsigned long value) {
    BigNum n(BN_new());
    BN_set_word(n.get(), value);
    return n;
}

TEST(Bp512Arithmetic, GroupLawAndOrder) {
    const std::optional<Curve> curve = read_curve();
    ASSERT_TRUE(curve);
    BnContext ctx(BN_CTX_new());
    const Point g = curve->generator();
    ASSERT_FALSE(g.infinity);

    EXPECT_TRUE(multiply(*curve, g, curve->n.get(), ctx.get()).infinity) << "n G is infinity";
    EXPECT_TRUE(multiply(*curve, g, small(0).get(), ctx.get()).infinity);
    EXPECT_TRUE(same(multiply(*curve, g, small(1).get(), ctx.get()), g));
    // 2G is reached by doubling, by multiplying and by adding G to itself. The last needs its own
    // case in affine arithmetic, as the slope through two equal points would be 0/0.
    const Point two = twice(*curve, g, ctx.get());
    EXPECT_TRUE(same(multiply(*curve, g, small(2).get(), ctx.get()), two));
    EXPECT_TRUE(same(add(*curve, g, g, ctx.get()), two));
    EXPECT_TRUE(curve->contains(two.x.get(), two.y.get(), ctx.get()));
    // 3G by adding and by multiplying; (n - 1) G is the negation of G.
    EXPECT_TRUE(same(add(*curve, two, g, ctx.get()), multiply(*curve, g, small(3).get(), ctx.get())));
    // BN_sub_word changes its argument in place, so it works on a copy and curve->n stays the
    // order.
    BigNum n_minus_1(BN_dup(curve->n.get()));
    BN_sub_word(n_minus_1.get(), 1);
    const Point minus_g = multiply(*curve, g, n_minus_1.get(), ctx.get());
    EXPECT_TRUE(add(*curve, g, minus_g, ctx.get()).infinity) << "P + (-P)";
    // A default Point acts as the identity, tried on either side because add may treat its
    // operands separately.
    EXPECT_TRUE(same(add(*curve, g, Point{}, ctx.get()), g));
    EXPECT_TRUE(same(add(*curve, Point{}, g, ctx.get()), g));
}

TEST(Bp512Arithmetic, CurveEquationAndConstants) {
    const std::optional<Curve> curve = read_curve();
    ASSERT_TRUE(curve);
    BnContext ctx(BN_CTX_new());
    EXPECT_TRUE(curve->contains(curve->gx.get(), curve->gy.get(), ctx.get()));
    // Keeps x and moves only y, so contains cannot pass by looking at x alone.
    BigNum y_plus_1(BN_dup(curve->gy.get()));
    BN_add_word(y_plus_1.get(), 1);
    EXPECT_FALSE(curve->contains(curve->gx.get(), y_plus_1.get(), ctx.get()));

    EXPECT_FALSE(parse_hex_constant("12")) << "not 128 digits";
    EXPECT_FALSE(parse_hex_constant(std::string(127, '0') + "g"));
    // Leading zeros count towards the 128 digits but not towards the value.
    const BigNum one = parse_hex_constant(std::string(127, '0') + "1");
    ASSERT_TRUE(one);
    EXPECT_TRUE(BN_is_one(one.get()));
    // The octets are read most significant first: 01 00 is 1 * 256 + 0 = 256. The limit is 64
    // octets, or 512 bits, so 65 are refused.
    const Bytes short_octets{0x01, 0x00};
    EXPECT_EQ(BN_get_word(integer_from_octets(short_octets).get()), 256u) << "zero-filled on the left";
    EXPECT_FALSE(integer_from_octets(Bytes(65, 1)));
}

}  // namespace
}  // namespace folionix::sign::bp512
