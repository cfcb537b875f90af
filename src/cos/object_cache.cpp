/*
 * Keeps loaded objects and decoded object streams in two maps keyed by number, each behind its own
 * lock, and cuts them back once they pass the bounds set in the header. A caller inserts first and
 * trims afterwards, since trim spares the number just inserted. Object sizes come from footprint,
 * which walks nested values to a fixed depth. Handles taken out of a map move into locals declared
 * before the locked section, so a large object whose last reference goes is torn down with the
 * lock already free.
 */
#include "cos/object_cache.hpp"

#include <unordered_set>
#include <utility>

#include "base/try.hpp"

namespace folionix::cos {

namespace {

// Objects nested this deep below the measured one count nothing, keeping the walk cheap.
constexpr std::uint32_t kFootprintDepth = 5;

// Sticks at UINT64_MAX instead of wrapping, so an enormous sum still compares as above a limit.
std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// Keys count nothing and values are measured one level down. A stream's dictionary comes through
// here too, at the depth of the stream itself.
std::uint64_t dictionary_footprint(const Dictionary& dict, const SharedBuffer& file_bytes,
                                   std::uint32_t depth) {
    std::uint64_t total = 0;
    for (const auto& entry : dict) {
        total = add_saturating(total, footprint(entry.value, file_bytes, depth + 1));
    }
    return total;
}

}  // namespace

std::uint64_t footprint(const Object& object, const SharedBuffer& file_bytes,
                        std::uint32_t depth) {
    // The measured object is depth 0, so a string inside four nested arrays is reached at depth 4
    // and counted, while one more array puts it at depth 5, where it counts 0. This also bounds
    // the recursion.
    if (depth >= kFootprintDepth) {
        return 0;
    }
    if (const String* s = object.as_string()) {
        return s->bytes.size();
    }
    if (const Array* a = object.as_array()) {
        std::uint64_t total = 0;
        for (const Object& element : *a) {
            total = add_saturating(total, footprint(element, file_bytes, depth + 1));
        }
        return total;
    }
    if (const Dictionary* d = object.as_dict()) {
        return dictionary_footprint(*d, file_bytes, depth);
    }
    if (const Stream* s = object.as_stream()) {
        // A stream still pointing into the file's buffer adds no data of its own. Otherwise the
        // length of its window counts, not the whole buffer, and a window that does not fit counts
        // 0.
        const std::uint64_t data = s->buffer == file_bytes ? 0 : s->raw_data().size();
        return add_saturating(data, dictionary_footprint(s->dict, file_bytes, depth));
    }
    return 0;
}

std::uint64_t ObjectStreamIndex::footprint() const {
    const std::uint64_t data = decoded ? decoded->size() : 0;
    // Charges reserved slots, not just filled ones: 5000 decoded bytes with room for 100 entries
    // give 5000 + 1600 = 6600.
    return add_saturating(data, 16 * static_cast<std::uint64_t>(entries.capacity()));
}

// A miss is an empty optional, not an error. The handle returned is a copy, so the object lives on
// for its reader even when the cache drops it.
Result<std::optional<SharedObject>> ObjectCache::find(std::uint32_t number) {
    return lock_.run([&]() -> std::optional<SharedObject> {
        auto it = objects_.find(number);
        if (it == objects_.end()) {
            return std::nullopt;
        }
        return it->second.object;
    });
}

// Must run before the entry is erased or its footprint reset, because the stored figure is what
// gets subtracted. An entry not yet measured was never added to the total.
void ObjectCache::forget(const Entry& entry) {
    if (entry.footprint) {
        measured_total_ -= *entry.footprint;
    }
}

Result<void> ObjectCache::insert(std::uint32_t number, SharedObject object) {
    SharedObject replaced;  // released after the lock is dropped
    return lock_.run([&] {
        // The entry gets a copy of the handle, because the original is still needed below when the
        // number is already cached.
        auto [it, inserted] = objects_.try_emplace(number, Entry{object, std::nullopt});
        if (!inserted) {
            forget(it->second);
            replaced = std::exchange(it->second.object, std::move(object));
            // The old figure belonged to the replaced object; without this reset the next sum
            // would not measure the new one.
            it->second.footprint.reset();
        }
        if (summed_) {
            unmeasured_.push_back(number);
        }
    });
}

Result<std::size_t> ObjectCache::size() {
    return lock_.run([&] { return objects_.size(); });
}

Result<std::uint64_t> ObjectCache::total_footprint(const SharedBuffer& file_bytes) {
    return lock_.run([&] {
        const auto measure = [&](Entry& entry) {
            if (!entry.footprint) {
                entry.footprint = footprint(*entry.object, file_bytes);
                measured_total_ = add_saturating(measured_total_, *entry.footprint);
            }
        };
        // The first call measures the whole map; later calls visit just the numbers listed since
        // the previous one.
        if (!summed_) {
            for (auto& [n, entry] : objects_) {
                measure(entry);
            }
            summed_ = true;
        }
        for (std::uint32_t number : unmeasured_) {
            // A listed number may have been trimmed meanwhile, which the lookup skips, or be
            // listed twice, which measure ignores the second time.
            if (auto it = objects_.find(number); it != objects_.end()) {
                measure(it->second);
            }
        }
        unmeasured_.clear();
        return measured_total_;
    });
}

Result<void> ObjectCache::clear() {
    std::unordered_map<std::uint32_t, Entry> old;  // destroyed after the lock is dropped
    return lock_.run([&] {
        old.swap(objects_);
        unmeasured_.clear();
        // summed_ keeps its value: 0 is the right sum for an empty map, and later insertions are
        // listed as before.
        measured_total_ = 0;
    });
}

Result<void> ObjectCache::trim(std::uint32_t number, const Object& inserted,
                               const SharedBuffer& file_bytes) {
    const std::size_t count = FOLIONIX_TRY(size());
    // Small insertions leave here without any summing, so the byte bound is looked at only when
    // the count is exceeded or the new object is large: with 1000 objects cached, one of 100 KiB
    // returns and one of 300 KiB goes on.
    if (count <= kObjectCacheMaxObjects &&
        footprint(inserted, file_bytes) <= kLargeObjectFootprint) {
        return {};
    }
    // Copying the handles keeps the objects alive while their footprints are walked without the
    // lock.
    std::vector<std::pair<std::uint32_t, SharedObject>> snapshot = FOLIONIX_TRY(lock_.run([&] {
        std::vector<std::pair<std::uint32_t, SharedObject>> copy;
        copy.reserve(objects_.size());
        for (const auto& [n, entry] : objects_) {
            copy.emplace_back(n, entry.object);
        }
        return copy;
    }));
    // Past the count bound the cache is cut back whatever its size, so its size is only summed
    // below it (summing every entry each time the count ran over cost a twentieth of a large
    // file's rewrite).
    if (snapshot.size() <= kObjectCacheMaxObjects) {
        std::uint64_t total = 0;
        for (const auto& [n, object] : snapshot) {
            total = add_saturating(total, footprint(*object, file_bytes));
        }
        if (total <= kObjectCacheMaxBytes) {
            return {};
        }
    }
    std::unordered_set<std::uint32_t> doomed;
    for (const auto& entry : snapshot) {
        doomed.insert(entry.first);
    }
    // From here on only the numbers matter. An object that another thread has removed in the
    // meantime can be freed here, outside the lock.
    snapshot.clear();

    std::vector<SharedObject> released;  // destroyed after the lock is dropped
    return lock_.run([&] {
        // Both bounds are tested again within the same locked section as the removal, so the
        // decision fits the map that is about to be cut.
        if (objects_.size() <= kObjectCacheMaxObjects) {
            std::uint64_t now = 0;
            for (const auto& [n, entry] : objects_) {
                now = add_saturating(now, footprint(*entry.object, file_bytes));
            }
            if (now <= kObjectCacheMaxBytes) {
                return;  // another thread trimmed meanwhile
            }
        }
        for (auto it = objects_.begin(); it != objects_.end();) {
            if (it->first != number && doomed.contains(it->first)) {
                forget(it->second);
                released.push_back(std::move(it->second.object));
                it = objects_.erase(it);
            } else {
                ++it;
            }
        }
    });
}

Result<std::optional<SharedObjectStreamIndex>> ObjectStreamCache::find(std::uint32_t number) {
    return lock_.run([&]() -> std::optional<SharedObjectStreamIndex> {
        auto it = streams_.find(number);
        if (it == streams_.end()) {
            return std::nullopt;
        }
        return it->second;
    });
}

// The index must not be null, since total_footprint dereferences each one.
Result<void> ObjectStreamCache::insert(std::uint32_t number, SharedObjectStreamIndex index) {
    SharedObjectStreamIndex replaced;
    return lock_.run([&] {
        auto [it, inserted] = streams_.try_emplace(number, index);
        if (!inserted) {
            replaced = std::exchange(it->second, std::move(index));
        }
    });
}

Result<std::size_t> ObjectStreamCache::size() {
    return lock_.run([&] { return streams_.size(); });
}

Result<std::uint64_t> ObjectStreamCache::total_footprint() {
    return lock_.run([&] {
        std::uint64_t total = 0;
        for (const auto& [n, index] : streams_) {
            total = add_saturating(total, index->footprint());
        }
        return total;
    });
}

// Whatever else is cached when the removal runs goes too, including streams other threads have
// just inserted. The stream kept may exceed the byte bound by itself.
Result<void> ObjectStreamCache::trim(std::uint32_t number) {
    const std::size_t count = FOLIONIX_TRY(size());
    const std::uint64_t total = FOLIONIX_TRY(total_footprint());
    if (total <= kStreamCacheMaxBytes && count <= kStreamCacheMaxStreams) {
        return {};
    }
    return retain_only(number);
}

Result<void> ObjectStreamCache::retain_only(std::optional<std::uint32_t> keep) {
    std::vector<SharedObjectStreamIndex> released;
    return lock_.run([&] {
        for (auto it = streams_.begin(); it != streams_.end();) {
            // An empty keep is unequal to every number, so the whole map is emptied.
            if (it->first != keep) {
                released.push_back(std::move(it->second));
                it = streams_.erase(it);
            } else {
                ++it;
            }
        }
    });
}

}  // namespace folionix::cos
