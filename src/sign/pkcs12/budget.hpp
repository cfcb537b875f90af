#pragma once

#include <cstdint>

#include "sign/digest.hpp"
#include "sign/error.hpp"

namespace folionix::sign::pkcs12 {

// Rounds of key derivation (iterations times digest blocks) one digital-ID file may cost in all:
// a reader starts each file with this and charges every derivation of it to the same counter.
inline constexpr std::uint64_t kKdfBudget = 10'000'000;

// Charges one derivation of `length` bytes to the budget and gives the iteration count back as
// the 32 bits the derivations take. A refusal leaves the budget as it was.
Result<std::uint32_t> charge_kdf_budget(std::uint64_t& budget, DigestAlgorithm digest,
                                        std::uint64_t iterations, std::uint64_t length);

}  // namespace folionix::sign::pkcs12
