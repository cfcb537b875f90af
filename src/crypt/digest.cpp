/*
 * Computes digests, HMACs and PBKDF2 keys through OpenSSL, with one table giving each digest its
 * names, OID and sizes. A DigestKind is turned into a row number by index, and that number also
 * picks the fetched algorithm, so the enum, the table and the algorithm array share one order.
 * Message parts are fed in one after another, which gives the result of hashing them joined. A
 * kind out of range, an output too short for a digest or HMAC, or an OpenSSL failure ends the
 * process.
 */
#include "crypt/digest.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

namespace folionix::crypt {
namespace {

struct DigestRow {
    // The name OpenSSL is asked for, which can differ from the one digest_name returns: SHA2-256
    // against SHA-256. It is a C string because the fetch call and the HMAC parameter take one.
    const char* openssl_name;
    std::string_view name;
    std::string_view oid;
    // Both sizes are in bytes.
    std::size_t size;
    std::size_t block_size;
};

// In the order of DigestKind.
constexpr std::array<DigestRow, 13> kRows = {{
    {"MD5", "MD5", "1.2.840.113549.2.5", 16, 64},
    {"SHA2-256", "SHA-256", "2.16.840.1.101.3.4.2.1", 32, 64},
    {"SHA2-384", "SHA-384", "2.16.840.1.101.3.4.2.2", 48, 128},
    {"SHA2-512", "SHA-512", "2.16.840.1.101.3.4.2.3", 64, 128},
    {"SHA1", "SHA-1", "1.3.14.3.2.26", 20, 64},
    {"SHA2-224", "SHA-224", "2.16.840.1.101.3.4.2.4", 28, 64},
    {"SHA2-512/224", "SHA-512/224", "2.16.840.1.101.3.4.2.5", 28, 128},
    {"SHA2-512/256", "SHA-512/256", "2.16.840.1.101.3.4.2.6", 32, 128},
    {"SHA3-224", "SHA3-224", "2.16.840.1.101.3.4.2.7", 28, 144},
    {"SHA3-256", "SHA3-256", "2.16.840.1.101.3.4.2.8", 32, 136},
    {"SHA3-384", "SHA3-384", "2.16.840.1.101.3.4.2.9", 48, 104},
    {"SHA3-512", "SHA3-512", "2.16.840.1.101.3.4.2.10", 64, 72},
    {"RIPEMD-160", "RIPEMD-160", "1.3.36.3.2.1", 20, 64},
}};

// Guards the table lookups against a value outside the enum. A new kind needs its row at the
// matching place and a larger array extent.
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
    // Filled in table order, so index serves here too.
    std::array<EVP_MD*, kRows.size()> algorithms{};

    Digests() {
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            // All rows are fetched together, so the first use of one digest already needs every
            // algorithm in the table to be available.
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
    // Built on the first call, once for all threads.
    static const Digests digests;
    return digests.algorithms[index(kind)];
}

struct MacContextFree {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

struct ContextFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One context per thread, reset by every init, so that hashing allocates nothing.
EVP_MD_CTX* thread_context() {
    // A context holds the state of a running hash, so threads can't share one. It is freed when
    // its thread ends.
    thread_local std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
    if (!ctx) {
        std::abort();
    }
    return ctx.get();
}

}  // namespace

std::size_t digest_size(DigestKind kind) { return kRows[index(kind)].size; }

std::size_t digest_block_size(DigestKind kind) { return kRows[index(kind)].block_size; }

std::string_view digest_name(DigestKind kind) { return kRows[index(kind)].name; }

std::string_view digest_oid(DigestKind kind) { return kRows[index(kind)].oid; }

// Writes digest_size bytes to the front of out; a longer out keeps its remaining bytes. Unlike
// digest, it makes a new context for each call.
void hmac(DigestKind kind, ByteView key, std::span<const ByteView> parts,
          std::span<std::uint8_t> out) {
    if (out.size() < digest_size(kind)) {
        std::abort();
    }
    // Fetched once and kept for the life of the process. A failed fetch leaves null, which gives a
    // null context and is caught below.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    std::unique_ptr<EVP_MAC_CTX, MacContextFree> ctx(mac != nullptr ? EVP_MAC_CTX_new(mac)
                                                                    : nullptr);
    // The digest is passed by name, not as a fetched algorithm. The length 0 lets OpenSSL measure
    // the string, and the const_cast only suits the parameter type.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST,
                                         const_cast<char*>(kRows[index(kind)].openssl_name), 0),
        OSSL_PARAM_construct_end()};
    // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
    static const std::uint8_t kNoKey = 0;
    if (!ctx || EVP_MAC_init(ctx.get(), key.empty() ? &kNoKey : key.data(), key.size(), params) != 1) {
        std::abort();
    }
    for (ByteView part : parts) {
        // An empty part adds nothing to the result and may have a null pointer, so it is skipped.
        if (!part.empty() && EVP_MAC_update(ctx.get(), part.data(), part.size()) != 1) {
            std::abort();
        }
    }
    std::size_t written = 0;
    if (EVP_MAC_final(ctx.get(), out.data(), &written, out.size()) != 1) {
        std::abort();
    }
}

// Fills all of out, whose length sets how much key is derived: 48 bytes with SHA-256 take two
// rounds of 32, the second cut to 16. No minimum size is needed here, unlike in hmac and digest.
void pbkdf2(DigestKind kind, ByteView password, ByteView salt, std::uint32_t iterations,
            std::span<std::uint8_t> out) {
    static const std::uint8_t kEmpty = 0;
    // An empty password or salt gets a valid pointer with length 0. The count is an int in
    // OpenSSL, so 0 iterations become 1 and anything above 2147483647 is held there.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.empty() ? &kEmpty : password.data()),
                          static_cast<int>(password.size()), salt.empty() ? &kEmpty : salt.data(),
                          static_cast<int>(salt.size()),
                          static_cast<int>(std::clamp<std::uint32_t>(iterations, 1, INT32_MAX)),
                          algorithm(kind), static_cast<int>(out.size()), out.data()) != 1) {
        std::abort();
    }
}

void digest(DigestKind kind, std::span<const ByteView> parts, std::span<std::uint8_t> out) {
    // Has to be checked up front, because the final call is not told how much room out has.
    if (out.size() < digest_size(kind)) {
        std::abort();
    }
    EVP_MD_CTX* ctx = thread_context();
    // Also clears whatever the thread's previous hash left in the context.
    if (EVP_DigestInit_ex2(ctx, algorithm(kind), nullptr) != 1) {
        std::abort();
    }
    for (ByteView part : parts) {
        if (!part.empty() && EVP_DigestUpdate(ctx, part.data(), part.size()) != 1) {
            std::abort();
        }
    }
    unsigned int written = 0;
    // The _ex form keeps the context usable for this thread's next digest.
    if (EVP_DigestFinal_ex(ctx, out.data(), &written) != 1) {
        std::abort();
    }
}

}  // namespace folionix::crypt
