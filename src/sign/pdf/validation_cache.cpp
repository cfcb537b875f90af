#include "sign/pdf/validation_cache.hpp"

#include <array>
#include <functional>

namespace folionix::sign::pdf {
namespace {

std::size_t combine(std::size_t seed, std::uint64_t value) {
    return seed ^
           (std::hash<std::uint64_t>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::size_t hash_fingerprint(const Fingerprint& fingerprint) {
    std::size_t seed = 0;
    for (std::size_t i = 0; i < fingerprint.size(); i += 8) {
        std::uint64_t word = 0;
        for (std::size_t j = 0; j < 8; ++j) {
            word = (word << 8) | fingerprint[i + j];
        }
        seed = combine(seed, word);
    }
    return seed;
}

}  // namespace

std::size_t CacheKeyHash::operator()(const DigestKey& key) const {
    std::size_t seed = hash_fingerprint(key.fingerprint);
    for (const std::uint64_t field :
         {key.first_range_end, key.second_range_start, key.second_range_end,
          static_cast<std::uint64_t>(key.algorithm)}) {
        seed = combine(seed, field);
    }
    return seed;
}

std::size_t CacheKeyHash::operator()(const DocumentKey& key) const {
    return combine(hash_fingerprint(key.fingerprint), key.length);
}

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
    const DigestKey key{first_range_end, second_range_start, second_range_end, algorithm,
                        sample_fingerprint(file.first(second_range_end))};
    {
        const std::lock_guard lock(cache.digest_mutex_);
        if (const auto hit = cache.digests_.find(key); hit != cache.digests_.end()) {
            return hit->second;
        }
    }
    const std::array<ByteView, 2> ranges = {
        file.first(first_range_end),
        file.subspan(second_range_start, second_range_end - second_range_start)};
    Bytes value = digest(algorithm, ranges);
    const std::lock_guard lock(cache.digest_mutex_);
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
    auto opened = current.open_sibling(cos::make_buffer(to_bytes(prefix)));
    if (!opened) {
        return std::nullopt;
    }
    const std::lock_guard lock(cache.document_mutex_);
    if (cache.documents_.size() > kMaxCachedDocuments) {
        cache.documents_.clear();
    }
    cache.documents_.insert_or_assign(key, opened->clone());
    return std::move(*opened);
}

}  // namespace folionix::sign::pdf
