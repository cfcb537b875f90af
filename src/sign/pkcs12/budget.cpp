/*
 * Prices a key derivation before it runs and takes the price off a counter that the caller shares
 * between derivations.
 */
#include "sign/pkcs12/budget.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace folionix::sign::pkcs12 {

Result<std::uint32_t> charge_kdf_budget(std::uint64_t& budget, DigestAlgorithm digest,
                                        std::uint64_t iterations, std::uint64_t length) {
    const std::uint64_t block = std::max<std::uint64_t>(digest_output_len(digest), 1);
    // Rounds up: 24 bytes over SHA-1 (20 bytes) are 2 blocks, so 2048 iterations cost 4096.
    const std::uint64_t blocks = std::max<std::uint64_t>((length + block - 1) / block, 1);
    const std::uint64_t rounds = std::max<std::uint64_t>(iterations, 1);
    // A product that would overflow is pinned to the maximum, so it cannot wrap to a small cost
    // that the budget would accept.
    const std::uint64_t cost = rounds > std::numeric_limits<std::uint64_t>::max() / blocks
                                   ? std::numeric_limits<std::uint64_t>::max()
                                   : rounds * blocks;
    if (iterations > std::numeric_limits<std::uint32_t>::max() || cost > budget) {
        return std::unexpected(Error::unsupported(fmt::format(
            "PKCS #12 files that need more than {} rounds of key derivation ({} asked for)",
            kKdfBudget, iterations)));
    }
    budget -= cost;
    return static_cast<std::uint32_t>(iterations);
}

}  // namespace folionix::sign::pkcs12
