/*
 * Decides whether a document's permissions allow an edit or a print. The type of an edit picks the
 * permission it needs, the document's facts say whether that permission is granted, and a refusal
 * becomes an error that names the refused action. A batch is taken apart and its operations are
 * judged one by one. Printing takes a separate path: it reads the security handler's permission
 * bits directly and has three outcomes instead of two.
 */
#include "engine/commands/command_permissions.hpp"

#include <algorithm>

#include "base/try.hpp"

#include "engine/document/document_facts.hpp"

namespace folionix::engine {
namespace {

template <typename T, typename... Kinds>
constexpr bool is_one_of = (std::is_same_v<T, Kinds> || ...);

// The answer is fixed at compile time from the operation's type alone, whatever its fields hold. A
// kind named in no branch falls through to Modify, as AddField does, so a new kind compiles
// without an entry here and needs one only when another permission fits it.
template <typename T>
constexpr NeededPermission needed_by() {
    using E = EditOp;
    if constexpr (is_one_of<T, E::RotatePages, E::DeletePages, E::MovePages, E::ReversePages,
                            E::InsertBlankPage, E::DuplicatePages, E::ReplacePages,
                            E::InsertPagesFromFile, E::AddBookmark, E::RenameBookmark,
                            E::DeleteBookmark, E::MoveBookmark, E::SetBookmarkDestination,
                            E::BookmarksFromStructure, E::SetPageLabels>) {
        return NeededPermission::Assemble;
    } else if constexpr (is_one_of<T, E::AddMeasurement, E::SetMeasurementScale, E::AddComment,
                                   E::AddStamp, E::DeleteComment, E::EditCommentText,
                                   E::ReplyToComment, E::SetReviewStatus, E::EraseInk,
                                   E::ReplaceTextComment, E::SetCheckmark, E::SetCommentLocked,
                                   E::MoveComment, E::ResizeComment, E::RestyleComment,
                                   E::SetFillColour, E::SetFontSize, E::SetNoteProperties>) {
        return NeededPermission::Comment;
    } else if constexpr (is_one_of<T, E::FillField, E::ClearForm, E::ImportFormData,
                                   E::RunJavaScript, E::RunFormScript>) {
        return NeededPermission::FillForms;
    } else if constexpr (is_one_of<T, E::ProtectWithPassword, E::RemoveSecurity>) {
        return NeededPermission::Owner;
    } else {
        // Everything else changes content, structure, fields or the file's form: converting to
        // PDF/A (which also drops the encryption) and tagging included.
        return NeededPermission::Modify;
    }
}

bool granted(const OpenDocument& doc, NeededPermission needed) {
    switch (needed) {
        case NeededPermission::Modify:
            return can_modify(doc);
        case NeededPermission::Assemble:
            return can_assemble(doc);
        case NeededPermission::Comment:
            return can_comment(doc);
        case NeededPermission::FillForms:
            return can_fill_forms(doc);
        case NeededPermission::Owner:
            // Protecting an unprotected document is anyone's right; changing a protection is
            // checked by the session against the password the file was opened with.
            return true;
    }
    // Reached only with a value outside the enumeration, which is refused.
    return false;
}

// Modify and Owner share the general wording after the switch; the others name the kind of work
// that was refused.
std::string refused_action(NeededPermission needed) {
    switch (needed) {
        case NeededPermission::Assemble:
            return "changing its pages or bookmarks";
        case NeededPermission::Comment:
            return "adding or changing comments";
        case NeededPermission::FillForms:
            return "filling in form fields";
        case NeededPermission::Modify:
        case NeededPermission::Owner:
            break;
    }
    return "changing the document";
}

}  // namespace

// The visitor receives a const reference, so the qualifiers are stripped first; with them left on,
// no type in the lists would match and every kind would need Modify. A Batch asked about here also
// gives Modify, whatever it holds.
NeededPermission needed_permission(const EditOp& op) {
    return std::visit([](const auto& kind) { return needed_by<std::remove_cvref_t<decltype(kind)>>(); },
                      op.data);
}

Result<void> check_edit_permitted(const OpenDocument& doc, const EditOp& op) {
    // Batches are handled before needed_permission, which can't look inside them. A batch of
    // FillField and RotatePages needs both FillForms and Assemble. The first refusal ends the
    // check, nested batches recurse, and an empty batch passes.
    if (const auto* batch = std::get_if<EditOp::Batch>(&op.data)) {
        for (const EditOp& inner : batch->operations) FOLIONIX_TRY_VOID(check_edit_permitted(doc, inner));
        return {};
    }
    const NeededPermission needed = needed_permission(op);
    if (granted(doc, needed)) return {};
    return std::unexpected(Error::not_permitted(refused_action(needed)));
}

PrintPermission print_permission(const OpenDocument& doc) {
    if (!doc.document) return PrintPermission::Full;  // shown but not parsed: nothing binds us
    // Full permissions settle the answer before any bits are read, so the bits limit only
    // documents opened without them.
    if (has_full_permissions(doc)) return PrintPermission::Full;
    const crypt::SecurityHandler* handler = doc.security_handler();
    if (!handler) return PrintPermission::Full;
    const crypt::Permissions permissions = handler->permissions();
    if (permissions.owner) return PrintPermission::Full;
    // Made unsigned so that the masks below test plain bits.
    const auto bits = static_cast<std::uint32_t>(permissions.bits);
    // The basic print bit is tested first: without it the high-quality bit counts for nothing.
    // With only the basic bit set, the result is LowResolution.
    if ((bits & kPermitPrint) == 0) return PrintPermission::None;
    if ((bits & kPermitHighQualityPrint) == 0) return PrintPermission::LowResolution;
    return PrintPermission::Full;
}

Result<void> check_print_permitted(const OpenDocument& doc) {
    if (print_permission(doc) != PrintPermission::None) return {};
    // Only None is refused here. LowResolution passes, so a caller that prints must still ask
    // print_permission and keep to the lower resolution.
    return std::unexpected(Error::not_permitted("printing"));
}

}  // namespace folionix::engine
