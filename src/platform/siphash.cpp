#include "platform/siphash.hpp"

#include <bit>

namespace folionix::platform {

namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t m) {
        v3 ^= m;
        round();  // one compression round
        v0 ^= m;
    }
};

}  // namespace

std::uint64_t siphash13_u64(SipKey key, std::uint64_t value) {
    State s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
            key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
    s.absorb(value);
    // The final block holds only the message length (8) in its top byte.
    s.absorb(std::uint64_t{8} << 56);
    s.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) {  // three finalisation rounds
        s.round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace folionix::platform
