#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "sign/digest.hpp"
#include "sign/pdf/fingerprint.hpp"

namespace folionix::sign::pdf {

// Inserting into a map that holds more entries than this empties it first: no ordering by use,
// only the cheapest bound.
inline constexpr std::size_t kMaxCachedDigests = 64;
inline constexpr std::size_t kMaxCachedDocuments = 8;

// The digest of a signature's two signed ranges: [0, first_range_end) and
// [second_range_start, second_range_end).
struct DigestKey {
    std::uint64_t first_range_end = 0;
    std::uint64_t second_range_start = 0;
    std::uint64_t second_range_end = 0;
    DigestAlgorithm algorithm = DigestAlgorithm::Sha256;
    Fingerprint fingerprint{};  // of the file's first second_range_end bytes

    bool operator==(const DigestKey&) const = default;
};

// An earlier revision: the file's first `length` bytes.
struct DocumentKey {
    std::uint64_t length = 0;
    Fingerprint fingerprint{};

    bool operator==(const DocumentKey&) const = default;
};

// SipHash of the key under keys drawn afresh for each map, so that which keys share a bucket
// cannot be chosen in advance by whoever wrote the file.
struct CacheKeyHash {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;

    static CacheKeyHash with_random_keys();
    std::size_t operator()(const DigestKey& key) const;
    std::size_t operator()(const DocumentKey& key) const;
};

// The last search for document time stamps: which objects were changed in memory when it ran,
// the time stamps it found, and the opening of the file it searched. It is reused only for a
// document of the same opening (compared by identity, never kept alive by the cache).
struct StoredScan {
    std::vector<std::uint32_t> changed_numbers;
    std::vector<cos::ObjectId> found;  // ascending by number
    std::weak_ptr<const cos::IdentityToken> identity;
};

// The memo of one open document's validations, shared between the threads that validate it.
// Each member has its own mutex, held only to look up or store, never while digesting or
// opening; two threads that miss the same key both compute it and the later store wins. The
// keys stand for the file's bytes by their fingerprints, so a cache must be dropped with the
// bytes it was filled from when the document's bytes are replaced.
class ValidationCache {
  public:
    // Held by the time-stamp search from taking the stored scan out until it stores the next.
    std::mutex scan_mutex;
    std::optional<StoredScan> scan;

    ValidationCache();

    std::size_t digest_count() const;
    std::size_t document_count() const;
    CacheKeyHash digest_hash() const { return digests_.hash_function(); }
    CacheKeyHash document_hash() const { return documents_.hash_function(); }

  private:
    friend Bytes byte_range_digest(ValidationCache&, DigestAlgorithm, ByteView, std::uint64_t,
                                   std::uint64_t, std::uint64_t);
    friend std::optional<cos::Document> open_cached_document(ValidationCache&, const cos::Document&,
                                                             ByteView, std::uint64_t);

    mutable std::mutex digest_mutex_;
    std::unordered_map<DigestKey, Bytes, CacheKeyHash> digests_;
    mutable std::mutex document_mutex_;
    std::unordered_map<DocumentKey, cos::Document, CacheKeyHash> documents_;
};

// The digest of the two signed ranges of `file`, computed once per key. The caller guarantees
// first_range_end <= file size and second_range_start <= second_range_end <= file size.
Bytes byte_range_digest(ValidationCache& cache, DigestAlgorithm algorithm, ByteView file,
                        std::uint64_t first_range_end, std::uint64_t second_range_start,
                        std::uint64_t second_range_end);

// The file's first `length` bytes opened as a document with the keys of `current`, so that an
// encrypted file's earlier revisions decrypt; opened once per key. Nothing when they do not
// open, which is not remembered.
std::optional<cos::Document> open_cached_document(ValidationCache& cache,
                                                  const cos::Document& current, ByteView file,
                                                  std::uint64_t length);

}  // namespace folionix::sign::pdf
