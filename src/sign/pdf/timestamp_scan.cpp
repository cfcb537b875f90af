/*
 * Finds the document time stamps of a file and remembers the result in the validation cache, so
 * that a later search after edits need not load every object again. A search first tries to update
 * the stored result by rereading only objects changed then or now, and falls back to a full scan
 * when that is not possible. The cache's scan_mutex is held throughout, so searches sharing a
 * cache run one after another.
 */
#include "sign/pdf/timestamp_scan.hpp"

#include <algorithm>

#include "cos/bulk_reading.hpp"
#include "sign/pdf/document_scan.hpp"
#include "sign/pdf/validation_cache.hpp"

namespace folionix::sign::pdf {
namespace {

bool is_timestamp_object(const cos::Dictionary& dictionary) {
    return is_document_timestamp(dictionary) && dictionary.contains_key("ByteRange");
}

std::vector<cos::ObjectId> full_scan(const cos::Document& document, bool& complete) {
    TimestampScan scan{document.fork(), cos::object_numbers(document)};
    std::vector<cos::ObjectId> found;
    while (const auto id = next_document_timestamp(scan)) {
        // The flag is read only after the loop, when the scan has gone through its numbers; before
        // that it would speak for a part of them.
        found.push_back(*id);
    }
    complete = scan.all_loaded;
    return found;
}

// A result is reusable only for a document that opened without warnings, has at least one revision
// and has no change of encryption.
bool may_store(const cos::Document& document) {
    return document.warnings->empty() && !document.revisions->empty() &&
           !document.encryption_changed;
}

}  // namespace

// Works in two passes, first over the objects as filed and then as they are now. One unsuitable
// object in either pass gives up the whole recheck, and the caller then scans in full.
std::optional<std::vector<cos::ObjectId>> recheck_changed_objects(
    const cos::Document& document, const std::vector<std::uint32_t>& numbers) {
    cos::UnchangedWalk as_filed = cos::unchanged_walk(document, numbers);
    const ByteView file = document.file_bytes->bytes();
    for (const std::uint32_t number : numbers) {
        const auto loaded = cos::load_object_trimmed(as_filed.fork, number);
        if (!loaded) {
            return std::nullopt;
        }
        if ((*loaded)->is_null()) {
            // Null is accepted for a number with no entry or a free one; an entry in use that
            // yields null stops the recheck.
            const auto entry = document.xref->lookup(number, file);
            if (entry && !entry->is_free()) {
                return std::nullopt;
            }
        } else if ((*loaded)->as_dict() == nullptr) {
            return std::nullopt;
        }
    }
    cos::ForkedDocument now = document.fork();
    std::vector<cos::ObjectId> found;
    for (const std::uint32_t number : numbers) {
        const std::uint16_t generation = now.document.generation_of(number);
        const auto loaded = cos::load_object_trimmed(now, number);
        if (!loaded) {
            return std::nullopt;
        }
        // An object that is null now cannot be a time stamp, so it adds nothing and is no
        // obstacle.
        if ((*loaded)->is_null()) {
            continue;
        }
        const cos::Dictionary* dictionary = (*loaded)->as_dict();
        if (dictionary == nullptr) {
            return std::nullopt;
        }
        if (is_timestamp_object(*dictionary)) {
            found.push_back({number, generation});
        }
    }
    return found;
}

std::vector<cos::ObjectId> find_document_timestamps(const cos::Document& document,
                                                    ValidationCache& cache) {
    const std::lock_guard lock(cache.scan_mutex);
    // The stored search is taken out at once, so a path that stores nothing new leaves the cache
    // empty rather than outdated.
    std::optional<StoredScan> stored = std::move(cache.scan);
    cache.scan.reset();
    std::vector<std::uint32_t> changed = cos::changed_numbers(document);
    const bool cacheable = may_store(document) && changed.size() <= kMaxScanNumbers;

    const auto by_number = [](const cos::ObjectId& a, const cos::ObjectId& b) {
        return a.number < b.number;
    };
    if (cacheable && stored && stored->identity.lock() == document.identity) {
        // Numbers changed at the earlier search count too, since such an object may have been
        // changed back. With {5, 9} then and {9, 12} now, objects 5, 9 and 12 are reread.
        std::vector<std::uint32_t> united = stored->changed_numbers;
        united.insert(united.end(), changed.begin(), changed.end());
        std::sort(united.begin(), united.end());
        united.erase(std::unique(united.begin(), united.end()), united.end());
        if (united.size() <= kMaxScanNumbers) {
            if (auto found = recheck_changed_objects(document, united)) {
                // Earlier finds outside the union are carried over; those inside it were judged
                // afresh. The binary search relies on the sort above.
                for (const cos::ObjectId& id : stored->found) {
                    if (!std::binary_search(united.begin(), united.end(), id.number)) {
                        found->push_back(id);
                    }
                }
                std::stable_sort(found->begin(), found->end(), by_number);
                if (found->size() <= kMaxScanNumbers) {
                    // Only the current changes are stored, not the union, because the merged
                    // result already reflects the present state of the others.
                    cache.scan = StoredScan{std::move(changed), *found, document.identity};
                }
                return std::move(*found);
            }
        }
    }

    bool complete = true;
    std::vector<cos::ObjectId> found = full_scan(document, complete);
    // A stored search must be updatable: the recheck of what is changed now has to succeed.
    if (complete && cacheable && found.size() <= kMaxScanNumbers &&
        recheck_changed_objects(document, changed)) {
        cache.scan = StoredScan{std::move(changed), found, document.identity};
    }
    return found;
}

}  // namespace folionix::sign::pdf
