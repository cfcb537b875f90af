#include "crypt/digest.hpp"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

namespace folionix::crypt {
namespace {

// The algorithms are fetched once per process: fetching looks them up in the provider tables,
// which costs far more than hashing the few bytes of a key.
struct Digests {
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    EVP_MD* sha384 = EVP_MD_fetch(nullptr, "SHA2-384", nullptr);
    EVP_MD* sha512 = EVP_MD_fetch(nullptr, "SHA2-512", nullptr);

    Digests() {
        if (!md5 || !sha256 || !sha384 || !sha512) {
            std::abort();  // the platform lacks a digest it must have
        }
    }
    ~Digests() {
        EVP_MD_free(md5);
        EVP_MD_free(sha256);
        EVP_MD_free(sha384);
        EVP_MD_free(sha512);
    }
};

const EVP_MD* algorithm(DigestKind kind) {
    static const Digests digests;
    switch (kind) {
        case DigestKind::Md5:
            return digests.md5;
        case DigestKind::Sha256:
            return digests.sha256;
        case DigestKind::Sha384:
            return digests.sha384;
        case DigestKind::Sha512:
            return digests.sha512;
    }
    std::abort();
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

std::size_t digest_size(DigestKind kind) {
    switch (kind) {
        case DigestKind::Md5:
            return 16;
        case DigestKind::Sha256:
            return 32;
        case DigestKind::Sha384:
            return 48;
        case DigestKind::Sha512:
            return 64;
    }
    std::abort();
}

void digest(DigestKind kind, std::initializer_list<ByteView> parts, std::span<std::uint8_t> out) {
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
