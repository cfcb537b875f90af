/*
 * Lists a document's object numbers and revision ends, and loads objects one by one while keeping
 * a fork's caches within fixed bounds. for_each_object takes its numbers from the document it is
 * given, then reads them through a single fork. Each load is followed by a trim of the stream
 * cache and then of the object cache. The stream trim remembers its last count in the fork's
 * trim_counter, so the same fork has to be passed from load to load for that shortcut to work.
 */
#include "cos/bulk_reading.hpp"

#include <algorithm>
#include <cstring>

namespace folionix::cos {

// Merges two ascending sequences, the numbers in use in the file and the change map, so in_use has
// to arrive sorted. With 1, 2, 4 in use, 2 freed and 3 added, the result is 1, 3, 4.
std::vector<std::uint32_t> object_numbers(const Document& document) {
    const std::vector<std::uint32_t> in_use =
        document.xref->in_use_numbers(document.file_bytes->bytes());
    std::vector<std::uint32_t> out;
    out.reserve(in_use.size() + document.changes.size());
    auto next = in_use.begin();
    for (const auto& [number, slot] : document.changes) {
        while (next != in_use.end() && *next < number) {
            out.push_back(*next++);
        }
        // A number found on both sides is dropped from the file's side, so it is not listed twice
        // and the changed slot alone decides whether it exists.
        if (next != in_use.end() && *next == number) {
            ++next;
        }
        if (!slot.freed()) {
            out.push_back(number);
        }
    }
    out.insert(out.end(), next, in_use.end());
    return out;
}

std::vector<std::uint32_t> changed_numbers(const Document& document) {
    std::vector<std::uint32_t> out;
    out.reserve(document.changes.size());
    for (const auto& entry : document.changes) {
        out.push_back(entry.first);
    }
    return out;
}

std::vector<std::uint64_t> revision_ends(const Document& document) {
    const ByteView file = document.file_bytes->bytes();
    static constexpr std::string_view marker = "%%EOF";
    std::vector<std::uint64_t> ends;
    for (const Revision& revision : *document.revisions) {
        // Offsets counted from the header need it added back; absolute ones must not get it, or
        // the search would start past a short update's marker and merge two revisions.
        std::uint64_t start = revision.offset;
        if (revision.relative_to_header &&
            __builtin_add_overflow(start, document.header_offset, &start)) {
            // The clamp below turns this into the file size, so a revision whose offset overflows
            // has no room for a marker and is passed over.
            start = UINT64_MAX;
        }
        start = std::min<std::uint64_t>(start, file.size());
        // The clamp above keeps start within the file, so this subtraction cannot wrap.
        if (file.size() - start < marker.size()) {
            continue;
        }
        const auto* begin = file.data() + start;
        const auto* hit = std::search(begin, file.data() + file.size(), marker.begin(), marker.end());
        if (hit == file.data() + file.size()) {
            continue;
        }
        std::uint64_t end = static_cast<std::uint64_t>(hit - file.data()) + marker.size();
        // At most two line-end bytes are taken, enough for a CR LF pair: a marker found at 100
        // ends at 105, and at 107 with CR LF after it.
        for (int i = 0; i < 2 && end < file.size() && (file[end] == '\r' || file[end] == '\n');
             ++i) {
            ++end;
        }
        // Two revisions can find the same marker; an end that does not pass the last one is
        // dropped, which keeps the list strictly increasing.
        if (ends.empty() || end > ends.back()) {
            ends.push_back(end);
        }
    }
    return ends;
}

namespace {

void trim_stream_cache(ForkedDocument& fork, std::uint32_t number) {
    Document& doc = fork.document;
    const auto streams = doc.stream_cache->size();
    // An unchanged count is taken to mean nothing was added since the last trim, which saves
    // summing the footprint for every object.
    if (!streams || *streams == fork.trim_counter) {
        return;
    }
    const auto total = doc.stream_cache->total_footprint();
    if (*streams > kBulkMaxCached || (total && *total > kBulkMaxBytes)) {
        // When the object just read lies in an object stream, that one stream is kept, as the next
        // numbers may lie in it too; otherwise nothing is kept.
        const auto entry = doc.xref->lookup(number, doc.file_bytes->bytes());
        const bool compressed = entry && entry->kind() == XrefEntry::Kind::Compressed;
        (void)doc.stream_cache->retain_only(compressed ? std::optional(entry->stream())
                                                       : std::nullopt);
    }
    // Stores the count after trimming. If the size cannot be read, 0 is stored, so a cache with
    // entries is checked again next time.
    fork.trim_counter = doc.stream_cache->size().value_or(0);
}

// Past the count bound the cache is emptied whatever it holds, so its size is only summed below it.
void trim_object_cache(ForkedDocument& fork) {
    Document& doc = fork.document;
    const auto count = doc.object_cache->size();
    if (!count) {
        return;
    }
    // The bound itself is allowed: 127 objects stay, the 128th empties the cache.
    if (*count > kBulkMaxCached) {
        (void)doc.object_cache->clear();
        return;
    }
    const auto total = doc.object_cache->total_footprint(doc.file_bytes);
    if (total && *total > kBulkMaxBytes) {
        (void)doc.object_cache->clear();
    }
}

}  // namespace

Result<SharedObject> load_object_trimmed(ForkedDocument& fork, std::uint32_t number,
                                         std::optional<parser::KeptKeys> keys) {
    Document& doc = fork.document;
    // Only part of the object is read with `keys`, and the cache holds whole objects only.
    Result<SharedObject> result =
        keys ? doc.load_object_entries(number, *keys) : doc.load_object(number);

    // A failed cache lock skips its trimming step; the load's own result stands.
    trim_stream_cache(fork, number);
    trim_object_cache(fork);
    return result;
}

// A failed load becomes a Null object, so callers that must tell an unreadable object from a real
// null need load_object_trimmed.
SharedObject get_object_trimmed(ForkedDocument& fork, std::uint32_t number,
                                std::optional<parser::KeptKeys> keys) {
    auto loaded = load_object_trimmed(fork, number, keys);
    return loaded ? std::move(*loaded) : share(Object());
}

void for_each_object(const Document& document,
                     const std::function<bool(ObjectId, const SharedObject&)>& visit) {
    const std::vector<std::uint32_t> numbers = object_numbers(document);
    ForkedDocument fork = document.fork();
    for (std::uint32_t n : numbers) {
        const ObjectId id{n, fork.document.generation_of(n)};
        if (!visit(id, get_object_trimmed(fork, n))) {
            return;
        }
    }
}

}  // namespace folionix::cos
