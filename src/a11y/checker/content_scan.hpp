#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "a11y/content_bytes.hpp"
#include "cos/document.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::a11y::checker {

// What the checker learns from the content of the checked pages, over the whole check.
struct ContentSummary {
    // Painting outside tagged or artifact content, per page index (only counts above zero).
    std::map<std::uint64_t, std::uint64_t> untagged_paint;
    // The font objects each page selects with Tf, its forms included.
    std::map<std::uint64_t, std::set<cos::ObjectId>> page_fonts;
    bool has_text = false;
    bool has_image = false;
};

// Forms are followed this many levels below a page's own content.
inline constexpr std::uint64_t kMaxFormDepth = 11;
// Form scans one page may start, memoised ones not counted: a few forms each painting the next
// a thousand times would otherwise ask for a trillion scans.
inline constexpr std::uint64_t kMaxFormScansPerPage = 100'000;

// What one scan of some content found, its forms included.
struct ScanOutcome {
    std::uint64_t untagged = 0;
    std::set<cos::ObjectId> fonts;
    bool has_text = false;
    bool has_image = false;
    // Nothing inside was cut (a cycle, the depth, a budget), so the outcome may be reused.
    bool complete = true;
    // Levels of forms scanned below this content.
    std::uint64_t height = 0;
};

// The state one page's scan shares across its forms.
struct ScanContext {
    ScanContext(const cos::Document& document, ContentSummary& summary, std::uint64_t page_index)
        : document(document), summary(summary), page_index(page_index) {}

    const cos::Document& document;
    ContentSummary& summary;
    std::uint64_t page_index = 0;
    // What the page's content left of its decode budget; the forms decode within it.
    std::uint64_t decode_budget = kPageDecodeBudget;
    std::uint64_t form_scans_left = kMaxFormScansPerPage;
    cos::ObjectIdSet open_forms;
    // Form, inherited cover, and the form whose resources it borrows (none: the page's).
    using MemoKey = std::tuple<cos::ObjectId, bool, std::optional<cos::ObjectId>>;
    std::map<MemoKey, ScanOutcome> memo;
};

// Scans content painted with `resources`, adding what it finds to the context's summary under
// its page. `covered`: the content is painted from inside tagged or artifact content.
void scan_page_content(ScanContext& context, cos::ByteView content,
                       const cos::Dictionary& resources, bool covered, std::uint64_t depth);

}  // namespace folionix::a11y::checker
