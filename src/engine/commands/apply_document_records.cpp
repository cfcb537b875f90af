// The document-level records: page labels, initial view, transitions, document properties and
// the outline.
#include <fmt/format.h>

#include "a11y/tags/headings.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/output/organize_error.hpp"
#include "organize/document_properties.hpp"
#include "organize/label_range_edit.hpp"
#include "organize/outline_editor.hpp"
#include "organize/page_transitions.hpp"
#include "organize/view_settings.hpp"

namespace folionix::engine {
namespace {

// SetPageLabels compares the raw style number with this before casting it, so a label style
// numbered above PrefixOnly is refused until this constant moves with it.
constexpr std::uint8_t kLastLabelStyle =
    static_cast<std::uint8_t>(organize::LabelStyle::PrefixOnly);

// Turns the organize library's result into the engine's. organize_error translates the error, and
// success has no value to pass on.
Result<void> reported(organize::Result<void> result) {
    if (!result)
        return std::unexpected(organize_error(result.error()));
    return {};
}

// The same for outline calls, whose errors are of another type: only their text is kept, under
// Kind::Organize. Whatever value T a successful call returns is dropped, because an edit reports
// only success or failure.
template <typename T>
Result<void> reported(organize::outline::OutlineResult<T> result) {
    if (!result)
        return std::unexpected(Error::wrapped(Error::Kind::Organize, result.error().to_string()));
    return {};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::SetPageTransitions& op,
                        ChangeContext& context) {
    organize::TransitionSettings settings;
    // Without an effect, the settings keep the defaults of TransitionSettings.
    if (const auto& effect = op.transition.effect) {
        settings.style = effect->style;
        settings.duration = effect->duration;
        settings.direction = effect->direction;
        settings.horizontal = effect->horizontal;
        settings.inward = effect->inward;
        settings.fly_scale = effect->fly_scale;
        settings.fly_opaque = effect->opaque;
    }
    // Set outside the branch above, so an operation with no effect still passes on its display
    // time.
    settings.display_time = op.transition.display_time;
    return reported(
        organize::set_page_transitions(document, op.pages, settings, context.page_ids));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetMetadata& op, ChangeContext&) {
    return reported(organize::set_document_property(document, op.key, op.value));
}

Result<void> apply_kind(cos::Document& document, const EditOp::AddBookmark& op,
                        ChangeContext& context) {
    // At the end of the top level a long outline need not be walked.
    if (op.parent.empty() && op.at == organize::outline::kAtEnd)
        return reported(organize::outline::append_bookmark(document, op.title, op.page,
                                                           context.page_ids));
    // Takes the remaining cases: any position under a named parent, and any top-level position
    // other than the end. An empty parent with position 0, for example, comes here.
    return reported(organize::outline::add_bookmark(document, op.parent, op.at, op.title, op.page,
                                                    context.page_ids));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RenameBookmark& op, ChangeContext&) {
    return reported(organize::outline::rename_bookmark(document, op.path, op.title));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeleteBookmark& op, ChangeContext&) {
    return reported(organize::outline::delete_bookmark(document, op.path));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MoveBookmark& op, ChangeContext&) {
    return reported(organize::outline::move_bookmark(document, op.path, op.new_parent, op.at));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetBookmarkDestination& op,
                        ChangeContext& context) {
    return reported(
        organize::outline::set_bookmark_destination(document, op.path, op.page, context.page_ids));
}

// An untagged document, or one without usable headings, gives no headings and is refused.
Result<void> apply_kind(cos::Document& document, const EditOp::BookmarksFromStructure&,
                        ChangeContext&) {
    std::vector<organize::outline::Heading> headings;
    // The loop variable is a non-const reference so that each title can be moved out of the
    // temporary list, which lives until the loop ends.
    for (a11y::tags::TaggedHeading& heading : a11y::tags::tagged_headings(document)) {
        headings.push_back({std::move(heading.title), heading.page_index, heading.element, heading.level});
    }
    // Called even when the list is empty: the refusal comes from this call, not from a check here.
    return reported(organize::outline::bookmarks_from_headings(document, "Untitled", headings));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetPageLabels& op,
                        ChangeContext& context) {
    // The style must be checked as a number, before the cast below makes it a LabelStyle. The
    // value of PrefixOnly itself still passes; one more is refused with its number in the message,
    // and the document is not touched.
    if (op.style > kLastLabelStyle)
        return std::unexpected(
            Error::message(fmt::format("unknown page-label style {}", op.style)));
    return reported(organize::set_page_labels(document, op.first_page, op.last_page,
                                              static_cast<organize::LabelStyle>(op.style),
                                              op.prefix, op.start, context.page_ids));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ChangeInitialView& op,
                        ChangeContext&) {
    // The settings are dereferenced without a test, so whoever builds the operation must have
    // filled them in.
    return reported(organize::write_view_settings(document, *op.settings));
}

}  // namespace folionix::engine
