// Appearances for comments that came without one, attached to a copy for drawing only.
#include "annot/edit/missing_appearances.hpp"

#include <limits>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"

namespace folionix::annot {
namespace {

// An entry set without a Subtype that is a name counts as not lacking one, just like the three
// listed subtypes, so the caller passes over it.
bool lacks_appearance(const cos::Document& document, const cos::Dictionary& entries) {
    const cos::Object* subtype_value = entries.get("Subtype");
    const auto subtype = subtype_value ? subtype_value->as_name() : std::nullopt;
    if (!subtype || *subtype == "Widget" || *subtype == "Popup" || *subtype == "Link")
        return false;
    return !has_normal_appearance(document, entries);
}

// Length of the range start..end inside the buffer. A missing buffer counts as size 0, and a
// reversed range or one past the buffer gives 0: start 10 and end 50 in a 40-byte buffer is 0, not
// 40.
std::uint64_t data_length(const cos::Stream& stream) {
    const std::size_t size = stream.buffer ? stream.buffer->bytes().size() : 0;
    if (stream.start > stream.end || stream.end > size)
        return 0;
    return stream.end - stream.start;
}

// Comparing a with max - b finds the overflow without causing it. A sum pinned at the maximum then
// fails the byte limit, where a wrapped one would look small and pass.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

}  // namespace

std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      AppearanceCache& cache) {
    const auto pages = page_refs(document);
    if (!pages)
        return std::nullopt;
    std::vector<cos::ObjectId> annotations;
    for (const cos::ObjectId page : *pages) {
        // Annotations written directly in the array are skipped: both the cache and
        // install_appearance work by object id.
        for (const cos::Object& entry : page_annots(document, page.number)) {
            if (const auto ref = entry.as_reference())
                annotations.push_back(*ref);
        }
    }
    return draw_missing_appearances(document, annotations, cache);
}

std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      std::span<const cos::ObjectId> annotations,
                                                      AppearanceCache& cache) {
    // Cloned only once a first stream is ready, so a document that needs nothing costs no copy and
    // gives none.
    std::optional<cos::Document> copy;
    for (const cos::ObjectId& id : annotations) {
        const cos::Dictionary entries = comment_entries(document, id.number);
        if (!lacks_appearance(document, entries))
            continue;
        std::optional<cos::Stream> stream;
        if (const auto cached = cache.entries.find(id); cached != cache.entries.end()) {
            stream = cached->second;
        } else {
            stream = build_comment_appearance(document, entries);
            // Nothing is stored for a comment that can't be built, so the next call tries it
            // again.
            if (!stream)
                continue;
            // Must come before the sum below, since clear() also sets the byte count back to 0.
            if (cache.entries.size() >= kMaxCachedAppearances)
                cache.clear();
            const std::uint64_t total = saturating_add(cache.bytes, data_length(*stream));
            // A stream that would pass the limit is still drawn, just not kept. With 60 MiB held,
            // a 5 MiB stream is left out, and a 3 MiB one after it is stored.
            if (total <= kMaxCachedAppearanceBytes) {
                cache.bytes = total;
                cache.entries.insert_or_assign(id, *stream);
            }
        }
        if (!copy)
            copy = document.clone();
        // A comment that can't take its appearance just stays undrawn in the copy.
        (void)install_appearance(*copy, id, entries, std::move(*stream));
    }
    return copy;
}

}  // namespace folionix::annot
