/*
 * Takes the marks of one kind out of the content lists of the chosen pages, then drops the wraps
 * left at the end with nothing after them. For each page the content references are filtered by
 * mark kind, the wrap streams that open and close together are paired, and finished pairs are
 * peeled off from the back. The pairs are positions in the filtered list, so filtering has to come
 * before pairing. Pages are rewritten one at a time in the order listed, and one without such a
 * mark is not rewritten.
 */
#include "edit/mark_removal.hpp"

#include <set>

#include "edit/content_balance.hpp"
#include "edit/page_mark.hpp"
#include "edit/page_object.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

// Wrap streams are tiny; anything larger is not one of ours and stays unpaired.
constexpr std::uint64_t kWrapDecodeLimit = 65'536;

using WrapPairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Pairs found by walking the wrap streams alone, for content the balance scan cannot analyse.
WrapPairs pair_wraps_by_walk(const cos::Document& document, const std::vector<cos::Object>& kept) {
    // Works as a stack: a close takes the innermost opener still waiting. Opens at 0 and 1 with
    // closes at 4 and 5 give the pairs (1, 4) and (0, 5). A close with no opener waiting is passed
    // over, and an opener never closed yields no pair.
    WrapPairs pairs;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!is_wrap_mark(document, kept[i]))
            continue;
        const cos::SharedObject object = document.resolve(kept[i]);
        const cos::Stream* stream = object->as_stream();
        if (!stream)
            continue;
        auto bytes = stream->decode(kWrapDecodeLimit);
        if (!bytes)
            continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (text == kWrapOpenBytes) {
            open.push_back(i);
        } else if (is_wrap_close(*bytes) && !open.empty()) {
            pairs.emplace_back(open.back(), i);
            open.pop_back();
        }
    }
    return pairs;
}

// Indices of the wraps that end the content: nothing is drawn after them that still needs them.
std::set<std::size_t> trailing_wraps(std::size_t count, const WrapPairs& pairs) {
    // Walks back from the last stream and stops at the first one that neither closes a pair nor
    // was removed with one. With five streams and the pairs (0, 2) and (3, 4), stream 4 takes 3
    // with it, stream 2 takes 0, and stream 1 stops the walk, so only 1 stays.
    std::set<std::size_t> removed;
    for (std::size_t i = count; i-- > 0;) {
        if (removed.contains(i))
            continue;
        bool closes = false;
        for (const auto& [opening, closing] : pairs) {
            if (closing == i) {
                removed.insert(opening);
                removed.insert(closing);
                closes = true;
                break;
            }
        }
        if (!closes)
            break;
    }
    return removed;
}

}  // namespace

Result<std::uint64_t> remove_page_marks(cos::Document& document,
                                        const std::vector<std::uint64_t>& page_indices,
                                        PageMarkKind kind) {
    // Page ids do not change while marks are removed, so one listing serves every page.
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (const std::uint64_t index : page_indices) {
        if (index >= pages.size())
            return std::unexpected(Error::page_missing(index));
    }
    const std::string_view name = mark_kind_name(kind);
    std::uint64_t removed_marks = 0;
    for (const std::uint64_t index : page_indices) {
        const cos::ObjectId page = pages[index].id;
        auto refs = page_content_refs(document, page);
        if (!refs)
            return std::unexpected(refs.error());
        std::vector<cos::Object> kept;
        std::uint64_t dropped = 0;
        for (cos::Object& element : *refs) {
            if (read_mark_kind(document, element) == name) {
                ++dropped;
            } else {
                kept.push_back(std::move(element));
            }
        }
        // An index listed twice ends here the second time, so its marks are counted once.
        if (dropped == 0)
            continue;
        removed_marks += dropped;

        const ContentBalance balance = scan_content_balance(document, kept);
        const WrapPairs pairs = std::holds_alternative<BalancedContent>(balance)
                                    ? std::get<BalancedContent>(balance).wrap_pairs
                                    : pair_wraps_by_walk(document, kept);
        const std::set<std::size_t> unwrap = trailing_wraps(kept.size(), pairs);
        cos::Array contents;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (!unwrap.contains(i))
                contents.push_back(std::move(kept[i]));
        }

        auto page_object = editable_object(document, page);
        if (!page_object)
            return std::unexpected(page_object.error());
        // The entry becomes a direct array whatever form it had before, and an empty one when
        // nothing is left.
        dictionary_of(*page_object)->set("Contents", std::move(contents));
        document.replace_object(page.number, page.generation, std::move(*page_object));
    }
    return removed_marks;
}

}  // namespace folionix::edit
