/*
 * Signs messages with ECDSA and derives public points from secret scalars, both on a group that
 * group_of builds for the curve. Signing hashes the message, reduces the digest modulo the group
 * order, seeds a deterministic generator with the key and that reduced digest, then tries
 * candidate nonces until one gives nonzero r and s. The nonce takes nothing from a random source,
 * so it depends on the key, the digest and the curve alone. The generator carries its state from
 * one candidate to the next, so a rejected nonce moves it on.
 */
#include "sign/ecdsa_sign.hpp"

#include <openssl/hmac.h>

#include "crypt/secret_bytes.hpp"
#include "sign/der/writer.hpp"
#include "sign/openssl_handles.hpp"

namespace folionix::sign {
namespace {

// HMAC-DRBG of RFC 6979, 3.2, over SHA-256 or SHA-384.
class NonceGenerator {
public:
    // Both x and h must already be padded to the octet length of the order. V starts as 0x01
    // octets, and the two updates, with separator 0x00 and then 0x01, mix key and digest into K
    // and V before any output is drawn.
    NonceGenerator(const EVP_MD* md, ByteView x, ByteView h)
        : md_(md), size_(static_cast<std::size_t>(EVP_MD_get_size(md))), v_(size_), k_(size_) {
        std::fill(v_.data(), v_.data() + size_, 0x01);
        for (const std::uint8_t separator : {0x00, 0x01}) {
            update(separator, x, h);
        }
    }

    // The next candidate of `length` octets.
    crypt::SecretBytes next(std::size_t length) {
        // The first candidate comes straight from the seeded state. A later call means the last
        // candidate was rejected, and RFC 6979 then steps K and V once more before drawing again.
        if (started_) {
            update_plain(0x00);
        }
        started_ = true;
        crypt::SecretBytes t(length);
        std::size_t filled = 0;
        // Each round replaces V by its HMAC and takes as much of it as is still needed: 48 octets
        // from SHA-384 need one round, 66 octets from SHA-256 would need three, of 32, 32 and 2.
        while (filled < length) {
            mac(k_, {v_.view()}, v_);
            const std::size_t n = std::min(size_, length - filled);
            std::copy(v_.data(), v_.data() + n, t.data() + filled);
            filled += n;
        }
        return t;
    }

private:
    // HMAC over the joined parts. The output may be the key or one of the parts, as the updates
    // rely on, because the input is copied and the result held apart before it is written.
    void mac(const crypt::SecretBytes& key, std::initializer_list<ByteView> parts,
             crypt::SecretBytes& out) {
        std::size_t total = 0;
        for (ByteView p : parts) {
            total += p.size();
        }
        crypt::SecretBytes data(total);
        std::size_t at = 0;
        for (ByteView p : parts) {
            std::copy(p.begin(), p.end(), data.data() + at);
            at += p.size();
        }
        unsigned int written = 0;
        crypt::SecretBytes result(EVP_MAX_MD_SIZE);
        HMAC(md_, key.data(), static_cast<int>(key.size()), data.data(), data.size(),
             result.data(), &written);
        std::copy(result.data(), result.data() + size_, out.data());
    }
    void update(std::uint8_t separator, ByteView x, ByteView h) {
        const std::uint8_t sep[1] = {separator};
        mac(k_, {v_.view(), ByteView(sep, 1), x, h}, k_);
        // V is recomputed under the K just replaced, so these two steps cannot be swapped.
        mac(k_, {v_.view()}, v_);
    }
    void update_plain(std::uint8_t separator) {
        const std::uint8_t sep[1] = {separator};
        mac(k_, {v_.view(), ByteView(sep, 1)}, k_);
        mac(k_, {v_.view()}, v_);
    }

    const EVP_MD* md_;
    std::size_t size_;
    crypt::SecretBytes v_;
    crypt::SecretBytes k_;
    bool started_ = false;
};

struct Group {
    EcGroup group;
    BnContext ctx;
    // Borrowed from group, so it is not freed here and is valid only as long as group lives.
    const BIGNUM* order = nullptr;
    std::size_t order_bytes = 0;
};

std::optional<Group> group_of(const EcCurve& curve) {
    Group g{EcGroup(EC_GROUP_new_by_curve_name(curve.nid)), BnContext(BN_CTX_new())};
    if (!g.group || !g.ctx) {
        return std::nullopt;
    }
    g.order = EC_GROUP_get0_order(g.group.get());
    g.order_bytes = static_cast<std::size_t>(BN_num_bytes(g.order));
    return g;
}

// bits2int of RFC 6979 for an order whose bit length is a whole number of octets.
BigNum bits2int(ByteView bytes, std::size_t order_bytes) {
    // A longer digest keeps its leftmost octets: 64 octets against a 32-octet order leave the
    // first 32. A shorter one is taken whole.
    if (bytes.size() > order_bytes) {
        bytes = bytes.first(order_bytes);
    }
    return bn_from_bytes(bytes.data(), bytes.size());
}

}  // namespace

std::optional<Bytes> ec_public_point(const EcCurve& curve, ByteView scalar) {
    std::optional<Group> g = group_of(curve);
    BigNum d = bn_from_bytes(scalar.data(), scalar.size());
    // The group is tested first because the comparison reads its order.
    if (!g || !d || BN_is_zero(d.get()) || BN_cmp(d.get(), g->order) >= 0) {
        return std::nullopt;
    }
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    EcPoint point(EC_POINT_new(g->group.get()));
    // One form octet, then x and y at full width: 65 octets for a 32-octet field. Any other length
    // reported by the encoder counts as failure.
    Bytes out(1 + 2 * curve.width);
    if (!point ||
        EC_POINT_mul(g->group.get(), point.get(), d.get(), nullptr, nullptr, g->ctx.get()) != 1 ||
        EC_POINT_point2oct(g->group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, out.data(),
                           out.size(), g->ctx.get()) != out.size()) {
        return std::nullopt;
    }
    return out;
}

Result<Bytes> ecdsa_sign(const EcCurve& curve, ByteView scalar, DigestAlgorithm algorithm,
                         ByteView message) {
    std::optional<Group> g = group_of(curve);
    if (!g) {
        return std::unexpected(Error::crypto("ECDSA signing failed"));
    }
    const std::size_t q = g->order_bytes;
    BN_CTX* ctx = g->ctx.get();
    const BIGNUM* n = g->order;
    const Bytes h = digest(algorithm, message);
    BigNum d = bn_from_bytes(scalar.data(), scalar.size());
    BigNum e = bits2int(h, q);
    BigNum e_mod(BN_new());
    crypt::SecretBytes x(q);
    Bytes h_octets(q);
    // The generator needs both inputs at exactly q octets, with the digest below n. A scalar too
    // wide for q octets fails here.
    if (!d || !e || !e_mod || BN_nnmod(e_mod.get(), e.get(), n, ctx) != 1 ||
        BN_bn2binpad(d.get(), x.data(), static_cast<int>(q)) < 0 ||
        BN_bn2binpad(e_mod.get(), h_octets.data(), static_cast<int>(q)) < 0) {
        return std::unexpected(Error::crypto("ECDSA signing failed"));
    }
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    // The HMAC hash follows the size of the order, not the algorithm that hashed the message.
    NonceGenerator nonces(q == 48 ? EVP_sha384() : EVP_sha256(), x.view(), h_octets);
    // The exponent of Fermat's inverse, k^(n-2) mod n, which holds because n is prime. With n = 7
    // and k = 3, 3^5 = 243 leaves 5, and 3 * 5 = 15 leaves 1.
    BigNum n_minus_2(BN_dup(n));
    BN_sub_word(n_minus_2.get(), 2);
    while (true) {
        const crypt::SecretBytes t = nonces.next(q);
        BigNum k = bits2int(t.view(), q);
        // A candidate of n or more is dropped rather than reduced, since reduction would make
        // small nonces likelier.
        if (!k || BN_is_zero(k.get()) || BN_cmp(k.get(), n) >= 0) {
            continue;
        }
        BN_set_flags(k.get(), BN_FLG_CONSTTIME);
        EcPoint point(EC_POINT_new(g->group.get()));
        BigNum px(BN_new());
        BigNum r(BN_new());
        BigNum k_inv(BN_new());
        BigNum rd(BN_new());
        BigNum s(BN_new());
        // The steps run left to right and build on each other: r is the x coordinate of k times
        // the generator, modulo n, and s is k^-1 * (e + r * d) modulo n.
        if (!point || !px || !r || !k_inv || !rd || !s ||
            EC_POINT_mul(g->group.get(), point.get(), k.get(), nullptr, nullptr, ctx) != 1 ||
            EC_POINT_get_affine_coordinates(g->group.get(), point.get(), px.get(), nullptr, ctx) !=
                1 ||
            BN_nnmod(r.get(), px.get(), n, ctx) != 1 ||
            // k^-1 by Fermat, in constant time.
            BN_mod_exp_mont_consttime(k_inv.get(), k.get(), n_minus_2.get(), n, ctx, nullptr) != 1 ||
            BN_mod_mul(rd.get(), r.get(), d.get(), n, ctx) != 1 ||
            BN_mod_add(s.get(), rd.get(), e_mod.get(), n, ctx) != 1 ||
            BN_mod_mul(s.get(), s.get(), k_inv.get(), n, ctx) != 1) {
            return std::unexpected(Error::crypto("ECDSA signing failed"));
        }
        if (BN_is_zero(r.get()) || BN_is_zero(s.get())) {
            continue;
        }
        Bytes r_bytes(q);
        Bytes s_bytes(q);
        BN_bn2binpad(r.get(), r_bytes.data(), static_cast<int>(q));
        BN_bn2binpad(s.get(), s_bytes.data(), static_cast<int>(q));
        return der::encode_sequence(
            {der::encode_unsigned_integer(r_bytes), der::encode_unsigned_integer(s_bytes)});
    }
}

}  // namespace folionix::sign
