/*
 * Compares a page's marked content before and after a rewrite and passes the differences to the
 * structure tree cleanup, first for the page itself and then for each rewritten form. The later
 * side is read back from the document, so the new content must be stored before this runs. The
 * counts of all passes are added up.
 */
#include "redact/page_structure.hpp"

#include "base/try.hpp"
#include "redact/page_contents.hpp"
#include "redact/structure/marked_content_changes.hpp"
#include "redact/structure/structure_cleanup.hpp"

namespace folionix::redact {

namespace {

// The space keeps the last token of one part from merging with the first of the next: q and BT
// would otherwise read as qBT.
cos::Bytes joined(std::span<const cos::Bytes> parts) {
    cos::Bytes bytes;
    for (const cos::Bytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.push_back(' ');
    }
    return bytes;
}

}  // namespace

Result<std::uint64_t> clean_page_structure(cos::Document& document, cos::ObjectId page_id,
                                           std::uint64_t page_index,
                                           const cos::Dictionary& resources,
                                           std::span<const cos::Bytes> before,
                                           const interp::ContentOutcome& outcome) {
    std::optional<cos::Dictionary> page = document.resolve_dict(cos::Object(page_id));
    const PageContents after =
        FOLIONIX_TRY(read_page_contents(document, page.value_or(cos::Dictionary{}), page_index));
    const MarkedContentChanges changes = compare_marked_content(
        document, resources, joined(before), joined(unmarked_contents(document, after)));
    std::uint64_t cleaned = FOLIONIX_TRY(clean_structure_tree(document, page_id, std::nullopt, changes));
    for (const interp::RewrittenForm& form : outcome.rewritten_forms)
        cleaned += FOLIONIX_TRY(clean_structure_tree(document, page_id, form.stream, form.changes));
    return cleaned;
}

}  // namespace folionix::redact
