/*
 * Supplies a change's fresh values from two sources: comment names are computed from the context's
 * seed and counter, so the same pair repeats the same name, while key bytes come from the
 * platform's generator. Both advance the counter, so earlier draws shift later names.
 */
#include "engine/commands/change_context.hpp"

#include <fmt/format.h>

#include "crypt/encryption_settings.hpp"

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
    // Two steps, because a and b used the next two multiples of kGolden: from counter 0 a name
    // takes multiples 1 and 2, the following one 3 and 4.
    context.id_counter += 2;
    std::string name = fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32,
                                   (a >> 16) & 0xffff, a & 0xfff, ((b >> 48) & 0x3fff) | 0x8000,
                                   b & 0xffffffffffffull);
    return CommentIdentity{std::move(name), context.change_date};
}

std::array<std::uint8_t, 32> random_bytes(ChangeContext& context) {
    // The cipher module's draw from the platform's source, which stops the program rather
    // than hand out a guessable key.
    const crypt::Seed bytes = crypt::random_seed();
    context.id_counter += 4;
    return bytes;
}

}  // namespace folionix::engine
