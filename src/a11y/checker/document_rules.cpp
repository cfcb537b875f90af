/*
 * Judges the rules that concern the document as a whole, from its catalog, trailer and permissions
 * and from what the content scan gathered. document_rule_findings takes one rule number at a time,
 * reads the catalog afresh and returns the findings, where an empty list means that nothing was
 * found. Rule 1 relies on the summary, so the pages' content must have been scanned before it is
 * asked. Entries that are missing or of the wrong kind are treated as absent instead of raising an
 * error.
 */
#include "a11y/checker/document_rules.hpp"

#include <fmt/format.h>

#include "a11y/checker/page_rules.hpp"
#include "a11y/structure.hpp"

namespace folionix::a11y::checker {

namespace {

// Extracting text and graphics for accessibility (bit 10 of P).
constexpr std::int32_t kAccessibilityBit = 0x200;
// The limit itself passes: 20 pages need no bookmarks, 21 do.
constexpr std::uint64_t kPagesWithoutBookmarks = 20;

// The dictionary under `key`, resolved; empty when missing or of another kind.
cos::Dictionary resolved_dict(const cos::Document& document, const cos::Dictionary& dict,
                              std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return {};
    return shared_dict_entries(document.resolve(*entry));
}

// The two checks are independent, so a document with neither entry gets two findings.
// StructTreeRoot is tested for presence alone; its value isn't looked at here.
std::vector<Message> tagged(const cos::Dictionary& catalog, const cos::Document& document) {
    std::vector<Message> out;
    const cos::Object* mark_info = catalog.get("MarkInfo");
    bool marked = false;
    if (mark_info != nullptr) {
        const cos::SharedObject value = document.resolve(*mark_info);
        if (const cos::Dictionary* dict = dict_of(*value)) {
            const cos::Object* flag = dict->get("Marked");
            marked = flag != nullptr && flag->as_bool() == true;
        }
    }
    if (!catalog.contains_key("StructTreeRoot")) {
        out.push_back(Message::plain("The document has no tags (structure tree)", {}));
    }
    if (!marked) {
        out.push_back(Message::plain("The document isn't marked as tagged (MarkInfo Marked)", {}));
    }
    return out;
}

// The title text comes from the trailer's Info, the wish to show it from the catalog's
// ViewerPreferences. Either can fail without the other.
std::vector<Message> title(const cos::Dictionary& catalog, const cos::Document& document) {
    std::vector<Message> out;
    const cos::Dictionary info = resolved_dict(document, document.trailer, "Info");
    if (!text_entry(document, info, "Title")) {
        out.push_back(Message::plain("The document has no title", {}));
    }
    bool shows_title = false;
    const cos::Object* prefs_entry = catalog.get("ViewerPreferences");
    if (prefs_entry != nullptr) {
        const cos::SharedObject prefs = document.resolve(*prefs_entry);
        if (const cos::Dictionary* dict = dict_of(*prefs)) {
            if (const cos::Object* show = dict->get("DisplayDocTitle")) {
                // Comparing the optional with true makes a value that isn't a boolean count the
                // same as false.
                shows_title = document.resolve(*show)->as_bool() == true;
            }
        }
    }
    if (!shows_title) {
        out.push_back(
            Message::plain("The window shows the file name, not the title (Initial View > Show)", {}));
    }
    return out;
}

}  // namespace

// Root has to be a reference. With an empty result the rules go on and report what they miss, such
// as the structure tree and the language.
cos::Dictionary catalog_entries(const cos::Document& document) {
    const std::optional<cos::ObjectId> root = document.trailer.get_reference("Root");
    if (!root) return {};
    return shared_dict_entries(document.get_object(root->number));
}

// A rule number without a case here yields no findings, just like a rule that passes, so the
// caller must know which rules belong here.
std::vector<Message> document_rule_findings(const cos::Document& document, RuleId rule,
                                            std::uint64_t page_count,
                                            const ContentSummary& summary) {
    const cos::Dictionary catalog = catalog_entries(document);
    switch (rule) {
        case 0:
            // Without a read handler there are no permission bits to test, and the rule passes.
            if (document.read_handler &&
                (document.read_handler->permissions().bits & kAccessibilityBit) == 0) {
                return single_finding(
                    "The security settings don't allow screen readers to read the text");
            }
            return {};
        case 1:
            // Text on a single page satisfies the rule for the whole document, and a document with
            // neither text nor images passes as well.
            if (!summary.has_text && summary.has_image) {
                return single_finding("No page has text: the document appears to be images of pages");
            }
            return {};
        case 2: return tagged(catalog, document);
        case 4:
            if (!text_entry(document, catalog, "Lang")) return single_finding("No document language is set");
            return {};
        case 5: return title(catalog, document);
        case 6: {
            if (page_count <= kPagesWithoutBookmarks) return {};
            const cos::Object* outlines = catalog.get("Outlines");
            if (outlines != nullptr) {
                const cos::SharedObject value = document.resolve(*outlines);
                const cos::Dictionary* dict = dict_of(*value);
                // An outline dictionary without First has no items, so it counts as no bookmarks.
                if (dict != nullptr && dict->contains_key("First")) return {};
            }
            std::vector<Message> out;
            // The count travels as an argument beside the text, which keeps its placeholder.
            out.push_back(Message::plain("{n} pages and no bookmarks",
                                         {{"{n}", fmt::format("{}", page_count)}}));
            return out;
        }
        default: return {};
    }
}

}  // namespace folionix::a11y::checker
