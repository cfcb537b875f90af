#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/cache_lock.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"

namespace folionix::cos {

// Bounds of the per-document caches.
inline constexpr std::size_t kObjectCacheMaxObjects = 1024;
inline constexpr std::uint64_t kObjectCacheMaxBytes = 32ull << 20;
// A single insertion this large triggers a size check even below the object count.
inline constexpr std::uint64_t kLargeObjectFootprint = 256ull << 10;
inline constexpr std::size_t kStreamCacheMaxStreams = 256;
inline constexpr std::uint64_t kStreamCacheMaxBytes = 32ull << 20;

// Bytes an object holds outside the document's file bytes: string lengths and the raw data of
// streams with buffers of their own, down to nesting depth 4 (deeper levels count nothing).
std::uint64_t footprint(const Object& object, const SharedBuffer& file_bytes,
                        std::uint32_t depth = 0);

// An object stream made ready for reading its members.
struct ObjectStreamEntry {
    std::uint32_t number = 0;
    std::uint64_t offset = 0;  // in the decoded data, /First already added
};

struct ObjectStreamIndex {
    std::vector<ObjectStreamEntry> entries;
    SharedBuffer decoded;

    std::uint64_t footprint() const;
};

using SharedObjectStreamIndex = std::shared_ptr<const ObjectStreamIndex>;

// Objects loaded from the file, by number; shared by a document and all its clones. The lock is
// held only to look up, insert, snapshot or remove, never while parsing or decoding.
class ObjectCache {
public:
    Result<std::optional<SharedObject>> find(std::uint32_t number);
    Result<void> insert(std::uint32_t number, SharedObject object);
    Result<std::size_t> size();
    // The summed footprint of the objects cached now. Each object is measured once, the first
    // time the sum is asked for after its insertion, so asking after every load stays cheap.
    Result<std::uint64_t> total_footprint(const SharedBuffer& file_bytes);
    Result<void> clear();

    // After inserting `number`: cuts the cache back when it holds more than 1024 objects or
    // 32 MiB. Entries inserted by other threads after the snapshot survive, and so does `number`.
    Result<void> trim(std::uint32_t number, const Object& inserted, const SharedBuffer& file_bytes);

    CacheLock& lock() { return lock_; }

private:
    struct Entry {
        SharedObject object;
        std::optional<std::uint64_t> footprint;  // once measured
    };
    void forget(const Entry& entry);

    CacheLock lock_;
    std::unordered_map<std::uint32_t, Entry> objects_;
    // Inserted since the sum was last asked for (a number may repeat); kept only once the sum
    // has been asked for, so a cache that is never summed does not collect them.
    std::vector<std::uint32_t> unmeasured_;
    bool summed_ = false;
    std::uint64_t measured_total_ = 0;  // of the entries measured
};

// Decoded object streams, by the stream's object number; shared like the object cache.
class ObjectStreamCache {
public:
    Result<std::optional<SharedObjectStreamIndex>> find(std::uint32_t number);
    Result<void> insert(std::uint32_t number, SharedObjectStreamIndex index);
    Result<std::size_t> size();
    Result<std::uint64_t> total_footprint();

    // After inserting `number`: beyond 256 streams or 32 MiB, keeps only that one.
    Result<void> trim(std::uint32_t number);
    // Removes every index except that of `keep`.
    Result<void> retain_only(std::optional<std::uint32_t> keep);

    CacheLock& lock() { return lock_; }

private:
    CacheLock lock_;
    std::unordered_map<std::uint32_t, SharedObjectStreamIndex> streams_;
};

}  // namespace folionix::cos
