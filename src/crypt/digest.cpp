#include "crypt/digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace folionix::crypt {
namespace {

struct DigestRow {
    const char* openssl_name;
    std::size_t size;
};

// In the order of DigestKind.
constexpr std::array<DigestRow, 13> kRows = {{
    {"MD5", 16},
    {"SHA2-256", 32},
    {"SHA2-384", 48},
    {"SHA2-512", 64},
    {"SHA1", 20},
    {"SHA2-224", 28},
    {"SHA2-512/224", 28},
    {"SHA2-512/256", 32},
    {"SHA3-224", 28},
    {"SHA3-256", 32},
    {"SHA3-384", 48},
    {"SHA3-512", 64},
    {"RIPEMD-160", 20},
}};

std::size_t index(DigestKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    if (i >= kRows.size()) {
        std::abort();
    }
    return i;
}

// The algorithms are fetched once per process: fetching looks them up in the provider tables,
// which costs far more than hashing the few bytes of a key.
struct Digests {
    std::array<EVP_MD*, kRows.size()> algorithms{};

    Digests() {
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            algorithms[i] = EVP_MD_fetch(nullptr, kRows[i].openssl_name, nullptr);
            if (algorithms[i] == nullptr) {
                std::abort();  // the platform lacks a digest it must have
            }
        }
    }
    ~Digests() {
        for (EVP_MD* md : algorithms) {
            EVP_MD_free(md);
        }
    }
};

const EVP_MD* algorithm(DigestKind kind) {
    static const Digests digests;
    return digests.algorithms[index(kind)];
}

struct ContextFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One context per thread, reset by every init, so that hashing allocates nothing.
EVP_MD_CTX* thread_context() {
    thread_local std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
    if (!ctx) {
        std::abort();
    }
    return ctx.get();
}

}  // namespace

std::size_t digest_size(DigestKind kind) { return kRows[index(kind)].size; }

void digest(DigestKind kind, std::span<const ByteView> parts, std::span<std::uint8_t> out) {
    if (out.size() < digest_size(kind)) {
        std::abort();
    }
    EVP_MD_CTX* ctx = thread_context();
    if (EVP_DigestInit_ex2(ctx, algorithm(kind), nullptr) != 1) {
        std::abort();
    }
    for (ByteView part : parts) {
        if (!part.empty() && EVP_DigestUpdate(ctx, part.data(), part.size()) != 1) {
            std::abort();
        }
    }
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(ctx, out.data(), &written) != 1) {
        std::abort();
    }
}

}  // namespace folionix::crypt
