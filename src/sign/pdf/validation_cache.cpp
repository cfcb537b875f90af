/*
 * Remembers range digests and opened earlier revisions, so that several signatures, or repeated
 * validations, do not hash or parse the same bytes again. Both lookups work alike: build a key
 * from offsets and a fingerprint, look under the lock, compute without it, then lock again to
 * store. Callers receive copies or clones, so an entry can be dropped at any time.
 */
#include "sign/pdf/validation_cache.hpp"

#include <algorithm>
#include <array>
#include <random>
#include <span>

#include "base/siphash.hpp"
#include "sign/random.hpp"

namespace folionix::sign::pdf {
namespace {

// Writes the lowest byte first: 258 becomes 2, 1 and six zeros. `at` must be at most 56.
void put_u64(std::array<std::uint8_t, 64>& out, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

CacheKeyHash CacheKeyHash::with_random_keys() {
    std::array<std::uint8_t, 16> drawn{};
    if (!fill_random(drawn)) {
        // Without the system's source the keys still differ per map and per run.
        std::random_device device;
        for (std::uint8_t& byte : drawn) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    CacheKeyHash hash;
    for (std::size_t i = 0; i < 8; ++i) {
        hash.k0 = (hash.k0 << 8) | drawn[i];
        hash.k1 = (hash.k1 << 8) | drawn[8 + i];
    }
    return hash;
}

// Lays the key out in 64 bytes: the fingerprint in the first 32, then four numbers of 8 bytes
// each. Every field that equality compares is hashed.
std::size_t CacheKeyHash::operator()(const DigestKey& key) const {
    std::array<std::uint8_t, 64> bytes{};
    std::copy(key.fingerprint.begin(), key.fingerprint.end(), bytes.begin());
    put_u64(bytes, 32, key.first_range_end);
    put_u64(bytes, 40, key.second_range_start);
    put_u64(bytes, 48, key.second_range_end);
    put_u64(bytes, 56, static_cast<std::uint64_t>(key.algorithm));
    return static_cast<std::size_t>(base::siphash13(k0, k1, bytes));
}

std::size_t CacheKeyHash::operator()(const DocumentKey& key) const {
    std::array<std::uint8_t, 64> bytes{};
    std::copy(key.fingerprint.begin(), key.fingerprint.end(), bytes.begin());
    put_u64(bytes, 32, key.length);
    // Only 40 bytes are in use, 32 of fingerprint and 8 of length, so the zero tail is left out.
    return static_cast<std::size_t>(
        base::siphash13(k0, k1, std::span<const std::uint8_t>(bytes).first(40)));
}

ValidationCache::ValidationCache()
    : digests_(0, CacheKeyHash::with_random_keys()),
      documents_(0, CacheKeyHash::with_random_keys()) {}

std::size_t ValidationCache::digest_count() const {
    const std::lock_guard lock(digest_mutex_);
    return digests_.size();
}

std::size_t ValidationCache::document_count() const {
    const std::lock_guard lock(document_mutex_);
    return documents_.size();
}

Bytes byte_range_digest(ValidationCache& cache, DigestAlgorithm algorithm, ByteView file,
                        std::uint64_t first_range_end, std::uint64_t second_range_start,
                        std::uint64_t second_range_end) {
    // The fingerprint is taken over everything up to the second range's end, including the gap,
    // and is computed on a hit as well.
    const DigestKey key{first_range_end, second_range_start, second_range_end, algorithm,
                        sample_fingerprint(file.first(second_range_end))};
    {
        const std::lock_guard lock(cache.digest_mutex_);
        if (const auto hit = cache.digests_.find(key); hit != cache.digests_.end()) {
            // The copy is made while the lock is held, since another thread may clear the map
            // right after.
            return hit->second;
        }
    }
    const std::array<ByteView, 2> ranges = {
        file.first(first_range_end),
        file.subspan(second_range_start, second_range_end - second_range_start)};
    Bytes value = digest(algorithm, ranges);
    const std::lock_guard lock(cache.digest_mutex_);
    // The test comes before the insertion, so the map can reach 65 entries; the next store empties
    // it and leaves one.
    if (cache.digests_.size() > kMaxCachedDigests) {
        cache.digests_.clear();
    }
    cache.digests_.insert_or_assign(key, value);
    return value;
}

std::optional<cos::Document> open_cached_document(ValidationCache& cache,
                                                  const cos::Document& current, ByteView file,
                                                  std::uint64_t length) {
    const ByteView prefix = file.first(length);
    const DocumentKey key{length, sample_fingerprint(prefix)};
    {
        const std::lock_guard lock(cache.document_mutex_);
        if (const auto hit = cache.documents_.find(key); hit != cache.documents_.end()) {
            return hit->second.clone();
        }
    }
    // The revision gets a buffer of its own, so it does not depend on how long the caller's view
    // of the file lasts.
    auto opened = current.open_sibling(cos::make_buffer(to_bytes(prefix)));
    if (!opened) {
        return std::nullopt;
    }
    const std::lock_guard lock(cache.document_mutex_);
    if (cache.documents_.size() > kMaxCachedDocuments) {
        cache.documents_.clear();
    }
    // The map keeps a clone and the caller gets the opened document, so neither shares its object
    // with the other.
    cache.documents_.insert_or_assign(key, opened->clone());
    return std::move(*opened);
}

}  // namespace folionix::sign::pdf
