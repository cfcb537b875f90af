#include "engine/commands/change_context.hpp"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <cstdlib>

namespace folionix::engine {
namespace {

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ull;

std::uint64_t mix(std::uint64_t z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ull;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z;
}

}  // namespace

CommentIdentity new_comment_identity(ChangeContext& context) {
    const std::uint64_t s = context.id_seed + context.id_counter * kGolden;
    const std::uint64_t a = mix(s + kGolden);
    const std::uint64_t b = mix(s + 2 * kGolden);
    context.id_counter += 2;
    std::string name = fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32,
                                   (a >> 16) & 0xffff, a & 0xfff, ((b >> 48) & 0x3fff) | 0x8000,
                                   b & 0xffffffffffffull);
    return CommentIdentity{std::move(name), context.change_date};
}

std::array<std::uint8_t, 32> random_bytes(ChangeContext& context) {
    std::array<std::uint8_t, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without entropy any key would be guessable; stopping is the lesser harm.
        std::abort();
    }
    context.id_counter += 4;
    return bytes;
}

}  // namespace folionix::engine
