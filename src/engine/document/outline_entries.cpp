#include "engine/document/outline_entries.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "cos/text_string.hpp"
#include "organize/destinations.hpp"

namespace folionix::engine {

namespace {

// Named destinations may lead to further names; this many steps are followed.
constexpr int kMaxDestinationSteps = 5;

using PageIndex = std::map<cos::ObjectId, std::uint64_t>;

std::optional<std::uint64_t> target_page(const cos::Document& document, const PageIndex& pages,
                                         std::uint64_t page_count, const cos::Object& destination,
                                         int steps = 0) {
    if (steps > kMaxDestinationSteps)
        return std::nullopt;
    const auto follow = [&](const cos::Object& next) {
        return target_page(document, pages, page_count, next, steps + 1);
    };
    if (auto name = destination.as_name()) {
        auto found = organize::import::named_destination(document, *name);
        return found ? follow(*found) : std::nullopt;
    }
    if (const cos::String* text = destination.as_string()) {
        auto found = organize::import::named_destination(document, text->bytes);
        return found ? follow(*found) : std::nullopt;
    }
    if (destination.as_reference())
        return follow(*document.resolve(destination));
    if (const cos::Dictionary* dict = destination.as_dict()) {
        const cos::Object* d = dict->get("D");
        return d ? follow(*d) : std::nullopt;
    }
    if (const cos::Array* array = destination.as_array()) {
        if (array->empty())
            return std::nullopt;
        if (auto page = array->front().as_reference()) {
            auto found = pages.find(*page);
            return found == pages.end() ? std::nullopt : std::optional(found->second);
        }
        // Some writers give a page number where a page belongs.
        if (auto index = array->front().as_integer();
            index && *index >= 0 && static_cast<std::uint64_t>(*index) < page_count)
            return static_cast<std::uint64_t>(*index);
    }
    return std::nullopt;
}

// Where a bookmark leads: its /Dest, else the destination of a go-to action.
std::optional<std::uint64_t> bookmark_page(const cos::Document& document, const PageIndex& pages,
                                           std::uint64_t page_count,
                                           const cos::Dictionary& bookmark) {
    if (const cos::Object* dest = bookmark.get("Dest"))
        return target_page(document, pages, page_count, *dest);
    const cos::Object* action_ref = bookmark.get("A");
    const auto action = action_ref ? document.resolve_dict(*action_ref) : std::nullopt;
    if (!action)
        return std::nullopt;
    const cos::Object* kind = action->get("S");
    const cos::Object* d = action->get("D");
    if (!kind || kind->as_name() != "GoTo" || !d)
        return std::nullopt;
    return target_page(document, pages, page_count, *d);
}

}  // namespace

std::vector<OutlineEntry> outline_entries(const Engine& engine, std::uint64_t id) {
    std::vector<OutlineEntry> entries;
    const OpenDocument* doc = engine.find(id);
    if (!doc || !doc->document)
        return entries;
    const cos::Document& document = *doc->document;
    PageIndex pages;
    for (std::uint64_t i = 0; i < doc->pages.size(); ++i)
        pages.emplace(doc->pages[i].id, i);

    const auto root = document.root_id();
    const auto catalog = root ? document.resolve_dict(cos::Object(*root)) : std::nullopt;
    const cos::Object* outlines_ref = catalog ? catalog->get("Outlines") : nullptr;
    const auto outlines = outlines_ref ? document.resolve_dict(*outlines_ref) : std::nullopt;
    const cos::Object* first = outlines ? outlines->get("First") : nullptr;
    std::optional<cos::Object> next = first ? std::optional(*first) : std::nullopt;
    std::set<cos::ObjectId> seen;
    for (std::size_t walked = 0; next && walked < kMaxOutlineEntries; ++walked) {
        if (auto ref = next->as_reference(); ref && !seen.insert(*ref).second)
            break;
        const auto bookmark = document.resolve_dict(*next);
        if (!bookmark)
            break;
        if (auto page = bookmark_page(document, pages, doc->pages.size(), *bookmark)) {
            const cos::Object* title = bookmark->get("Title");
            const cos::String* text = title ? title->as_string() : nullptr;
            entries.push_back(
                OutlineEntry{text ? cos::decode_text_string(text->bytes) : std::string(), *page});
        }
        const cos::Object* following = bookmark->get("Next");
        next = following ? std::optional(*following) : std::nullopt;
    }
    return entries;
}

std::vector<OutlineEntry> first_entry_per_page(std::vector<OutlineEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OutlineEntry& a, const OutlineEntry& b) { return a.page < b.page; });
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const OutlineEntry& a, const OutlineEntry& b) { return a.page == b.page; }),
        entries.end());
    return entries;
}

}  // namespace folionix::engine
